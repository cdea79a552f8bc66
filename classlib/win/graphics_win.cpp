/*
 * Turns the library's font and colour settings into GDI handles, making one handle per distinct
 * setting and finding it in a map on later calls. Callers share what they get, so they must not
 * delete it.
 */
#include "classlib/win/graphics_win.h"

#include <map>
#include <tuple>

#include "classlib/graphics.h"
#include "classlib/win/wintext.h"

namespace {

using FontKey = std::tuple<std::string, int, int, uint32_t>;

std::map<FontKey, HFONT>& FontCache() {
    static std::map<FontKey, HFONT> cache;
    return cache;
}

bool HasStyle(uint32_t style, TFontStyle member) {
    return (style & (1u << static_cast<int>(member))) != 0;
}

}  // namespace

HFONT FontHandle(const TFont& font) {
    // The font's colour is not part of the key, since a GDI font has none; whoever draws sets it
    // on the device context.
    FontKey key{font.Name(), font.Height(), font.Charset(), font.Style()};
    auto found = FontCache().find(key);
    if (found != FontCache().end()) return found->second;
    LOGFONTW logFont{};
    logFont.lfHeight = font.Height();
    logFont.lfWeight = HasStyle(font.Style(), TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = HasStyle(font.Style(), TFontStyle::fsItalic);
    logFont.lfUnderline = HasStyle(font.Style(), TFontStyle::fsUnderline);
    logFont.lfStrikeOut = HasStyle(font.Style(), TFontStyle::fsStrikeOut);
    logFont.lfCharSet = static_cast<BYTE>(font.Charset());
    logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = DEFAULT_QUALITY;
    logFont.lfPitchAndFamily = DEFAULT_PITCH;
    std::wstring face = AnsiToWin(font.Name());
    // At most 31 characters are copied, and the zeroed last one ends the string.
    face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    HFONT handle = CreateFontIndirectW(&logFont);
    FontCache().emplace(key, handle);
    return handle;
}

COLORREF ColorToRGB(int color) {
    // A negative value names a system colour by its low byte: 0x8000000F gives index 15, the
    // button face.
    if (color < 0) return GetSysColor(color & 0xFF);
    return static_cast<COLORREF>(color);
}

HBRUSH ColorBrush(int color) {
    if (color < 0) return GetSysColorBrush(color & 0xFF);
    static std::map<int, HBRUSH> brushes;
    auto found = brushes.find(color);
    if (found != brushes.end()) return found->second;
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(color));
    brushes.emplace(color, brush);
    return brush;
}

void FillClient(HWND window, HDC dc, int color) {
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, ColorBrush(color));
}
