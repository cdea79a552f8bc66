#include "classlib/win/forms_win.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "classlib/forms.h"
#include "classlib/win/focus.h"
#include "classlib/win/graphics_win.h"
#include "classlib/win/menus_win.h"
#include "classlib/win/peer_helpers.h"
#include "classlib/win/peers.h"
#include "classlib/win/platform_win.h"
#include "classlib/win/wintext.h"

namespace {

bool HasIcon(uint32_t icons, TBorderIcon icon) {
    return (icons & SetOf(icon)) != 0;
}

bool AnchoredLeftOnly(const TControl& control) {
    uint32_t horizontal = control.Anchors() & SetOf(TAnchorKind::akLeft, TAnchorKind::akRight);
    return horizontal == SetOf(TAnchorKind::akLeft);
}

FormWindowHost& Host() {
    static FormWindowHost host;
    return host;
}

}  // namespace

void SetFormWindowHost(FormWindowHost host) {
    Host() = std::move(host);
}

void CreateFormWindow(TCustomForm& form) {
    RegisterAllPeers();
    if (!form.Peer()) form.SetPeer(std::make_unique<FormWindowPeer>(form));
    auto* peer = static_cast<FormWindowPeer*>(form.Peer());
    // The form lays out its content as its own window is made (AfterCreate), so the
    // controls' windows are made in their places.
    if (!peer->Handle()) peer->CreateWindowTree(nullptr);
}

void ShowMainForm(TCustomForm& form) {
    auto* peer = dynamic_cast<FormWindowPeer*>(form.Peer());
    if (!peer) {
        CreateFormWindow(form);
        peer = static_cast<FormWindowPeer*>(form.Peer());
    }
    switch (form.WindowState()) {
        case TWindowState::wsMinimized:
            ShowWindow(peer->Handle(), SW_SHOWMINNOACTIVE);
            break;
        case TWindowState::wsMaximized:
            ShowWindow(peer->Handle(), SW_SHOWMAXIMIZED);
            break;
        default:
            ShowWindow(peer->Handle(), SW_SHOWNORMAL);
            break;
    }
    form.SetVisible(true);
    UpdateWindow(peer->Handle());
}

FormWindowPeer::FormWindowPeer(TCustomForm& form) : WindowPeer(form), form_(form) {}

RECT FormWindowPeer::WindowBounds() const {
    return RECT{form_.Left(), form_.Top(), form_.Left() + form_.Width(), form_.Top() + form_.Height()};
}

void FormWindowPeer::FillCreateParams(CreateParams& params) {
    params.className = OwnWindowClass(AnsiToWin(form_.ClassName()).c_str(), CS_DBLCLKS, nullptr);
    params.text = AnsiToWin(form_.Caption());
    // Children are clipped out of the form's own painting: it never paints over them.
    params.style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION;
    const uint32_t icons = form_.BorderIcons();
    switch (form_.BorderStyle()) {
        case TFormBorderStyle::bsSizeable:
        case TFormBorderStyle::bsSizeToolWin:
            params.style |= WS_THICKFRAME;
            break;
        case TFormBorderStyle::bsNone:
            params.style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
            break;
        default:
            params.style |= WS_BORDER;
            break;
    }
    if (HasIcon(icons, TBorderIcon::biSystemMenu)) {
        params.style |= WS_SYSMENU;
        if (HasIcon(icons, TBorderIcon::biMinimize)) params.style |= WS_MINIMIZEBOX;
        if (HasIcon(icons, TBorderIcon::biMaximize)) params.style |= WS_MAXIMIZEBOX;
    }
    if (!form_.Enabled()) params.style |= WS_DISABLED;
    params.menu = CreateMenuBar(form_);
}

void FormWindowPeer::AfterCreate() {
    HICON icon = Host().icon ? Host().icon : LoadIconW(nullptr, IDI_APPLICATION);
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    // No control has its window yet: they are made at the scroll position, in the
    // places this first layout gives the aligned ones.
    placed_ = ScrollOffset();
    Relayout();
}

