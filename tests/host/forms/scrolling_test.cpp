// Scroll bars of a scrolled area: which bars show, how far each axis reaches and
// where each request leads, at the edges where one bar brings the other.
#include <gtest/gtest.h>

#include "classlib/scrolling.h"

namespace {

// Both bars are equally thick, so the cases here can't tell a mix-up of a vertical bar's width
// with a horizontal bar's height.
const AreaSize kBar{17, 17};
const AreaSize kContent{583, 428};  // the main window's stored extent

struct BarCase {
    const char* what;
    AreaSize area;
    bool horizontal, vertical;
};

TEST(ScrollBars, EachBarCountsAgainstTheOtherDirection) {
    // Each bar takes 17 pixels from the other direction. At {582, 445} the horizontal bar leaves
    // 445 - 17 = 428 rows, just enough, so it stays alone; at 444 only 427 remain and the vertical
    // bar follows. The same holds sideways: 600 - 17 = 583 still fits, 599 - 17 = 582 does not.
    const BarCase cases[] = {
        {"content fits exactly", {583, 428}, false, false},
        {"one pixel too narrow, height to spare for the bar", {582, 445}, true, false},
        {"one pixel too narrow, the horizontal bar brings the vertical", {582, 444}, true, true},
        {"one pixel too low, width to spare for the bar", {600, 427}, false, true},
        {"one pixel too low, the vertical bar brings the horizontal", {599, 427}, true, true},
        {"far too small", {100, 100}, true, true},
        {"far too large", {2000, 2000}, false, false},
    };
    for (const BarCase& c : cases) {
        const ScrollBarChoice bars = ChooseScrollBars(c.area, kContent, kBar);
        EXPECT_EQ(c.horizontal, bars.horizontal) << c.what;
        EXPECT_EQ(c.vertical, bars.vertical) << c.what;
    }
}

TEST(ScrollBars, AnAxisThatMayNotScrollShowsNoBarAndBringsNone) {
    // The last two arguments say whether the horizontal and the vertical axis may scroll. A width
    // of 100 is far too small for 583, yet no horizontal bar appears, and the vertical one shows
    // only because 427 is one short of 428.
    const ScrollBarChoice onlyVertical = ChooseScrollBars({100, 427}, kContent, kBar, false, true);
    EXPECT_FALSE(onlyVertical.horizontal);
    EXPECT_TRUE(onlyVertical.vertical);
    // The same area gives both bars in the table above; here the vertical one is ruled out
    // although only 427 rows remain.
    const ScrollBarChoice onlyHorizontal = ChooseScrollBars({582, 444}, kContent, kBar, true, false);
    EXPECT_TRUE(onlyHorizontal.horizontal);
    EXPECT_FALSE(onlyHorizontal.vertical);
}

TEST(ScrollAxes, PageIsTheClientLengthLessTheOtherBar) {
    // Written as client size plus bar, so the expected pages 541 and 199 can be read off directly.
    // The furthest positions are content less page: 583 - 541 = 42 and 428 - 199 = 229.
    const ScrollAxes axes = LayoutScrollAxes({541 + 17, 199 + 17}, kContent, kBar, true);
    EXPECT_TRUE(axes.horizontal.visible);
    EXPECT_TRUE(axes.vertical.visible);
    EXPECT_EQ(541, axes.horizontal.page);
    EXPECT_EQ(199, axes.vertical.page);
    EXPECT_EQ(42, axes.horizontal.MaxPosition());
    EXPECT_EQ(229, axes.vertical.MaxPosition());

    // Only the vertical bar shows, since 930 - 17 = 913 columns still hold the content. With no
    // horizontal bar the vertical page keeps the full 227, which leaves 428 - 227 = 201 to scroll.
    const ScrollAxes wide = LayoutScrollAxes({913 + 17, 227}, kContent, kBar, true);
    EXPECT_FALSE(wide.horizontal.visible);
    EXPECT_EQ(0, wide.horizontal.MaxPosition()) << "no bar: the content can not stay scrolled";
    // 42 was the furthest position in the narrower layout; once the area widens and the bar goes,
    // it has to fall back to 0.
    EXPECT_EQ(0, wide.horizontal.Clamp(42));
    EXPECT_TRUE(wide.vertical.visible);
    EXPECT_EQ(201, wide.vertical.MaxPosition());

    // The last argument is AutoScroll. An area of 100 by 100 would otherwise need both bars.
    const ScrollAxes fixed = LayoutScrollAxes({100, 100}, kContent, kBar, false);
    EXPECT_FALSE(fixed.horizontal.visible || fixed.vertical.visible) << "without AutoScroll nothing scrolls";
    EXPECT_EQ(0, fixed.vertical.Clamp(50));
}

struct RequestCase {
    const char* what;
    int position;
    ScrollRequest request;
    // Matters only in the ThumbReleased rows, where it is the position asked for; the other rows
    // pass 0.
    int thumb;
    int expected;
};

TEST(ScrollTarget, StepsAreClampedToTheAxis) {
    const ScrollAxis axis{583, 200, true};  // reaches 383
    const RequestCase cases[] = {
        {"line forward", 0, ScrollRequest::LineForward, 0, 8},
        {"line back", 16, ScrollRequest::LineBack, 0, 8},
        {"line back at the start", 3, ScrollRequest::LineBack, 0, 0},
        {"line forward at the end", 380, ScrollRequest::LineForward, 0, 383},
        {"page forward", 10, ScrollRequest::PageForward, 0, 210},
        {"page forward past the end stops at the end, not a page on", 300, ScrollRequest::PageForward, 0, 383},
        {"page back", 250, ScrollRequest::PageBack, 0, 50},
        {"page back past the start", 150, ScrollRequest::PageBack, 0, 0},
        {"to the start", 200, ScrollRequest::ToStart, 0, 0},
        {"to the end", 0, ScrollRequest::ToEnd, 0, 383},
        {"thumb released", 0, ScrollRequest::ThumbReleased, 123, 123},
        {"thumb released beyond the end", 0, ScrollRequest::ThumbReleased, 999, 383},
        {"a position beyond the range comes back into it", 900, ScrollRequest::LineBack, 0, 383},
    };
    for (const RequestCase& c : cases) {
        EXPECT_EQ(c.expected, ScrollTarget(axis, c.position, c.request, 8, c.thumb)) << c.what;
    }
    const ScrollAxis hidden{583, 600, false};
    EXPECT_EQ(0, ScrollTarget(hidden, 0, ScrollRequest::PageForward, 8)) << "an axis without a bar stays at 0";
}

struct WheelCase {
    const char* what;
    int position;
    // Positive counts move towards the end of the content, negative ones towards its start.
    int notchesForward;
    unsigned linesPerNotch;
    int expected;
};

TEST(WheelTarget, NotchesScrollLinesOrPagesTowardsTheirEnd) {
    const ScrollAxis axis{583, 200, true};  // reaches 383; a line is 8
    // The distance is notches times lines times 8, so two notches of three lines make 48.
    // kWheelPagePerNotch is a marker, not a line count: one notch then moves by the page of 200,
    // from 10 to 210. Clamping comes last, so 1000 lines back from 300 stop at 0.
    const WheelCase cases[] = {
        {"three lines a notch, forward", 0, 1, 3, 24},
        {"three lines a notch, back", 100, -1, 3, 76},
        {"two notches at once", 0, 2, 3, 48},
        {"one line a notch", 50, 1, 1, 58},
        {"no lines a notch: the wheel does nothing", 50, 3, 0, 50},
        {"a page a notch, forward", 10, 1, kWheelPagePerNotch, 210},
        {"a page a notch, back", 250, -1, kWheelPagePerNotch, 50},
        {"a page a notch, past the end", 300, 1, kWheelPagePerNotch, 383},
        {"more lines than the content, back to the start", 300, -1, 1000, 0},
    };
    for (const WheelCase& c : cases) {
        EXPECT_EQ(c.expected, WheelTarget(axis, c.position, c.notchesForward, c.linesPerNotch, 8)) << c.what;
    }
}

}  // namespace
