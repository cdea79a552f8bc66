// The inspector's own rules, each shown on a small fixture in this process: what
// the exit code counts and where it stops, an unknown fact name, windowless elements
// no expectation names, the status bar's text, the text codec it shares with the rest
// of the project, the expectation derived for another screen, the plain picture the
// window reader refuses, the wait that fails when a paint does not finish, and what
// notice of the pointer the platform still owes a window.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "inspect/accessibility.h"
#include "inspect/baseline.h"
#include "inspect/conditions.h"
#include "inspect/expectation.h"
#include "inspect/facts.h"
#include "inspect/inprocess.h"
#include "inspect/inspection.h"
#include "inspect/motion.h"
#include "inspect/page.h"
#include "inspect/read_controls.h"
#include "inspect/report.h"
#include "inspect/scaling.h"
#include "winread/capture.h"
#include "winread/held.h"
#include "winread/input.h"
#include "winread/json.h"
#include "winread/look.h"
#include "winread/settle.h"
#include "winread/windows.h"

namespace {

using inspect::Outcome;
using inspect::Read;
using inspect::Report;
using inspect::Unreadable;

// ---- the exit code

struct ExitCase {
    const char* name;
    int differing;
    int unreadable;          // facts nobody excuses ("StringGrid1 cells")
    int excused;             // "UpDown1 increment", for the reason the list names
    int otherReason;         // "UpDown1 increment", unreadable for another reason
    int exitCode;
};

// The fixture adds nothing to the base class. It gives TEST_P its parameter type and the suite
// name that the INSTANTIATE line below must repeat.
class ExitCode : public testing::TestWithParam<ExitCase> {};

// Each row says how many facts of four kinds go into one report, and the exit code they must give
// together. The row "Both" has 2 differing, 1 unreadable and 1 excused fact: 2 + 1 + 0 = 3.
TEST_P(ExitCode, CountsFailuresUpTo254) {
    const ExitCase& c = GetParam();
    Report report;
    // The index goes into the fact's name, so the 300 rounds of the row "StopsAt254" give 300
    // different names, from "rect 0" to "rect 299".
    for (int i = 0; i < c.differing; ++i) report.Compare("Memo1", "rect " + std::to_string(i), "8,80 145x41", Read("9,80 145x41"));
    for (int i = 0; i < c.unreadable; ++i) report.Compare("StringGrid1", "cells", "5 x 5", Unreadable("no reader library"));
    // This loop and the next give the same control, fact and expected value and differ in the
    // reason alone. An excuse that looked at the control and the fact but not at the reason would
    // let the row "ExcusedOnlyForTheListedReason" end at 0.
    for (int i = 0; i < c.excused; ++i) report.Compare("UpDown1", "increment", "1", Unreadable(inspect::kUpDownReportsNoSteps));
    for (int i = 0; i < c.otherReason; ++i)
        report.Compare("UpDown1", "increment", "1", Unreadable("the window did not answer UDM_GETACCEL"));
    // One fact that holds is in every report. It must add nothing to the count, and it keeps the
    // report of the row "AllOk" from being empty.
    report.Compare("Button1", "text", "Button1", Read("Button1"));
    EXPECT_EQ(c.exitCode, inspect::ExitCodeFor(report));
}

// 256 has a row of its own because its low eight bits are 0: a caller that keeps one byte of the
// exit code would take 256 differences for success. The limit of 254 rules that out.
const ExitCase kExitCases[] = {
    {"AllOk", 0, 0, 0, 0, 0},
    {"OneDifference", 1, 0, 0, 0, 1},
    {"UnreadableCounts", 0, 1, 0, 0, 1},
    {"ExcusedUnreadableDoesNot", 0, 0, 1, 0, 0},
    {"ExcusedOnlyForTheListedReason", 0, 0, 0, 1, 1},
    {"Both", 2, 1, 1, 0, 3},
    {"StopsAt254", 300, 0, 0, 0, 254},
    {"At256NotZero", 256, 0, 0, 0, 254},
};
// The lambda turns the row's name into the last part of the test's name. googletest wants these
// names unique within a table and without spaces or punctuation, so a new row needs a name of that
// kind.
INSTANTIATE_TEST_SUITE_P(Table, ExitCode, testing::ValuesIn(kExitCases),
                         [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

// ---- an unknown fact name in the expectation

TEST(Expectation, UnknownFactNameIsAnError) {
    // The window is created without WS_VISIBLE and is not shown. Its title is the caption the
    // expectation asks for, so that "colour" is the one line that can be at fault.
    HWND window = CreateWindowExW(0, L"STATIC", L"Form1", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, window);
    const auto expected = inspect::ParseExpectation("[Form1]\ncaption: Form1\ncolour: blue\n");
    Report report;
    try {
        // The call has to throw. If it returns, ADD_FAILURE records that together with the report;
        // it does not end the test, so the window is destroyed on either path.
        inspect::InspectWindow(GetCurrentProcess(), window, expected, inspect::InProcessFacts{},
                               inspect::AccessibleTree{}, report);
        ADD_FAILURE() << "the unknown fact \"colour\" passed as " << inspect::AsText(report);
    } catch (const std::runtime_error& error) {
        // The whole message is compared, not a part of it, so a change to the inspector's wording
        // has to be made here as well.
        EXPECT_EQ(std::string("expected window: [Form1] has the fact \"colour\", which the inspector does not read "
                              "for this window"),
                  error.what());
    }
    DestroyWindow(window);
}

// ---- windowless elements that the expectation does not name

// A window with no "Window/..." line in the expectation gets its unnamed windowless
// elements reported all the same, as one named does.
TEST(Accessibility, AnElementNoExpectationNamesDiffers) {
    // This form stays for both cases. The group box in it is made anew in each round, because its
    // window handle goes into the tree and into the map of control names.
    HWND form = CreateWindowExW(0, L"STATIC", L"Form1", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, form);
    struct Case {
        const char* groupBoxLines;  // the expectation's lines for GroupBox1
        // The number after the plus sign counts the elements without a line in the expectation,
        // not their position in the box: in the second case "extra" is the second child after
        // "one", and the fact is still GroupBox1/+1.
        const char* extraFact;      // the fact that must report the unnamed element
    };
    const Case cases[] = {
        {"GroupBox1: grouping | (none) | normal\n", "GroupBox1/+1"},
        {"GroupBox1: grouping | (none) | normal\nGroupBox1/Label1: static text | one | normal\n", "GroupBox1/+1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groupBoxLines);
        HWND group = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 5, 5, 50, 30, form, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, group);
        inspect::AccessibleReading reading;
        // The tree is filled in by hand, so the comparison gets known elements instead of whatever
        // the platform would report for these STATIC windows.
        reading.tree.read = true;
        reading.how = "a fixture";
        inspect::AccessibleElement root, box, one, extra;
        root.window = form;
        root.role = ROLE_SYSTEM_CLIENT;
        // A parent is an index into the elements list set below: 0 is the root and 1 the group
        // box. Putting another element before these two would shift the indices and hang the
        // labels on the wrong parent.
        box.parent = 0;
        box.window = group;
        box.role = ROLE_SYSTEM_GROUPING;
        // Neither of these two gets a window, which is what makes them windowless. They can be
        // told apart by name alone.
        one.parent = extra.parent = 1;
        one.role = extra.role = ROLE_SYSTEM_STATICTEXT;
        one.name = L"one";
        extra.name = L"extra";
        reading.tree.elements = {root, box, one};
        // The first case does not name "one", so that element is taken out again; otherwise two
        // unnamed elements would be left. It must happen before "extra" is added, because pop_back
        // removes whatever is last.
        if (std::string(c.groupBoxLines).find("Label1") == std::string::npos) reading.tree.elements.pop_back();
        reading.tree.elements.push_back(extra);
        const auto expected = inspect::ParseExpectation(std::string("[Accessibility]\n") + c.groupBoxLines);
        // The comparison below takes expected[0], so the test stops here if the text did not parse
        // to exactly one section.
        ASSERT_EQ(1u, expected.size());
        Report report;
        // The map ties the name GroupBox1 to the window that the box element carries. That is how
        // the lines of the expectation and the elements of the tree can meet.
        inspect::CompareAccessibility(form, reading, expected[0], {{"GroupBox1", group}}, report);
        const inspect::FactLine* found = nullptr;
        for (const auto& line : report.Control("Accessibility").facts)
            if (line.fact == c.extraFact) found = &line;
        ASSERT_NE(nullptr, found) << inspect::AsText(report);
        EXPECT_EQ(Outcome::Differs, found->outcome) << inspect::AsText(report);
        // rfind with position 0 can match at the very start only, so this checks that the text
        // begins with role, name and state. What follows the last bar is left open.
        EXPECT_EQ(0u, found->got.rfind("static text | extra | normal | ", 0)) << found->got;
        DestroyWindow(group);
    }
    DestroyWindow(form);
}

// ---- the status bar's text

struct StatusCase {
    const char* name;
    const wchar_t* text;
    const char* read;  // UTF-8
};

class StatusText : public testing::TestWithParam<StatusCase> {};

// The text is written with the control's own message and read back through ReadControl. The row
// "Empty" matters most: an empty text must come back as a value, not as something unreadable.
TEST_P(StatusText, IsRead) {
    const StatusCase& c = GetParam();
    // The status bar's class comes from the common controls library and has to be registered
    // before a window of it can be created.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&classes));
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    HWND bar = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, bar);
    // The 0 stands for the first part with the default border. The same part is read back below as
    // "part text".
    SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(c.text));
    const inspect::Readings readings = inspect::ReadControl(GetCurrentProcess(), bar);
    const auto part = readings.find("part text");
    ASSERT_NE(readings.end(), part);
    // Finding the fact is not enough, since an unreadable one is in the map too, with no value.
    // Reading the value without this check would dereference an empty optional.
    ASSERT_TRUE(part->second.value.has_value()) << part->second.whyUnreadable;
    EXPECT_EQ(c.read, *part->second.value);
    // Destroying the parent destroys the bar with it.
    DestroyWindow(parent);
}

// The wide texts are written with escapes, the expected ones as plain characters. The Japanese row
// therefore holds only if the compiler takes the source as UTF-8 and writes narrow literals as
// UTF-8.
const StatusCase kStatusCases[] = {
    {"Empty", L"", ""},
    {"Latin", L"Ready", "Ready"},
    {"Japanese", L"\u6e96\u5099\u5b8c\u4e86", "準備完了"},
};
INSTANTIATE_TEST_SUITE_P(Table, StatusText, testing::ValuesIn(kStatusCases),
                         [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

// ---- the text codec: the strict one of text/, both ways

struct CodecCase {
    const char* name;
    std::string utf8;
    std::wstring wide;
    // Malformed bytes become U+FFFD, and encoding that gives EF BF BD, not the bytes it came from.
    // Rows with malformed input can therefore not be checked in both directions.
    bool bothWays;  // false: only UTF-8 to wide (malformed input)
};

class Codec : public testing::TestWithParam<CodecCase> {};

TEST_P(Codec, IsTheStrictOne) {
    const CodecCase& c = GetParam();
    EXPECT_EQ(c.wide, inspect::Wide(c.utf8));
    if (c.bothWays) {
        EXPECT_EQ(c.utf8, inspect::Utf8(c.wide));
    }
}

// Here each byte that belongs to no valid sequence gives its own replacement: C0 and AF make two,
// ED A0 80 three, the cut E3 81 two before the A. The literals are split before "A" because A is a
// hex digit and would otherwise be read as part of the escape. The well-formed pair D83D DE00 is
// U+1F600: 0x1F600 less 0x10000 is 0xF600, with upper ten bits 0x3D and lower ten 0x200.
const CodecCase kCodecCases[] = {
    {"Japanese", "テスト", L"\u30c6\u30b9\u30c8", true},
    {"OutsideTheBasicPlane", "\xF0\x9F\x98\x80", L"\xD83D\xDE00", true},
    {"OverlongSlashIsTwoReplacements", "\xC0\xAF", L"\xFFFD\xFFFD", false},
    {"EncodedSurrogateIsThreeReplacements", "\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD", false},
    {"CutSequenceThenAscii", "\xE3\x81" "A", L"\xFFFD\xFFFD" L"A", false},
};
INSTANTIATE_TEST_SUITE_P(Table, Codec, testing::ValuesIn(kCodecCases),
                         [](const testing::TestParamInfo<CodecCase>& info) { return std::string(info.param.name); });

// The table starts from UTF-8 in every row, so this case of wide text alone stands outside it. A
// high surrogate with no low one after it is no character, and U+FFFD, the bytes EF BF BD, is
// written in its place.
TEST(Codec, LoneSurrogateIsWrittenAsReplacement) {
    EXPECT_EQ("\xEF\xBF\xBD", inspect::Utf8(L"\xD800"));
}


// ---- the baseline: a run's identity, and what it marks

// A report.json of the given identity with one differing fact, in the temporary folder.
std::wstring BaselineFile(const wchar_t* name, const inspect::RunIdentity& identity, const winread::Json& extra = {}) {
    // GetTempPathW gives a path that ends in a backslash, so the name can be appended as it is.
    // The name is fixed: a second call with the same name writes over the first file.
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + name;
    winread::Json json = {{"schema", inspect::kReportSchema}, {"kind", identity.kind}, {"identity", identity.AsJson()}};
    // The two kinds keep their findings in different members: a motion report has a list of
    // differences with step and controls, one at rest a list of controls with facts. Both hold
    // exactly one finding, about Memo1, which the tests below count on.
    if (identity.kind == "motion") {
        json["differences"] = winread::Json::array(
            {{{"step", 3}, {"what", "differs from a full repaint"}, {"controls", {"Memo1"}}}});
    } else {
        json["controls"] = winread::Json::array(
            {{{"name", "Memo1"},
              {"facts", winread::Json::array({{{"fact", "rect"}, {"outcome", "differs"}, {"expected", "8,80 145x41"},
                                               {"got", "9,80 145x41"}}})}}});
    }
    // The extra members are laid over the others last and replace a member whole; nothing is
    // merged. An extra identity with only "kind" in it thus leaves a file whose identity has no
    // other member.
    for (const auto& [key, value] : extra.items()) json[key] = value;
    // The stream is a temporary and is closed at the end of this statement, so the file is
    // complete when its path is returned.
    std::ofstream(path.c_str(), std::ios::binary) << json.dump();
    return path;
}

// The run that the identity cases are measured against; each of them changes a copy. The options
// are left as they start out, which the messages below call "no options". The tests of a baseline
// at rest take this identity too and change its kind.
inspect::RunIdentity Motion101() {
    inspect::RunIdentity identity;
    identity.kind = "motion";
    identity.seed = 101;
    identity.steps = 100;
    identity.every = 1;
    identity.programArchitecture = "32-bit x86";
    identity.pixelsPerInch = 96;
    identity.ratio = "12/12";
    return identity;
}

struct IdentityCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(inspect::RunIdentity&);  // this run against the baseline of Motion101()
    const char* refused;                    // a part of the one line, or null: used
    const char* warning;                    // a part of the warning, or null: none
};

class BaselineIdentity : public testing::TestWithParam<IdentityCase> {};

// CheckIdentity has three ways to end: an empty text when the runs match, a warning when they
// differ in screen alone, and BadBaseline when they are not comparable. The row says which one is
// due, and the two branches below each reject the others.
TEST_P(BaselineIdentity, AnotherRunIsRefusedAnotherScreenWarned) {
    const IdentityCase& c = GetParam();
    // This stands before the try, so a baseline that cannot be read fails the test and is not
    // mistaken for a refusal by CheckIdentity.
    const inspect::Baseline baseline = inspect::ReadBaseline(BaselineFile(L"tamarin-identity.json", Motion101()), "motion");
    inspect::RunIdentity run = Motion101();
    c.change(run);
    try {
        const std::string warning = inspect::CheckIdentity(baseline, run);
        // Arriving here means the baseline was accepted. A row that names a refusal fails at this
        // point and shows the warning it got instead.
        EXPECT_EQ(nullptr, c.refused) << "used, with the warning \"" << warning << "\"";
        if (c.warning) EXPECT_NE(std::string::npos, warning.find(c.warning)) << warning;
        else EXPECT_EQ("", warning);
    } catch (const inspect::BadBaseline& e) {
        // This has to be an ASSERT: for a row without a refusal the pointer is null, and the
        // search in the next line must not be reached with it.
        ASSERT_NE(nullptr, c.refused) << e.what();
        EXPECT_NE(std::string::npos, std::string(e.what()).find(c.refused)) << e.what();
        EXPECT_EQ(std::string::npos, std::string(e.what()).find('\n')) << "one line: " << e.what();
    }
}

// Seed, steps, interval, options and architecture decide what was run, and a difference in one of
// them refuses the baseline. Ratio and resolution only warn. In the last row both change together:
// 120 pixels per inch are 15/12 of 96.
const IdentityCase kIdentityCases[] = {
    {"TheSameRun", [](inspect::RunIdentity&) {}, nullptr, nullptr},
    {"AnotherSeed", [](inspect::RunIdentity& r) { r.seed = 202; }, "its seed 101, this run's 202", nullptr},
    {"OtherSteps", [](inspect::RunIdentity& r) { r.steps = 60; }, "its steps 100, this run's 60", nullptr},
    {"AnotherInterval", [](inspect::RunIdentity& r) { r.every = 5; }, "its a check after every 1, this run's 5", nullptr},
    {"OtherOptions", [](inspect::RunIdentity& r) { r.options = "--behaviour"; }, "its options no options, this run's --behaviour",
     nullptr},
    {"TheOtherArchitecture", [](inspect::RunIdentity& r) { r.programArchitecture = "x86-64"; },
     "its program 32-bit x86, this run's x86-64", nullptr},
    {"AnotherRatio", [](inspect::RunIdentity& r) { r.ratio = "17/12"; }, nullptr,
     "taken at ratio 12/12 and 96 pixels per inch, this run is at ratio 17/12 and 96"},
    {"AnotherResolution", [](inspect::RunIdentity& r) { r.pixelsPerInch = 120, r.ratio = "15/12"; }, nullptr,
     "this run is at ratio 15/12 and 120"},
};
INSTANTIATE_TEST_SUITE_P(Table, BaselineIdentity, testing::ValuesIn(kIdentityCases),
                         [](const testing::TestParamInfo<IdentityCase>& info) { return std::string(info.param.name); });

// A baseline carries its run's identity; one without it, or with a part of it
// missing, is of no known run (the shape of the rest: BaselineShape, below).
TEST(Baseline, TheIdentityIsRequired) {
    // A good identity of a run at rest. Each case below replaces it in the file through the extra
    // member, so that the fault lies in the identity and the rest of the file is in order.
    inspect::RunIdentity rest = Motion101();
    rest.kind = "at rest";
    // The cases go from a missing member to an identity that is no object, then to a member of the
    // wrong type: "96" in quotes is a text and is not converted to the number. Each message names
    // the member by its full path.
    const struct {
        winread::Json extra;
        const char* says;
    } cases[] = {
        {{{"identity", {{"kind", "at rest"}}}}, "but not its shape: the member identity.options is missing"},
        {{{"identity", "at rest"}}, "but not its shape: identity must be an object, it holds \"at rest\""},
        {{{"identity", {{"kind", "at rest"}, {"options", ""}, {"program architecture", "x86-64"}, {"pixels per inch", "96"}}}},
         "but not its shape: the member identity.pixels per inch holds \"96\", which is not a whole number"},
    };
    for (const auto& c : cases) {
        try {
            inspect::ReadBaseline(BaselineFile(L"tamarin-shape.json", rest, c.extra), "at rest");
            ADD_FAILURE() << "used: " << c.extra.dump();
        } catch (const inspect::BadBaseline& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.says)) << e.what();
        }
    }
}

