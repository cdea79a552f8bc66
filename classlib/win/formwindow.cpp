/*
 * Runs a form's top-level window: creates and shows it, scrolls its content, lays out its top and
 * bottom bars and passes the focus on to its controls. Relayout derives extent_, page_ and scroll_
 * from the controls and the client area; ScrollTo and OnScrollBar then work from these values, so
 * they rely on a layout having run. Size messages lead back to Relayout, and scroll bar messages
 * go through OnScrollBar to ScrollTo. Activation and focus messages end in FocusFirstOrLast, which
 * starts from the control that ChildFocused last recorded.
 */
#include "classlib/win/formwindow.h"

#include <algorithm>

#include "classlib/forms.h"
#include "classlib/win/application.h"
#include "classlib/win/focus.h"
#include "classlib/win/fonts.h"
#include "classlib/win/menus_win.h"
#include "classlib/win/winplatform.h"
#include "classlib/win/wintext.h"

namespace {

bool HasIcon(uint32_t icons, TBorderIcon icon) {
    return (icons & SetOf(icon)) != 0;
}

// True only with the left anchor set and the right one clear. ContentExtent uses it so that a
// control tied to the right edge does not widen the scroll range.
bool AnchoredLeftOnly(const TControl& control) {
    uint32_t horizontal = control.Anchors() & SetOf(TAnchorKind::akLeft, TAnchorKind::akRight);
    return horizontal == SetOf(TAnchorKind::akLeft);
}

}  // namespace

void CreateFormWindow(TCustomForm& form) {
    RegisterAllPeers();
    if (!form.Peer()) form.SetPeer(std::make_unique<FormWindowPeer>(form));
    // The cast is unchecked: a peer already set on a form must be a FormWindowPeer.
    auto* peer = static_cast<FormWindowPeer*>(form.Peer());
    if (!peer->Handle()) {
        peer->CreateWindowTree(nullptr);
        // Runs once the whole tree of windows exists; a form whose window is already there is not
        // laid out again here.
        peer->Relayout();
    }
    Application->SetKeyPreprocessor(PreprocessKey);
}

