#include "classlib/win/forms_win.h"

#include <algorithm>

#include "classlib/forms.h"
#include "classlib/win/focus.h"
#include "classlib/win/graphics_win.h"
#include "classlib/win/menus_win.h"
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
    if (!peer->Handle()) {
        peer->CreateWindowTree(nullptr);
        peer->Relayout();
    }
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
    const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    const AreaSize bar{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
    const AreaSize area{client.right + ((style & WS_VSCROLL) ? bar.width : 0),
                        client.bottom + ((style & WS_HSCROLL) ? bar.height : 0)};
    const SIZE extent = ContentExtent();
    axes_ = LayoutScrollAxes(area, AreaSize{extent.cx, extent.cy}, bar, form_.AutoScroll());
    form_.HorzScrollBar()->SetRange(extent.cx);
    form_.VertScrollBar()->SetRange(extent.cy);
    ShowScrollBars();
    const POINT current = ScrollOffset();
    ApplyScroll(POINT{axes_.horizontal.Clamp(current.x), axes_.vertical.Clamp(current.y)});
    inLayout_ = false;
}

// Range, page and visibility; the position is ApplyScroll's.
void FormWindowPeer::ShowScrollBars() {
    for (int bar : {SB_HORZ, SB_VERT}) {
        const ScrollAxis& axis = bar == SB_HORZ ? axes_.horizontal : axes_.vertical;
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
        info.nMax = axis.visible ? axis.extent - 1 : 0;
        info.nPage = axis.visible ? static_cast<UINT>(axis.page) : 0;
        SetScrollInfo(Handle(), bar, &info, TRUE);
        ShowScrollBar(Handle(), bar, axis.visible);
    }
}

void FormWindowPeer::ApplyScroll(POINT position) {
    // Placing the aligned bars reports their new bounds back here: not a new layout.
    const bool wasInLayout = inLayout_;
    inLayout_ = true;
    form_.HorzScrollBar()->SetPosition(position.x);
    form_.VertScrollBar()->SetPosition(position.y);
    SetScrollPos(Handle(), SB_HORZ, position.x, TRUE);
    SetScrollPos(Handle(), SB_VERT, position.y, TRUE);
    PlaceContent();
    // Everything moved or may have: the whole client area, children included, is
    // drawn anew rather than trusting what the moves left on the screen.
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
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
    // data changed or not.
    for (int i = 0; i < form_.ControlCount(); ++i) {
        if (WindowPeer* child = Of(*form_.Controls(i))) child->ApplyBounds();
    }
}

void FormWindowPeer::ScrollTo(int x, int y) {
    const POINT target{axes_.horizontal.Clamp(x), axes_.vertical.Clamp(y)};
    const POINT current = ScrollOffset();
    if (target.x == current.x && target.y == current.y) return;
    ApplyScroll(target);
}

void FormWindowPeer::OnScrollBar(int bar, WORD code, WORD thumb) {
    ScrollRequest request;
    switch (code) {
        case SB_LINEUP: request = ScrollRequest::LineBack; break;
        case SB_LINEDOWN: request = ScrollRequest::LineForward; break;
        case SB_PAGEUP: request = ScrollRequest::PageBack; break;
        case SB_PAGEDOWN: request = ScrollRequest::PageForward; break;
        case SB_TOP: request = ScrollRequest::ToStart; break;
        case SB_BOTTOM: request = ScrollRequest::ToEnd; break;
        case SB_THUMBPOSITION: request = ScrollRequest::ThumbReleased; break;
        default: return;  // the content moves when the thumb is released, not while dragged
    }
    const POINT current = ScrollOffset();
    if (bar == SB_HORZ) {
        ScrollTo(ScrollTarget(axes_.horizontal, current.x, request, form_.HorzScrollBar()->Increment(), thumb),
                 current.y);
    } else {
        ScrollTo(current.x,
                 ScrollTarget(axes_.vertical, current.y, request, form_.VertScrollBar()->Increment(), thumb));
    }
}

// A wheel notch scrolls the system's number of lines, a line being the bar's
// increment. Turned away from the user, the vertical wheel goes up and the
// horizontal one right.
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
        const int step = form_.HorzScrollBar()->Increment() * static_cast<int>(lines);
        ScrollTo(axis.Clamp(current.x + notches * step), current.y);
    } else {
        const int step = form_.VertScrollBar()->Increment() * static_cast<int>(lines);
        ScrollTo(current.x, axis.Clamp(current.y - notches * step));
    }
}

void FormWindowPeer::ChildFocused(WindowPeer* child) {
    lastFocused_ = &child->Control();
}

WindowPeer* FormWindowPeer::ActivePeer() const {
    return lastFocused_ ? Of(*lastFocused_) : nullptr;
}

void FormWindowPeer::FocusFirstOrLast() {
    WindowPeer* target = ActivePeer();
    if (!target || !target->CanFocus()) {
        TWinControl* first = form_.ActiveControl();
        if (!first || !Of(*first) || !Of(*first)->CanFocus()) first = NextTabStop(form_, nullptr, true);
        target = first ? Of(*first) : nullptr;
    }
    if (target) SetFocus(target->Handle());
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
                OnScrollBar(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam), HIWORD(wParam));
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
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(Handle(), &paint);
            PaintGraphicChildren(dc);
            EndPaint(Handle(), &paint);
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
                FocusFirstOrLast();
                return 0;
            }
            break;
        case WM_SETFOCUS:
            FocusFirstOrLast();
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
