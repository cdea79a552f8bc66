/*
 * Ties controls to their native windows: a windowed control's peer creates a window, subclasses it
 * and carries property changes to it, while a graphic control is drawn and given its mouse input
 * by its parent's window. CreateWindowTree makes one window, then finds a peer for each child
 * through the factories, so these must be registered beforehand. Messages enter at SubclassProc
 * and reach WndProc, which passes a notification to the child peer that sent it and leaves what
 * nobody answers to the window's original procedure. Moves go through ApplyBounds, at once or
 * gathered by MoveTogether; both compare with lastPlace_ to leave a window alone that already
 * stands in its place.
 */
#include "classlib/win/controls_win.h"

#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "classlib/win/graphics_win.h"
#include "classlib/win/peer_helpers.h"
#include "classlib/win/wintext.h"

namespace {

// The peer of each of our windows, kept in the process: a window property would
// cost a call into the window system on every message. Never destroyed: the
// application object, made before it, destroys the form and its windows after the
// process's other statics are gone.
std::unordered_map<HWND, WindowPeer*>& PeersByWindow() {
    static auto& peers = *new std::unordered_map<HWND, WindowPeer*>;
    return peers;
}

// Null until SetAccessibleObjectAnswer is called; WM_GETOBJECT then goes on to the window's
// original procedure.
AccessibleObjectAnswer& AccessibleAnswer() {
    static AccessibleObjectAnswer answer = nullptr;
    return answer;
}

ExceptionSink& Sink() {
    static ExceptionSink sink;
    return sink;
}

// Keyed by string, so names are matched by text and not by pointer. Built on first use, so a
// registration may run at any point of start-up.
std::map<std::string, PeerFactory>& Factories() {
    static std::map<std::string, PeerFactory> factories;
    return factories;
}

// The control's stored rectangle less its parent window's scroll position: its place
// in the parent's client area.
RECT PlaceInParent(const TControl& control) {
    // For example, a control at left 10, top 200, 75 wide and 25 high, in a parent scrolled down
    // by 150, gives {10, 50, 85, 75}. Without a parent, or with one that has no window peer, the
    // stored rectangle is returned unchanged.
    RECT rect{control.Left(), control.Top(), control.Left() + control.Width(), control.Top() + control.Height()};
    if (WindowPeer* parent = control.Parent() ? WindowPeer::Of(*control.Parent()) : nullptr) {
        const POINT offset = parent->ScrollOffset();
        OffsetRect(&rect, -offset.x, -offset.y);
    }
    return rect;
}

// A move asked for while a batch is open. A peer has at most one entry, since ApplyBounds
// overwrites the bounds of an earlier one.
struct PendingMove {
    WindowPeer* peer;
    RECT bounds;
};
// The batch that MoveTogether has open, or null.
std::vector<PendingMove>* openBatch = nullptr;

bool IsBoundsProperty(const char* name) {
    return Is(name, prop::Left, prop::Top, prop::Width, prop::Height);
}

// A control's place, size or visibility changed: its parent may lay out anew.
void TellParentContentChanged(const TControl& control) {
    if (WindowPeer* parent = control.Parent() ? WindowPeer::Of(*control.Parent()) : nullptr) {
        parent->ContentChanged();
    }
}

}  // namespace

