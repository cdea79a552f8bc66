/*
 * Works out scroll bars, ranges and positions from plain sizes and keeps no state between calls.
 * LayoutScrollAxes asks ChooseScrollBars which bars show and turns the answer into two axes.
 * ScrollTarget and WheelTarget then compute a raw position on one axis and leave it to Clamp to
 * bring it into range.
 */
#include "classlib/scrolling.h"

#include <algorithm>

ScrollBarChoice ChooseScrollBars(AreaSize area, AreaSize content, AreaSize barThickness, bool mayHorizontal,
                                 bool mayVertical) {
    ScrollBarChoice bars;
    // Two passes settle it: a bar brought by the other can not bring the other back.
    for (int pass = 0; pass < 2; ++pass) {
        // With a 100 by 100 area, 95 by 150 content and bars 16 thick, the first pass shows only
        // the vertical bar; the second finds 84 < 95 and adds the horizontal one.
        bars.horizontal = mayHorizontal && area.width - (bars.vertical ? barThickness.width : 0) < content.width;
        bars.vertical = mayVertical && area.height - (bars.horizontal ? barThickness.height : 0) < content.height;
    }
    return bars;
}

int ScrollAxis::MaxPosition() const {
    // A hidden bar pins its axis at 0, however long the content is.
    return visible ? std::max(0, extent - page) : 0;
}

int ScrollAxis::Clamp(int position) const {
    return std::clamp(position, 0, MaxPosition());
}

ScrollAxes LayoutScrollAxes(AreaSize client, AreaSize content, AreaSize barThickness, bool autoScroll) {
    const ScrollBarChoice bars = ChooseScrollBars(client, content, barThickness, autoScroll, autoScroll);
    ScrollAxes axes;
    axes.horizontal.extent = content.width;
    // An area narrower than the bar would give a negative page, so the page stops at 0.
    axes.horizontal.page = std::max(0, client.width - (bars.vertical ? barThickness.width : 0));
    axes.horizontal.visible = bars.horizontal;
    axes.vertical.extent = content.height;
    axes.vertical.page = std::max(0, client.height - (bars.horizontal ? barThickness.height : 0));
    axes.vertical.visible = bars.vertical;
    return axes;
}

int ScrollTarget(const ScrollAxis& axis, int position, ScrollRequest request, int lineStep, int thumb) {
    switch (request) {
        case ScrollRequest::LineBack: position -= lineStep; break;
        case ScrollRequest::LineForward: position += lineStep; break;
        case ScrollRequest::PageBack: position -= axis.page; break;
        case ScrollRequest::PageForward: position += axis.page; break;
        case ScrollRequest::ToStart: position = 0; break;
        case ScrollRequest::ToEnd: position = axis.MaxPosition(); break;
        case ScrollRequest::ThumbReleased: position = thumb; break;
    }
    return axis.Clamp(position);
}

int WheelTarget(const ScrollAxis& axis, int position, int notchesForward, unsigned linesPerNotch, int lineStep) {
    if (linesPerNotch == kWheelPagePerNotch) return axis.Clamp(position + notchesForward * axis.page);
    // A setting beyond the content's length scrolls to the end, without overflow.
    const long long step = static_cast<long long>(lineStep) * linesPerNotch;
    const long long target = position + notchesForward * step;
    // Bounds the 64-bit target to just outside the range before the cast, so a huge value does not
    // wrap into a valid-looking position.
    return axis.Clamp(static_cast<int>(std::clamp<long long>(target, -1, axis.MaxPosition() + 1LL)));
}
