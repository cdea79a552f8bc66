/*
 * Answers questions about windows from maps keyed by handle: the first question about a window
 * goes to the system, later ones to the map. The answers build on one another: Shown and InParent
 * go through Parent, and Parent through Style.
 */
#include "winread/look.h"

#include "winread/windows.h"

namespace winread {

LONG_PTR WindowLook::Style(HWND window) {
    auto [at, added] = styles_.try_emplace(window, 0);
    if (added) at->second = GetWindowLongPtrW(window, GWL_STYLE);
    return at->second;
}

HWND WindowLook::Parent(HWND window) {
    auto [at, added] = parents_.try_emplace(window, nullptr);
    // GetParent gives the owner of a top-level popup, which does not hold it, so only a window
    // with WS_CHILD is asked.
    if (added) at->second = (Style(window) & WS_CHILD) ? GetParent(window) : nullptr;
    return at->second;
}

bool WindowLook::Shown(HWND window) {
    auto [at, added] = shown_.try_emplace(window, false);
    if (added) {
        const HWND parent = Parent(window);
        // The recursion may add entries; at stays valid, since inserting into a std::map moves no
        // element.
        at->second = (Style(window) & WS_VISIBLE) && (!parent || Shown(parent));
    }
    return at->second;
}

RECT WindowLook::Screen(HWND window) {
    auto [at, added] = screen_.try_emplace(window, RECT{});
    if (added) at->second = ScreenRect(window);
    return at->second;
}

RECT WindowLook::ClientOnScreen(HWND window) {
    auto [at, added] = client_.try_emplace(window, RECT{});
    if (added) at->second = ClientRectOnScreen(window);
    return at->second;
}

RECT WindowLook::InParent(HWND window) {
    RECT rect = Screen(window);
    if (const HWND parent = Parent(window)) {
        const RECT holder = ClientOnScreen(parent);
        // A frame with left 110 in a client area starting at 100 gives 10.
        OffsetRect(&rect, -holder.left, -holder.top);
    }
    return rect;
}

void WindowLook::Forget() {
    styles_.clear();
    shown_.clear();
    screen_.clear();
    client_.clear();
}

}  // namespace winread
