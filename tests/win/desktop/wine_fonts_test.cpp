// The fonts that Wine itself ships are found by a program in the prefix: the face it
// asks for is the face it gets, with glyphs for the characters it draws. Marlett's
// draw the caption buttons of every frame Wine draws ("0 1 r" without it).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "winread/held.h"

namespace {

struct ShippedFont {
    const wchar_t* face;
    BYTE charset;
    const wchar_t* characters;  // each must have a glyph of its own
    const char* what;
};

const ShippedFont kFonts[] = {
    {L"Marlett", SYMBOL_CHARSET, L"r012", "the caption buttons: close, minimise, maximise, restore"},
    {L"Tahoma", DEFAULT_CHARSET, L"Form1", "the dialog font of the Latin scripts"},
    {L"Wingdings", SYMBOL_CHARSET, L"\xF0FC", "a symbol font (a tick)"},
};

class WineFont : public testing::TestWithParam<ShippedFont> {};

TEST_P(WineFont, FoundByItsFaceWithItsGlyphs) {
    const ShippedFont& font = GetParam();
    LOGFONTW wanted{};
    wanted.lfHeight = -13;
    wanted.lfCharSet = font.charset;
    lstrcpynW(wanted.lfFaceName, font.face, LF_FACESIZE);
    const winread::Held<HFONT> handle = winread::GdiObject(CreateFontIndirectW(&wanted), "CreateFontIndirectW");
    const winread::Held<HDC> memory = winread::MemoryDc(nullptr);
    HDC dc = memory.Get();
    const winread::Held<HGDIOBJ> selected = winread::Selected(dc, handle.Get());

    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    EXPECT_EQ(std::wstring(font.face), face) << "asked for " << font.what;

    const std::wstring characters = font.characters;
    for (wchar_t c : characters) {
        WORD glyph = 0;
        EXPECT_EQ(1u, GetGlyphIndicesW(dc, &c, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS));
        EXPECT_NE(0xFFFF, glyph) << "no glyph for U+" << std::hex << static_cast<unsigned>(c) << " in " << face;
        GLYPHMETRICS metrics{};
        const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        EXPECT_NE(GDI_ERROR, GetGlyphOutlineW(dc, c, GGO_METRICS, &metrics, 0, nullptr, &identity));
        EXPECT_GT(metrics.gmBlackBoxX * metrics.gmBlackBoxY, 1u)
            << "the glyph for U+" << std::hex << static_cast<unsigned>(c) << " in " << face << " draws nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, WineFont, testing::ValuesIn(kFonts),
                         [](const testing::TestParamInfo<ShippedFont>& info) {
                             std::string name;
                             for (const wchar_t* c = info.param.face; *c; ++c) name += static_cast<char>(*c);
                             return name;
                         });

}  // namespace