RECT CurrentPlace(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    if (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) {
        // A RECT is laid out as two POINTs, so both corners are mapped in one call. A child's
        // place is then in its parent's client coordinates, like WindowBounds, and the two can be
        // compared; a top-level window stays in screen coordinates.
        MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
}

void SetAccessibleObjectAnswer(AccessibleObjectAnswer answer) {
    AccessibleAnswer() = answer;
}

void SetExceptionSink(ExceptionSink sink) {
    Sink() = std::move(sink);
}

// Window procedures run their work through this because an exception must not unwind through the
// system code that called them. After a caught exception the message is answered with 0.
LRESULT GuardedCall(const std::function<LRESULT()>& body) {
    try {
        return body();
    } catch (...) {
        if (Sink()) Sink()(std::current_exception());
        return 0;
    }
}

void RegisterPeerFactory(const char* className, PeerFactory factory) {
    Factories()[className] = std::move(factory);
}

// Walks from the control's own class up through its ancestors, so the nearest registered class
// decides: a class without a factory gets the peer of its closest ancestor that has one. Null if
// the whole chain has none.
std::unique_ptr<ControlPeer> MakePeer(TControl& control) {
    for (const ClassInfo* c = &control.ClassType(); c; c = c->Parent()) {
        auto found = Factories().find(c->Name());
        if (found != Factories().end()) return found->second(control);
    }
    return nullptr;
}

// ---- graphic controls ----

RECT GraphicPeer::ClientRect() const {
    return PlaceInParent(control_);
}

void GraphicPeer::Invalidate() const {
    if (!control_.Parent()) return;
    WindowPeer* parent = WindowPeer::Of(*control_.Parent());
    if (!parent || !parent->Handle()) return;
    RECT rect = ClientRect();
    // The control has no window of its own, so the parent must erase its background there before
    // drawing it again.
    InvalidateRect(parent->Handle(), &rect, TRUE);
}

void GraphicPeer::PropertyChanged(const char* name) {
    Invalidate();
    if (IsBoundsProperty(name) || Is(name, prop::Visible)) TellParentContentChanged(control_);
}

// ---- windowed controls ----

WindowPeer::~WindowPeer() {
    // PeersByWindow holds a bare pointer to this peer, so the window has to go first; its
    // WM_NCDESTROY takes the entry out.
    DestroyWindowTree();
}

WindowPeer* WindowPeer::FromHandle(HWND window) {
    // Menu commands and a window's own scroll bars come with a null lParam; WndProc relies on null
    // here to pass them on to the default handling.
    if (!window) return nullptr;
    auto found = PeersByWindow().find(window);
    return found == PeersByWindow().end() ? nullptr : found->second;
}

WindowPeer* WindowPeer::Of(const TControl& control) {
    // Null for a control without a peer as well as for one whose peer is graphic.
    return dynamic_cast<WindowPeer*>(control.Peer());
}

WindowPeer* WindowPeer::FormPeer() const {
    const TControl* top = &control_;
    while (top->Parent()) top = top->Parent();
    return Of(*top);
}

void WindowPeer::FillCreateParams(CreateParams& params) {
    params.text = AnsiToWin(control_.Caption());
    if (control_.Visible()) params.style |= WS_VISIBLE;
    if (!control_.Enabled()) params.style |= WS_DISABLED;
    if (control_.TabStop()) params.style |= WS_TABSTOP;
}

void WindowPeer::FillCommonControlParams(CreateParams& params, DWORD classes, const wchar_t* className,
                                         bool keepText) {
    // Must come before the window is created, as CreateWindowExW fails for a class name that is
    // not registered yet.
    InitCommonControlClasses(classes);
    WindowPeer::FillCreateParams(params);
    params.className = className;
    if (!keepText) params.text.clear();
}

RECT WindowPeer::WindowBounds() const {
    return PlaceInParent(control_);
}

void WindowPeer::ApplyBounds() {
    if (!handle_) return;
    const RECT target = WindowBounds();
    // With a batch open nothing moves yet: a second request from the same peer replaces the first,
    // so the window moves once, to its last target. BoundsApplied waits for the end of the batch
    // too.
    if (openBatch) {
        for (PendingMove& pending : *openBatch) {
            if (pending.peer == this) {
                pending.bounds = target;
                return;
            }
        }
        openBatch->push_back(PendingMove{this, target});
        return;
    }
    if (!EqualRect(&lastPlace_, &target)) {
        // SetWindowPos sends WM_WINDOWPOSCHANGED before it returns; the flag keeps SubclassProc
        // from reading the place back meanwhile. lastPlace_ then records the place asked for, so a
        // control that settles on a slightly different size is not moved again for the same
        // target.
        placingWindow_ = true;
        SetWindowPos(handle_, nullptr, target.left, target.top, target.right - target.left,
                     target.bottom - target.top, SWP_NOZORDER | SWP_NOACTIVATE);
        placingWindow_ = false;
        lastPlace_ = target;
    }
    BoundsApplied();
}

void MoveTogether(const std::function<void()>& place) {
    // A nested call joins the batch already open; its moves are carried out when the outermost
    // call ends.
    if (openBatch) {
        place();
        return;
    }
    std::vector<PendingMove> asked;
    openBatch = &asked;
    try {
        place();
    } catch (...) {
        // The pointer must not outlive the local vector. On an exception the gathered requests are
        // dropped and no window of the batch moves.
        openBatch = nullptr;
        throw;
    }
    // Closed before any window moves, so an ApplyBounds called from a message handler or from
    // BoundsApplied acts at once and does not add to the list being walked.
    openBatch = nullptr;
    struct Move {
        HWND window;
        RECT from;
        RECT bounds;
        bool resized;
        bool repaint;  // not copied: drawn anew whole
    };
    std::vector<Move> moves;
    for (const PendingMove& pending : asked) {
        const HWND window = pending.peer->Handle();
        if (!window || EqualRect(&pending.peer->lastPlace_, &pending.bounds)) continue;
        const RECT current = pending.peer->lastPlace_;
        // From {10, 10, 110, 40} to {10, 50, 110, 80} the size stays 100 by 30: moved, not
        // resized.
        const bool resized = current.right - current.left != pending.bounds.right - pending.bounds.left ||
                             current.bottom - current.top != pending.bounds.bottom - pending.bounds.top;
        // Pixels are copied only for a window seen whole before and after: of one cut
        // by its parent's edge, the part that comes into view would be left unpainted.
        RECT parentArea{};
        // For a top-level window the area stays empty, nothing intersects it, and the window is
        // therefore always marked for repainting.
        if (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) GetClientRect(GetParent(window), &parentArea);
        RECT seen{};
        // The intersection equals the window's rectangle only if all of it lies inside. In a
        // parent 200 by 100, a window at {0, 80, 50, 120} is cut to {0, 80, 50, 100} and so does
        // not count as whole.
        const bool wholeBefore = IntersectRect(&seen, &current, &parentArea) && EqualRect(&seen, &current);
        const bool wholeAfter = IntersectRect(&seen, &pending.bounds, &parentArea) && EqualRect(&seen, &pending.bounds);
        moves.push_back(Move{window, current, pending.bounds, resized, !(wholeBefore && wholeAfter)});
        // Also marks the peers that really move: the loop after the batch updates lastPlace_ for
        // these alone.
        pending.peer->placingWindow_ = true;
    }
    if (!moves.empty()) {
        HDWP batch = BeginDeferWindowPos(static_cast<int>(moves.size()));
        for (const Move& move : moves) {
            // Each call returns the handle to use for the next one, or null on failure; a failed
            // batch must not be passed to EndDeferWindowPos.
            if (!batch) break;
            batch = DeferWindowPos(batch, move.window, nullptr, move.bounds.left, move.bounds.top,
                                   move.bounds.right - move.bounds.left, move.bounds.bottom - move.bounds.top,
                                   SWP_NOZORDER | SWP_NOACTIVATE | (move.repaint ? SWP_NOCOPYBITS : 0));
        }
        if (!batch || !EndDeferWindowPos(batch)) {
            // The platform refused the batch: the same moves, one by one.
            for (const Move& move : moves) {
                SetWindowPos(move.window, nullptr, move.bounds.left, move.bounds.top,
                             move.bounds.right - move.bounds.left, move.bounds.bottom - move.bounds.top,
                             SWP_NOZORDER | SWP_NOACTIVATE | (move.repaint ? SWP_NOCOPYBITS : 0));
            }
        }
        for (const Move& move : moves) {
            // Where the window stood is the parent's to paint again (Wine leaves what
            // was there when the parent's own pixels were scrolled first).
            HWND parent = (GetWindowLongPtrW(move.window, GWL_STYLE) & WS_CHILD) ? GetParent(move.window) : nullptr;
            if (parent) RedrawWindow(parent, &move.from, nullptr, RDW_INVALIDATE | RDW_ERASE);
            // A window that kept its size and was whole before and after has had its pixels copied
            // and needs no repaint.
            if (!move.resized && !move.repaint) continue;
            // Through the parent, as a full repaint would: asked of the window itself,
            // Wine was seen to leave the part that came into view unerased.
            if (parent) {
                RedrawWindow(parent, &move.bounds, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            } else {
                RedrawWindow(move.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            }
        }
    }
    for (const PendingMove& pending : asked) {
        if (!pending.peer->placingWindow_) continue;
        pending.peer->placingWindow_ = false;
        pending.peer->lastPlace_ = pending.bounds;
    }
    // A pass of its own, so that lastPlace_ is up to date for the whole group before the first
    // BoundsApplied runs. Peers that did not have to move are told too, as in ApplyBounds.
    for (const PendingMove& pending : asked) {
        if (pending.peer->Handle()) pending.peer->BoundsApplied();
    }
}

void WindowPeer::CreateWindowTree(HWND parentWindow) {
    CreateParams params;
    FillCreateParams(params);
    const RECT r = WindowBounds();
    HWND parent = (params.style & WS_CHILD) ? parentWindow : nullptr;
    // Windows reads this argument as a menu for a top-level window and as the control id for a
    // child.
    HMENU menuOrId = params.menu;
    handle_ = CreateWindowExW(params.exStyle, params.className.c_str(), params.text.c_str(), params.style,
                              r.left, r.top, r.right - r.left, r.bottom - r.top, parent, menuOrId,
                              GetModuleHandleW(nullptr), nullptr);
    if (!handle_) {
        throw EOSError(Format(msg::WindowCreateError,
                              {WinToAnsi(params.className), std::to_string(GetLastError())}));
    }
    // Where the window really is: a control that sizes itself at creation is moved
    // back to its stored size by the first ApplyBounds.
    lastPlace_ = CurrentPlace(handle_);
    // Entered before subclassing: SubclassProc finds the peer by its handle, and without an entry
    // would send messages to DefWindowProcW instead of the control's original procedure. Messages
    // sent during CreateWindowExW, WM_CREATE among them, do not reach WndProc; work on the new
    // window belongs in AfterCreate, which runs before the children exist.
    PeersByWindow()[handle_] = this;
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowPeer::SubclassProc)));
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(*control_.Font())), FALSE);
    AfterCreate();
    for (int i = 0; i < control_.ControlCount(); ++i) {
        TControl* child = control_.Controls(i);
        std::unique_ptr<ControlPeer> peer = MakePeer(*child);
        ControlPeer* raw = peer.get();
        // The peer is handed over before its window is made, because the child's own children look
        // it up to work out their place. A child for which MakePeer returned null fails the cast
        // below and gets no window.
        child->SetPeer(std::move(peer));
        if (auto* windowed = dynamic_cast<WindowPeer*>(raw)) windowed->CreateWindowTree(handle_);
    }
}

