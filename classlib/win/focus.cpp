/*
 * Decides where the keyboard focus goes and handles navigation keys before they are dispatched.
 * PreprocessKey finds the peer and the form behind a key message, offers the key to the menu
 * shortcuts and then treats Tab, the arrows and Enter itself. Tab walks the flattened order of the
 * whole form, arrows stay among the children of one parent, and Ctrl+Tab turns the pages of an
 * enclosing page control. No state is kept here: the order is read from the controls' tab lists on
 * each call.
 */
#include "classlib/win/focus.h"

#include "classlib/comctrls.h"
#include "classlib/forms.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/menus_win.h"

namespace {

// The parent itself is not added, so a form is not part of its own focus order.
void AppendFocusOrder(const TWinControl& parent, std::vector<TWinControl*>& order) {
    for (TWinControl* child : parent.TabList()) {
        order.push_back(child);
        AppendFocusOrder(*child, order);
    }
}

bool CanFocus(const TWinControl& control) {
    WindowPeer* peer = WindowPeer::Of(control);
    return peer && peer->CanFocus();
}

// Check boxes, radio buttons and group boxes share the system class "Button", so the type bits of
// the style have to tell them apart.
bool IsPushButton(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpiW(name, L"Button") != 0) return false;
    LONG_PTR type = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

void Focus(TWinControl* control) {
    if (!control) return;
    if (WindowPeer* peer = WindowPeer::Of(*control)) SetFocus(peer->Handle());
}

// Ctrl+Tab / Ctrl+Shift+Tab: the next or previous visible page of the page control
// that holds the focused control, wrapping around. False when none holds it.
bool CyclePageControl(TWinControl& focused, bool forward) {
    TPageControl* pages = nullptr;
    // Starts at the focused control itself and stops at the innermost page control, so nested ones
    // turn first.
    for (TWinControl* c = &focused; c && !pages; c = c->Parent()) pages = dynamic_cast<TPageControl*>(c);
    if (!pages || pages->PageCount() == 0) return false;
    const int n = pages->PageCount();
    int current = 0;
    for (int i = 0; i < n; ++i) {
        if (pages->Pages(i) == pages->ActivePage()) current = i;
    }
    for (int step = 1; step <= n; ++step) {
        // Adding n before the second remainder keeps the index from going negative: with 3 pages,
        // going back from page 0 gives (-1 % 3 + 3) % 3 = 2.
        TTabSheet* candidate = pages->Pages(((current + (forward ? step : -step)) % n + n) % n);
        if (candidate->TabVisible()) {
            pages->SetActivePage(candidate);
            return true;
        }
    }
    // With no visible page nothing changes, but the key still counts as handled.
    return true;
}

}  // namespace

std::vector<TWinControl*> FocusOrder(const TWinControl& root) {
    std::vector<TWinControl*> order;
    AppendFocusOrder(root, order);
    return order;
}

TWinControl* NextTabStop(const TWinControl& root, const TWinControl* current, bool forward) {
    std::vector<TWinControl*> order = FocusOrder(root);
    const int n = static_cast<int>(order.size());
    int start = -1;
    for (int i = 0; i < n; ++i) {
        if (order[i] == current) start = i;
    }
    for (int step = 1; step <= n; ++step) {
        // A current that is null or not in the order leaves start at -1, and the search begins at
        // the first control, or at the last one going backward. Otherwise step n comes back to
        // current, so a sole tab stop is its own successor.
        int i = start < 0 ? (forward ? step - 1 : n - step) : ((start + (forward ? step : -step)) % n + n) % n;
        TWinControl* candidate = order[i];
        if (candidate->TabStop() && CanFocus(*candidate)) return candidate;
    }
    return nullptr;
}

TWinControl* NextSibling(const TWinControl& current, bool forward) {
    if (!current.Parent()) return nullptr;
    const std::vector<TWinControl*>& list = current.Parent()->TabList();
    const int n = static_cast<int>(list.size());
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (list[i] == &current) start = i;
    }
    // Stops before step n, so current itself is not returned; without another focusable sibling
    // the result is null.
    for (int step = 1; step < n; ++step) {
        TWinControl* candidate = list[((start + (forward ? step : -step)) % n + n) % n];
        if (CanFocus(*candidate)) return candidate;
    }
    return nullptr;
}

WindowPeer* PeerForMessage(HWND window) {
    for (HWND w = window; w; w = GetParent(w)) {
        if (WindowPeer* peer = WindowPeer::FromHandle(w)) return peer;
    }
    return nullptr;
}

bool PreprocessKey(MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    WindowPeer* peer = PeerForMessage(message.hwnd);
    if (!peer) return false;
    WindowPeer* formPeer = peer->FormPeer();
    auto* form = formPeer ? dynamic_cast<TCustomForm*>(&formPeer->Control()) : nullptr;
    if (!form) return false;
    // Shortcuts come before navigation, and they are the only use made of WM_SYSKEYDOWN, the keys
    // pressed with Alt.
    if (HandleMenuShortCut(*form, message)) return true;
    if (message.message != WM_KEYDOWN) return false;

    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    TWinControl& focused = peer->Control();
    switch (message.wParam) {
        case VK_TAB:
            // Outside a page control this is false, and Ctrl+Tab goes on to the control.
            if (ctrl) return CyclePageControl(focused, !shift);
            Focus(NextTabStop(*form, &focused, !shift));
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            // The arrows stay with a control that uses them itself, and with the form when it
            // holds the focus.
            if (peer == formPeer || peer->WantsArrows()) return false;
            Focus(NextSibling(focused, message.wParam == VK_RIGHT || message.wParam == VK_DOWN));
            return true;
        case VK_RETURN:
            // The handle comparison leaves out inner windows that were only traced to a peer
            // further up.
            if (peer->Handle() == message.hwnd && IsPushButton(message.hwnd)) {
                SendMessageW(message.hwnd, BM_CLICK, 0, 0);
                return true;
            }
            return false;
        default:
            return false;
    }
}
