/*
 * Shows an error message modally, with the thread's other windows disabled meanwhile, and
 * afterwards restores them, the active window and the focus.
 */
#include "classlib/win/errorbox.h"

#include <windows.h>

#include <vector>

#include "classlib/win/wintext.h"

std::string WithClosingPeriod(const std::string& message) {
    if (message.empty()) return message;
    size_t last = message.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(message[last]) & 0xC0) == 0x80) --last;
    // The loop above stepped back to the start of the last UTF-8 character. A period follows if
    // that sorts after one: "Disk full" gains it, "Done." and "Done!" do not.
    if (message.compare(last, std::string::npos, ".") > 0) return message + ".";
    return message;
}

namespace {
BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM list) {
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    }
    return TRUE;
}
}  // namespace

void ShowErrorBox(const std::string& message, const std::wstring& caption, void* ownerWindow) {
    HWND owner = static_cast<HWND>(ownerWindow);
    HWND previousFocus = GetFocus();
    HWND previousActive = GetActiveWindow();
    std::vector<HWND> disabled;
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&disabled));
    for (HWND window : disabled) EnableWindow(window, FALSE);
    std::wstring text = Utf8ToWin(WithClosingPeriod(message));
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    // Only windows that were enabled before are enabled again, and before the focus returns, since
    // a disabled window cannot take it.
    for (HWND window : disabled) EnableWindow(window, TRUE);
    if (previousActive && IsWindow(previousActive)) SetActiveWindow(previousActive);
    if (previousFocus && IsWindow(previousFocus)) SetFocus(previousFocus);
}