void WindowPeer::DestroyWindowTree() {
    if (!handle_) return;
    HWND window = handle_;
    DestroyWindow(window);  // children go with it; WM_NCDESTROY clears every handle_
    handle_ = nullptr;
}

void WindowPeer::RecreateWindow() {
    // Parent and focus are read first, as the handle is gone after DestroyWindowTree. For a window
    // without WS_CHILD, CreateWindowTree ignores the parent.
    HWND parent = GetParent(handle_);
    bool focused = handle_ && GetFocus() == handle_;
    // Children's peers lose their windows with ours; they are made anew below.
    DestroyWindowTree();
    CreateWindowTree(parent);
    if (focused) SetFocus(handle_);
}

void WindowPeer::PropertyChanged(const char* name) {
    // During a user's change the window already shows the new value. Without a window nothing is
    // lost, since creation reads the control's current data.
    if (applyingUserChange_ || !handle_) return;
    if (IsBoundsProperty(name)) {
        ApplyBounds();
        TellParentContentChanged(control_);
    } else if (Is(name, prop::Caption)) {
        SetWindowTextW(handle_, AnsiToWin(control_.Caption()).c_str());
    } else if (Is(name, prop::Visible)) {
        // A window shown already (the main form, shown before its data says so) is
        // left alone: showing it again costs a move and a repaint of the frame.
        const bool shown = (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_VISIBLE) != 0;
        // Compares the window's own WS_VISIBLE bit, as IsWindowVisible would also be false under a
        // hidden parent. SW_SHOWNA shows the window without activating it.
        if (shown != control_.Visible()) ShowWindow(handle_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
        TellParentContentChanged(control_);
    } else if (Is(name, prop::Enabled)) {
        EnableWindow(handle_, control_.Enabled());
    } else if (Is(name, prop::Font)) {
        SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(*control_.Font())), TRUE);
    } else if (Is(name, prop::Color)) {
        InvalidateRect(handle_, nullptr, TRUE);
    } else if (Is(name, prop::TabStop)) {
        ApplyTabStop();
    } else {
        // Names handled above, such as the caption, never arrive at Update.
        Update(name);
    }
}

