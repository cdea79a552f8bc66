// The fonts that Wine itself ships are found by a program in the prefix: the face it
// asks for is the face it gets, with glyphs for the characters it draws. Marlett's
// draw the caption buttons of every frame Wine draws ("0 1 r" without it).
// The faces that no host has (the platform's own text face, the form's face) are
// pinned by the prefix to installed faces: what the host has besides changes nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/win/harness/faces.h"

#include <string>
#include <vector>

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

// Each name the platform's text and the form ask for, and each face the non-client
// metrics name: the prefix maps it onto a face that is installed, and it is realised
// as that face.
using harness::Utf8;

TEST(PinnedFace, EachUiNameIsMappedOntoAnInstalledFace) {
    std::vector<std::wstring> names = {L"MS Shell Dlg", L"MS UI Gothic", L"\xFF2D\xFF33 \xFF30\x30B4\x30B7\x30C3\x30AF",
                                       L"MS PGothic"};
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    for (const LOGFONTW* font : {&metrics.lfCaptionFont, &metrics.lfSmCaptionFont, &metrics.lfMenuFont,
                                 &metrics.lfStatusFont, &metrics.lfMessageFont})
        names.push_back(font->lfFaceName);
    for (const std::wstring& name : names) {
        SCOPED_TRACE(Utf8(name));
        const std::wstring pinned = harness::SubstituteOf(name.c_str());
        ASSERT_FALSE(pinned.empty()) << "the prefix maps it onto no face";
        EXPECT_TRUE(harness::Installed(pinned.c_str())) << "mapped onto " << Utf8(pinned) << ", which is not installed";
        EXPECT_FALSE(harness::Installed(name.c_str()))
            << "a face of its own name is installed, which the mapping would hide";
        const std::wstring family = harness::Realise(pinned.c_str()).family;
        EXPECT_FALSE(family.empty());
        EXPECT_EQ(Utf8(family), Utf8(harness::Realise(name.c_str()).family)) << "mapped onto " << Utf8(pinned);
    }
}

}  // namespace
