#include "tests/win/frame/thumb_drag.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "winread/input.h"

namespace {

// True when the bar is shown; throws when the system cannot say.
bool BarInfo(HWND window, int bar, SCROLLBARINFO& info) {
    info = SCROLLBARINFO{};
    info.cbSize = sizeof info;
    if (!GetScrollBarInfo(window, bar == SB_HORZ ? OBJID_HSCROLL : OBJID_VSCROLL, &info)) {
        throw std::runtime_error("GetScrollBarInfo failed for the " + std::string(bar == SB_HORZ ? "horizontal" : "vertical") +
                                 " bar (error " + std::to_string(GetLastError()) + ")");
    }
    return !(info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_UNAVAILABLE));
}

}  // namespace

ThumbTrack ThumbTrackOf(HWND window, int bar) {
    SCROLLBARINFO info;
    if (!BarInfo(window, bar, info)) return ThumbTrack{};
    const RECT& r = info.rcScrollBar;
    const int length = bar == SB_HORZ ? r.right - r.left : r.bottom - r.top;
    const int thumb = info.xyThumbBottom - info.xyThumbTop;
    // The arrows' length from the metrics: Wine's dxyLineButton gives the thumb's.
    const int arrow = GetSystemMetrics(bar == SB_HORZ ? SM_CXHSCROLL : SM_CYVSCROLL);
    return ThumbTrack{true, length - 2 * arrow - thumb, info.xyThumbTop - arrow};
}

UINT DragThumb(HWND window, int bar, int pixels) {
    SCROLLBARINFO info;
    if (!BarInfo(window, bar, info)) return 0;
    const RECT& r = info.rcScrollBar;
    const int along = (info.xyThumbTop + info.xyThumbBottom) / 2;
    const POINT grab = bar == SB_HORZ ? POINT{r.left + along, (r.top + r.bottom) / 2}
                                      : POINT{(r.left + r.right) / 2, r.top + along};
    POINT drop = bar == SB_HORZ ? POINT{grab.x + pixels, grab.y} : POINT{grab.x, grab.y + pixels};
    // Kept on the bar: a pointer far from it puts the thumb back (and under Wine a
    // release far away was seen to leave the bar's loop waiting for good).
    drop.x = std::clamp<LONG>(drop.x, r.left, r.right - 1);
    drop.y = std::clamp<LONG>(drop.y, r.top, r.bottom - 1);
    constexpr DWORD at = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    winread::Send({winread::MouseEvent(at, grab), winread::MouseEvent(at | MOUSEEVENTF_LEFTDOWN, grab),
                   winread::MouseEvent(at, drop), winread::MouseEvent(at | MOUSEEVENTF_LEFTUP, drop)});
    return 4;
}