void WindowPeer::ApplyTabStop() {
    LONG_PTR style = GetWindowLongPtrW(handle_, GWL_STYLE);
    style = control_.TabStop() ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    SetWindowLongPtrW(handle_, GWL_STYLE, style);
}

HBRUSH WindowPeer::OnCtlColor(HDC dc) {
    SetTextColor(dc, ColorToRGB(control_.Font()->Color()));
    SetBkColor(dc, ColorToRGB(control_.Color()));
    // The control erases its background with the returned brush, which therefore has the same
    // colour as the one set behind the text.
    return ColorBrush(control_.Color());
}

bool WindowPeer::WantsArrows() const {
    return handle_ && (SendMessageW(handle_, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS);
}

bool WindowPeer::CanFocus() const {
    // IsWindowVisible takes the ancestors into account, so a control under a hidden parent cannot
    // take the focus.
    return handle_ && IsWindowVisible(handle_) && IsWindowEnabled(handle_);
}

std::wstring WindowPeer::OwnWindowClass(const wchar_t* name, UINT classStyle, HBRUSH background) {
    WNDCLASSW existing{};
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // Only the first call for a name registers it; later calls get that class with its first style
    // and background, whatever they pass. DefWindowProcW becomes original_ once such a window is
    // subclassed.
    if (!GetClassInfoW(instance, name, &existing)) {
        WNDCLASSW windowClass{};
        windowClass.style = classStyle;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = background;
        windowClass.lpszClassName = name;
        RegisterClassW(&windowClass);
    }
    return name;
}

LRESULT WindowPeer::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(original_, handle_, message, wParam, lParam);
}

