// A faulty variant of the program for the inspector's tests: key presses for the
// memo skip the main menu's shortcut keys, so Ctrl+C and the others reach Memo1.
// Every other key takes the usual path.
#include <windows.h>

#include "app/entry.h"
#include "classlib/win/application.h"
#include "classlib/win/focus.h"
#include "forms/Unit1.h"

namespace {

bool IsMemo(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return lstrcmpiW(name, L"Edit") == 0 && (GetWindowLongPtrW(window, GWL_STYLE) & ES_MULTILINE);
}

bool WithoutShortcutsForTheMemo(MSG& message) {
    if (IsMemo(message.hwnd) && GetKeyState(VK_CONTROL) < 0 && message.wParam != VK_TAB) return false;
    return PreprocessKey(message);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return EntryRoutine([] {
        Application->CreateForm(Form1);
        Application->SetKeyPreprocessor(WithoutShortcutsForTheMemo);
    });
}
