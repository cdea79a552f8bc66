// The reader that the inspector puts into the inspected program's process through a
// window hook on its user-interface thread, for what the platform does not give to
// another process: the menu's items, the windows' fonts, the window icon and, for
// where the platform cannot marshal it, the accessible tree. On the inspector's request
// (a registered message, wParam = the inspector's process id) it writes its findings
// as UTF-16 lines into the inspector's named shared memory.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "inspect/access_tree.h"
#include "inspect/facts.h"

namespace {

const wchar_t kRequestMessage[] = L"tamarin-inspect read";
constexpr size_t kSharedBytes = 256 * 1024;

std::wstring ItemLines(HMENU menu, int level) {
    std::wstring lines;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[512] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
        item.dwTypeData = text;
        item.cch = 511;
        if (!GetMenuItemInfoW(menu, i, TRUE, &item)) {
            lines += L"item\t" + std::to_wstring(level) + L"\tunreadable\t\n";
            continue;
        }
        const bool separator = item.fType & MFT_SEPARATOR;
        std::wstring state = item.fState & MFS_DISABLED ? L"disabled" : L"enabled";
        if (item.fState & MFS_CHECKED) state += L", checked";
        lines += L"item\t" + std::to_wstring(level) + L"\t" + (separator ? L"separator" : L"string") + L"\t" + text +
                 L"\t" + state + L"\n";
        if (item.hSubMenu) lines += ItemLines(item.hSubMenu, level + 1);
    }
    return lines;
}

// The font of the window and of every window inside it; GDI objects belong to
// their process, so another process cannot describe them.
std::wstring FontLines(HWND window) {
    std::wstring lines;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW logFont{};
    if (font && GetObjectW(font, sizeof logFont, &logFont)) {
        lines += L"font\t" + std::to_wstring(reinterpret_cast<UINT_PTR>(window)) + L"\t" + logFont.lfFaceName + L"\t" +
                 std::to_wstring(logFont.lfHeight) + L"\t" + std::to_wstring(logFont.lfCharSet) + L"\n";
    }
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) lines += FontLines(child);
    return lines;
}

std::wstring IconLine(HWND window) {
    const bool big = SendMessageW(window, WM_GETICON, ICON_BIG, 0) || GetClassLongPtrW(window, GCLP_HICON);
    const bool small = SendMessageW(window, WM_GETICON, ICON_SMALL, 0) || GetClassLongPtrW(window, GCLP_HICONSM);
    return L"icon\t" + std::to_wstring(big) + L"\t" + std::to_wstring(small) + L"\n";
}

void Answer(HWND window, DWORD inspectorId) {
    std::wstring lines = L"reader\t1\n";
    if (HMENU menu = GetMenu(window)) lines += ItemLines(menu, 0);
    lines += FontLines(window);
    lines += IconLine(window);
    const inspect::AccessibleTree tree = inspect::ReadAccessibleTree(window);
    lines += tree.read ? inspect::TreeLines(tree) : L"access-unreadable\t" + inspect::Wide(tree.whyUnreadable) + L"\n";
    const std::wstring name = L"Local\\tamarin-inspect-" + std::to_wstring(inspectorId);
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name.c_str());
    if (!mapping) return;
    if (void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, kSharedBytes)) {
        const size_t bytes = std::min(lines.size() * sizeof(wchar_t), kSharedBytes - sizeof(wchar_t));
        std::memcpy(view, lines.data(), bytes);
        static_cast<wchar_t*>(view)[bytes / sizeof(wchar_t)] = L'\0';
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK ReaderHook(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT request = RegisterWindowMessageW(kRequestMessage);
    if (code == HC_ACTION) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (message->message == request) Answer(message->hwnd, static_cast<DWORD>(message->wParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
