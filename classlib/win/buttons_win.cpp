// Peers of the buttons that the library draws itself: the bitmap button (an
// owner-drawn push button) and the speed button (drawn on its parent, no window).
#include <windows.h>

#include <cstring>

#include "classlib/buttons.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/graphics_win.h"
#include "classlib/win/peer_helpers.h"
#include "classlib/win/peers.h"
#include "classlib/win/wintext.h"

// stdctrls_win.cpp

namespace {

// The caption centred in rect; the glyph, were there one, would stand beside it.
void DrawCaption(HDC dc, const TControl& control, RECT rect, bool down) {
    // The caption moves one pixel right and down with the pressed face. rect is a copy, so the
    // caller's rectangle stays put.
    if (down) OffsetRect(&rect, 1, 1);
    const std::wstring caption = AnsiToWin(control.Caption());
    HGDIOBJ oldFont = SelectObject(dc, FontHandle(*control.Font()));
    SetBkMode(dc, TRANSPARENT);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (control.Enabled()) {
        SetTextColor(dc, ColorToRGB(control.Font()->Color()));
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect, format);
    } else {
        // A disabled caption looks engraved: a highlight copy one pixel right and down, then the
        // grey text over it. The order matters, as the copy drawn last would cover the grey.
        RECT shadow = rect;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &shadow, format);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect, format);
    }
    // The DC belongs to the caller, so its former font goes back in.
    SelectObject(dc, oldFont);
}

void FillWith(HDC dc, const RECT& rect, TColor color) {
    HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Draws the whole face itself in OnDrawItem; the system's button window still supplies the pressed
// and focus states and the click notifications.
class BitBtnPeer : public WindowPeer {
public:
    explicit BitBtnPeer(TBitBtn& button) : WindowPeer(button), button_(button) {}

    bool OnDrawItem(DRAWITEMSTRUCT* item) override {
        HDC dc = item->hDC;
        RECT rect = item->rcItem;
        const bool pressed = (item->itemState & ODS_SELECTED) != 0;
        const bool focused = (item->itemState & ODS_FOCUS) != 0;
        // While it has the focus it has the default button's dark outline.
        if (focused || button_.Default()) {
            FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
            // The rest is drawn inside the outline. A focused button of 75 by 25 gets a face of 73
            // by 23, and its focus rectangle, 3 further in, is 67 by 17.
            InflateRect(&rect, -1, -1);
        }
        FillWith(dc, rect, button_.Color());
        if (pressed) {
            FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNSHADOW));
        } else {
            RECT edge = rect;
            DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
        }
        DrawCaption(dc, button_, rect, pressed);
        if (focused) {
            RECT focus = rect;
            InflateRect(&focus, -3, -3);
            // DrawFocusRect inverts pixels, so a second call on the same spot would erase it; the
            // face filled above gives it fresh ground each time.
            DrawFocusRect(dc, &focus);
        }
        return true;
    }

protected:
    void FillCreateParams(CreateParams& params) override {
        WindowPeer::FillCreateParams(params);
        params.className = L"BUTTON";
        params.style |= BS_OWNERDRAW;
    }

    void Update(const char* /*name*/) override {
        InvalidateRect(Handle(), nullptr, TRUE);  // glyph, layout, margins: the button draws itself anew
    }

    bool OnCommand(WORD code) override {
        // An owner-drawn button reports the second of two quick clicks as BN_DOUBLECLICKED, so
        // without that code every other fast click would be lost.
        if (code != BN_CLICKED && code != BN_DOUBLECLICKED) return false;
        RunOnClick(button_);
        return true;
    }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
            ApplyImeOnFocusChange(Handle(), message);
            // The outline and focus rectangle depend on the focus, so a change needs a repaint. No
            // erase is asked for, since OnDrawItem fills the face.
            InvalidateRect(Handle(), nullptr, FALSE);
        }
        return WindowPeer::WndProc(message, wParam, lParam);
    }

private:
    TBitBtn& button_;
};

// Keeps two kinds of "down" apart: pressed_ lasts while the mouse holds the button, Down() stays
// after the click. Either one draws it sunken.
class SpeedButtonPeer : public GraphicPeer {
public:
    explicit SpeedButtonPeer(TSpeedButton& button) : GraphicPeer(button), button_(button) {}

    bool Pressed() const { return pressed_; }

    void Paint(HDC dc, const RECT& bounds) override {
        const bool down = pressed_ || button_.Down();
        RECT rect = bounds;
        if (!button_.Flat() || down) {
            FillWith(dc, rect, button_.Color());
            // BF_ADJUST shrinks rect to the area inside the edge, so the caption is centred there.
            // A flat button that is up skips the edge, and a transparent one also leaves the
            // parent's pixels showing.
            DrawEdge(dc, &rect, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
        } else if (!button_.Transparent()) {
            FillWith(dc, rect, button_.Color());
        }
        DrawCaption(dc, button_, rect, down);
    }

    void MouseDown(POINT) override { SetPressed(true); }

    void MouseMove(POINT at, bool buttonHeld) override {
        const RECT bounds = ClientRect();
        // Dragging off the button raises it and dragging back presses it again, so a release
        // outside is no click.
        SetPressed(buttonHeld && PtInRect(&bounds, at));
    }

    void MouseUp(POINT at) override {
        const RECT bounds = ClientRect();
        // Must be read before SetPressed(false) clears pressed_.
        const bool clicked = pressed_ && PtInRect(&bounds, at);
        SetPressed(false);
        if (!clicked) return;
        // The group is settled before the handler runs, so OnClick sees the new Down state. Group
        // 0 means no group, and such a button does not stay down.
        if (button_.GroupIndex() != 0) StayDownInGroup();
        RunOnClick(button_);
    }

private:
    void SetPressed(bool pressed) {
        // Mouse moves arrive in numbers; only a real change repaints.
        if (pressed == pressed_) return;
        pressed_ = pressed;
        Invalidate();
    }

    // A grouped button stays down and raises the others of its group.
    void StayDownInGroup() {
        // Clicking the button that is already down raises it only if the group may have all its
        // buttons up; otherwise it stays down.
        if (button_.Down()) {
            if (button_.AllowAllUp()) button_.SetDown(false);
            return;
        }
        if (TWinControl* parent = button_.Parent()) {
            for (int i = 0; i < parent->ControlCount(); ++i) {
                auto* other = dynamic_cast<TSpeedButton*>(parent->Controls(i));
                // Only speed buttons on the same parent with the same GroupIndex are raised. With
                // A down in group 1, clicking B raises A and then puts B down, while a button of
                // group 2 keeps its state.
                if (other && other != &button_ && other->GroupIndex() == button_.GroupIndex()) other->SetDown(false);
            }
        }
        button_.SetDown(true);
    }

    TSpeedButton& button_;
    bool pressed_ = false;
};

}  // namespace

void RegisterButtonsPeers() {
    RegisterPeer<BitBtnPeer, TBitBtn>("TBitBtn");
    RegisterPeer<SpeedButtonPeer, TSpeedButton>("TSpeedButton");
}