// What this run did not read is "not read", never "gone", and counts nothing; a
// fact that holds now is gone.
TEST(Baseline, NotReadIsNotGone) {
    inspect::RunIdentity rest = Motion101();
    rest.kind = "at rest";
    // The file says that the rect of Memo1 differed in the earlier run. Both reports below are
    // held against this one finding.
    const inspect::Baseline baseline = inspect::ReadBaseline(BaselineFile(L"tamarin-rest.json", rest), "at rest");
    Report unread;  // Memo1 rect not read at all
    unread.Compare("Button1", "text", "Button1", Read("Button1"));
    // The report has no line for Memo1 at all, so there is no proof that the difference went away.
    // MarkAgainst must enter the old finding as not read, and the text must say so.
    inspect::MarkAgainst(baseline, unread);
    EXPECT_EQ(1, unread.Count(inspect::Seen::NotRead));
    EXPECT_EQ(0, unread.Count(inspect::Seen::Gone));
    EXPECT_NE(std::string::npos, inspect::AsText(unread).find("Not read in this run")) << inspect::AsText(unread);
    Report holds;
    // Here the same fact was read and has the expected value, which is the proof that was absent
    // above. Now the old finding counts as gone.
    holds.Compare("Memo1", "rect", "8,80 145x41", Read("8,80 145x41"));
    inspect::MarkAgainst(baseline, holds);
    EXPECT_EQ(1, holds.Count(inspect::Seen::Gone));
    EXPECT_EQ(0, holds.Count(inspect::Seen::NotRead));
}

