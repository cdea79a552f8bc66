// The main window in motion, in the program's own process: from a seed, random
// runs of resizes, scroll requests, thumb drags, wheel turns and focus moves, with
// the window checked against its rules and the scroll position against the one the
// step leads to after every step. A failure names the seed and the steps that led
// to it.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/win/application.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/focus.h"
#include "classlib/win/forms_win.h"
#include "classlib/win/platform_win.h"
#include "forms/Unit1.h"
#include "tests/win/frame/thumb_drag.h"
#include "tests/win/frame/window_image.h"

namespace {

// The stored layout's extent: the calendar's right edge, the tree's bottom edge
// plus the status bar.
const int kExtentWidth = 583;
const int kExtentHeight = 428;
const int kToolBarHeight = 22;
const int kStatusBarHeight = 19;

HWND WindowOf(const TControl* control) {
    WindowPeer* peer = WindowPeer::Of(*control);
    return peer ? peer->Handle() : nullptr;
}

HWND FormWindow() { return WindowOf(Form1); }

// In the program's own thread: its loop turns here; the short sleeps let the
// platform's events from the display (paints, focus) reach the thread between turns.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        Application->ProcessMessages();
        Sleep(1);
    }
    RedrawWindow(FormWindow(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Application->ProcessMessages();
}

struct Step {
    // Scroll: a bar, b code (c: the thumb position of a held thumb). Drag: the thumb
    // of bar a dragged by b pixels with the mouse. Wheel: a delta on bar b.
    // WheelLines: the system's lines per notch set to a (WHEEL_PAGESCROLL: a page).
    enum Kind { Resize, Scroll, Drag, Wheel, WheelLines, Focus } kind;
    int a = 0, b = 0, c = 0;

    std::string Describe() const {
        static const char* const codes[] = {"line back", "line forward", "page back", "page forward",
                                            "thumb released at", "thumb held at", "top", "bottom"};
        std::ostringstream out;
        switch (kind) {
            case Resize: out << "resize the window to " << a << "x" << b; break;
            case Scroll:
                out << (a == SB_HORZ ? "horizontal " : "vertical ") << codes[b];
                if (b == SB_THUMBPOSITION || b == SB_THUMBTRACK) out << " " << c;
                break;
            case Drag: out << "drag the " << (a == SB_HORZ ? "horizontal" : "vertical") << " thumb by " << b << " px"; break;
            case Wheel: out << (b == SB_HORZ ? "horizontal" : "vertical") << " wheel " << a; break;
            case WheelLines:
                out << "the wheel set to ";
                if (static_cast<UINT>(a) == WHEEL_PAGESCROLL) out << "a page a notch";
                else out << a << " lines a notch";
                break;
            case Focus: out << "focus " << FocusOrder(*Form1)[a]->Name(); break;
        }
        return out.str();
    }
};

// How far the content can scroll, as the window stands: per axis (0 horizontal, 1
// vertical) the client length and the farthest position.
struct Reach {
    int page[2];
    int last[2];
};

Reach ReachNow() {
    RECT client{};
    GetClientRect(FormWindow(), &client);
    const LONG_PTR style = GetWindowLongPtrW(FormWindow(), GWL_STYLE);
    Reach reach{{client.right, client.bottom}, {0, 0}};
    if (style & WS_HSCROLL) reach.last[0] = std::max(0, kExtentWidth - reach.page[0]);
    if (style & WS_VSCROLL) reach.last[1] = std::max(0, kExtentHeight - reach.page[1]);
    return reach;
}

POINT FormPosition() {
    return POINT{Form1->HorzScrollBar()->Position(), Form1->VertScrollBar()->Position()};
}

// Where a step must leave the scroll position, worked out from the window before
// it and the user's settings, apart from the code that scrolls; slack is how far,
// on each axis, a thumb drag may land from the pixel it was dragged to.
struct Expected {
    POINT position;
    POINT slack{0, 0};
};

// The controls that take the focus, in focus order.
std::vector<TWinControl*> FocusTargets() {
    std::vector<TWinControl*> targets;
    for (TWinControl* control : FocusOrder(*Form1)) {
        WindowPeer* peer = WindowPeer::Of(*control);
        if (peer && control->TabStop() && peer->CanFocus()) targets.push_back(control);
    }
    return targets;
}

// Drags the thumb of the form's bar with the mouse, as a user does; returns where
// that leads, from the thumb's place on the track.
Expected DragThumb(int bar, int pixels, POINT before, const Reach& reach) {
    const int axis = bar == SB_HORZ ? 0 : 1;
    const ThumbTrack thumb = ThumbTrackOf(FormWindow(), bar);
    Expected expected{before};
    if (!thumb.shown || reach.last[axis] == 0) return expected;  // no bar to drag
    EXPECT_EQ(4u, DragThumb(FormWindow(), bar, pixels)) << "the drag's input was not taken";
    Settle();
    SetCursorPos(0, 0);  // hovering would light up the flat tool buttons
    if (thumb.room <= 0) return expected;
    const int endOffset = std::clamp(thumb.offset + pixels, 0, thumb.room);
    (axis == 0 ? expected.position.x : expected.position.y) = MulDiv(endOffset, reach.last[axis], thumb.room);
    (axis == 0 ? expected.slack.x : expected.slack.y) = reach.last[axis] / thumb.room + 1;
    return expected;
}

Expected Apply(const Step& step) {
    HWND form = FormWindow();
    const POINT before = FormPosition();
    const Reach reach = ReachNow();
    Expected expected{before};
    auto clamp = [&](int axis, int position) { return std::clamp(position, 0, reach.last[axis]); };
    switch (step.kind) {
        case Step::Resize:
            SetWindowPos(form, nullptr, 0, 0, step.a, step.b, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            Settle();
            {
                const Reach after = ReachNow();
                expected.position = POINT{std::min<LONG>(before.x, after.last[0]), std::min<LONG>(before.y, after.last[1])};
            }
            return expected;
        case Step::Scroll: {
            const int axis = step.a == SB_HORZ ? 0 : 1;
            const UINT message = step.a == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
            SendMessageW(form, message, MAKEWPARAM(step.b, step.c), 0);
            SendMessageW(form, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
            Settle();
            const int line = (axis == 0 ? Form1->HorzScrollBar() : Form1->VertScrollBar())->Increment();
            LONG& position = axis == 0 ? expected.position.x : expected.position.y;
            switch (step.b) {
                case SB_LINEUP: position = clamp(axis, position - line); break;
                case SB_LINEDOWN: position = clamp(axis, position + line); break;
                case SB_PAGEUP: position = clamp(axis, position - reach.page[axis]); break;
                case SB_PAGEDOWN: position = clamp(axis, position + reach.page[axis]); break;
                case SB_TOP: position = 0; break;
                case SB_BOTTOM: position = reach.last[axis]; break;
                default: break;  // a held thumb moves nothing
            }
            return expected;
        }
        case Step::Drag:
            return DragThumb(step.a, step.b, before, reach);
        case Step::Wheel: {
            const int axis = step.b == SB_HORZ ? 0 : 1;
            RECT rect{};
            GetWindowRect(form, &rect);
            SendMessageW(form, step.b == SB_HORZ ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
                         MAKEWPARAM(0, static_cast<WORD>(step.a)), MAKELPARAM(rect.left + 1, rect.top + 1));
            Settle();
            UINT lines = 0;
            SystemParametersInfoW(axis == 0 ? SPI_GETWHEELSCROLLCHARS : SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
            const int line = (axis == 0 ? Form1->HorzScrollBar() : Form1->VertScrollBar())->Increment();
            const int perNotch = lines == WHEEL_PAGESCROLL ? reach.page[axis] : static_cast<int>(lines) * line;
            // Turned away from the user (a positive delta) the content goes up, or left.
            const int notches = step.a / WHEEL_DELTA;
            LONG& position = axis == 0 ? expected.position.x : expected.position.y;
            position = clamp(axis, position + (axis == 0 ? notches : -notches) * perNotch);
            return expected;
        }
        case Step::WheelLines:
            SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, static_cast<UINT>(step.a), nullptr, 0);
            SystemParametersInfoW(SPI_SETWHEELSCROLLCHARS, static_cast<UINT>(step.a), nullptr, 0);
            Settle();
            return expected;
        case Step::Focus:
            SetFocus(WindowOf(FocusOrder(*Form1)[step.a]));
            Settle();
            return expected;
    }
    return expected;
}

RECT InFormClient(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, FormWindow(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string Show(const RECT& r) {
    std::ostringstream out;
    out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return out.str();
}

// Every rule the window must keep after any step; an empty text when all hold.
std::string BrokenRules() {
    std::ostringstream broken;
    HWND form = FormWindow();
    RECT client{};
    GetClientRect(form, &client);
    const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);

    // The bars: shown exactly while the client area is smaller than the extent.
    POINT position{0, 0};
    const struct { int bar; LONG_PTR flag; int extent, page; LONG* position; int modelPosition; } axes[] = {
        {SB_HORZ, WS_HSCROLL, kExtentWidth, client.right, &position.x, Form1->HorzScrollBar()->Position()},
        {SB_VERT, WS_VSCROLL, kExtentHeight, client.bottom, &position.y, Form1->VertScrollBar()->Position()},
    };
    for (const auto& axis : axes) {
        const char* name = axis.bar == SB_HORZ ? "horizontal" : "vertical";
        const bool shown = (style & axis.flag) != 0;
        if (shown != (axis.page < axis.extent)) {
            broken << name << " bar " << (shown ? "shown" : "hidden") << " with a client length of " << axis.page
                   << " for an extent of " << axis.extent << "\n";
        }
        if (shown) {
            SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
            GetScrollInfo(form, axis.bar, &info);
            if (info.nMin != 0 || info.nMax != axis.extent - 1 || static_cast<int>(info.nPage) != axis.page) {
                broken << name << " bar range " << info.nMin << ".." << info.nMax << " page " << info.nPage
                       << ", expected 0.." << axis.extent - 1 << " page " << axis.page << "\n";
            }
            if (info.nPos < 0 || info.nPos > axis.extent - axis.page) {
                broken << name << " position " << info.nPos << " outside 0.." << axis.extent - axis.page << "\n";
            }
            *axis.position = info.nPos;
        }
        if (*axis.position != axis.modelPosition) {
            broken << name << " bar shows " << *axis.position << " while the form holds " << axis.modelPosition << "\n";
        }
    }

    // Every window on the form: its stored place less the scroll position; the
    // aligned bars across the layout area.
    const int areaWidth = std::max<int>(client.right, kExtentWidth);
    const int areaHeight = std::max<int>(client.bottom, kExtentHeight);
    for (int i = 0; i < Form1->ControlCount(); ++i) {
        TControl* control = Form1->Controls(i);
        HWND window = WindowOf(control);
        if (!window) continue;
        RECT expected{control->Left(), control->Top(), control->Left() + control->Width(),
                      control->Top() + control->Height()};
        if (control->Align() == TAlign::alTop) expected = RECT{0, 0, areaWidth, kToolBarHeight};
        if (control->Align() == TAlign::alBottom) {
            expected = RECT{0, areaHeight - kStatusBarHeight, areaWidth, areaHeight};
        }
        OffsetRect(&expected, -position.x, -position.y);
        const RECT actual = InFormClient(window);
        if (!EqualRect(&expected, &actual)) {
            broken << control->Name() << " at " << Show(actual) << ", expected " << Show(expected) << "\n";
        }
    }

    // The grip: shown exactly while the status bar's corner is the client area's.
    HWND status = WindowOf(Form1->StatusBar1);
    const RECT bar = InFormClient(status);
    const bool grip = (GetWindowLongPtrW(status, GWL_STYLE) & SBARS_SIZEGRIP) != 0;
    const bool cornerMeets = bar.right == client.right && bar.bottom == client.bottom;
    if (grip != cornerMeets) {
        broken << "status bar grip " << (grip ? "shown" : "hidden") << " with the bar at " << Show(bar)
               << " in a client area of " << client.right << "x" << client.bottom << "\n";
    }

    // What is on the screen is what a full repaint draws.
    const PixelDifference difference = CompareWithFullRepaint(form);
    if (difference.pixels != 0) {
        broken << difference.pixels << " pixels differ from a full repaint, within " << Show(difference.bounds)
               << "\n";
    }
    return broken.str();
}

class Motion : public testing::Test {
protected:
    static void SetUpTestSuite() {
        InstallWindowsPlatform();
        Application->CreateForm(Form1);
        ShowMainForm(*Form1);
        SetCursorPos(0, 0);  // hovering would light up the flat tool buttons
        Settle();
        RECT window{}, client{};
        GetWindowRect(FormWindow(), &window);
        GetClientRect(FormWindow(), &client);
        frame_ = SIZE{(window.right - window.left) - client.right, (window.bottom - window.top) - client.bottom};
    }

    // The wheel back to the system's usual three lines (and characters) a notch.
    static void TearDownTestSuite() {
        SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
        SystemParametersInfoW(SPI_SETWHEELSCROLLCHARS, 3, nullptr, 0);
    }

    void SetUp() override { Reset(); }

    // Back to the stored size, unscrolled.
    static std::vector<Step> ResetSteps() {
        return {Step{Step::Resize, 618, 491}, Step{Step::Scroll, SB_HORZ, SB_TOP}, Step{Step::Scroll, SB_VERT, SB_TOP},
                Step{Step::WheelLines, 3}};
    }

    static void Reset() {
        for (const Step& step : ResetSteps()) Apply(step);
    }

    // The outer size that gives this client area with the bars it then shows.
    static Step ResizeClient(int width, int height, bool horizontalBar, bool verticalBar) {
        return Step{Step::Resize, width + frame_.cx + (verticalBar ? GetSystemMetrics(SM_CXVSCROLL) : 0),
                    height + frame_.cy + (horizontalBar ? GetSystemMetrics(SM_CYHSCROLL) : 0)};
    }

    // Runs the steps, checking the rules after each; a failure tells the run.
    static void Run(const std::string& name, const std::vector<Step>& steps, const std::string& before = "") {
        std::ostringstream done;
        done << before;
        for (size_t i = 0; i < steps.size(); ++i) {
            const Expected expected = Apply(steps[i]);
            done << "  " << i + 1 << ". " << steps[i].Describe() << "\n";
            std::string broken = BrokenRules();
            const POINT after = FormPosition();
            if (std::abs(after.x - expected.position.x) > expected.slack.x ||
                std::abs(after.y - expected.position.y) > expected.slack.y) {
                std::ostringstream wrong;
                wrong << "scrolled to " << after.x << "," << after.y << ", expected " << expected.position.x << ","
                      << expected.position.y;
                if (expected.slack.x || expected.slack.y) {
                    wrong << " (within " << expected.slack.x << "," << expected.slack.y << ")";
                }
                broken += wrong.str() + "\n";
            }
            if (!broken.empty()) {
                ADD_FAILURE() << name << ", after the steps\n" << done.str() << "broke:\n" << broken;
                return;
            }
        }
    }

    static SIZE frame_;
};

SIZE Motion::frame_{0, 0};

TEST_F(Motion, ShrinkScrollAndGrowLeavesEveryControlInPlaceAndDrawn) {
    Run("shrink, page right, grow", {
                                        ResizeClient(541, 199, true, true),
                                        Step{Step::Scroll, SB_HORZ, SB_PAGEDOWN},
                                        ResizeClient(913, 227, false, true),
                                    });
    EXPECT_EQ(0, Form1->HorzScrollBar()->Position());
    if (const char* artifacts = std::getenv("TAMARIN_ARTIFACTS")) {
        const std::string path = std::string(artifacts) + "/motion_shrink_scroll_grow.bmp";
        EXPECT_TRUE(SaveBitmap(CaptureWindow(FormWindow()), std::wstring(path.begin(), path.end())));
    }
}

// Each way a user scrolls, with the position it must reach checked after each step:
// a wheel, a thumb or a line that does nothing fails here, whatever the seeds do.
TEST_F(Motion, EachWayOfScrollingReachesItsPosition) {
    Run("each way of scrolling", {
                                     ResizeClient(300, 200, true, true),
                                     Step{Step::Wheel, -WHEEL_DELTA, SB_VERT},
                                     Step{Step::Wheel, -2 * WHEEL_DELTA, SB_HORZ},
                                     Step{Step::Wheel, WHEEL_DELTA, SB_VERT},
                                     Step{Step::WheelLines, static_cast<int>(WHEEL_PAGESCROLL)},
                                     Step{Step::Wheel, -WHEEL_DELTA, SB_VERT},
                                     Step{Step::Wheel, -WHEEL_DELTA, SB_HORZ},
                                     Step{Step::Wheel, WHEEL_DELTA, SB_VERT},
                                     Step{Step::WheelLines, 1},
                                     Step{Step::Wheel, -3 * WHEEL_DELTA, SB_VERT},
                                     Step{Step::Drag, SB_VERT, 60},
                                     Step{Step::Drag, SB_VERT, 1000},
                                     Step{Step::Drag, SB_HORZ, 40},
                                     Step{Step::Drag, SB_VERT, -1000},
                                     Step{Step::Scroll, SB_VERT, SB_LINEDOWN},
                                     Step{Step::Scroll, SB_VERT, SB_PAGEDOWN},
                                     Step{Step::Scroll, SB_HORZ, SB_BOTTOM},
                                     Step{Step::Scroll, SB_HORZ, SB_LINEUP},
                                     Step{Step::Scroll, SB_VERT, SB_THUMBTRACK, 10},
                                 });
    EXPECT_NE(0, Form1->VertScrollBar()->Position()) << "the run ends scrolled: a page and a line down";
}

// The frame shrinks so that the horizontal bar goes and the vertical one comes: for
// a moment the client area's bottom edge cuts the combo box three pixels down, then
// it lies exactly along the box's bottom. The box, kept in place, must not keep a
// drawing cut at that passing edge (seed 5 of the runs below once left 11 pixels).
TEST_F(Motion, BarsSwappingAcrossAControlLeaveItDrawnWhole) {
    Run("bars swapping", {Step{Step::Resize, 244, 629}, Step{Step::Resize, 847, 194}});
}

// Every window that received WM_PAINT on this thread while the hooks were set.
std::set<HWND>& PaintedWindows() {
    static std::set<HWND> windows;
    return windows;
}
LRESULT CALLBACK NotePaintSent(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_PAINT) PaintedWindows().insert(sent->hwnd);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
LRESULT CALLBACK NotePaintTaken(int code, WPARAM wParam, LPARAM lParam) {
    const auto* taken = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && taken->message == WM_PAINT) PaintedWindows().insert(taken->hwnd);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A wider frame with no bar coming or going moves and sizes only the aligned bars:
// the controls in their places are left as they are drawn. (The combo box keeps its
// field's height whatever it is given, and was once moved on every layout, with
// all its list's height covered: the scroll bar, button, grid and date field below.)
TEST_F(Motion, AWiderFrameRepaintsOnlyTheBarsThatGrew) {
    ASSERT_EQ(0, Form1->HorzScrollBar()->Position());
    HHOOK sent = SetWindowsHookExW(WH_CALLWNDPROC, NotePaintSent, nullptr, GetCurrentThreadId());
    HHOOK taken = SetWindowsHookExW(WH_GETMESSAGE, NotePaintTaken, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(sent && taken) << "cannot hook the paint messages, error " << GetLastError();
    PaintedWindows().clear();
    Apply(Step{Step::Resize, 640, 491});
    const std::set<HWND> painted = PaintedWindows();
    UnhookWindowsHookEx(sent);
    UnhookWindowsHookEx(taken);
    EXPECT_EQ("", BrokenRules());

    const std::set<HWND> mayPaint{FormWindow(), WindowOf(Form1->ToolBar1), WindowOf(Form1->StatusBar1)};
    std::string unexpected;
    for (HWND window : painted) {
        HWND child = window;  // the form's child that holds the window
        while (GetParent(child) && GetParent(child) != FormWindow()) child = GetParent(child);
        if (mayPaint.count(child)) continue;
        const WindowPeer* peer = WindowPeer::FromHandle(child);
        unexpected += " " + (peer ? peer->Control().Name() : std::string("a window of no control"));
    }
    EXPECT_EQ("", unexpected) << "windows painted though nothing about them changed";
    EXPECT_GE(painted.size(), 2u) << "the form and the grown bars must paint: the hooks saw nothing";
}

Step RandomStep(std::mt19937& random) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    switch (pick(0, 12)) {
        case 0:
        case 1:
        case 2:
            return Step{Step::Resize, pick(200, 1000), pick(150, 700)};
        case 3:
            return Step{Step::Wheel, pick(-3, 3) * WHEEL_DELTA, pick(0, 1) ? SB_HORZ : SB_VERT};
        case 10: {
            static const int settings[] = {1, 3, 5, static_cast<int>(WHEEL_PAGESCROLL)};
            return Step{Step::WheelLines, settings[pick(0, 3)]};
        }
        case 11:
        case 12:
            return Step{Step::Drag, pick(0, 1) ? SB_HORZ : SB_VERT, pick(-300, 300)};
        case 4: {
            const std::vector<TWinControl*> order = FocusOrder(*Form1), targets = FocusTargets();
            TWinControl* target = targets[pick(0, static_cast<int>(targets.size()) - 1)];
            return Step{Step::Focus, static_cast<int>(std::find(order.begin(), order.end(), target) - order.begin())};
        }
        default: {
            static const int codes[] = {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN,
                                        SB_THUMBTRACK, SB_TOP, SB_BOTTOM};
            const int code = codes[pick(0, 6)];
            return Step{Step::Scroll, pick(0, 1) ? SB_HORZ : SB_VERT, code, pick(0, 450)};
        }
    }
}

TEST_F(Motion, AnyRunOfResizesScrollsWheelTurnsAndFocusMovesKeepsTheRules) {
    ASSERT_EQ("", BrokenRules()) << "at the stored size, unscrolled";
    int runs = 30;
    if (const char* fromEnvironment = std::getenv("TAMARIN_MOTION_RUNS")) {
        char* end = nullptr;
        errno = 0;
        const long parsed = std::strtol(fromEnvironment, &end, 10);
        ASSERT_TRUE(*fromEnvironment && !*end && errno == 0 && parsed >= 1 && parsed <= 100000)
            << "TAMARIN_MOTION_RUNS is \"" << fromEnvironment << "\": give a whole number of runs from 1 to 100000";
        runs = static_cast<int>(parsed);
    }
    const int stepsPerRun = 8;
    std::string previous;
    for (int seed = 1; seed <= runs && !HasFailure(); ++seed) {
        std::mt19937 random(seed);
        // Each run starts with the way back from where the previous one ended.
        std::vector<Step> steps = ResetSteps();
        for (int i = 0; i < stepsPerRun; ++i) steps.push_back(RandomStep(random));
        Run("seed " + std::to_string(seed), steps, previous);
        RECT window{};
        GetWindowRect(FormWindow(), &window);
        std::ostringstream state;
        state << "  0. as seed " << seed << " left it: " << window.right - window.left << "x"
              << window.bottom - window.top << ", scrolled to " << Form1->HorzScrollBar()->Position() << ","
              << Form1->VertScrollBar()->Position() << "\n";
        previous = state.str();
    }
}

}  // namespace
