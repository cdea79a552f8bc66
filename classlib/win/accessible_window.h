// The accessible object of a window of the library's own classes (form, panel, group
// box, tab sheet): its children are its child windows, each with the system's object
// for it, and then its windowless controls as simple elements, top to bottom.
#pragma once

#include <vector>

#include "classlib/win/accessible_object.h"

class TControl;
class WindowPeer;

class WindowAccessible : public AccessibleObject {
public:
    explicit WindowAccessible(HWND window) : AccessibleObject(window) {}

    // One child: a window, or a windowless control drawn on this window.
    struct Element {
        HWND window = nullptr;
        TControl* graphic = nullptr;
    };

protected:
    bool Alive() const override;
    long ChildCount() const override;
    IDispatch* ChildObject(long child) const override;
    std::wstring Name(long child) const override;
    long Role(long child) const override;
    long State(long child) const override;
    RECT Location(long child) const override;
    std::wstring DefaultAction(long child) const override;
    bool DoDefaultAction(long child) override;
    long ChildAt(POINT screen) const override;
    long Neighbour(long child, bool forward) const override;
    long FocusedChild() const override;

private:
    WindowPeer* Peer() const;
    std::vector<Element> Elements() const;
};

// Role, name, state and screen place of a windowless control, and its default action.
long GraphicRole(const TControl& control);
std::wstring GraphicName(const TControl& control);
long GraphicState(const TControl& control);
RECT GraphicLocation(const TControl& control);
bool ClickGraphic(TControl& control);
