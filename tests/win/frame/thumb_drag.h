// A scroll bar's thumb dragged with real mouse input, as a user drags it.
#pragma once

#include <windows.h>

// The thumb of a window's own bar (SB_HORZ or SB_VERT) on its track: how far it
// can travel and how far it stands from the track's start, in pixels. Throws
// std::runtime_error when GetScrollBarInfo fails: that is no hidden bar.
struct ThumbTrack {
    bool shown = false;
    int room = 0;
    int offset = 0;
};
ThumbTrack ThumbTrackOf(HWND window, int bar);

// Presses the thumb's middle, moves it by pixels along the bar (stopping at the
// bar's ends) and lets go; the caller runs the queue after. Returns the events sent
// (4), or 0 when the bar is not shown; throws when the system does not take them.
UINT DragThumb(HWND window, int bar, int pixels);