// Motion differences match by step, the controls under them and what differs.
TEST(Baseline, MotionMatchesByStepControlsAndWhat) {
    // The file holds one difference: step 3, Memo1, "differs from a full repaint". The first case
    // repeats all three and is still there; the other three change the step, the control or the
    // text, and one change is enough to make the difference new.
    const inspect::Baseline baseline = inspect::ReadBaseline(BaselineFile(L"tamarin-motion.json", Motion101()), "motion");
    const struct {
        int step;
        const char* what;
        const char* control;
        inspect::Seen seen;
    } cases[] = {
        {3, "differs from a full repaint", "Memo1", inspect::Seen::Still},
        {4, "differs from a full repaint", "Memo1", inspect::Seen::New},
        {3, "differs from a full repaint", "RichEdit1", inspect::Seen::New},
        {3, "out of place (the form scrolled by 0,0 as Memo1 shows): Memo1 at 9,80 145x41, expected 8,80 145x41", "Memo1",
         inspect::Seen::New},
    };
    // Each case gets a run of its own with a single difference, so its mark is the first in the
    // list. The names of the marks are compared instead of the values, so that a failure prints
    // words.
    for (const auto& c : cases) {
        inspect::MotionRun run;
        inspect::MotionDifference d;
        d.step = c.step;
        d.what = c.what;
        d.controls = {c.control};
        run.differences.push_back(d);
        const inspect::MotionMarks marks = inspect::MarkMotion(baseline, run);
        EXPECT_EQ(inspect::SeenName(c.seen), std::string(inspect::SeenName(marks.marks.at(0))))
            << "step " << c.step << ", " << c.control << ": " << c.what;
    }
}

