// The form window built in this process, where the window's own settings can be
// read back directly: the icon and the menu bar's attachment, and the faults once
// found in the form's scrolling and focus, one row each.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "classlib/stdctrls.h"
#include "classlib/win/application.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/forms_win.h"
#include "forms/Unit1.h"
#include "tests/win/frame/thumb_drag.h"
#include "winread/held.h"

namespace {

// Draws the icon on a fuchsia canvas and counts the pixels it covers.
int OpaquePixels(HICON icon) {
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, and at 32 bits a pixel its rows have no
    // padding, so the 32 x 32 pixels lie in memory as one run of 1024 DWORDs.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const winread::Held<HDC> memory = winread::MemoryDc(nullptr);
    HDC dc = memory.Get();
    const winread::Held<HBITMAP> canvas =
        winread::GdiObject(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0), "CreateDIBSection");
    // Declared after the DC and the bitmap, so it is destroyed before both: GDI does not delete a
    // bitmap that is still selected into a DC.
    const winread::Held<HGDIOBJ> selected = winread::Selected(dc, canvas.Get());
    auto* pixels = static_cast<DWORD*>(bits);
    const DWORD background = 0x00FF00FF;
    std::fill(pixels, pixels + 32 * 32, background);
    DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    // GDI may hold drawing back in a batch. The bits of a DIB section must not be read directly
    // until it is flushed.
    GdiFlush();
    int opaque = 0;
    // The mask drops the top byte, which holds no colour and which drawing the icon may change. An
    // icon pixel that is itself fuchsia would count as not covered.
    for (int i = 0; i < 32 * 32; ++i) opaque += (pixels[i] & 0xFFFFFF) != background;
    return opaque;
}

TEST(FormWindow, ApplicationAndWindowUseMainIcon) {
    ASSERT_NE(nullptr, Application->Icon());
    EXPECT_EQ(612, OpaquePixels(Application->Icon())) << "the application icon is MAINICON";
    Application->CreateForm(Form1);
    ASSERT_NE(nullptr, Form1);
    WindowPeer* peer = WindowPeer::Of(*Form1);
    ASSERT_TRUE(peer && peer->Handle());
    HWND window = peer->Handle();
    // The window belongs to this process, so the handles it answers with can be compared directly
    // with the application's own.
    auto big = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0));
    auto small = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    EXPECT_EQ(Application->Icon(), big);
    EXPECT_EQ(Application->Icon(), small);
    EXPECT_EQ(612, OpaquePixels(big));
    EXPECT_NE(nullptr, GetMenu(window)) << "the menu bar is installed with the window";
    EXPECT_EQ(Application->MainForm(), Form1) << "the first form created is the main form";
}

// Null for a control without a peer, so callers that compare the result with a real window simply
// see a mismatch.
HWND WindowOf(const TControl* control) {
    WindowPeer* peer = WindowPeer::Of(*control);
    return peer ? peer->Handle() : nullptr;
}

// In the program's own thread: its loop turns here; the short sleeps let the
// platform's events from the display (paints, focus) reach the thread between turns.
void Pump() {
    for (int i = 0; i < 3; ++i) {
        Application->ProcessMessages();
        Sleep(1);
    }
}

// The window's top edge in the form's client area.
int TopInForm(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // A RECT is laid out as two POINTs, hence the count of 2. The result moves with scrolling:
    // Memo1, stored at top 80, is at 40 once the form has scrolled down by 40.
    MapWindowPoints(HWND_DESKTOP, WindowOf(Form1), reinterpret_cast<POINT*>(&rect), 2);
    return rect.top;
}

// The message is an ordinary argument, so it is built even when the check holds. Its expressions
// must therefore be valid on success too, which is why the rows test for a null control before
// asking its name.
std::string Unless(bool holds, const std::string& otherwise) { return holds ? "" : otherwise; }

// Each row sets the fault's scene up and returns what went wrong, or "".
struct FaultCase {
    const char* fault;
    std::function<std::string()> check;
};

