// A window's pixels as they stand, against what a full repaint draws.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct WindowImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // top row first, 0x00RRGGBB
};

// The whole window, frame and children included, as it is now. Carets are hidden
// while it is taken: a blinking caret is no fault. Throws std::runtime_error, naming
// the call, when the picture cannot be taken or comes out one colour.
WindowImage CaptureWindow(HWND window);

struct PixelDifference {
    int pixels = 0;
    RECT bounds{};  // window coordinates of the differing pixels
};

PixelDifference Compare(const WindowImage& before, const WindowImage& after);
// Captures the window, repaints it and all its children from scratch, captures
// again and compares the two.
PixelDifference CompareWithFullRepaint(HWND window);
// Writes the image as a 32-bit BMP file (the harness's writer); false when it could
// not be written.
bool SaveBitmap(const WindowImage& image, const std::wstring& path);
