/*
 * Turns draws from one seeded generator into the next thing a user might do to the main form. Next
 * picks the kind of event, the point helpers read the form's windows as they stand at that moment,
 * and the input or frame size goes into an Event with its description. No input is sent here; that
 * is the caller's part. A seed therefore repeats a storm only while the windows are laid out the
 * same, and an added or reordered draw shifts the events after it.
 */
#include "tests/win/frame/storm_events.h"

#include <commctrl.h>

#include <algorithm>
#include <sstream>

#include "classlib/win/controls_win.h"
#include "forms/Unit1.h"
#include "tests/win/frame/storm_input.h"

// A control without a peer gives null, but control itself is dereferenced and must not be null.
HWND WindowOf(const TControl* control) {
    WindowPeer* peer = WindowPeer::Of(*control);
    return peer ? peer->Handle() : nullptr;
}

namespace {

// IsWindowVisible also asks the parents, so a control on a hidden page is left out; returning TRUE
// keeps the enumeration going.
BOOL CALLBACK CollectVisible(HWND window, LPARAM list) {
    if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// Every visible window inside the form, inner windows of controls included.
std::vector<HWND> VisibleControls() {
    std::vector<HWND> windows;
    EnumChildWindows(WindowOf(Form1), CollectVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Keys that stay inside the controls: no Alt+F4, no context-menu key; Alt and F10
// come as menu walks, which always end with the menu closed.
const WORD kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP,   VK_DOWN,   VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_TAB, VK_SPACE,
                      VK_RETURN, VK_ESCAPE, VK_BACK, VK_DELETE, 'A',    'Z',    '1',      '9',     'X',    'C'};
const wchar_t kTyped[] = L"abcxyzABC0123456789 .,-/:+*#";

}  // namespace

Event EventMaker::Next() {
    Event event;
    std::ostringstream what;
    const HWND form = WindowOf(Form1);
    const RECT client = ClientRectOnScreen(form);
    // Eleven equal chances, both ends included: clicks and keys hold two cases each, and the
    // double click takes only 10.
    switch (Pick(0, 10)) {
        case 0:
        case 1: {  // a click on a control, or anywhere in the client area
            const POINT at = Pick(0, 3) ? PointOnControl() : PointIn(client);
            what << "click at " << at.x << "," << at.y;
            AddClick(event.inputs, at);
            break;
        }
        case 2: {  // a drag from one control to another
            const POINT from = PointOnControl(), to = Pick(0, 2) ? PointOnControl() : PointIn(client);
            what << "drag " << from.x << "," << from.y << " to " << to.x << "," << to.y;
            // The stop halfway gives the control a move with the button down before the drop; from
            // 10,10 to 50,30 it lies at 30,20.
            event.inputs = {MoveEvent(from), MouseEvent(MOUSEEVENTF_LEFTDOWN),
                            MoveEvent({(from.x + to.x) / 2, (from.y + to.y) / 2}), MoveEvent(to),
                            MouseEvent(MOUSEEVENTF_LEFTUP)};
            break;
        }
        case 3: {
            const POINT at = PointOnControl();
            const int notches = Pick(-3, 3);
            const bool horizontal = Pick(0, 4) == 0;
            what << (horizontal ? "horizontal wheel " : "wheel ") << notches << " at " << at.x << "," << at.y;
            event.inputs = {MoveEvent(at), MouseEvent(horizontal ? MOUSEEVENTF_HWHEEL : MOUSEEVENTF_WHEEL, {},
                                              notches * WHEEL_DELTA)};
            break;
        }
        case 4:
        case 5: {
            const WORD key = kKeys[Pick(0, static_cast<int>(std::size(kKeys)) - 1)];
            const int modifier = Pick(0, 4);  // none, none, Shift, Ctrl, Ctrl+Shift
            what << (modifier >= 3 ? "Ctrl+" : "") << (modifier == 2 || modifier == 4 ? "Shift+" : "") << "key 0x"
                 << std::hex << key;
            if (modifier == 2) AddKey(event.inputs, key, {VK_SHIFT});
            else if (modifier == 3) AddKey(event.inputs, key, {VK_CONTROL});
            else if (modifier == 4) AddKey(event.inputs, key, {VK_CONTROL, VK_SHIFT});
            else AddKey(event.inputs, key);
            break;
        }
        case 6: {  // typing into whatever has the focus
            std::wstring text;
            // std::size counts the closing zero: 28 characters make 29, so the last index to draw
            // is 27.
            for (int n = Pick(1, 8); n > 0; --n) text += kTyped[Pick(0, static_cast<int>(std::size(kTyped)) - 2)];
            what << "type \"" << std::string(text.begin(), text.end()) << "\"";
            AddText(event.inputs, text);
            break;
        }
        case 7: {  // Tab and page switches
            switch (Pick(0, 3)) {
                case 0: what << "Tab"; AddKey(event.inputs, VK_TAB); break;
                case 1: what << "Shift+Tab"; AddKey(event.inputs, VK_TAB, {VK_SHIFT}); break;
                case 2: what << "Ctrl+Tab"; AddKey(event.inputs, VK_TAB, {VK_CONTROL}); break;
                default: {
                    const POINT tab = TabHeader();
                    what << "click the page tab at " << tab.x << "," << tab.y;
                    AddClick(event.inputs, tab);
                }
            }
            break;
        }
        case 8:
            what << MenuWalk(event.inputs);
            break;
        case 9: {  // through the window system: Wine's own sizing loop does not see injected input
            const SIZE size{Pick(160, 900), Pick(140, 720)};
            what << "resize the frame to " << size.cx << "x" << size.cy;
            // The size is its own mark: RunStorm resizes only when cx is not 0, and a drawn width
            // is at least 160.
            event.resize = size;
            break;
        }
        default: {  // a double click
            const POINT at = PointOnControl();
            what << "double click at " << at.x << "," << at.y;
            // Both clicks share a point and a batch, so the second press can fall within the
            // system's double-click time and distance.
            AddClick(event.inputs, at);
            AddClick(event.inputs, at);
        }
    }
    event.description = what.str();
    return event;
}

// Both ends can be drawn, and low must not exceed high, which the distribution leaves undefined.
int EventMaker::Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

POINT EventMaker::PointIn(const RECT& rect) {
    // The right and bottom edges lie outside a RECT, hence the - 1; std::max keeps the range valid
    // when the rectangle is empty, so left 10 and right 10 give 10.
    return POINT{Pick(rect.left, std::max(rect.left, rect.right - 1)),
                 Pick(rect.top, std::max(rect.top, rect.bottom - 1))};
}

POINT EventMaker::PointOnControl() {
    const RECT client = ClientRectOnScreen(WindowOf(Form1));
    const std::vector<HWND> controls = VisibleControls();
    // A control may be scrolled or clipped out of the client area, so up to eight draws are tried;
    // after that, or with no visible control, any client point does.
    for (int attempt = 0; attempt < 8 && !controls.empty(); ++attempt) {
        RECT shown{};
        const RECT rect = ScreenRect(controls[Pick(0, static_cast<int>(controls.size()) - 1)]);
        if (IntersectRect(&shown, &rect, &client)) return PointIn(shown);
    }
    return PointIn(client);
}

POINT EventMaker::TabHeader() {
    HWND pages = WindowOf(Form1->PageControl1);
    RECT tab{};
    const int count = static_cast<int>(SendMessageW(pages, TCM_GETITEMCOUNT, 0, 0));
    // The control fills the rectangle through the pointer, which works because the form lives in
    // this process; with no tabs, Pick would get an empty range.
    if (count <= 0 || !SendMessageW(pages, TCM_GETITEMRECT, Pick(0, count - 1), reinterpret_cast<LPARAM>(&tab))) {
        return PointOnControl();
    }
    // The tab's rectangle is relative to the tab control, and the mouse needs screen coordinates;
    // a RECT counts as two points.
    MapWindowPoints(pages, HWND_DESKTOP, reinterpret_cast<POINT*>(&tab), 2);
    return Center(tab);
}

std::string EventMaker::MenuWalk(std::vector<INPUT>& inputs) {
    std::ostringstream what;
    const HWND form = WindowOf(Form1);
    const int menu = Pick(0, 2);
    static const WORD kAccess[] = {'F', 'E', 'H'};
    switch (Pick(0, 2)) {
        case 0:
            what << "Alt+" << static_cast<char>(kAccess[menu]);
            AddKey(inputs, kAccess[menu], {VK_MENU});
            break;
        case 1:
            what << "F10, Down";
            AddKey(inputs, VK_F10);
            AddKey(inputs, VK_DOWN);
            break;
        default: {
            RECT title{};
            GetMenuItemRect(form, GetMenu(form), menu, &title);
            what << "click menu title " << menu;
            AddClick(inputs, Center(title));
        }
    }
    for (int n = Pick(0, 5); n > 0; --n) {
        const bool down = Pick(0, 2) != 0;
        what << (down ? ", Down" : ", Up");
        AddKey(inputs, down ? VK_DOWN : VK_UP);
    }
    if (Pick(0, 1)) {
        what << ", Return";
        AddKey(inputs, VK_RETURN);
    }
    what << ", Escape x3";
    // An Escape may close only the drop-down and leave the menu bar active, so one would not be
    // enough.
    for (int n = 0; n < 3; ++n) AddKey(inputs, VK_ESCAPE);
    return what.str();
}
