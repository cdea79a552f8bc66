// The expected window at the screen the inspector runs on. The written expectation
// is the layout at the resolution it was made for (section [Layout]); on another
// screen the program scales it while loading, and the places and sizes it must show
// follow from the written ones by the same rules.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "inspect/expectation.h"
#include "winread/held.h"

namespace inspect {

// The resolution and "0" height the layout was written for, and the form's font.
struct WrittenLayout {
    int pixelsPerInch = 96;
    int textHeight = 12;
    std::wstring fontFace;
    int fontHeight = -12;
    int fontCharset = 0;
};

// Throws std::runtime_error when the section [Layout] or one of its facts is missing.
WrittenLayout WrittenLayoutOf(const std::vector<ExpectedControl>& expected);

struct ScreenScale {
    int pixelsPerInch = 96;
    int fontHeight = -12;  // the form's font at this resolution
    int zeroHeight = 12;   // "0" in that font, measured
    int textHeight = 12;   // as written

    int Scale(int written) const { return MulDiv(written, zeroHeight, textHeight); }
    bool IsUnit() const { return zeroHeight == textHeight; }
    // "120 pixels per inch; "0" 15 pixels high in the form's font (height -15); ratio 15/12"
    std::string Describe() const;
};

// Reads the screen's resolution and measures "0" in the form's font at it, as the
// program does while it loads.
ScreenScale MeasureScreen(const WrittenLayout& layout);

// The screen the layout was written for: the expectation at it is the layout as
// written (what a program that does not scale shows anywhere).
ScreenScale AsWritten(const WrittenLayout& layout);

// The form's font at this screen; the caller deletes it.
winread::Held<HFONT> FormFont(const WrittenLayout& layout, const ScreenScale& scale);

// What the platform decides, read from the live window.
struct LiveWindow {
    int clientWidth = 0;  // the form's client area with no scroll bar shown
    int clientHeight = 0;
    int scrollBarWidth = 0;   // of a vertical bar
    int scrollBarHeight = 0;  // of a horizontal bar
    // The display area of the page control for a given size, in its client area
    // (the tab row's height follows the font); empty when it cannot be asked.
    std::function<std::optional<RECT>(int width, int height)> pageArea;
    // The size of a text in the form's font at this screen (a label sizes itself
    // to its text), and the height the platform gives a drop-down combo box in
    // that font whatever height it is asked for.
    std::function<SIZE(const std::wstring& text)> textSize;
    std::function<int()> dropDownHeight;
};

// The form's client area and scroll bar sizes, and its page control's display area.
LiveWindow ReadLiveWindow(HANDLE process, HWND form, const WrittenLayout& layout, const ScreenScale& scale);

// The expectation at this screen. At a ratio of 1 the places and sizes are as
// written; the form's scroll bars and the docked bars' places follow from the
// content's extent and the live client area at any ratio.
std::vector<ExpectedControl> ScaleExpectation(const std::vector<ExpectedControl>& written, const WrittenLayout& layout,
                                              const ScreenScale& scale, const LiveWindow& live);

}  // namespace inspect