// The one predicate of what fails knows the baseline: only a new difference fails.
TEST(Report, FailsKnowsTheBaseline) {
    Report report;
    report.Compare("Memo1", "rect", "8,80 145x41", Read("9,80 145x41"));
    report.Compare("Button1", "rect", "48,8 75x25", Read("49,8 75x25"));
    // With no baseline both differences fail. The same report is counted again below after the
    // baseline and the marks are filled in by hand, which tests the counting without MarkAgainst.
    EXPECT_EQ(2, inspect::ExitCodeFor(report));
    report.baseline = "baseline.json";
    report.controls[0].facts[0].seen = inspect::Seen::Still;
    report.controls[1].facts[0].seen = inspect::Seen::New;
    // Fails and ExitCodeFor must agree: the difference seen before does not fail, the new one
    // does, and the exit code falls from 2 to 1. The controls stand in the order in which Compare
    // first named them.
    EXPECT_FALSE(report.Fails("Memo1", report.controls[0].facts[0]));
    EXPECT_TRUE(report.Fails("Button1", report.controls[1].facts[0]));
    EXPECT_EQ(1, inspect::ExitCodeFor(report));
}

// ---- one escaper, one place parser

TEST(Page, EscapesWhatPythonsHtmlEscapeEscapes) {
    // Five characters are replaced: the ampersand, both angle brackets, the double quote and the
    // apostrophe. Characters outside ASCII pass unchanged, as the next line shows.
    EXPECT_EQ("&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#x27;s&lt;/a&gt;", inspect::HtmlEscaped("<a href=\"x\">Tom & Jerry's</a>"));
    EXPECT_EQ("テスト", inspect::HtmlEscaped("テスト"));
}

TEST(Place, ParsesOnlyTheWholeForm) {
    // A position may be negative, as for a control scrolled out at the left. Writing the box again
    // must give the same text, and its right edge is left plus width: -3 + 145 = 142.
    const std::optional<inspect::PlaceBox> box = inspect::ParsePlace("-3,80 145x41");
    ASSERT_TRUE(box);
    EXPECT_EQ("-3,80 145x41", inspect::Place(*box));
    EXPECT_EQ(142, box->Rect().right);
    // A trailing blank, a missing size, a missing height, a word in place of numbers and an empty
    // text each give no box. Nothing is read from the part that would fit.
    for (const char* bad : {"8,80 145x41 ", "8,80", "8,80 145", "(absent)", ""}) EXPECT_FALSE(inspect::ParsePlace(bad)) << bad;
}

// ---- what one condition explains

TEST(Conditions, TheRatioExplainsWhatReadsAsWrittenAndTheArchitectureWhatCannotBeReadAcross) {
    // This is the layout before scaling. A fact that should have been scaled but reads exactly as
    // it stands here is one that the ratio explains.
    const auto asWritten = inspect::ParseExpectation(
        "[Memo1 in Form1]\nrect: 8,80 145x41\ntext: a\n[ToolBar1 in Form1]\ndocked: top, full width\nheight: 22\n");
    Report report;
    // The expected place is the written one times 17/12, with the fraction dropped: 8 gives 11, 80
    // gives 113, 145 gives 205 and 41 gives 58. The window still shows 8,80 145x41.
    report.Compare("Memo1", "rect", "11,113 205x58", Read("8,80 145x41"));  // as written: the ratio's
    report.Compare("Memo1", "text", "a", Read("b"));                        // not the ratio's
    report.Compare("ToolBar1", "rect", "0,0 826x22", Read("0,0 610x22"));    // docked as written
    // Two unreadable facts with different reasons: the first is due to the architecture, the
    // second to a control that gave no answer, which no condition here accounts for.
    report.Compare("Memo1", "font", "F", Unreadable("the reader library is of the other architecture"));
    report.Compare("Memo1", "selection", "0..0", Unreadable("no answer"));
    inspect::Conditions conditions;
    // The conditions offer two explanations, the ratio of 17/12 and a program of another
    // architecture than the inspector. The substituted font is told as part of the first and does
    // not get an entry of its own.
    conditions.zeroHeight = 17;
    conditions.fontAsked = "F";
    conditions.fontGiven = "G";
    conditions.fontIsAsked = false;
    conditions.programArchitecture = "x86-64";
    conditions.inspectorArchitecture = "32-bit x86";
    inspect::ExplainByConditions(conditions, asWritten, report);
    ASSERT_EQ(2u, report.explanations.size());
    EXPECT_EQ("the ratio 17/12", report.explanations[0].condition);
    EXPECT_NE(std::string::npos, report.explanations[0].says.find("F is not on this platform: G stands in")) << report.explanations[0].says;
    const auto& memo = report.controls[0].facts;
    // explainedBy is an index into the explanations, -1 where there is none: 0 is the ratio, 1 the
    // architecture. The facts of Memo1 stand in the order of the Compare calls: rect, text, font,
    // selection.
    EXPECT_EQ(0, memo[0].explainedBy);
    EXPECT_EQ(-1, memo[1].explainedBy);
    EXPECT_EQ(0, report.controls[1].facts[0].explainedBy);
    EXPECT_EQ(1, memo[2].explainedBy);
    EXPECT_EQ(-1, memo[3].explainedBy);
    const std::string text = inspect::AsText(report);
    // The summary has to come before the first control's section. If it were absent, find would
    // give npos, the greatest value there is, and the comparison would fail as well.
    EXPECT_LT(text.find("explained by one condition, the ratio 17/12: 2 facts"), text.find("\nMemo1\n")) << text;
    // The two facts are the rects of Memo1 and ToolBar1. The five in the exit code below are these
    // two, the text of Memo1 and its two unreadable facts.
    EXPECT_EQ(2, inspect::AsJson(report)["explained"][0]["facts"].get<int>());
    // Explained or not, a difference still counts.
    EXPECT_EQ(5, inspect::ExitCodeFor(report));
}

// ---- the expectation at another screen

// A form with one control and a bar at each edge: its extent is 200 x (100 + 20),
// 250 x (125 + 20) at a ratio of 15/12.
const char kScalingFixture[] =
    "[Layout]\npixels per inch: 96\ntext height: 12\nfont: F, height -12, charset 128\n"
    "[Form1]\nwindow: 0,0 300x300\nscroll bars: (none)\n"
    "[Memo1 in Form1]\nrect: 8,80 192x20\nfont: F, height -12, charset 128\n"
    "[ToolBar1 in Form1]\ndocked: top, full width\nheight: 22\n"
    "[StatusBar1 in Form1]\ndocked: bottom, full width\nheight: 20\nstyle: size grip\n";

struct ScalingCase {
    const char* name;
    // The two numbers act on different things. Positions follow zeroHeight over the written text
    // height of 12, while the font follows the pixels per inch: -12 at 96 becomes -15 at 120 and
    // -18 at 144.
    int pixelsPerInch, zeroHeight;
    int clientWidth, clientHeight;  // with no scroll bar
    const char* scrollBars;
    const char* memo;
    const char* font;
    // The height of the bars does not follow the ratio: the tool bar stays at 22 and the status
    // bar at 20 in all rows.
    const char* toolBar;    // its "docked", or its "rect" where the form scrolls
    const char* statusBar;
    const char* statusStyle;
};

class ScaledExpectation : public testing::TestWithParam<ScalingCase> {};

