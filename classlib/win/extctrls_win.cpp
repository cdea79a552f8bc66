// Peers of the panel (a window of our own class that draws its bevels and its
// graphic children) and of the image (drawn on its parent).
#include <windows.h>

#include <cstring>

#include "classlib/extctrls.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/graphics_win.h"
#include "classlib/win/peer_helpers.h"
#include "classlib/win/peers.h"
#include "classlib/win/wintext.h"


namespace {

// A frame of the given width: the top-left lines in one colour, the bottom-right
// ones in the other; the rectangle shrinks by the frame.
void Frame3D(HDC dc, RECT& rect, COLORREF topLeft, COLORREF bottomRight, int width) {
    HBRUSH light = CreateSolidBrush(topLeft), dark = CreateSolidBrush(bottomRight);
    // Each pass draws a ring one pixel wide and then shrinks the rectangle by one. The top and
    // left strips stop a pixel short, so the top-right and bottom-left corners take the second
    // colour. With width 2, a rectangle of 0,0,100,50 ends as 2,2,98,48.
    for (int i = 0; i < width; ++i) {
        RECT top{rect.left, rect.top, rect.right - 1, rect.top + 1};
        RECT left{rect.left, rect.top, rect.left + 1, rect.bottom - 1};
        RECT bottom{rect.left, rect.bottom - 1, rect.right, rect.bottom};
        RECT right{rect.right - 1, rect.top, rect.right, rect.bottom};
        FillRect(dc, &top, light);
        FillRect(dc, &left, light);
        FillRect(dc, &bottom, dark);
        FillRect(dc, &right, dark);
        InflateRect(&rect, -1, -1);
    }
    // FillRect does not take over the brushes; without this every paint would leak two GDI
    // handles.
    DeleteObject(light);
    DeleteObject(dark);
}

// Leaves in rect the area inside the bevel, so that calls can be nested. bvSpace takes up the
// width without drawing; bvNone leaves rect as it was.
void Bevel(HDC dc, RECT& rect, TBevelCut cut, int width) {
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    switch (cut) {
        case TBevelCut::bvRaised: Frame3D(dc, rect, highlight, shadow, width); break;
        case TBevelCut::bvLowered: Frame3D(dc, rect, shadow, highlight, width); break;
        case TBevelCut::bvSpace: InflateRect(&rect, -width, -width); break;
        case TBevelCut::bvNone: break;
    }
}

class PanelPeer : public WindowPeer {
public:
    explicit PanelPeer(TCustomPanel& panel) : WindowPeer(panel), panel_(panel) {}

protected:
    void FillCreateParams(CreateParams& params) override {
        WindowPeer::FillCreateParams(params);
        // The bevels and the caption's place depend on the client size, so any resize must repaint
        // the whole panel, not just the uncovered strip.
        params.className = OwnWindowClass(L"TPanel", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
        // Keeps the panel's background fill and bevels from being painted over its child windows.
        params.style |= WS_CLIPCHILDREN;
        if (panel_.BorderStyle() == TBorderStyle::bsSingle) {
            if (panel_.Ctl3D()) params.exStyle |= WS_EX_CLIENTEDGE;
            else params.style |= WS_BORDER;
        }
    }

    void Update(const char* name) override {
        // The border exists only as window styles chosen in FillCreateParams, so it needs a new
        // window; the rest is read from the panel at paint time.
        if (Is(name, prop::BorderStyle)) {
            RecreateWindow();
        } else {
            InvalidateRect(Handle(), nullptr, TRUE);  // bevels, alignment, caption
        }
    }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_ERASEBKGND:
                FillClient(Handle(), reinterpret_cast<HDC>(wParam), panel_.Color());
                return 1;
            case WM_PAINT: {
                Painting paint(Handle());
                PaintFrameAndCaption(paint.Dc());
                PaintGraphicChildren(paint.Dc());
                return 0;
            }
            case WM_SETTEXT: {
                LRESULT result = WindowPeer::WndProc(message, wParam, lParam);
                // The caption is drawn in the client area by WM_PAINT, so a new window text does
                // not show until the panel is repainted.
                InvalidateRect(Handle(), nullptr, TRUE);
                return result;
            }
            default:
                return WindowPeer::WndProc(message, wParam, lParam);
        }
    }

private:
    // Works inwards: outer bevel, border width, inner bevel, then the caption in what is left.
    // With bevels of width 1 and a border width of 2, a 200 by 100 client area leaves 4,4,196,96
    // for the text.
    void PaintFrameAndCaption(HDC dc) {
        RECT rect{};
        GetClientRect(Handle(), &rect);
        Bevel(dc, rect, panel_.BevelOuter(), panel_.BevelWidth());
        InflateRect(&rect, -panel_.BorderWidth(), -panel_.BorderWidth());
        Bevel(dc, rect, panel_.BevelInner(), panel_.BevelWidth());
        const std::wstring caption = AnsiToWin(panel_.Caption());
        if (caption.empty()) return;
        // DT_VCENTER takes effect only together with DT_SINGLELINE. Left alignment needs no flag
        // of its own.
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;
        if (panel_.Alignment() == TAlignment::taCenter) format |= DT_CENTER;
        if (panel_.Alignment() == TAlignment::taRightJustify) format |= DT_RIGHT;
        HGDIOBJ oldFont = SelectObject(dc, FontHandle(*panel_.Font()));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColorToRGB(panel_.Font()->Color()));
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect, format);
        // The device context gets its former font back before Painting ends the paint.
        SelectObject(dc, oldFont);
    }

    TCustomPanel& panel_;
};

// An image without a picture draws nothing at all: the parent's background shows.
class ImagePeer : public GraphicPeer {
public:
    explicit ImagePeer(TImage& image) : GraphicPeer(image) {}
    void Paint(HDC, const RECT&) override {}
};

}  // namespace

void RegisterExtCtrlsPeers() {
    // The name and the Control type must belong together: the factory casts the control to that
    // type without a check.
    RegisterPeer<PanelPeer, TCustomPanel>("TCustomPanel");
    RegisterPeer<ImagePeer, TImage>("TImage");
}