void WindowPeer::PaintGraphicChildren(HDC dc) {
    for (int i = 0; i < control_.ControlCount(); ++i) {
        TControl* child = control_.Controls(i);
        if (child->IsWindowed() || !child->Visible()) continue;
        if (auto* graphic = dynamic_cast<GraphicPeer*>(child->Peer())) {
            RECT bounds = graphic->ClientRect();
            // Undoes the clip after each child; otherwise the clip areas would intersect one
            // another and later children would be cut away.
            int saved = SaveDC(dc);
            IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
            graphic->Paint(dc, bounds);
            RestoreDC(dc, saved);
        }
    }
}

GraphicPeer* WindowPeer::GraphicChildAt(POINT client) const {
    // Backwards, because PaintGraphicChildren draws in index order: where children 0 and 1
    // overlap, 1 is on top and gets the click. A disabled child is passed over, so the click can
    // reach one beneath it.
    for (int i = control_.ControlCount() - 1; i >= 0; --i) {
        TControl* child = control_.Controls(i);
        if (child->IsWindowed() || !child->Visible() || !child->Enabled()) continue;
        if (auto* graphic = dynamic_cast<GraphicPeer*>(child->Peer())) {
            RECT bounds = graphic->ClientRect();
            if (PtInRect(&bounds, client)) return graphic;
        }
    }
    return nullptr;
}