// The written expectation is scaled for a screen and a client area given as plain numbers, so no
// window is needed. The extent of the scaled form against that area decides on the scroll bars,
// and these decide how the docked bars are described.
TEST_P(ScaledExpectation, FollowsTheRatioAndTheClientArea) {
    const ScalingCase& c = GetParam();
    const auto written = inspect::ParseExpectation(kScalingFixture);
    const inspect::WrittenLayout layout = inspect::WrittenLayoutOf(written);
    inspect::ScreenScale scale;
    scale.pixelsPerInch = c.pixelsPerInch;
    scale.zeroHeight = c.zeroHeight;
    inspect::LiveWindow live;
    live.clientWidth = c.clientWidth;
    live.clientHeight = c.clientHeight;
    // Both scroll bars are 10 thick in all rows. One that appears takes 10 from the other
    // direction.
    live.scrollBarWidth = live.scrollBarHeight = 10;
    const auto scaled = inspect::ScaleExpectation(written, layout, scale, live);
    // Looks up one fact of one control in the scaled sections. A missing section or fact gives
    // "(missing)", which then shows up in the failed comparison instead of stopping the test.
    auto fact = [&](const char* control, const char* name) {
        for (const auto& section : scaled)
            if (section.name == control)
                if (const std::string* value = section.Fact(name)) return *value;
        return std::string("(missing)");
    };
    EXPECT_EQ(c.scrollBars, fact("Form1", "scroll bars"));
    EXPECT_EQ(c.memo, fact("Memo1", "rect"));
    EXPECT_EQ(c.font, fact("Memo1", "font"));
    // On a form that scrolls, the docked bars get a "rect" over the scrolled extent, since "full
    // width" would no longer say where they lie. The fact to ask for changes with it.
    const bool scrolls = std::string(c.scrollBars) != "(none)";
    EXPECT_EQ(c.toolBar, fact("ToolBar1", scrolls ? "rect" : "docked"));
    EXPECT_EQ(c.statusBar, fact("StatusBar1", scrolls ? "rect" : "docked"));
    EXPECT_EQ(c.statusStyle, fact("StatusBar1", "style"));
}

// At 15/12 the extent is 250 x 145, so a client area of exactly that size needs no bar. At a width
// of 249 the horizontal bar comes and leaves 300 - 10 = 290 of the height, which puts the status
// bar at 290 - 20 = 270. With a height of 150 only 140 are left, less than 145: the vertical bar
// follows, and the status bar goes to the end of the extent, 145 - 20 = 125.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledExpectation,
    testing::Values(
        ScalingCase{"as_written", 96, 12, 300, 300, "(none)", "8,80 192x20", "F, height -12, charset 128",
                    "top, full width", "bottom, full width", "size grip"},
        ScalingCase{"fits_exactly", 120, 15, 250, 145, "(none)", "10,100 240x25", "F, height -15, charset 128",
                    "top, full width", "bottom, full width", "size grip"},
        ScalingCase{"one_pixel_narrow", 120, 15, 249, 300, "horizontal", "10,100 240x25",
                    "F, height -15, charset 128", "0,0 250x22", "0,270 250x20", "(none)"},
        // The horizontal bar takes 10 of the height, which then is too low too.
        ScalingCase{"one_bar_brings_the_other", 120, 15, 249, 150, "horizontal, vertical", "10,100 240x25",
                    "F, height -15, charset 128", "0,0 250x22", "0,125 250x20", "(none)"},
        ScalingCase{"font_only", 144, 12, 300, 300, "(none)", "8,80 192x20", "F, height -18, charset 128",
                    "top, full width", "bottom, full width", "size grip"}),
    [](const testing::TestParamInfo<ScalingCase>& info) { return std::string(info.param.name); });

// ---- pictures: a plain one is what a screen that was not read gives

struct CaptureCase {
    const char* name;
    bool drawLine;                // a black line across the white
    winread::OneColour oneColour;
    bool throws;
};

class Capture : public testing::TestWithParam<CaptureCase> {};

TEST_P(Capture, RefusesOneColourUnlessAllowed) {
    const CaptureCase& c = GetParam();
    // The owners below are released in reverse order: first the selection is undone, then the
    // bitmap goes, then the memory context. A bitmap still selected into a context cannot be
    // deleted, so the declarations must keep this order.
    const winread::Held<HDC> screen = winread::ClientDc(nullptr);
    const winread::Held<HDC> held = winread::MemoryDc(screen.Get());
    // The bitmap is made to match the screen, not the memory context. A new memory context holds a
    // monochrome bitmap, and one made to match that would be monochrome too.
    const winread::Held<HBITMAP> bitmap =
        winread::GdiObject(CreateCompatibleBitmap(screen.Get(), 20, 10), "CreateCompatibleBitmap");
    HDC memory = held.Get();
    const winread::Held<HGDIOBJ> selected = winread::Selected(memory, bitmap.Get());
    const RECT all{0, 0, 20, 10};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The line covers row 4 over the whole width. Of the two pixels checked below, 3,4 lies on it
    // and 0,0 does not.
    if (c.drawLine) PatBlt(memory, 0, 4, 20, 1, BLACKNESS);
    try {
        const winread::Picture picture = winread::CaptureDc(memory, all, c.oneColour);
        // Reached when the capture returned a picture. For the row "PlainIsAnError" that is the
        // failure; for the others the pixels show that the picture is the one drawn.
        EXPECT_FALSE(c.throws) << "a plain picture was taken as read";
        EXPECT_EQ(0xFFFFFFu, picture.At(0, 0));
        EXPECT_EQ(c.drawLine ? 0u : 0xFFFFFFu, picture.At(3, 4));
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(c.throws) << e.what();
        EXPECT_NE(std::string::npos, std::string(e.what()).find("came out one colour")) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Capture,
    testing::Values(CaptureCase{"Drawn", true, winread::OneColour::IsAnError, false},
                    CaptureCase{"PlainIsAnError", false, winread::OneColour::IsAnError, true},
                    CaptureCase{"PlainAllowed", false, winread::OneColour::Allowed, false}),
    [](const testing::TestParamInfo<CaptureCase>& info) { return std::string(info.param.name); });

// A window of one thread holding a child of another thread that takes no messages:
// the first thread paints Settle's mark, the child's paint can never finish, and
// Settle must say so within its limit rather than wait for good.
struct StuckChild {
    // Each thread writes its window here before it sets "ready", and the test reads it after
    // waiting for that event. This order is what makes the plain pointers usable across the
    // threads.
    HWND top = nullptr, child = nullptr;
    // Both events are of the manual kind and stay set until they are reset, which is why the test
    // resets "ready" between the two threads.
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE pumping = nullptr, stuck = nullptr;

    static LRESULT CALLBACK Plain(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_PAINT) {
            PAINTSTRUCT paint;
            BeginPaint(w, &paint);
            EndPaint(w, &paint);
            return 0;
        }
        return DefWindowProcW(w, m, wp, lp);
    }
    // A window belongs to the thread that creates it, and that thread alone gets its messages, so
    // the top window is created here and not in the test. The loop ends at WM_QUIT.
    static DWORD WINAPI Pump(void* self) {
        auto* s = static_cast<StuckChild*>(self);
        s->top = CreateWindowExW(0, L"SettleTestWindow", L"settle", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
        SetEvent(s->ready);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        return 0;
    }
    // The top window's thread must already be running its loop, because the creation of a child
    // sends a notice to the parent's thread and waits for the answer.
    static DWORD WINAPI Stuck(void* self) {
        auto* s = static_cast<StuckChild*>(self);
        s->child = CreateWindowExW(0, L"SettleTestWindow", L"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, s->top, nullptr,
                                   nullptr, nullptr);
        SetEvent(s->ready);
        WaitForSingleObject(s->release, INFINITE);  // takes no message until let go
        MSG msg;
        // Once let go, the thread takes its messages and destroys the child, which no other thread
        // may do. IsWindow then ends the loop; the two seconds are an upper limit in case the
        // window stays.
        const DWORD until = GetTickCount() + 2000;
        while (GetTickCount() < until && IsWindow(s->child)) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            DestroyWindow(s->child);
        }
        return 0;
    }
};

