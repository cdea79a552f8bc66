/*
 * Turns screen pixels and freshly drawn text into masks of dark and light, so that tests can look
 * for text by shape instead of exact colour. Capture reads part of a window from the screen and
 * InkOf reduces it to a mask; TextInk draws the expected text off screen and passes it through the
 * same reduction. FindInk then looks for the second mask inside the first, and InkOutside counts
 * the dark pixels left around the place found.
 */
#include "tests/win/stdctrls/screen_probe.h"

#include <cstdint>
#include <stdexcept>

#include "winread/capture.h"
#include "winread/held.h"

namespace probe {

namespace {

// Weighted brightness, green counting most, with 96 as the first light value. Pure red gives 255 *
// 3 / 10 = 76 and is dark; pure green gives 153 and is light.
bool IsDark(COLORREF color) {
    return (GetRValue(color) * 3 + GetGValue(color) * 6 + GetBValue(color)) / 10 < 96;
}

// The window reader's picture (0x00RRGGBB) as colours.
Pixels FromPicture(const winread::Picture& picture) {
    Pixels pixels;
    pixels.width = picture.width;
    pixels.height = picture.height;
    // COLORREF keeps red in the lowest byte, so the channels swap ends: 0x00112233 becomes
    // 0x00332211.
    for (uint32_t p : picture.pixels) pixels.colors.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    return pixels;
}

}  // namespace

Pixels Capture(HWND window, RECT client) {
    POINT origin{client.left, client.top};
    if (!ClientToScreen(window, &origin)) throw std::runtime_error("ClientToScreen failed: the window is gone");
    // Only the corner is converted; the size carries over. With the client area at 100,200 on the
    // screen, {10,20,40,50} becomes {110,220,140,250}.
    const RECT screen{origin.x, origin.y, origin.x + client.right - client.left, origin.y + client.bottom - client.top};
    // A plain face is a result the tests look for (nothing drawn there).
    return FromPicture(winread::CaptureScreen(screen, winread::OneColour::Allowed));
}

int Ink::Count() const {
    int n = 0;
    for (bool d : dark) n += d;
    return n;
}

Ink InkOf(const Pixels& pixels) {
    Ink ink;
    ink.width = pixels.width;
    ink.height = pixels.height;
    for (COLORREF c : pixels.colors) ink.dark.push_back(IsDark(c));
    return ink;
}

// A background darker than the limit in IsDark would turn the whole mask into ink.
Ink TextInk(const std::wstring& text, COLORREF background) {
    const winread::Held<HFONT> font = winread::GdiObject(
        CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"ＭＳ Ｐゴシック"),
        "CreateFontW");
    const winread::Held<HDC> screen = winread::ClientDc(nullptr);
    const winread::Held<HDC> held = winread::MemoryDc(screen.Get());
    HDC memory = held.Get();
    // Locals are destroyed in reverse order, so each selection ends before the font or bitmap it
    // refers to.
    const winread::Held<HGDIOBJ> withFont = winread::Selected(memory, font.Get());
    SIZE size{};
    // Measured with the font already selected, since the bitmap takes its size from this.
    GetTextExtentPoint32W(memory, text.c_str(), static_cast<int>(text.size()), &size);
    const winread::Held<HBITMAP> bitmap =
        winread::GdiObject(CreateCompatibleBitmap(screen.Get(), size.cx, size.cy), "CreateCompatibleBitmap");
    const winread::Held<HGDIOBJ> withBitmap = winread::Selected(memory, bitmap.Get());
    RECT all{0, 0, size.cx, size.cy};
    // The temporary brush lives until the end of this statement, long enough for the fill.
    FillRect(memory, &all, winread::GdiObject(CreateSolidBrush(background), "CreateSolidBrush").Get());
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, GetSysColor(COLOR_WINDOWTEXT));
    TextOutW(memory, 0, 0, text.c_str(), static_cast<int>(text.size()));
    return InkOf(FromPicture(winread::CaptureDc(memory, RECT{0, 0, size.cx, size.cy})));
}

// Tries positions row by row and returns the first exact match, so the topmost one wins. Light
// pixels must agree as well as dark ones: extra ink within the text's rectangle prevents a match.
// A needle larger than the haystack is never found.
std::optional<POINT> FindInk(const Ink& haystack, const Ink& needle) {
    for (int y = 0; y + needle.height <= haystack.height; ++y) {
        for (int x = 0; x + needle.width <= haystack.width; ++x) {
            bool same = true;
            for (int j = 0; j < needle.height && same; ++j) {
                for (int i = 0; i < needle.width && same; ++i) same = haystack.At(x + i, y + j) == needle.At(i, j);
            }
            if (same) return POINT{x, y};
        }
    }
    return std::nullopt;
}

int InkOutside(const Ink& haystack, POINT origin, const Ink& needle) {
    int n = 0;
    for (int y = 0; y < haystack.height; ++y) {
        for (int x = 0; x < haystack.width; ++x) {
            // The right and bottom edges are exclusive: a needle 10 wide at x 5 covers 5 to 14.
            const bool inside = x >= origin.x && x < origin.x + needle.width && y >= origin.y &&
                                y < origin.y + needle.height;
            if (!inside && haystack.At(x, y)) ++n;
        }
    }
    return n;
}

}  // namespace probe