void FormWindowPeer::Update(const char* name) {
    if (Is(name, prop::AutoScroll)) {
        Relayout();
    } else if (Is(name, prop::HorzScrollBar, prop::VertScrollBar)) {
        const POINT stored = ScrollOffset();
        ApplyScroll(POINT{axes_.horizontal.Clamp(stored.x), axes_.vertical.Clamp(stored.y)});
    } else if (Is(name, prop::ActiveControl)) {
        // Moves the focus now only while the form is the active window; otherwise
        // its activation does.
        if (GetActiveWindow() == Handle()) FocusActiveControl();
    }
}

SIZE FormWindowPeer::ContentExtent() const {
    SIZE extent{0, 0};
    int bottomBars = 0;
    for (int i = 0; i < form_.ControlCount(); ++i) {
        const TControl* c = form_.Controls(i);
        if (!c->Visible()) continue;
        if (c->Align() == TAlign::alNone && AnchoredLeftOnly(*c)) {
            extent.cx = std::max<LONG>(extent.cx, c->Left() + c->Width());
        }
        if (c->Align() == TAlign::alNone || c->Align() == TAlign::alTop) {
            extent.cy = std::max<LONG>(extent.cy, c->Top() + c->Height());
        } else if (c->Align() == TAlign::alBottom) {
            bottomBars += c->Height();
        }
    }
    extent.cy += bottomBars;
    return extent;
}

POINT FormWindowPeer::ScrollOffset() const {
    return POINT{form_.HorzScrollBar()->Position(), form_.VertScrollBar()->Position()};
}

