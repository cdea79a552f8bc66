// What a scrolled area shows of its content, apart from any window: which scroll
// bars appear, how far each axis can scroll, and where a scroll request leads.
#pragma once

struct AreaSize {
    int width = 0;
    int height = 0;
};

struct ScrollBarChoice {
    bool horizontal = false;
    bool vertical = false;
};

// A bar is shown on an axis while the content does not fit; the space a bar takes
// counts against the other direction, so one bar can bring the other.
// barThickness: width of the vertical bar, height of the horizontal one.
ScrollBarChoice ChooseScrollBars(AreaSize areaWithoutBars, AreaSize content, AreaSize barThickness,
                                 bool mayHorizontal = true, bool mayVertical = true);

// One axis: the content's length, the length in view and whether its bar shows.
struct ScrollAxis {
    int extent = 0;
    int page = 0;
    bool visible = false;

    int MaxPosition() const;
    int Clamp(int position) const;
};

struct ScrollAxes {
    ScrollAxis horizontal;
    ScrollAxis vertical;
};

// Both axes for a client area measured without bars. Without autoScroll no bar
// shows and nothing scrolls.
ScrollAxes LayoutScrollAxes(AreaSize clientWithoutBars, AreaSize content, AreaSize barThickness,
                            bool autoScroll);

enum class ScrollRequest { LineBack, LineForward, PageBack, PageForward, ToStart, ToEnd, ThumbReleased };

// The position a request leads to, clamped to the axis. A line is lineStep, a
// page the length in view; thumb is where the thumb was released.
int ScrollTarget(const ScrollAxis& axis, int position, ScrollRequest request, int lineStep, int thumb = 0);

// The system's wheel setting that scrolls a page per notch instead of lines (the
// platform's WHEEL_PAGESCROLL).
inline constexpr unsigned kWheelPagePerNotch = 0xFFFFFFFFu;

// The position a wheel turn leads to, clamped to the axis: notchesForward notches
// towards the end (negative: towards the start), each linesPerNotch lines of
// lineStep, or a page each with kWheelPagePerNotch.
int WheelTarget(const ScrollAxis& axis, int position, int notchesForward, unsigned linesPerNotch, int lineStep);
