// Facts about another program's windows at one moment, each asked of the system once.
// Every such question is a trip to the window server (some 50 microseconds under
// Wine), and a check that looks at every control asks about each several times.
#pragma once

#include <windows.h>

#include <map>

namespace winread {

class WindowLook {
public:
    // The window that holds a child window; null for a top-level one. Kept across
    // Forget: a window keeps its parent for its life.
    HWND Parent(HWND window);
    // The window and every window that holds it visible, as IsWindowVisible says.
    bool Shown(HWND window);
    RECT Screen(HWND window);  // its frame on the screen
    RECT ClientOnScreen(HWND window);
    RECT InParent(HWND window);  // in its parent's client coordinates, as RectInParent
    // The next look asks again about everything but the parents.
    void Forget();

private:
    LONG_PTR Style(HWND window);

    std::map<HWND, HWND> parents_;
    std::map<HWND, LONG_PTR> styles_;
    std::map<HWND, bool> shown_;
    std::map<HWND, RECT> screen_, client_;
};

}  // namespace winread