TEST(Settle, SaysSoWhenAPaintDoesNotFinish) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = StuckChild::Plain;
    windowClass.lpszClassName = L"SettleTestWindow";
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&windowClass);
    StuckChild s;
    s.pumping = CreateThread(nullptr, 0, StuckChild::Pump, &s, 0, nullptr);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(s.ready, 5000));
    // Without the reset the next wait would return at once on the first thread's signal, and the
    // child might not exist yet.
    ResetEvent(s.ready);
    s.stuck = CreateThread(nullptr, 0, StuckChild::Stuck, &s, 0, nullptr);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(s.ready, 5000));
    ASSERT_TRUE(s.child);
    // Settled before the child waits for a paint: the program's thread and its mark alone.
    ValidateRect(s.child, nullptr);
    // The counterpart to the failure below: with no paint pending in the child, the same windows
    // and threads settle within the limit. So it is the pending paint that makes the second call
    // fail, not the stuck thread as such.
    EXPECT_NO_THROW(winread::Settle(GetCurrentProcess(), 3000));
    // From here on the child owes a paint that its thread, waiting on "release", cannot carry out.
    InvalidateRect(s.child, nullptr, TRUE);
    std::string failure;
    const DWORD started = GetTickCount();
    try {
        winread::Settle(GetCurrentProcess(), 800);
    } catch (const std::runtime_error& e) {
        failure = e.what();
    }
    // The time is taken before the thread is let go, so it covers the call to Settle alone. The
    // bound of 3000 below leaves ample room over the limit of 800 and still catches a wait without
    // end.
    const DWORD spent = GetTickCount() - started;
    SetEvent(s.release);
    EXPECT_NE(std::string::npos, failure.find("did not settle within 800 ms: it did not finish painting window")) << failure;
    EXPECT_LT(spent, 3000u) << failure;
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(s.stuck, 5000));
    // The window procedure posts no WM_QUIT when its window goes, so closing the window would not
    // end the loop. The quit message is posted to the thread separately, after the close.
    PostMessageW(s.top, WM_CLOSE, 0, 0);
    PostThreadMessageW(GetThreadId(s.pumping), WM_QUIT, 0, 0);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(s.pumping, 5000));
}

// A window of another thread with a child that asks, as a control with a hover
// highlight does, to hear when the pointer rests on it and when it leaves; its hover
// time is long, so that the platform's notices are still owed when the test asks.
// Posted kHoldMessage, the window's thread takes only sent messages until let go.
class PointerWatch : public testing::Test {
protected:
    static constexpr DWORD kHoverMs = 1500;
    static constexpr UINT kHoldMessage = WM_APP;
    // The window procedures are static functions with no fixture object at hand, so what they
    // share with the test is static too. The counters are atomic because the window's thread adds
    // to them while the test reads them.
    static inline std::atomic<int> hovers{0}, leaves{0};
    static inline HANDLE release = nullptr, holding = nullptr;
    HWND top = nullptr, child = nullptr;
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE pumping = nullptr;
    // Screen positions: the top window lies at 200,200 with no border. The child covers 20 to 120
    // across and 20 to 80 down in it, so 70,50 is its middle and 250,150 is well outside it.
    const POINT onTop{200 + 250, 200 + 150}, onChild{200 + 70, 200 + 50};

    static LRESULT CALLBACK Top(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m != kHoldMessage) return DefWindowProcW(w, m, wp, lp);
        SetEvent(holding);
        // The peek looks for sent messages alone and so answers other threads that call into this
        // window, while posted messages stay in the queue. It repeats about every millisecond
        // until "release" is set.
        MSG sent;
        while (WaitForSingleObject(release, 1) == WAIT_TIMEOUT) PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        return 0;
    }
    static LRESULT CALLBACK Tracking(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        TRACKMOUSEEVENT tracking{sizeof tracking, TME_QUERY, nullptr, 0};
        switch (m) {
            case WM_MOUSEMOVE:
                // While tracking for the leave is still in force, another move asks for nothing.
                // After a hover the platform drops the hover request and keeps the one for the
                // leave, so small moves cannot bring a second hover, and the count of exactly 1 in
                // the test holds.
                if (TrackMouseEvent(&tracking) && tracking.hwndTrack == w && (tracking.dwFlags & TME_LEAVE)) return 0;
                tracking = {sizeof tracking, TME_HOVER | TME_LEAVE, w, kHoverMs};
                TrackMouseEvent(&tracking);
                return 0;
            case WM_MOUSEHOVER: ++hovers; return 0;
            case WM_MOUSELEAVE: ++leaves; return 0;
        }
        return DefWindowProcW(w, m, wp, lp);
    }
    static DWORD WINAPI Pump(void* self) {
        auto* s = static_cast<PointerWatch*>(self);
        // Topmost, so that no ordinary window of the desktop lies between the pointer and this
        // one. Both windows are created by this thread and share its queue, and "ready" is set
        // when both exist.
        s->top = CreateWindowExW(WS_EX_TOPMOST, L"PointerTestWindow", L"pointer", WS_POPUP | WS_VISIBLE, 200, 200, 300,
                                 200, nullptr, nullptr, nullptr, nullptr);
        s->child = CreateWindowExW(0, L"PointerTestTracking", L"", WS_CHILD | WS_VISIBLE, 20, 20, 100, 60, s->top, nullptr,
                                   nullptr, nullptr);
        SetEvent(s->ready);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        return 0;
    }
    void SetUp() override {
        // The counters are static and would carry over from the test before. The same goes for the
        // events, which are made anew because TearDown leaves "release" set.
        hovers = leaves = 0;
        release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        holding = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Top;
        windowClass.lpszClassName = L"PointerTestWindow";
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        RegisterClassW(&windowClass);
        // The structure is used again for the child's class, so the cursor set above applies to
        // both. The classes outlive the first test; in the next one they are already there and the
        // windows are created from them.
        windowClass.lpfnWndProc = Tracking;
        windowClass.lpszClassName = L"PointerTestTracking";
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        RegisterClassW(&windowClass);
        pumping = CreateThread(nullptr, 0, Pump, this, 0, nullptr);
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, 5000));
        ASSERT_TRUE(child);
    }
    void TearDown() override {
        // This comes first: a thread still held in the Top procedure would take neither the close
        // nor the quit message, and the wait below would run out.
        SetEvent(release);
        PostMessageW(top, WM_CLOSE, 0, 0);
        PostThreadMessageW(GetThreadId(pumping), WM_QUIT, 0, 0);
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pumping, 5000));
    }
    // Owed is asked only after the process has settled from the move, so that the child has had
    // its chance to ask for tracking.
    void MoveTo(POINT point) const {
        winread::MoveCursor(point);
        winread::Settle(GetCurrentProcess(), 3000);
    }
};

TEST_F(PointerWatch, SaysWhatNoticeIsOwedAndWaitsForIt) {
    const inspect::ReaderFile reader;
    const inspect::PointerWatch watch(GetCurrentProcess(), top, reader);
    // If the question could not be put to the window's thread, the answers below would mean
    // nothing, so the test stops with the reason.
    ASSERT_TRUE(watch.Asked()) << watch.WhyNotAsked();
    MoveTo(onTop);
    EXPECT_EQ(inspect::PointerNotice::kNone, watch.Owed()) << "the window under the pointer asks for no notice";
    MoveTo(onChild);
    // Makes sure that the child really is the window under the pointer; something lying over it
    // would make the next expectation fail for a reason that has nothing to do with the watch.
    ASSERT_EQ(child, WindowFromPoint(onChild));
    EXPECT_EQ(inspect::PointerNotice::kHover, watch.Owed()) << "the pointer rests on the child";
    // The limit of 3000 is longer than the hover time of 1500, so the hover falls within the wait.
    // Settle then lets the program handle it before the counter is read.
    EXPECT_TRUE(watch.WaitUntilNothingOwed(3000));
    winread::Settle(GetCurrentProcess(), 3000);
    EXPECT_EQ(1, hovers.load());
    EXPECT_EQ(inspect::PointerNotice::kNone, watch.Owed()) << "tracked for leaving, with the pointer still on it";
    MoveTo(onTop);
    // The notice is owed and not yet taken: the counter is still 0 in the next line and becomes 1
    // after the wait.
    EXPECT_EQ(inspect::PointerNotice::kLeave, watch.Owed()) << "the pointer left the child";
    EXPECT_EQ(0, leaves.load());
    EXPECT_TRUE(watch.WaitUntilNothingOwed(3000));
    winread::Settle(GetCurrentProcess(), 3000);
    EXPECT_EQ(1, leaves.load());
    // The result tells whether there was anything to wait for: true above, where a notice was owed
    // and came, false here, where there is none.
    EXPECT_FALSE(watch.WaitUntilNothingOwed(3000)) << "nothing was owed any more";
}