void FormWindowPeer::Relayout() {
    if (!Handle() || inLayout_ || IsIconic(Handle())) return;
    inLayout_ = true;
    // The client area as it is without any scroll bar: the bars are decided anew.
    RECT client{};
    GetClientRect(Handle(), &client);
    const SIZE sized{client.right, client.bottom};  // the frame's new size with the old bars
    const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    const AreaSize bar{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
    const AreaSize area{client.right + ((style & WS_VSCROLL) ? bar.width : 0),
                        client.bottom + ((style & WS_HSCROLL) ? bar.height : 0)};
    const SIZE extent = ContentExtent();
    axes_ = LayoutScrollAxes(area, AreaSize{extent.cx, extent.cy}, bar, form_.AutoScroll());
    {
        UserChange change(*this);  // the window's own measure, not a request to it
        form_.HorzScrollBar()->SetRange(extent.cx);
        form_.VertScrollBar()->SetRange(extent.cy);
    }
    ShowScrollBars();
    const POINT current = ScrollOffset();
    ApplyScroll(POINT{axes_.horizontal.Clamp(current.x), axes_.vertical.Clamp(current.y)});
    // Where an edge of the client area moved, the windows it cuts, cut before, or cut
    // for a moment (the frame's new size, before the bars were shown or hidden) are
    // drawn again whole, unless a part of them painted alone looks as it does in a
    // whole paint: some controls draw themselves by how much of them is shown.
    GetClientRect(Handle(), &client);
    const LONG rights[] = {client_.cx, sized.cx, client.right}, bottoms[] = {client_.cy, sized.cy, client.bottom};
    auto crossesMoved = [](LONG low, LONG high, const LONG (&edges)[3]) {
        const bool moved = edges[0] != edges[1] || edges[0] != edges[2];
        return moved && std::any_of(std::begin(edges), std::end(edges),
                                    [&](LONG edge) { return low < edge && edge < high; });
    };
    if (IsWindowVisible(Handle())) {
        for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            const WindowPeer* peer = FromHandle(child);
            if (!IsWindowVisible(child) || (peer && peer->PartsPaintAlike())) continue;
            const RECT rect = CurrentPlace(child);
            if (crossesMoved(rect.left, rect.right, rights) || crossesMoved(rect.top, rect.bottom, bottoms)) {
                RedrawWindow(Handle(), &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            }
        }
    }
    client_ = SIZE{client.right, client.bottom};
    inLayout_ = false;
}

// Range, page and visibility; the position is ApplyScroll's.
void FormWindowPeer::ShowScrollBars() {
    for (int bar : {SB_HORZ, SB_VERT}) {
        const ScrollAxis& axis = bar == SB_HORZ ? axes_.horizontal : axes_.vertical;
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
        info.nMax = axis.visible ? axis.extent - 1 : 0;
        info.nPage = axis.visible ? static_cast<UINT>(axis.page) : 0;
        // A bar told what it has already still draws itself again: only changes go.
        SCROLLINFO now{sizeof now, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
        if (!GetScrollInfo(Handle(), bar, &now) || now.nMin != info.nMin || now.nMax != info.nMax ||
            now.nPage != info.nPage) {
            SetScrollInfo(Handle(), bar, &info, TRUE);
        }
        const bool shown = (GetWindowLongPtrW(Handle(), GWL_STYLE) & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
        if (shown != axis.visible) ShowScrollBar(Handle(), bar, axis.visible);
    }
}

void FormWindowPeer::ApplyScroll(POINT position) {
    // Placing the aligned bars reports their new bounds back here: not a new layout.
    const bool wasInLayout = inLayout_;
    inLayout_ = true;
    {
        UserChange change(*this);
        form_.HorzScrollBar()->SetPosition(position.x);
        form_.VertScrollBar()->SetPosition(position.y);
    }
    for (const auto& [bar, at] : {std::pair{SB_HORZ, position.x}, std::pair{SB_VERT, position.y}}) {
        if (GetScrollPos(Handle(), bar) != at) SetScrollPos(Handle(), bar, at, TRUE);
    }
    const bool scrolled = placed_.x != position.x || placed_.y != position.y;
    placed_ = position;
    // The child windows move in one batch, which repaints only what it leaves stale.
    MoveTogether([this] { PlaceContent(); });
    if (scrolled && IsWindowVisible(Handle())) {
        // A new position: everything moved, and the whole client area is drawn anew.
        // Letting the system move the pixels (ScrollWindowEx, with or without
        // SW_SCROLLCHILDREN, then the windows with their bits) left stale strips
        // under Wine that the motion test found: the parts of windows that came
        // into view were not erased.
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    inLayout_ = wasInLayout;
}

void FormWindowPeer::PlaceContent() {
    // The aligned bars lie across the layout area, which is never smaller than the
    // extent; in the data they keep unscrolled places like every other control.
    const int areaWidth = std::max(axes_.horizontal.page, axes_.horizontal.extent);
    const int areaHeight = std::max(axes_.vertical.page, axes_.vertical.extent);
    int top = 0, bottom = areaHeight;
    for (int i = 0; i < form_.ControlCount(); ++i) {
        TControl* c = form_.Controls(i);
        if (!c->Visible() || c->Align() != TAlign::alTop) continue;
        c->SetBounds(0, top, areaWidth, c->Height());
        top += c->Height();
    }
    for (int i = form_.ControlCount() - 1; i >= 0; --i) {
        TControl* c = form_.Controls(i);
        if (!c->Visible() || c->Align() != TAlign::alBottom) continue;
        bottom -= c->Height();
        c->SetBounds(0, bottom, areaWidth, c->Height());
    }
    // Every window goes to its stored place less the scroll position, whether its
    // data changed or not; those already there stay.
    for (int i = 0; i < form_.ControlCount(); ++i) {
        if (WindowPeer* child = Of(*form_.Controls(i))) child->ApplyBounds();
    }
}

void FormWindowPeer::ScrollTo(int x, int y) {
    const POINT target{axes_.horizontal.Clamp(x), axes_.vertical.Clamp(y)};
    if (target.x == placed_.x && target.y == placed_.y) return;
    ApplyScroll(target);
}

void FormWindowPeer::OnScrollBar(int bar, WORD code) {
    ScrollRequest request;
    // The content moves when the thumb is released, not while it is dragged.
    if (!ScrollRequestOf(code, request)) return;
    const int thumb = request == ScrollRequest::ThumbReleased ? ThumbTrackPosition(Handle(), bar) : 0;
    const POINT current = ScrollOffset();
    if (bar == SB_HORZ) {
        ScrollTo(ScrollTarget(axes_.horizontal, current.x, request, form_.HorzScrollBar()->Increment(), thumb),
                 current.y);
    } else {
        ScrollTo(current.x,
                 ScrollTarget(axes_.vertical, current.y, request, form_.VertScrollBar()->Increment(), thumb));
    }
}

// A wheel notch scrolls the system's number of lines (or a page), a line being
// the bar's increment. Turned away from the user, the vertical wheel goes up and
// the horizontal one right.
void FormWindowPeer::OnMouseWheel(int bar, short delta) {
    const ScrollAxis& axis = bar == SB_HORZ ? axes_.horizontal : axes_.vertical;
    int& remainder = bar == SB_HORZ ? horizontalWheel_ : verticalWheel_;
    if (!axis.visible) {
        remainder = 0;
        return;
    }
    UINT lines = 3;
    SystemParametersInfoW(bar == SB_HORZ ? SPI_GETWHEELSCROLLCHARS : SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    remainder += delta;
    const int notches = remainder / WHEEL_DELTA;
    remainder -= notches * WHEEL_DELTA;
    if (notches == 0) return;
    const POINT current = ScrollOffset();
    if (bar == SB_HORZ) {
        ScrollTo(WheelTarget(axis, current.x, notches, lines, form_.HorzScrollBar()->Increment()), current.y);
    } else {
        ScrollTo(current.x, WheelTarget(axis, current.y, -notches, lines, form_.VertScrollBar()->Increment()));
    }
}

// The form's ActiveControl is the one record of the focused control: a control
// that takes the focus writes itself there, and the form clears it when the
// control goes away.
void FormWindowPeer::ChildFocused(WindowPeer* child) {
    UserChange change(*this);
    form_.SetActiveControl(&child->Control());
}

// The active control, or the first tab stop when it cannot take the focus.
void FormWindowPeer::FocusActiveControl() {
    TWinControl* target = form_.ActiveControl();
    if (!target || !Of(*target) || !Of(*target)->CanFocus()) target = NextTabStop(form_, nullptr, true);
    if (WindowPeer* peer = target ? Of(*target) : nullptr) SetFocus(peer->Handle());
}

LRESULT FormWindowPeer::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            if (!Host().closed || !Host().closed(form_)) ShowWindow(Handle(), SW_HIDE);
            return 0;
        case WM_SIZE:
            DefaultProc(message, wParam, lParam);
            Relayout();
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (lParam == 0) {
                OnScrollBar(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
                return 0;
            }
            break;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            OnMouseWheel(message == WM_MOUSEHWHEEL ? SB_HORZ : SB_VERT, static_cast<short>(HIWORD(wParam)));
            return 0;
        case WM_ERASEBKGND:
            FillClient(Handle(), reinterpret_cast<HDC>(wParam), form_.Color());
            return 1;
        case WM_PAINT: {
            Painting paint(Handle());
            PaintGraphicChildren(paint.Dc());
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
                FocusActiveControl();
                return 0;
            }
            break;
        case WM_SETFOCUS:
            FocusActiveControl();
            return 0;
        case WM_COMMAND:
            if (lParam == 0 && HIWORD(wParam) == 0) {
                DispatchMenuCommand(LOWORD(wParam));
                return 0;
            }
            break;
        case WM_INITMENUPOPUP:
            if (!HIWORD(lParam)) DispatchMenuOpened(reinterpret_cast<HMENU>(wParam));
            break;
        default:
            break;
    }
    return WindowPeer::WndProc(message, wParam, lParam);
}
