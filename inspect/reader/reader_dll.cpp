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
#include "inspect/reader_channel.h"

namespace {

using namespace inspect::reader;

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
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, SharedMemoryName(inspectorId).c_str());
    if (!mapping) return;
    if (void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, kSharedBytes)) {
        const size_t bytes = std::min(lines.size() * sizeof(wchar_t), kSharedBytes - sizeof(wchar_t));
        std::memcpy(view, lines.data(), bytes);
        static_cast<wchar_t*>(view)[bytes / sizeof(wchar_t)] = L'\0';
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
}

// What the platform still owes the window it tracks for the pointer: a leave (it is
// tracked for leaving and the pointer is elsewhere: the platform looks on a timer of
// the hover time), a hover, or a notice posted and not yet taken from the queue.
LRESULT PointerVerdict() {
    MSG posted;
    if (PeekMessageW(&posted, nullptr, WM_NCMOUSEHOVER, WM_MOUSELEAVE, PM_NOREMOVE | PM_NOYIELD)) return kNoticePosted;
    TRACKMOUSEEVENT tracking{};
    tracking.cbSize = sizeof tracking;
    tracking.dwFlags = TME_QUERY;
    if (!TrackMouseEvent(&tracking) || !tracking.hwndTrack || !(tracking.dwFlags & (TME_LEAVE | TME_HOVER)))
        return kNothingOwed;
    POINT cursor{};
    GetCursorPos(&cursor);
    if (tracking.dwFlags & TME_LEAVE) {
        // The platform looks for the pointer among the tracked window and its children
        // only: a window of another branch over it (a popup) is not a leave.
        const HWND under = WindowFromPoint(cursor);
        RECT frame{};
        GetWindowRect(tracking.hwndTrack, &frame);
        const bool onIt = under == tracking.hwndTrack ||
                          (PtInRect(&frame, cursor) && !IsChild(tracking.hwndTrack, under));
        if (!onIt) return kLeaveOwed;
        const bool client =
            SendMessageW(tracking.hwndTrack, WM_NCHITTEST, 0, MAKELPARAM(cursor.x, cursor.y)) == HTCLIENT;
        if (client == ((tracking.dwFlags & TME_NONCLIENT) != 0)) return kLeaveOwed;
    }
    return tracking.dwFlags & TME_HOVER ? kHoverOwed : kNothingOwed;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK ReaderHook(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT request = RegisterWindowMessageW(kReadMessage);
    static const UINT pointer = RegisterWindowMessageW(kPointerMessage);
    if (code == HC_ACTION) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (message->message == request) Answer(message->hwnd, static_cast<DWORD>(message->wParam));
        // The answer goes back as the sent message's result; what the window
        // procedure then returns for the unknown message is dropped.
        if (message->message == pointer) ReplyMessage(PointerVerdict());
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