// A notice the platform has posted is owed until the program takes it: asked before
// then, "nothing owed" would let a look in before the highlight it brings.
TEST_F(PointerWatch, ANoticeInTheQueueIsStillOwed) {
    const inspect::ReaderFile reader;
    const inspect::PointerWatch watch(GetCurrentProcess(), top, reader);
    ASSERT_TRUE(watch.Asked()) << watch.WhyNotAsked();
    // The pointer is put where no tracking is asked for, so that the posted message below is the
    // one notice in play.
    MoveTo(onTop);
    PostMessageW(top, kHoldMessage, 0, 0);
    // The leave must not be posted before the thread is held, or the thread could take it before
    // the question is asked.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(holding, 5000));
    // Posted by hand, the notice sits in the queue of the held thread. Owed must report it as
    // kPosted, although the platform has no tracking pending.
    PostMessageW(child, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(inspect::PointerNotice::kPosted, watch.Owed());
    SetEvent(release);
    // Let go, the thread may take the notice before the first question or after it.
    watch.WaitUntilNothingOwed(3000);
    // The count shows that the wait did not end with the notice still in the queue. The result of
    // the wait is ignored, since it depends on which of the two threads was faster.
    EXPECT_EQ(1, leaves.load()) << "nothing was owed before the notice was taken";
}

// ---- a failed message is no value: the list and combo box readers

// A list or combo box whose one message fails as the platform's error answer
// (LB_ERR, CB_ERR): the fact says which message failed; "(none)" or an empty list is
// a value of its own.
struct FailingMessage {
    const char* name;
    const wchar_t* className;
    // 0 in the table means that no message is made to fail, which shows the normal reading of the
    // same fact.
    UINT message;
    const char* fact;
    const char* why;  // part of the reason; null: read, with value
    const char* value;
};

// A window procedure gets no argument for the test's data, so the message to fail and the replaced
// procedure are kept here. That works for one box at a time.
UINT failing = 0;
WNDPROC original = nullptr;

LRESULT CALLBACK FailOne(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == failing) return -1;  // LB_ERR and CB_ERR
    return CallWindowProcW(original, window, message, wParam, lParam);
}

class ItemMessages : public testing::TestWithParam<FailingMessage> {};

// The box is filled while it still answers normally, then its procedure is replaced by one that
// fails a single message. ReadControl must turn that answer into a reason and not into an empty
// list.
TEST_P(ItemMessages, AFailureIsUnreadable) {
    const FailingMessage& c = GetParam();
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    // The two controls take the same steps with different messages. The combo box is made as a
    // drop-down list, so its selection is always one of its items and not typed text.
    const bool combo = std::wstring(c.className) == L"COMBOBOX";
    HWND box = CreateWindowExW(0, c.className, L"", WS_CHILD | WS_VISIBLE | (combo ? CBS_DROPDOWNLIST : 0), 0, 0, 100,
                               100, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, box);
    SendMessageW(box, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"item"));
    SendMessageW(box, combo ? CB_SETCURSEL : LB_SETCURSEL, 0, 0);
    failing = c.message;
    // SetWindowLongPtrW returns the procedure that was there, and FailOne hands on to it whatever
    // it does not fail. Adding the item had to come before this, while all messages still went
    // through.
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FailOne)));
    const inspect::Readings readings = inspect::ReadControl(GetCurrentProcess(), box);
    // From here on the box answers as usual again, also for the messages that its destruction
    // brings.
    failing = 0;
    const auto fact = readings.find(c.fact);
    ASSERT_NE(readings.end(), fact);
    if (c.why) {
        EXPECT_FALSE(fact->second.value.has_value()) << *fact->second.value;
        EXPECT_NE(std::string::npos, fact->second.whyUnreadable.find(c.why)) << fact->second.whyUnreadable;
    } else {
        ASSERT_TRUE(fact->second.value.has_value()) << fact->second.whyUnreadable;
        EXPECT_EQ(c.value, *fact->second.value);
    }
    DestroyWindow(parent);
}

// In "ListNoSelection" the answer of LB_GETCURSEL is -1, which for a list box with single
// selection also means that nothing is selected. It is therefore read as the value "(none)", while
// the same number from LB_GETCOUNT is a failure.
const FailingMessage kFailingMessages[] = {
    {"ListCount", L"LISTBOX", LB_GETCOUNT, "items", "LB_GETCOUNT failed", nullptr},
    {"ListItem", L"LISTBOX", LB_GETTEXTLEN, "items", "LB_GETTEXTLEN failed for item 0", nullptr},
    {"ListNoSelection", L"LISTBOX", LB_GETCURSEL, "selected", nullptr, "(none)"},
    {"ListSelected", L"LISTBOX", 0, "selected", nullptr, "item"},
    {"ComboCount", L"COMBOBOX", CB_GETCOUNT, "items", "CB_GETCOUNT failed", nullptr},
    {"ComboItem", L"COMBOBOX", CB_GETLBTEXT, "selected", "CB_GETLBTEXT failed for item 0", nullptr},
    {"ComboItems", L"COMBOBOX", 0, "items", nullptr, "item"},
};
INSTANTIATE_TEST_SUITE_P(Table, ItemMessages, testing::ValuesIn(kFailingMessages),
                         [](const testing::TestParamInfo<FailingMessage>& info) { return std::string(info.param.name); });

