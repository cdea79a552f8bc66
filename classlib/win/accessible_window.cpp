/*
 * Describes a window whose children are real child windows together with windowless controls drawn
 * on it. Elements builds one numbered list of both for each question, and the other methods index
 * it with the child number less one. Child windows are answered through window calls and the
 * system's objects, windowless controls through the Graphic functions. The numbers follow the
 * stacking order, so they shift when children are added, removed or restacked. Peer is used
 * without a null test because the base class checks Alive first.
 */
#include "classlib/win/accessible_window.h"

#include <algorithm>

#include "classlib/buttons.h"
#include "classlib/comctrls.h"
#include "classlib/extctrls.h"
#include "classlib/forms.h"
#include "classlib/stdctrls.h"
#include "classlib/win/accessible_oleacc.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/wintext.h"

namespace {

const wchar_t kPress[] = L"Press";

long WindowState(HWND window, const TControl* control) {
    long state = 0;
    if (!IsWindowVisible(window)) state |= STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(window)) state |= STATE_SYSTEM_UNAVAILABLE;
    // The control may be null, for a window that is not the library's; the cast then gives null
    // and the window is not marked focusable.
    if (auto* windowed = dynamic_cast<const TWinControl*>(control); windowed && windowed->TabStop())
        state |= STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == window) state |= STATE_SYSTEM_FOCUSED;
    return state;
}

}  // namespace

long GraphicRole(const TControl& control) {
    if (dynamic_cast<const TCustomLabel*>(&control)) return ROLE_SYSTEM_STATICTEXT;
    if (dynamic_cast<const TSpeedButton*>(&control)) return ROLE_SYSTEM_PUSHBUTTON;
    if (dynamic_cast<const TImage*>(&control)) return ROLE_SYSTEM_GRAPHIC;
    return ROLE_SYSTEM_CLIENT;
}

std::wstring GraphicName(const TControl& control) {
    return WithoutAccessKeyMarks(AnsiToWin(control.Caption()));
}

long GraphicState(const TControl& control) {
    long state = 0;
    bool shown = control.Visible();
    // The control's own flag is not enough: IsWindowVisible also looks at the parent's ancestors,
    // so a control inside a hidden container counts as invisible. Without a parent peer the flag
    // alone decides.
    if (const WindowPeer* parent = control.Parent() ? WindowPeer::Of(*control.Parent()) : nullptr)
        shown = shown && parent->Handle() && IsWindowVisible(parent->Handle());
    if (!shown) state |= STATE_SYSTEM_INVISIBLE;
    if (!control.Enabled()) state |= STATE_SYSTEM_UNAVAILABLE;
    if (GraphicRole(control) == ROLE_SYSTEM_STATICTEXT) state |= STATE_SYSTEM_READONLY;
    if (auto* button = dynamic_cast<const TSpeedButton*>(&control); button && button->Down())
        state |= STATE_SYSTEM_PRESSED;
    return state;
}

