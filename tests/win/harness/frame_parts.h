// The parts of a top-level window around its client area, as the platform makes them:
// the sizing frame and the caption from its system metrics, the menu bar from the
// window's own menu bar. Their heights follow the faces the platform draws with (a
// taller menu face, a taller menu bar), so a test reads them here and assumes none.
#ifndef TAMARIN_TESTS_WIN_HARNESS_FRAME_PARTS_H
#define TAMARIN_TESTS_WIN_HARNESS_FRAME_PARTS_H

#include <windows.h>

#include <sstream>
#include <string>

namespace harness {

struct FrameParts {
    int frameWidth = 0;   // the sizing frame on each side
    int frameHeight = 0;  // the sizing frame above and below
    int caption = 0;
    int menuBar = 0;      // 0 for a window without a menu

    // The client area of a window of this outer size.
    int ClientWidth(int outerWidth) const { return outerWidth - 2 * frameWidth; }
    int ClientHeight(int outerHeight) const { return outerHeight - 2 * frameHeight - caption - menuBar; }
    std::string Describe() const {
        std::ostringstream text;
        text << "frame " << frameWidth << "x" << frameHeight << ", caption " << caption << ", menu bar " << menuBar;
        return text.str();
    }
};

// The height of a window's menu bar (0 where it cannot be read). Another process's
// menu cannot be read here (GetMenuBarInfo fails for it), so its one line is measured
// on a hidden window of this process with the same style and a menu bar of one item:
// the same platform and faces give a line the same height.
inline int MenuBarHeight(HWND window) {
    MENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    if (GetMenuBarInfo(window, OBJID_MENU, 0, &bar)) return bar.rcBar.bottom - bar.rcBar.top;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)) & ~WS_VISIBLE;
    RECT outer{};
    GetWindowRect(window, &outer);
    HWND same = CreateWindowExW(0, L"STATIC", L"", style, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!same) return 0;
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 1, L"\x30D5\x30A1\x30A4\x30EB(&F)");  // the first item's caption
    SetMenu(same, menu);
    const int height = GetMenuBarInfo(same, OBJID_MENU, 0, &bar) ? bar.rcBar.bottom - bar.rcBar.top : 0;
    DestroyWindow(same);  // and its menu
    return height;
}

// The parts of a window with a sizing frame, a caption and a menu bar.
inline FrameParts FramePartsOf(HWND window) {
    FrameParts parts;
    const int padding = GetSystemMetrics(SM_CXPADDEDBORDER);
    parts.frameWidth = GetSystemMetrics(SM_CXSIZEFRAME) + padding;
    parts.frameHeight = GetSystemMetrics(SM_CYSIZEFRAME) + padding;
    parts.caption = GetSystemMetrics(SM_CYCAPTION);
    if (GetMenu(window)) parts.menuBar = MenuBarHeight(window);
    return parts;
}

}  // namespace harness

#endif
