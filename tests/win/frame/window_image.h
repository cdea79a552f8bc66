// A window's pixels as they stand, against what a full repaint draws.
#pragma once

#include <windows.h>

#include <string>

#include "winread/capture.h"

// The window reader's pictures and their comparison: CaptureWindow takes the whole
// window, frame and children included, with carets hidden, and throws
// std::runtime_error, naming the call, when the picture cannot be taken or comes
// out one colour.
using WindowImage = winread::Picture;
using winread::CaptureWindow;
using winread::Compare;
using winread::PixelDifference;

// Captures the window, repaints it and all its children from scratch, captures
// again and compares the two.
PixelDifference CompareWithFullRepaint(HWND window);
// Writes the image as a 32-bit BMP file (the harness's writer); false when it could
// not be written.
bool SaveBitmap(const WindowImage& image, const std::wstring& path);
