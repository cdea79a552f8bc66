/*
 * Converts tables of strings between UTF-8 and UTF-16 and checks ASCII-only case handling. Each
 * test walks its table and tags a failure with the row through SCOPED_TRACE. In both directions
 * malformed input is expected to come out as U+FFFD in the result, not as an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/ascii.h"
#include "text/utf8.h"

namespace {

TEST(Utf8Codec, DecodesOnlyWellFormedShortestForms) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string wide;
    };
    // A rejected sequence costs one U+FFFD per byte: E9 96 cut by the end gives two, F4 90 80 80
    // gives four. The literals are split after \xFF and \x80 because a hex escape would swallow
    // the letter that follows.
    const std::vector<Case> cases = {
        {"ASCII and Japanese", "a開く", u"a開く"},
        {"four bytes to a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"a byte that cannot lead", "a\xFF" "b", u"a\uFFFDb"},
        {"a stray continuation byte", "\x80" "a", u"\uFFFDa"},
        {"a sequence cut by the end", "\xE9\x96", u"\uFFFD\uFFFD"},
        {"a lead byte whose continuation is ASCII", "\xE3\x41\x42", u"\uFFFDAB"},
        {"the overlong form of '/'", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"a value above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);
    }
}

TEST(Utf8Codec, EncodesPairsWholeAndLoneSurrogatesAsReplacement) {
    struct Case {
        const char* what;
        std::u16string wide;
        std::string utf8;
    };
    // EF BF BD is U+FFFD in UTF-8. DE00 D83D holds both halves in the wrong order, so each counts
    // as lone and two replacements come out.
    const std::vector<Case> cases = {
        {"a pair and a BMP character", u"\U0001F600テ", "\xF0\x9F\x98\x80テ"},
        {"a lone high surrogate", std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"},
        {"a high surrogate before a letter", std::u16string{char16_t(0xD83D), u'x'}, "\xEF\xBF\xBDx"},
        {"a low surrogate first", std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8);
    }
}

TEST(AsciiCase, FoldsOnlyTheAsciiLetters) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const std::vector<Case> cases = {
        {"TForm1", "tform1", true},
        {"Caption", "Captio", false},
        {"@[", "`{", false},                 // 0x20 apart, but not letters
        {"\xC1", "\xE1", false},             // bytes above 0x7F have no case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(SameText(c.a, c.b), c.same);
    }
    // The byte E1 must pass through unchanged.
    EXPECT_EQ(UpperAscii(std::string("tform1\xE1")), "TFORM1\xE1");
}

}  // namespace