void ShowMainForm(TCustomForm& form) {
    auto* peer = dynamic_cast<FormWindowPeer*>(form.Peer());
    if (!peer) {
        CreateFormWindow(form);
        peer = static_cast<FormWindowPeer*>(form.Peer());
    }
    switch (form.WindowState()) {
        case TWindowState::wsMinimized:
            // Shows the window minimised without making it the active one.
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
    // Sends the pending WM_PAINT at once instead of waiting for the message loop.
    UpdateWindow(peer->Handle());
}

FormWindowPeer::FormWindowPeer(TCustomForm& form) : WindowPeer(form), form_(form) {}

RECT FormWindowPeer::WindowBounds() const {
    return RECT{form_.Left(), form_.Top(), form_.Left() + form_.Width(), form_.Top() + form_.Height()};
}

// Fills the parameters without calling the base version, so what the form's window needs is set
// here.
void FormWindowPeer::FillCreateParams(CreateParams& params) {
    params.className = OwnWindowClass(AnsiToWin(form_.ClassName()).c_str(), CS_DBLCLKS, nullptr);
    params.text = AnsiToWin(form_.Caption());
    params.style = WS_CLIPSIBLINGS | WS_CAPTION;
    const uint32_t icons = form_.BorderIcons();
    switch (form_.BorderStyle()) {
        case TFormBorderStyle::bsSizeable:
        case TFormBorderStyle::bsSizeToolWin:
            params.style |= WS_THICKFRAME;
            break;
        case TFormBorderStyle::bsNone:
            // Assigns instead of adding, which drops WS_CAPTION for a form without a border.
            params.style = WS_POPUP | WS_CLIPSIBLINGS;
            break;
        default:
            params.style |= WS_BORDER;
            break;
    }
    // The minimise and maximise boxes depend on the system menu, because Windows shows them in the
    // caption only together with WS_SYSMENU.
    if (HasIcon(icons, TBorderIcon::biSystemMenu)) {
        params.style |= WS_SYSMENU;
        if (HasIcon(icons, TBorderIcon::biMinimize)) params.style |= WS_MINIMIZEBOX;
        if (HasIcon(icons, TBorderIcon::biMaximize)) params.style |= WS_MAXIMIZEBOX;
    }
    if (!form_.Enabled()) params.style |= WS_DISABLED;
    params.menu = CreateMenuBar(form_);
}

void FormWindowPeer::AfterCreate() {
    HICON icon = Application ? Application->Icon() : LoadIconW(nullptr, IDI_APPLICATION);
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

// Measures the visible controls only. The width comes from unaligned controls anchored left only,
// the height from the lowest edge of unaligned and top-aligned ones plus the summed heights of the
// bottom bars. With a lowest edge at 300 and one bottom bar of 25, the height is 325. The Top of a
// bottom bar is not read, since Relayout derives it from this very extent.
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

void FormWindowPeer::Relayout() {
    // Showing a scroll bar changes the client area and sends WM_SIZE, which calls this method
    // again; inLayout_ stops that nested run. A minimised window is skipped, so its tiny client
    // area does not reset the scroll position.
    if (!Handle() || inLayout_ || IsIconic(Handle())) return;
    inLayout_ = true;
    // The client area without any scroll bar, then each bar's space counts
    // against the other direction.
    RECT client{};
    GetClientRect(Handle(), &client);
    LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    // GetClientRect leaves out the bars now shown, so their space is added back before deciding
    // anew.
    int width = client.right + ((style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    int height = client.bottom + ((style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);

    // The aligned bars first: the top edges of the extent depend on their heights.
    extent_ = ContentExtent();
    bool horizontal = false, vertical = false;
    // One bar can make the other necessary, hence the second pass. Take an area of 300 by 200, an
    // extent of 290 by 250 and bars 17 thick: the first pass finds only the vertical bar, the
    // second sees 283 < 290 and adds the horizontal one. The page becomes 283 by 183.
    for (int pass = 0; pass < 2; ++pass) {
        horizontal = width - (vertical ? GetSystemMetrics(SM_CXVSCROLL) : 0) < extent_.cx;
        vertical = height - (horizontal ? GetSystemMetrics(SM_CYHSCROLL) : 0) < extent_.cy;
    }
    page_.cx = width - (vertical ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    page_.cy = height - (horizontal ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    if (!form_.AutoScroll()) horizontal = vertical = false;

    // A larger window or a smaller extent lowers the highest position, so the old one is pulled
    // back into range, or to 0 when the bar is gone. In the example above x may reach 290 - 283 =
    // 7.
    scroll_.x = horizontal ? std::clamp<LONG>(scroll_.x, 0, extent_.cx - page_.cx) : 0;
    scroll_.y = vertical ? std::clamp<LONG>(scroll_.y, 0, extent_.cy - page_.cy) : 0;

    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    // The range is inclusive and Windows lets the thumb go up to nMax - nPage + 1, which with
    // extent - 1 gives exactly extent - page, the limit used for scroll_.
    info.nMax = horizontal ? extent_.cx - 1 : 0;
    info.nPage = horizontal ? static_cast<UINT>(page_.cx) : 0;
    info.nPos = scroll_.x;
    SetScrollInfo(Handle(), SB_HORZ, &info, TRUE);
    ShowScrollBar(Handle(), SB_HORZ, horizontal);
    info.nMax = vertical ? extent_.cy - 1 : 0;
    info.nPage = vertical ? static_cast<UINT>(page_.cy) : 0;
    info.nPos = scroll_.y;
    SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
    ShowScrollBar(Handle(), SB_VERT, vertical);

    // The layout area: never smaller than the extent; it moves with the scroll position.
    const int areaWidth = std::max<int>(page_.cx, extent_.cx);
    const int areaHeight = std::max<int>(page_.cy, extent_.cy);
    int top = 0, bottom = areaHeight;
    for (int i = 0; i < form_.ControlCount(); ++i) {
        TControl* c = form_.Controls(i);
        if (!c->Visible() || c->Align() != TAlign::alTop) continue;
        c->SetBounds(0, top, areaWidth, c->Height());
        top += c->Height();
    }
    // Goes backward so that the last bottom-aligned control lies at the very bottom and earlier
    // ones stack above it. In an area 325 high, a last bar of 20 gets top 305 and a bar of 25
    // before it gets 280.
    for (int i = form_.ControlCount() - 1; i >= 0; --i) {
        TControl* c = form_.Controls(i);
        if (!c->Visible() || c->Align() != TAlign::alBottom) continue;
        bottom -= c->Height();
        c->SetBounds(0, bottom, areaWidth, c->Height());
    }
    inLayout_ = false;
}

// Accepts any position and clamps it, so callers need not check their sums. The inner maximum
// keeps the upper limit at 0 when the content is smaller than the page, as std::clamp requires a
// lower limit not above the upper one.
void FormWindowPeer::ScrollTo(int x, int y) {
    x = std::clamp(x, 0, std::max<int>(0, extent_.cx - page_.cx));
    y = std::clamp(y, 0, std::max<int>(0, extent_.cy - page_.cy));
    // An unchanged position ends here, without moving or repainting anything, for example on a
    // line up at the top.
    if (x == scroll_.x && y == scroll_.y) return;
    // The new position is stored before the children apply their bounds again.
    scroll_ = POINT{x, y};
    SetScrollPos(Handle(), SB_HORZ, x, TRUE);
    SetScrollPos(Handle(), SB_VERT, y, TRUE);
    for (int i = 0; i < form_.ControlCount(); ++i) {
        TControl* c = form_.Controls(i);
        if (WindowPeer* child = Of(*c)) {
            child->ApplyBounds();
            child->PropertyChanged("Bounds");
        }
    }
    InvalidateRect(Handle(), nullptr, TRUE);
}

// Turns a scroll code into a target position, which may lie outside the range until ScrollTo
// clamps it: SB_BOTTOM asks for the whole extent and ends at extent minus page. The SB_LINEUP and
// SB_PAGEUP family serves both bars, as the horizontal codes have the same values.
void FormWindowPeer::OnScrollBar(int bar, WORD code) {
    const bool horizontal = bar == SB_HORZ;
    const int increment = horizontal ? form_.HorzScrollBar()->Increment() : form_.VertScrollBar()->Increment();
    const int page = horizontal ? page_.cx : page_.cy;
    int position = horizontal ? scroll_.x : scroll_.y;
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    switch (code) {
        case SB_LINEUP: position -= increment; break;
        case SB_LINEDOWN: position += increment; break;
        case SB_PAGEUP: position -= page; break;
        case SB_PAGEDOWN: position += page; break;
        case SB_TOP: position = 0; break;
        case SB_BOTTOM: position = horizontal ? extent_.cx : extent_.cy; break;
        case SB_THUMBPOSITION:
            // The message itself carries only 16 bits of the thumb position, so the full value is
            // asked from the bar.
            GetScrollInfo(Handle(), bar, &info);
            position = info.nTrackPos;
            break;
        default:
            return;  // the content moves when the thumb is released, not while dragged
    }
    if (horizontal) ScrollTo(position, scroll_.y);
    else ScrollTo(scroll_.x, position);
}

void FormWindowPeer::ChildFocused(WindowPeer* child) {
    lastFocused_ = &child->Control();
}

WindowPeer* FormWindowPeer::ActivePeer() const {
    return lastFocused_ ? Of(*lastFocused_) : nullptr;
}

// Tries the last focused control, then the form's ActiveControl, then the first tab stop, taking
// the first one that can have the focus. When none can, the focus is left alone.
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
            // Closing the main form ends the application, other forms are only hidden. Returning 0
            // without the default handling keeps the window from being destroyed, so a hidden form
            // can be shown again.
            if (Application && Application->MainForm() == &form_) {
                Application->Terminate();
            } else {
                ShowWindow(Handle(), SW_HIDE);
            }
            return 0;
        case WM_SIZE:
            DefaultProc(message, wParam, lParam);
            Relayout();
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL:
            // A zero lParam means the window's own bars; messages from a scroll bar control carry
            // its handle and go to the base.
            if (lParam == 0) {
                OnScrollBar(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
                return 0;
            }
            break;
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
            // The high word is nonzero for a minimised window, which gets no focus here. Returning
            // 0 skips the default handling, which would put the focus on the form's window itself.
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
                FocusFirstOrLast();
                return 0;
            }
            break;
        case WM_SETFOCUS:
            FocusFirstOrLast();
            return 0;
        case WM_COMMAND:
            // Both zero means a menu item: controls pass their handle in lParam, and accelerators
            // put 1 in the high word.
            if (lParam == 0 && HIWORD(wParam) == 0) {
                DispatchMenuCommand(LOWORD(wParam));
                return 0;
            }
            break;
        case WM_INITMENUPOPUP:
            // A nonzero high word marks the window's system menu, which is left to the base.
            if (!HIWORD(lParam)) DispatchMenuOpened(reinterpret_cast<HMENU>(wParam));
            break;
        default:
            break;
    }
    return WindowPeer::WndProc(message, wParam, lParam);
}