LRESULT WindowPeer::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (WindowPeer* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
                if (child->OnCommand(HIWORD(wParam))) return 0;
            }
            break;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            LRESULT result = 0;
            if (WindowPeer* child = FromHandle(header->hwndFrom)) {
                if (child->OnNotify(header, result)) return result;
            }
            break;
        }
        case WM_DRAWITEM: {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            if (WindowPeer* child = FromHandle(item->hwndItem)) {
                if (child->OnDrawItem(item)) return TRUE;
            }
            break;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (WindowPeer* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
                if (child->OnScroll(message, LOWORD(wParam))) return 0;
            }
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            if (WindowPeer* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
                return reinterpret_cast<LRESULT>(child->OnCtlColor(reinterpret_cast<HDC>(wParam)));
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (GraphicPeer* graphic = GraphicChildAt(at)) {
                // From here until the button is released or the capture lost, moves go to this
                // control, even when the mouse leaves the window.
                capturedGraphic_ = graphic;
                SetCapture(handle_);
                graphic->MouseDown(at);
                return 0;
            }
            break;
        }
        case WM_MOUSEMOVE:
            if (capturedGraphic_) {
                // The casts keep the sign: left of or above the window the coordinates are
                // negative, and a low word of 65531 has to be read as -5.
                POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                capturedGraphic_->MouseMove(at, (wParam & MK_LBUTTON) != 0);
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            if (capturedGraphic_) {
                POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                GraphicPeer* graphic = capturedGraphic_;
                // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; with the
                // pointer still set, that case could call MouseUp first and the control would get
                // it twice.
                capturedGraphic_ = nullptr;
                ReleaseCapture();
                graphic->MouseUp(at);
                return 0;
            }
            break;
        case WM_CAPTURECHANGED:
            // When the capture goes elsewhere the press ends with a MouseUp at (-1, -1), outside
            // the client area. The notice naming this window itself is ignored, as the capture has
            // not left it.
            if (capturedGraphic_ && reinterpret_cast<HWND>(lParam) != handle_) {
                GraphicPeer* graphic = capturedGraphic_;
                capturedGraphic_ = nullptr;
                graphic->MouseUp(POINT{-1, -1});
            }
            break;
        case WM_SETFOCUS:
            // The form is told first, then the control still handles the message itself. A form
            // gaining the focus does not report to itself.
            if (WindowPeer* form = FormPeer(); form && form != this) form->ChildFocused(this);
            break;
        case WM_GETOBJECT: {
            LRESULT answer = 0;
            if (AccessibleAnswer() && AccessibleAnswer()(*this, wParam, lParam, answer)) return answer;
            break;
        }
        default:
            break;
    }
    return DefaultProc(message, wParam, lParam);
}

LRESULT CALLBACK WindowPeer::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowPeer* peer = FromHandle(window);
    if (!peer) return DefWindowProcW(window, message, wParam, lParam);
    // The last message a window gets. The original procedure runs first, while the peer can still
    // be found; then the entry and the handle are cleared. WndProc does not see this message.
    if (message == WM_NCDESTROY) {
        LRESULT result = CallWindowProcW(peer->original_, window, message, wParam, lParam);
        PeersByWindow().erase(window);
        peer->handle_ = nullptr;
        return result;
    }
    // The window was moved by something other than ApplyBounds or MoveTogether, for instance by
    // the user. With a stale lastPlace_, a later ApplyBounds could take the window to be in place
    // already and skip a move it needs.
    if (message == WM_WINDOWPOSCHANGED && !peer->placingWindow_) peer->lastPlace_ = CurrentPlace(window);
    return GuardedCall([&] { return peer->WndProc(message, wParam, lParam); });
}