// The rows share one form for the whole suite, so a row must itself undo whatever Reset does not
// cover.
class FormFaults : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Form1 is global to the process and the test above creates it too. It is made here just
        // when that test has not run, for instance because of a filter.
        if (!Form1) Application->CreateForm(Form1);
        ShowMainForm(*Form1);
        SetCursorPos(0, 0);
        Pump();
    }

    // Back to the stored size, unscrolled, scrolling on, the stored focus.
    static void Reset() {
        // Scrolling comes back on first, since one row switches it off. SB_TOP also serves the
        // horizontal bar, where the same value means the left end.
        Form1->SetAutoScroll(true);
        SetWindowPos(WindowOf(Form1), nullptr, 0, 0, 618, 491, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(WindowOf(Form1), WM_VSCROLL, SB_TOP, 0);
        SendMessageW(WindowOf(Form1), WM_HSCROLL, SB_TOP, 0);
        Pump();
    }

    static void Shrink() {
        // Smaller than the content in both directions, so there is something to scroll. With
        // SWP_NOMOVE the two zeros are ignored and the window stays where it is.
        SetWindowPos(WindowOf(Form1), nullptr, 0, 0, 320, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
    }
};

TEST_F(FormFaults, EachOnceFoundFaultStaysMended) {
    const FaultCase cases[] = {
        {"the thumb's position above 65535 is taken whole",
         [] {
             // A WM_VSCROLL message has room for 16 bits of position. The end of this content lies
             // near 100000, and cut to 16 bits 100000 would become 34464, far from the expected
             // value.
             Form1->Memo1->SetTop(100000);  // the content now reaches past 16 bits
             Shrink();
             const ThumbTrack thumb = ThumbTrackOf(WindowOf(Form1), SB_VERT);
             // To the end of the track, and a little beyond.
             const UINT taken = DragThumb(WindowOf(Form1), SB_VERT, thumb.room - thumb.offset + 10);
             Pump();
             SetCursorPos(0, 0);
             RECT client{};
             GetClientRect(WindowOf(Form1), &client);
             const int last = 100000 + Form1->Memo1->Height() + 19 - client.bottom;  // the status bar below
             std::ostringstream wrong;
             // The input is checked first: if the drag did not arrive whole, the position says
             // nothing about how the form handles it.
             if (taken != 4) wrong << "the drag's input was not taken (" << taken << " of 4 events)";
             else if (Form1->VertScrollBar()->Position() != last)
                 wrong << "thumb released at the end: position " << Form1->VertScrollBar()->Position() << ", expected "
                       << last;
             // Reset does not move controls, and later rows expect Memo1's stored top of 80.
             Form1->Memo1->SetTop(80);
             return wrong.str();
         }},
        {"a scroll position set in the data moves the window",
         [] {
             Shrink();
             Form1->VertScrollBar()->SetPosition(40);
             Pump();
             const int bar = GetScrollPos(WindowOf(Form1), SB_VERT), memo = TopInForm(WindowOf(Form1->Memo1));
             return Unless(bar == 40 && memo == 80 - 40, "the bar shows " + std::to_string(bar) +
                                                           " and Memo1's top is " + std::to_string(memo) +
                                                           ", expected 40 and 40");
         }},
        {"AutoScroll switched off in the data takes the bars away",
         [] {
             Shrink();
             // Scrolled a line first, so that position 0 and Memo1 back at 80 show that switching
             // off also undoes the scrolling. Unscrolled, both would hold anyway.
             SendMessageW(WindowOf(Form1), WM_VSCROLL, SB_LINEDOWN, 0);
             Form1->SetAutoScroll(false);
             Pump();
             const LONG_PTR style = GetWindowLongPtrW(WindowOf(Form1), GWL_STYLE);
             const int memo = TopInForm(WindowOf(Form1->Memo1));
             return Unless(!(style & (WS_HSCROLL | WS_VSCROLL)) && Form1->VertScrollBar()->Position() == 0 && memo == 80,
                           std::string("bars ") + ((style & WS_VSCROLL) ? "shown" : "hidden") + ", position " +
                               std::to_string(Form1->VertScrollBar()->Position()) + ", Memo1's top " +
                               std::to_string(memo) + "; expected hidden, 0, 80");
         }},
        {"the progress bar's step set in the data reaches its window",
         [] {
             // 7 differs from 10, the step a progress bar has by default, so a value that never
             // reached the window would show. The 10 is put back afterwards because Reset leaves
             // the step alone.
             Form1->ProgressBar1->SetStep(7);
             const LRESULT step = SendMessageW(WindowOf(Form1->ProgressBar1), PBM_GETSTEP, 0, 0);
             Form1->ProgressBar1->SetStep(10);
             return Unless(step == 7, "PBM_GETSTEP answers " + std::to_string(step) + ", expected 7");
         }},
        {"the focused control is the form's ActiveControl",
         [] {
             // The focus is moved through the platform, not through the form's data, so the form
             // has to learn of it from its windows.
             SetFocus(WindowOf(Form1->Memo1));
             Pump();
             TWinControl* active = Form1->ActiveControl();
             return Unless(active == Form1->Memo1,
                           "ActiveControl is " + (active ? active->Name() : std::string("none")) + ", expected Memo1");
         }},
        {"a focused control that goes away is no longer the active one",
         [] {
             auto* button = new TButton(Form1);
             button->SetParent(Form1);
             button->SetBounds(300, 200, 75, 25);
             // A control added at run time gets its window made here.
             button->SetPeer(MakePeer(*button));
             // The peer must be set before this call, which makes the button's window as a child
             // of the form's. Without a window the button could not take the focus.
             static_cast<WindowPeer*>(button->Peer())->CreateWindowTree(WindowOf(Form1));
             SetFocus(WindowOf(button));
             Pump();
             // Deleted while it holds the focus, which is the scene of this fault. The pointer
             // must not be used from here on.
             delete button;
             // The form deactivated and activated again: the focus goes where it can.
             SendMessageW(WindowOf(Form1), WM_ACTIVATE, WA_INACTIVE, 0);
             SendMessageW(WindowOf(Form1), WM_ACTIVATE, WA_ACTIVE, 0);
             Pump();
             TWinControl* active = Form1->ActiveControl();
             const HWND focus = GetFocus();
             return Unless(active == Form1->Button1 && focus == WindowOf(Form1->Button1),
                           "ActiveControl is " + (active ? active->Name() : std::string("none")) +
                               (focus == WindowOf(Form1->Button1) ? ", the focus on Button1" : ", the focus elsewhere") +
                               "; expected Button1 for both");
         }},
    };
    for (const FaultCase& c : cases) {
        // Resetting before each row, not after it, gives a row its known start even when the one
        // before failed. The expectation does not stop the loop, so the remaining rows still run.
        Reset();
        const std::string wrong = c.check();
        EXPECT_EQ("", wrong) << c.fault;
    }
    // Leaves the form at its stored size and unscrolled for whatever test runs next in this
    // process.
    Reset();
}

}  // namespace
