// The main window in motion, in the program's own process: from a seed, random
// runs of resizes, scroll requests, wheel turns and focus moves, with the window
// checked against its rules after every step. A failure names the seed and the
// steps that led to it.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/win/application.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/focus.h"
#include "classlib/win/forms_win.h"
#include "classlib/win/platform_win.h"
#include "forms/Unit1.h"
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

void Settle() {
    for (int i = 0; i < 3; ++i) {
        Application->ProcessMessages();
        Sleep(1);
    }
    RedrawWindow(FormWindow(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Application->ProcessMessages();
}

struct Step {
    enum Kind { Resize, Scroll, Wheel, Focus } kind;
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
            case Wheel: out << (b == SB_HORZ ? "horizontal" : "vertical") << " wheel " << a; break;
            case Focus: out << "focus " << FocusOrder(*Form1)[a]->Name(); break;
        }
        return out.str();
    }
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

void Apply(const Step& step) {
    HWND form = FormWindow();
    switch (step.kind) {
        case Step::Resize:
            SetWindowPos(form, nullptr, 0, 0, step.a, step.b, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        case Step::Scroll: {
            const UINT message = step.a == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
            if (step.b == SB_THUMBPOSITION) {  // a drag: tracked, then released
                SendMessageW(form, message, MAKEWPARAM(SB_THUMBTRACK, step.c), 0);
                SendMessageW(form, message, MAKEWPARAM(SB_THUMBPOSITION, step.c), 0);
            } else {
                SendMessageW(form, message, MAKEWPARAM(step.b, step.c), 0);
            }
            SendMessageW(form, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
            break;
        }
        case Step::Wheel: {
            // The wheel goes to the focused window, which passes on what it does not use.
            HWND target = GetFocus() ? GetFocus() : form;
            RECT rect{};
            GetWindowRect(target, &rect);
            SendMessageW(target, step.b == SB_HORZ ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
                         MAKEWPARAM(0, static_cast<WORD>(step.a)),
                         MAKELPARAM(rect.left + 1, rect.top + 1));
            break;
        }
        case Step::Focus:
            SetFocus(WindowOf(FocusOrder(*Form1)[step.a]));
            break;
    }
    Settle();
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

    void SetUp() override { Reset(); }

    // Back to the stored size, unscrolled.
    static std::vector<Step> ResetSteps() {
        return {Step{Step::Resize, 618, 491}, Step{Step::Scroll, SB_HORZ, SB_TOP}, Step{Step::Scroll, SB_VERT, SB_TOP}};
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
            const POINT before{Form1->HorzScrollBar()->Position(), Form1->VertScrollBar()->Position()};
            Apply(steps[i]);
            done << "  " << i + 1 << ". " << steps[i].Describe() << "\n";
            std::string broken = BrokenRules();
            const POINT after{Form1->HorzScrollBar()->Position(), Form1->VertScrollBar()->Position()};
            const bool thumbHeld = steps[i].kind == Step::Scroll && steps[i].b == SB_THUMBTRACK;
            if (thumbHeld && (after.x != before.x || after.y != before.y)) {
                broken += "the content moved while the thumb was dragged\n";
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

Step RandomStep(std::mt19937& random) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    switch (pick(0, 9)) {
        case 0:
        case 1:
        case 2:
            return Step{Step::Resize, pick(200, 1000), pick(150, 700)};
        case 3:
            return Step{Step::Wheel, pick(-3, 3) * WHEEL_DELTA, pick(0, 1) ? SB_HORZ : SB_VERT};
        case 4: {
            const std::vector<TWinControl*> order = FocusOrder(*Form1), targets = FocusTargets();
            TWinControl* target = targets[pick(0, static_cast<int>(targets.size()) - 1)];
            return Step{Step::Focus, static_cast<int>(std::find(order.begin(), order.end(), target) - order.begin())};
        }
        default: {
            static const int codes[] = {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN,
                                        SB_THUMBPOSITION, SB_THUMBTRACK, SB_TOP, SB_BOTTOM};
            const int code = codes[pick(0, 7)];
            return Step{Step::Scroll, pick(0, 1) ? SB_HORZ : SB_VERT, code, pick(0, 450)};
        }
    }
}

TEST_F(Motion, AnyRunOfResizesScrollsWheelTurnsAndFocusMovesKeepsTheRules) {
    ASSERT_EQ("", BrokenRules()) << "at the stored size, unscrolled";
    const char* fromEnvironment = std::getenv("TAMARIN_MOTION_RUNS");
    const int runs = fromEnvironment ? std::atoi(fromEnvironment) : 30;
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