RECT GraphicLocation(const TControl& control) {
    auto* peer = dynamic_cast<const GraphicPeer*>(control.Peer());
    const WindowPeer* parent = control.Parent() ? WindowPeer::Of(*control.Parent()) : nullptr;
    // PtInRect is false for every point of an empty rectangle, so ChildAt cannot hit a control
    // without a place on the screen.
    if (!peer || !parent || !parent->Handle()) return RECT{};
    RECT rect = peer->ClientRect();  // already less the parent's scroll position
    MapWindowPoints(parent->Handle(), HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// A press and a release in the middle of the button: the same path as the mouse,
// with its grouping and Down rules.
bool ClickGraphic(TControl& control) {
    auto* peer = dynamic_cast<GraphicPeer*>(control.Peer());
    if (!peer || GraphicRole(control) != ROLE_SYSTEM_PUSHBUTTON) return false;
    // The mouse could not reach a hidden or disabled button either, so such a press is refused.
    if (GraphicState(control) & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE)) return false;
    const RECT bounds = peer->ClientRect();
    // In the parent's client coordinates, as ClientRect gives them: edges 10 and 34 give 22.
    const POINT middle{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    GuardedCall([&] {
        peer->MouseDown(middle);
        peer->MouseUp(middle);
        return LRESULT{0};
    });
    return true;
}

// The handle is tested before the lookup because clients can keep this object after its window is
// destroyed.
WindowPeer* WindowAccessible::Peer() const { return IsWindow(Window()) ? WindowPeer::FromHandle(Window()) : nullptr; }

bool WindowAccessible::Alive() const { return Peer() != nullptr; }

std::vector<WindowAccessible::Element> WindowAccessible::Elements() const {
    std::vector<Element> elements;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, so the list runs from top
    // to bottom.
    for (HWND child = GetWindow(Window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        elements.push_back(Element{child, nullptr});
    // Windowless controls lie below every child window; the last drawn is the top one.
    const TWinControl& control = Peer()->Control();
    // Backwards, to put the last drawn first. With two child windows and windowless A and B in
    // that order, the windows are 1 and 2, B is 3 and A is 4.
    for (int i = control.ControlCount() - 1; i >= 0; --i)
        if (!control.Controls(i)->IsWindowed()) elements.push_back(Element{nullptr, control.Controls(i)});
    return elements;
}

long WindowAccessible::ChildCount() const { return static_cast<long>(Elements().size()); }

IDispatch* WindowAccessible::ChildObject(long child) const {
    // Zero must not arrive here, as it would index before the list; get_accChild and ChildVariant
    // both sort it out beforehand.
    const Element element = Elements()[child - 1];
    return element.window ? SystemObjectOf(element.window, OBJID_CLIENT) : nullptr;
}

std::wstring WindowAccessible::Name(long child) const {
    if (child == CHILDID_SELF) return WithoutAccessKeyMarks(AnsiToWin(Peer()->Control().Caption()));
    const Element element = Elements()[child - 1];
    if (element.graphic) return GraphicName(*element.graphic);
    wchar_t text[256] = {};
    // Holds 255 characters and the terminator; a longer text is cut. If the call fails, the zeroed
    // buffer gives an empty name.
    GetWindowTextW(element.window, text, 256);
    return WithoutAccessKeyMarks(text);
}

long WindowAccessible::Role(long child) const {
    if (child == CHILDID_SELF) {
        const TControl& control = Peer()->Control();
        if (dynamic_cast<const TGroupBox*>(&control)) return ROLE_SYSTEM_GROUPING;
        if (dynamic_cast<const TTabSheet*>(&control)) return ROLE_SYSTEM_PROPERTYPAGE;
        if (dynamic_cast<const TCustomPanel*>(&control)) return ROLE_SYSTEM_PANE;
        return ROLE_SYSTEM_CLIENT;
    }
    const Element element = Elements()[child - 1];
    return element.graphic ? GraphicRole(*element.graphic) : ROLE_SYSTEM_WINDOW;
}

long WindowAccessible::State(long child) const {
    if (child == CHILDID_SELF) return WindowState(Window(), &Peer()->Control());
    const Element element = Elements()[child - 1];
    if (element.graphic) return GraphicState(*element.graphic);
    // Null for a window without a peer, which WindowState accepts.
    const WindowPeer* peer = WindowPeer::FromHandle(element.window);
    return WindowState(element.window, peer ? &peer->Control() : nullptr);
}

RECT WindowAccessible::Location(long child) const {
    if (child == CHILDID_SELF) return ClientOnScreen();
    const Element element = Elements()[child - 1];
    if (element.graphic) return GraphicLocation(*element.graphic);
    RECT rect{};
    // Already in screen coordinates, so nothing is mapped. It covers the child's whole window with
    // its frame, while the object itself reports only its client area.
    GetWindowRect(element.window, &rect);
    return rect;
}

std::wstring WindowAccessible::DefaultAction(long child) const {
    if (child == CHILDID_SELF) return {};
    const Element element = Elements()[child - 1];
    return element.graphic && GraphicRole(*element.graphic) == ROLE_SYSTEM_PUSHBUTTON ? kPress : L"";
}

bool WindowAccessible::DoDefaultAction(long child) {
    if (child == CHILDID_SELF) return false;
    const Element element = Elements()[child - 1];
    // ClickGraphic tests role, visibility and enabled state again, so a disabled button gives
    // false although DefaultAction names an action for it.
    return element.graphic && ClickGraphic(*element.graphic);
}

long WindowAccessible::ChildAt(POINT screen) const {
    const std::vector<Element> elements = Elements();
    POINT client = screen;
    ScreenToClient(Window(), &client);
    // Gives the parent window itself when no child window is at the point; only then can a
    // windowless control be the answer. Disabled children are still found, since only invisible
    // and transparent ones are skipped.
    HWND window = ChildWindowFromPointEx(Window(), client, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        if (e.window && e.window == window) return static_cast<long>(i + 1);
        if (e.graphic && !(GraphicState(*e.graphic) & STATE_SYSTEM_INVISIBLE)) {
            const RECT rect = GraphicLocation(*e.graphic);
            // The list has the topmost control first, so the first hit is the one the user sees
            // where controls overlap.
            if (window == Window() && PtInRect(&rect, screen)) return static_cast<long>(i + 1);
        }
    }
    return CHILDID_SELF;
}

// Tab order: the windowed children in their parent's tab list, then the windowless
// ones as they were created; windows without a control of ours last.
long WindowAccessible::Neighbour(long child, bool forward) const {
    const std::vector<Element> elements = Elements();
    std::vector<long> order;
    // Finds the child number of a control, whether it has a window or not, and gives 0 when it is
    // not among the elements.
    auto numberOf = [&](const TControl* control) -> long {
        for (size_t i = 0; i < elements.size(); ++i) {
            const WindowPeer* peer = elements[i].window ? WindowPeer::FromHandle(elements[i].window) : nullptr;
            if (elements[i].graphic == control || (peer && &peer->Control() == control)) return static_cast<long>(i + 1);
        }
        return 0;
    };
    const TWinControl& control = Peer()->Control();
    // A control without an element is left out, because 0 in the order would read as its end.
    for (TWinControl* windowed : control.TabList())
        if (const long n = numberOf(windowed)) order.push_back(n);
    for (int i = 0; i < control.ControlCount(); ++i)
        if (!control.Controls(i)->IsWindowed()) order.push_back(numberOf(control.Controls(i)));
    // Picks up the numbers that neither loop found, so that every element can be reached.
    for (long n = 1; n <= static_cast<long>(elements.size()); ++n)
        if (std::find(order.begin(), order.end(), n) == order.end()) order.push_back(n);
    if (order.empty()) return 0;
    if (child == CHILDID_SELF) return forward ? order.front() : order.back();
    // A child in range is found, since the loops above placed every number. If the tab list gives
    // 2, 1 and the windowless controls 4, 3, the order is 2, 1, 4, 3: forward from 1 leads to 4,
    // and back from 2 gives 0.
    const auto at = std::find(order.begin(), order.end(), child);
    if (forward) return at + 1 < order.end() ? *(at + 1) : 0;
    return at != order.begin() ? *(at - 1) : 0;
}

// The child window that has the focus or holds the window that has it.
long WindowAccessible::FocusedChild() const {
    HWND focus = GetFocus();
    // Focus on this window itself is no child's; get_accFocus then reports the object.
    if (!focus || focus == Window()) return 0;
    const std::vector<Element> elements = Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        HWND window = elements[i].window;
        // IsChild covers deeper levels too: with the focus in an edit box on a panel, the panel is
        // reported, and the client can ask its object further. Windowless controls have a null
        // window and are passed over.
        if (window && (window == focus || IsChild(window, focus))) return static_cast<long>(i + 1);
    }
    return 0;
}
