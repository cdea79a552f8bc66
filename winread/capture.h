// Pictures of what the screen shows: a rectangle of the screen, a whole window, or a
// device context the caller drew on. Every call is checked: a picture that cannot
// be taken throws std::runtime_error naming the call and the error, and so does a
// picture of one colour, which is what a screen that was not read gives, unless
// the caller says one colour is a result it expects.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace winread {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // top row first, 0x00RRGGBB
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool OneColour() const;
};

enum class OneColour { IsAnError, Allowed };

// The screen's pixels under a rectangle in screen coordinates (popups over a window
// included).
Picture CaptureScreen(const RECT& screen, OneColour oneColour = OneColour::IsAnError);
// The whole window, frame and children included, from its own window DC, with
// carets hidden while it is taken (a blinking caret is no fault).
Picture CaptureWindow(HWND window);
// The pixels of a rectangle of a device context.
Picture CaptureDc(HDC source, const RECT& rect, OneColour oneColour = OneColour::IsAnError);

struct PixelDifference {
    int pixels = 0;
    RECT bounds{};  // picture coordinates of the differing pixels; empty where none differ
};
// Pictures of different sizes differ in every pixel of the larger.
PixelDifference Compare(const Picture& before, const Picture& after);

}  // namespace winread
