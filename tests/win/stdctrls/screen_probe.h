// Reading what a window shows: pixels of its client area from the screen, and
// text found by its ink, rendered here in the same font for comparison.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace probe {

struct Pixels {
    int width = 0, height = 0;
    std::vector<COLORREF> colors;  // row by row
    COLORREF At(int x, int y) const { return colors[static_cast<size_t>(y) * width + x]; }
};

// The pixels of a rectangle of the window's client area, as on the screen.
Pixels Capture(HWND window, RECT client);

// Dark pixels (the text colour on a light face) as a mask.
struct Ink {
    int width = 0, height = 0;
    std::vector<bool> dark;
    bool At(int x, int y) const { return dark[static_cast<size_t>(y) * width + x]; }
    int Count() const;
};
Ink InkOf(const Pixels& pixels);
// The text as the program's window font draws it on the given background.
Ink TextInk(const std::wstring& text, COLORREF background);

// Where the text's ink lies inside the captured ink, if anywhere.
std::optional<POINT> FindInk(const Ink& haystack, const Ink& needle);
// Ink pixels outside the rectangle at origin of the needle's size.
int InkOutside(const Ink& haystack, POINT origin, const Ink& needle);

}  // namespace probe
