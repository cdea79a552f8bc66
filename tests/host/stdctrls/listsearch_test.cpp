// The list-box search on a clock the test drives: pauses, Backspace, double-byte
// characters, case and the items that match.
#include <gtest/gtest.h>

#include <vector>

#include "classlib/classes.h"
#include "classlib/listsearch.h"

namespace {

// The test recognises Backspace by this array's address, not by its text, so a scenario has to
// name kBack itself; a separate "\b" literal would be typed as a character.
const char kBack[] = "\b";

struct Key {
    const char* bytes;  // kBack for Backspace
    uint32_t atMs;
};

// The items and key bytes are plain pointers, so whatever they point to must live until the
// scenario has run.
struct Scenario {
    const char* name;
    std::vector<const char*> items;
    std::vector<Key> keys;
    int lastResult;  // the answer to the last key: an index or -1 (selection stays)
    const char* searchText;
};

// "ア" and "イ" in code page 932; "ソ" (0x83 0x5C) and "ヂ" (0x83 0x61) have an
// ASCII-range second byte ('\\' and 'a').
const char kA[] = "\x83\x41";
const char kI[] = "\x83\x43";
const char kSo[] = "\x83\x5C";
// The second bytes of kDi and kA, 0x61 and 0x41, differ just as 'a' and 'A' do, so folding case
// byte by byte would wrongly make the two characters equal.
const char kDi[] = "\x83\x61";

class ListSearchScenarios : public testing::TestWithParam<Scenario> {};

TEST_P(ListSearchScenarios, SelectsByTypedBeginning) {
    const Scenario& s = GetParam();
    TStringList items;
    for (const char* item : s.items) items.Add(item);
    // One search object takes the whole key sequence, since the collected text and the time of the
    // previous key carry over from one key to the next.
    ListIncrementalSearch search;
    // -2 is neither an index nor the -1 for no match, so a scenario without keys could not pass by
    // accident.
    int result = -2;
    for (const Key& key : s.keys) {
        result = key.bytes == kBack ? search.Backspace(key.atMs, items) : search.Type(key.bytes, key.atMs, items);
    }
    EXPECT_EQ(s.lastResult, result);
    EXPECT_EQ(std::string(s.searchText), search.Text());
}

std::string ScenarioName(const testing::TestParamInfo<Scenario>& info) {
    return info.param.name;
}

// The scenarios hold c_str() pointers into these four strings, so they sit at namespace scope and
// must not become locals or temporaries.
const std::string kAItem = std::string(kA) + "x";
const std::string kAIItem = std::string(kA) + kI + "z";
const std::string kSoItem = std::string(kSo) + "1";
const std::string kDiItem = std::string(kDi) + "2";

// A gap of 500 ms starts a new text and 499 ms extends the old one. Gaps are unsigned differences,
// so the clock may wrap: from 0xFFFFFF00 to 0x100 is 512 ms, a pause, while from 0xFFFFFFF0 to
// 0x10 is 32 ms. A key that matches nothing still joins the text, which is why Backspace after
// "alx" leaves "al" and finds item 0 again.
INSTANTIATE_TEST_SUITE_P(
    Table, ListSearchScenarios,
    testing::Values(
        Scenario{"LowerCaseFindsCapitalised", {"ListBox"}, {{"l", 1000}}, 0, "l"},
        Scenario{"UpperCaseFindsItToo", {"ListBox"}, {{"L", 1000}}, 0, "L"},
        Scenario{"NoMatchKeepsSelection", {"ListBox"}, {{"x", 1000}}, -1, "x"},
        Scenario{"KeysAtOnceExtendTheText", {"ListBox"}, {{"l", 1000}, {"i", 1010}}, 0, "li"},
        Scenario{"PauseOfHalfASecondStartsAfresh", {"ListBox"}, {{"l", 1000}, {"l", 1500}}, 0, "l"},
        Scenario{"JustUnderHalfASecondExtends", {"ListBox"}, {{"l", 1000}, {"l", 1499}}, -1, "ll"},
        Scenario{"PauseAcrossClockWrap", {"ListBox"}, {{"l", 0xFFFFFF00u}, {"l", 0x00000100u}}, 0, "l"},
        Scenario{"ShortGapAcrossClockWrap", {"ListBox"}, {{"l", 0xFFFFFFF0u}, {"i", 0x00000010u}}, 0, "li"},
        Scenario{"FirstPrefixMatchWins", {"beta", "alpha", "alps"}, {{"a", 5}, {"l", 6}, {"p", 7}}, 1, "alp"},
        Scenario{"LaterItemWhenTheFirstStopsMatching", {"alpha", "alps"}, {{"a", 5}, {"l", 6}, {"p", 7}, {"s", 8}}, 1, "alps"},
        Scenario{"BackspaceToEmptySelectsFirst", {"beta", "alpha"}, {{"a", 5}, {kBack, 6}}, 0, ""},
        Scenario{"BackspaceOnNothingSelectsFirst", {"beta", "alpha"}, {{kBack, 5}}, 0, ""},
        Scenario{"BackspaceRemovesLastCharacter", {"alpha", "alps"}, {{"a", 5}, {"l", 6}, {"x", 7}, {kBack, 8}}, 0, "al"},
        Scenario{"BackspaceAfterPauseEmptiesFirst", {"beta", "alpha"}, {{"a", 5}, {"l", 6}, {kBack, 900}}, 0, ""},
        Scenario{"DoubleByteCharacterMatches", {"ListBox", kAItem.c_str()}, {{kA, 5}}, 1, kA},
        Scenario{"BackspaceRemovesWholeDoubleByteCharacter", {"ListBox", kAItem.c_str(), kAIItem.c_str()},
                 {{kA, 5}, {kI, 6}, {kBack, 7}}, 1, kA},
        Scenario{"DoubleByteNotFoldedToAsciiCase", {kDiItem.c_str()}, {{"\x83\x41", 5}}, -1, "\x83\x41"},
        Scenario{"BackspaceAfterTrailByteLikeBackslash", {kSoItem.c_str(), "x"}, {{"x", 5}, {kSo, 6}, {kBack, 7}}, 1, "x"},
        Scenario{"EmptyListSelectsNothing", {}, {{"l", 5}}, -1, "l"},
        Scenario{"EmptyListBackspaceSelectsNothing", {}, {{kBack, 5}}, -1, ""}),
    ScenarioName);

TEST(ListSearchCompare, CaseIgnoredOnlyForAsciiLetters) {
    struct Case {
        const char* text;
        const char* prefix;
        bool starts;
    };
    // '[' (0x5B) and '{' (0x7B) lie 0x20 apart like a capital and its small letter, so they catch
    // a comparison that merely ignores that bit.
    const Case cases[] = {
        {"ListBox", "LISTB", true},
        {"ListBox", "listbox", true},
        {"ListBox", "listboxx", false},
        {"[x", "{x", false},        // '[' and '{' are not letters of different case
        {"\x83\x61", "\x83\x41", false},  // 'a' and 'A' as second bytes are different characters
        {"\x83\x61", "\x83", false},      // half a character is no prefix
        {"a\x83\x61", "A", true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.starts, StartsWithIgnoringCase(c.text, c.prefix)) << c.text << " / " << c.prefix;
}

}  // namespace