// A window that is gone has no text: a reason, not "".
TEST(Reading, TheTextOfAGoneWindowIsUnreadable) {
    HWND window = CreateWindowExW(0, L"STATIC", L"text", WS_OVERLAPPEDWINDOW, 10, 10, 100, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    // Read once while the window lives, so that the failure below is due to its destruction and
    // not to the reader.
    ASSERT_EQ(L"text", winread::TextOf(window).Get());
    DestroyWindow(window);
    const winread::Reading<std::wstring> text = winread::TextOf(window);
    EXPECT_FALSE(text.value.has_value());
    EXPECT_NE(std::string::npos, text.whyUnreadable.find("the window is gone")) << text.whyUnreadable;
    // Get gives the value or throws; a caller that does not look at the reason cannot go on with
    // an empty text by mistake.
    EXPECT_THROW(text.Get(), std::runtime_error);
    // Every fact of a control read after its window went: unreadable, not class "".
    const inspect::Readings readings = inspect::ReadControl(GetCurrentProcess(), window);
    // With no facts at all the loop below would check nothing and pass, so an empty result is
    // ruled out first.
    ASSERT_FALSE(readings.empty());
    for (const auto& [fact, reading] : readings)
        EXPECT_EQ("the window closed while it was read", reading.whyUnreadable) << fact << ": " << reading.value.value_or("");
}

// ---- input given through winread::Input: no step stands without a proof

TEST(Input, AStepWithoutAProofNeedsALaterOne) {
    HWND window = CreateWindowExW(0, L"STATIC", L"input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 100, 100, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    // Input is given to the window in front only, as the next test shows, so this one needs the
    // foreground before its first step.
    ASSERT_NO_THROW(winread::BringToFront(window));
    winread::Input input(window, {});
    // This step names no effect and has no check. Give accepts it, but the debt remains until a
    // later step is proved, and RequireProved must throw until then.
    input.Give({"Ctrl+Z", {}, {}, {}});
    try {
        input.RequireProved();
        ADD_FAILURE() << "an unproved step passed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Ctrl+Z sent with no later step to prove that they arrived", e.what());
    }
    // The check counts its own calls: the first look, before the step, gives 1 and is false, the
    // second gives 2 and is true. A constant true would be refused, as the case of "Home" shows.
    int looks = 0;
    // The effect holds from its second look on: the look before the step sees it not yet.
    input.Give({"End", {}, "the selection at the end", [&] { return ++looks > 1; }});
    EXPECT_NO_THROW(input.RequireProved()) << "End proved the step before it";
    try {
        // An effect that is there before the step proves nothing about it, so Give must refuse the
        // step instead of taking the check as its proof.
        input.Give({"Home", {}, "the selection at the start", [] { return true; }});
        ADD_FAILURE() << "a proof that held before the step was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("held before it was sent")) << e.what();
    }
    try {
        // This check is false at each look, so Give tries until its limit, here the 50 passed to
        // it, and then names both the step and the effect that did not come.
        input.Give({"Right", {}, "the caret moving", [] { return false; }}, 50);
        ADD_FAILURE() << "an effect that never came was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("Right was sent, but the caret moving did not follow"))
            << e.what();
    }
    DestroyWindow(window);
}

TEST(Input, NotGivenWithoutTheForeground) {
    // The desktop's window belongs to another process than this one, which is in front.
    HWND window = CreateWindowExW(0, L"STATIC", L"input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 100, 100, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NO_THROW(winread::BringToFront(window));
    DWORD desktopProcess = 0;
    GetWindowThreadProcessId(GetDesktopWindow(), &desktopProcess);
    // The test rests on the two processes being different. If the desktop's window belonged to
    // this one, the refusal below would not be tested.
    ASSERT_NE(GetCurrentProcessId(), desktopProcess);
    winread::Input input(GetDesktopWindow(), {});
    try {
        input.Give({"Tab", {}, {}, {}});
        ADD_FAILURE() << "input given without the foreground";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("before Tab was sent, the program did not have the foreground"))
            << e.what();
    }
    DestroyWindow(window);
}

// ---- the owner of the platform's objects

TEST(Held, ReleasesOnceAndNotWhenMovedFrom) {
    // The list is declared outside the block, because the owners in it still write to it when they
    // are destroyed at its end.
    std::vector<int> released;
    {
        winread::Held<int> first(7, [&](int value) { released.push_back(value); });
        // After the move the first owner is empty and has nothing to let go. If it still released
        // its value, 7 would stand in the list twice at the end.
        winread::Held<int> second = std::move(first);
        EXPECT_FALSE(first);
        EXPECT_EQ(7, second.Get());
        *second.Out() = 8;  // what it held is let go first
        EXPECT_EQ((std::vector<int>{7}), released);
    }
    // The 8 that was written through Out is owned like a value given at construction, and it is
    // released at the end of the block.
    EXPECT_EQ((std::vector<int>{7, 8}), released);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE and not with null, so the owner of
    // kernel handles must refuse that value too.
    EXPECT_THROW(winread::KernelHandle(INVALID_HANDLE_VALUE, "CreateFileW"), std::runtime_error);
}

// ---- the motion run's check of places: a control it does not find is no pass

struct PlaceCase {
    const char* name;
    bool mapped;  // the control's window in the map
    int left;     // where the child lies; expected at 8
    std::vector<std::string> misplaced;
};

class Places : public testing::TestWithParam<PlaceCase> {};

// The place of the real child windows is held against the expectation. The misplaced list is
// compared whole, so an additional message or another order fails as well; the messages follow the
// order of the sections, Button1 first.
TEST_P(Places, EveryExpectedPlaceIsChecked) {
    const PlaceCase& c = GetParam();
    HWND form = CreateWindowExW(0, L"STATIC", L"Form1", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    HWND memo = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, c.left, 80, 145, 41, form, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    HWND button = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE, 200, 10, 75, 25, form, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    const auto expected = inspect::ParseExpectation(
        "[Button1 in Form1]\nrect: 200,10 75x25\n[Memo1 in Form1]\nrect: 8,80 145x41\n");
    inspect::ControlWindows windows;
    // In the unmapped case the map stays empty although both windows exist and lie where they
    // should. The check must then complain about each control.
    if (c.mapped) windows = {{"Button1", button}, {"Memo1", memo}};
    winread::WindowLook look;
    const inspect::PlaceCheck check = inspect::CheckControlPlaces(form, expected, windows, look);
    EXPECT_EQ(c.misplaced, check.misplaced);
    DestroyWindow(form);
}

// In "NoWindowsFound" there is a third message besides the two for the controls: a check that
// compared no place at all says so itself, so that a run without any comparison cannot pass for a
// good one.
const PlaceCase kPlaceCases[] = {
    {"AtTheirPlaces", true, 8, {}},
    {"MemoMoved", true, 9, {"Memo1 at 9,80 145x41, expected 8,80 145x41"}},
    {"NoWindowsFound", false, 8,
     {"Button1: no window found, so its place is not checked", "Memo1: no window found, so its place is not checked",
      "no control's place was checked: no expected place has a window"}},
};
INSTANTIATE_TEST_SUITE_P(Table, Places, testing::ValuesIn(kPlaceCases),
                         [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// ---- a baseline of the right schema and the wrong shape names the member

struct ShapeCase {
    const char* name;
    const char* kind;
    const char* members;  // the JSON after "schema" and "kind"
    const char* says;
};

class BaselineShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(BaselineShape, NamesTheMemberAndWhatItHeld) {
    const ShapeCase& c = GetParam();
    wchar_t folder[MAX_PATH] = {}, file[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    // With 0 as the number the platform picks a free name and creates the file at once, which is
    // why it is opened with CREATE_ALWAYS below.
    GetTempFileNameW(folder, L"bas", 0, file);
    // The text has no identity in it, yet the messages expected name the members of the row. These
    // must therefore be checked before the identity.
    const std::string json = std::string("{\"schema\": \"") + inspect::kReportSchema + "\", \"kind\": \"" + c.kind +
                             "\", " + c.members + "}";
    HANDLE out = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, out);
    DWORD written = 0;
    WriteFile(out, json.data(), static_cast<DWORD>(json.size()), &written, nullptr);
    // The file was opened without sharing, so ReadBaseline could not open it while this handle is
    // still held.
    CloseHandle(out);
    try {
        inspect::ReadBaseline(file, c.kind);
        ADD_FAILURE() << "taken: " << json;
    } catch (const inspect::BadBaseline& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find(c.says)) << e.what();
        EXPECT_NE(std::string::npos, std::string(e.what()).find("but not its shape")) << e.what();
    }
    DeleteFileW(file);
}

// The path in the message counts from 0 and goes down to the member at fault, as in
// controls[0].facts[0].outcome. For a list whose entries have the wrong type, as in the last row,
// the list itself is named and shown whole.
const ShapeCase kShapeCases[] = {
    {"ControlsAText", "at rest", "\"controls\": \"Memo1\"", "the member controls holds \"Memo1\", which is not a list"},
    {"NoControls", "at rest", "\"facts\": []", "the member controls is missing"},
    {"NameMissing", "at rest", "\"controls\": [{\"facts\": []}]", "the member controls[0].name is missing"},
    {"OutcomeANumber", "at rest", "\"controls\": [{\"name\": \"Memo1\", \"facts\": [{\"fact\": \"rect\", \"outcome\": 3}]}]",
     "the member controls[0].facts[0].outcome holds 3, which is not a text"},
    {"StepAText", "motion", "\"differences\": [{\"step\": \"one\", \"what\": \"x\", \"controls\": []}]",
     "the member differences[0].step holds \"one\", which is not a whole number"},
    {"ControlsNotTexts", "motion", "\"differences\": [{\"step\": 1, \"what\": \"x\", \"controls\": [1]}]",
     "the member differences[0].controls holds [1], which is not a list of texts"},
};
INSTANTIATE_TEST_SUITE_P(Table, BaselineShape, testing::ValuesIn(kShapeCases),
                         [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

}  // namespace
