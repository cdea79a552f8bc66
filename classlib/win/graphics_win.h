// Platform fonts for the library's TFont settings, shared and kept for the process.
#pragma once

#include <windows.h>

class TFont;

// A font handle with the face, height, character set and style of the settings;
// the same settings give the same handle. Handles live until the process ends.
HFONT FontHandle(const TFont& font);
// The platform's colour for a TColor (system colours through GetSysColor).
COLORREF ColorToRGB(int color);
// A brush of the colour, shared and kept for the process (system colours use the
// platform's own brushes).
HBRUSH ColorBrush(int color);
// Fills the window's client area with the colour (WM_ERASEBKGND).
void FillClient(HWND window, HDC dc, int color);
