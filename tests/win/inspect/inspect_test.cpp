// tamarin-inspect against the program and against variants that each carry one
// deliberate fault: the program gives no difference, and every variant exactly one,
// the fact that its fault changes, with exit code 1.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "tests/win/harness/harness.h"

namespace {

using harness::InspectorRun;

// The report's lines, without their line ends.
std::vector<std::string> Lines(const std::string& report) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        std::string line = report.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The report's lines that say "differs", each with the control it belongs to.
std::vector<std::string> Differences(const std::string& report) {
    std::vector<std::string> found;
    std::string control;
    for (const std::string& line : Lines(report)) {
        if (!line.empty() && line[0] != ' ') control = line;
        if (line.find(": differs: ") != std::string::npos) found.push_back(control + " /" + line.substr(1));
    }
    return found;
}

struct Case {
    const char* name;
    const wchar_t* program;  // in the build tree of the test itself
    bool behaviour;
    const char* difference;  // the one expected, or null for none
};

class Inspect : public testing::TestWithParam<Case> {};

TEST_P(Inspect, NamesExactlyTheFault) {
    const Case& c = GetParam();
    const InspectorRun run = harness::RunInspector(L"--start \"" + harness::BuildPath(c.program) + L"\"" + (c.behaviour ? L" --behaviour" : L""));
    const std::vector<std::string> differences = Differences(run.output);
    if (c.difference) {
        EXPECT_EQ(std::vector<std::string>{c.difference}, differences) << run.output;
        EXPECT_EQ(1u, run.exitCode) << run.output;
    } else {
        EXPECT_EQ(std::vector<std::string>{}, differences) << run.output;
        EXPECT_EQ(0u, run.exitCode) << run.output;
    }
    EXPECT_NE(std::string::npos, run.output.find("exit code after the close box: ok")) << run.output;
}

const Case kCases[] = {
    {"Program", L"Tamarin1.exe", false, nullptr},
    {"ProgramWithBehaviour", L"Tamarin1.exe", true, nullptr},
    {"ControlMovedByAPixel", L"tests/win/inspect/control_moved/Tamarin1.exe", false,
     "Memo1 / rect: differs: expected \"8,80 145x41\", got \"9,80 145x41\""},
    {"CaptionChanged", L"tests/win/inspect/caption_changed/Tamarin1.exe", false,
     "Button1 / text: differs: expected \"Button1\", got \"Button2\""},
    {"MenuShortcutRemoved", L"tests/win/inspect/shortcut_removed/Tamarin1.exe", false,
     "MainMenu1 / Copy1: differs: expected \"コピー(&C) | Ctrl+C | enabled\", got \"コピー(&C) | | enabled\""},
    {"LabelDropped", L"tests/win/inspect/label_dropped/Tamarin1.exe", false,
     "Accessibility / Panel1/Label1: differs: expected \"static text | テスト | read-only | 8,8 30x12\", got \"(absent)\""},
    {"ShortcutPathOffForTheMemo", L"tests/win/inspect/shortcut_off/Tamarin1.exe", true,
     "Behaviour / Ctrl+Z/X/C/V in Memo1: differs: expected \"swallowed\", got \"reached the control: "
     "Ctrl+Z selection became 0..0; Ctrl+X text became \"\" and selection became 0..0 and clipboard became "
     "\"Memo1\"; Ctrl+V text became \"Memo1\" and selection became 5..5\""},
};

INSTANTIATE_TEST_SUITE_P(Variants, Inspect, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

std::wstring ReaderCopy(DWORD inspectorId) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"tamarin-inspect-reader-" + std::to_wstring(inspectorId) + L".dll";
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A copy left by an earlier run is cleared at the start; this run's own is gone
// once the program it was loaded into has ended.
TEST(ReaderLibrary, RemovedAfterTheProgramAndOldCopiesCleared) {
    const std::wstring old = ReaderCopy(4000000);  // no process has this id
    HANDLE planted = CreateFileW(old.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, planted);
    CloseHandle(planted);
    const InspectorRun run = harness::RunInspector(L"--start \"" + harness::BuildPath(L"Tamarin1.exe") + L"\"");
    EXPECT_EQ(0u, run.exitCode) << run.output;
    EXPECT_FALSE(Exists(old)) << "the copy of an earlier run is still there";
    EXPECT_FALSE(Exists(ReaderCopy(run.processId))) << "this run's copy is still there";
    DeleteFileW(old.c_str());
}

// A second program that takes the foreground every 10 ms: "the window stays open"
// after Alt+F, X is also what lost keys give, so the fact must say that its input
// did not arrive instead of passing; the whole run fails.
TEST(Behaviour, LostInputIsNoPass) {
    harness::Process thief(harness::BuildPath(L"tests/win/inspect/foreground_thief.exe"), L"120");
    ASSERT_NE(nullptr, thief.WaitForTopLevel(L"TamarinForegroundThief", L"foreground thief"));
    const InspectorRun run =
        harness::RunInspector(L"--start \"" + harness::TamarinExe() + L"\" --behaviour", 300000);
    EXPECT_NE(std::string::npos,
              run.output.find("File > 終了(&X): unreadable (the input did not arrive: ")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("File > 終了(&X): ok")) << run.output;
    EXPECT_NE(0u, run.exitCode) << run.output;
    EXPECT_NE(255u, run.exitCode) << run.output;
}

#ifndef _WIN64
// Each inspector against the program of the other architecture (this 32-bit tree's
// prefix runs both): what cannot be read across, the in-process facts and the
// messages whose structures hold pointers, is unreadable and names the inspector of
// the other architecture; nothing differs (an empty text compared would).
TEST(OtherArchitecture, NothingDiffersAndWhatCannotBeReadSaysWhy) {
    struct Across {
        const char* name;
        std::wstring inspector, program;
    };
    const Across runs[] = {
        {"the 32-bit inspector, the x86-64 program", harness::BuildPath(L"tamarin-inspect.exe"),
         harness::OtherTreePath(L"Tamarin1.exe")},
        {"the x86-64 inspector, the 32-bit program", harness::OtherTreePath(L"tamarin-inspect.exe"),
         harness::TamarinExe()},
    };
    for (const Across& across : runs) {
        SCOPED_TRACE(across.name);
        const InspectorRun run = harness::RunInspector(L"--start \"" + across.program + L"\"", 120000, across.inspector);
        ASSERT_NE(255u, run.exitCode) << run.output;
        EXPECT_EQ(std::vector<std::string>{}, Differences(run.output)) << run.output;
        int unreadable = 0;
        for (const std::string& line : Lines(run.output)) {
            if (line.find(": unreadable (") == std::string::npos || line.find("), excused") != std::string::npos) continue;
            ++unreadable;
            EXPECT_NE(std::string::npos, line.find("the inspector of the other architecture reads it")) << line;
        }
        EXPECT_NE(std::string::npos, run.output.find("  tabs: unreadable (the program is ")) << run.output;
        EXPECT_EQ(static_cast<DWORD>(unreadable), run.exitCode) << run.output;
    }
}
#endif

// Keys swallowed on their way (a low-level hook in a second program) while the
// program keeps the foreground: each behaviour's "no change" is also what lost keys
// give, so every behaviour fact must say that its input did not arrive, none pass
// and none differ.
TEST(Behaviour, SwallowedKeysAreNoPass) {
    harness::Process swallower(harness::BuildPath(L"tests/win/inspect/foreground_thief.exe"), L"240 keys");
    ASSERT_NE(nullptr, swallower.WaitForTopLevel(L"TamarinForegroundThief", L"key swallower"));
    const std::wstring arguments = L"--start \"" + harness::TamarinExe() + L"\" --behaviour";
    // A run takes some 30 s. Once in some fifteen runs of the whole suite, the
    // inspector gave nothing in 300 s (cause not yet known, and not seen when this
    // case runs alone); such a run is said and the case tried once more, so that the
    // verdicts below are checked on a run that ended.
    InspectorRun run = harness::RunInspector(arguments, 100000);
    if (run.exitCode == harness::kInspectorKilled) {
        std::printf("SwallowedKeysAreNoPass: the inspector ended nothing in 100 s and was ended (output: \"%s\"); "
                    "trying once more\n", run.output.c_str());
        run = harness::RunInspector(arguments, 100000);
    }
    ASSERT_NE(harness::kInspectorKilled, run.exitCode) << "the inspector ended nothing in 100 s, twice: " << run.output;
    int facts = 0;
    bool inSection = false;
    for (const std::string& line : Lines(run.output)) {
        if (!line.empty() && line[0] != ' ') inSection = line == "Behaviour";
        else if (inSection && !line.empty()) {
            EXPECT_NE(std::string::npos, line.find(": unreadable (the input did not arrive: ")) << line;
            ++facts;
        }
    }
    EXPECT_EQ(9, facts) << run.output;
    EXPECT_NE(0u, run.exitCode) << run.output;
    EXPECT_NE(255u, run.exitCode) << run.output;
}

// A value the inspector cannot use (a --motion value, an option without its value,
// an unknown argument) stops it before it starts: one line that names it, and
// exit code 255; the usage comes only with --help.
struct RefusedArguments {
    const wchar_t* arguments;
    const char* says;
};

class Refused : public testing::TestWithParam<RefusedArguments> {};

TEST_P(Refused, InOneLineWith255) {
    const InspectorRun run = harness::RunInspector(GetParam().arguments);
    EXPECT_EQ(255u, run.exitCode);
    EXPECT_NE(std::string::npos, run.output.find(GetParam().says)) << run.output;
    EXPECT_EQ(1, std::count(run.output.begin(), run.output.end(), '\n')) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Motion, Refused,
    testing::Values(RefusedArguments{L"--motion x", "bad seed \"x\""},
                    RefusedArguments{L"--motion -1", "bad seed \"-1\""},
                    RefusedArguments{L"--motion 4294967296", "bad seed \"4294967296\""},
                    RefusedArguments{L"--motion 1 --steps 0", "bad count of steps \"0\""},
                    RefusedArguments{L"--motion 1 --steps 5 --every 6", "bad count of steps between checks \"6\""},
                    RefusedArguments{L"--steps 5", "go with --motion SEED"}));
INSTANTIATE_TEST_SUITE_P(
    Arguments, Refused,
    testing::Values(RefusedArguments{L"--start", "--start needs a value (PATH) after it; see tamarin-inspect --help"},
                    RefusedArguments{L"--behaviour --report", "--report needs a value (DIR) after it"},
                    RefusedArguments{L"--motion", "--motion needs a value (SEED) after it"},
                    RefusedArguments{L"--baseline", "--baseline needs a value (FILE) after it"},
                    RefusedArguments{L"--colour red", "unknown argument --colour; see tamarin-inspect --help"}));

TEST(Help, PrintsTheUsageAndEndsWith0) {
    const InspectorRun run = harness::RunInspector(L"--help");
    EXPECT_EQ(0u, run.exitCode) << run.output;
    EXPECT_EQ(0u, run.output.find("usage: tamarin-inspect")) << run.output;
}

// --report into a folder that cannot be written: the inspection runs and its text
// report is printed in full, then one line names the folder and the reason in
// words, and the exit code is 255. A motion run, which writes its pictures as it
// goes, is refused before it starts. The planted folders: a file, and (where the
// platform maps the host's /proc, which refuses new files even to root) a folder
// that exists but takes no file.
struct BadFolder {
    const char* name;
    std::wstring path;
    const char* reason;
};

std::wstring TemporaryFile() {
    wchar_t folder[MAX_PATH] = {}, file[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"rep", 0, file);  // made, empty
    return file;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(ReportFolder, CannotBeWrittenAfterTheTextReport) {
    const std::wstring file = TemporaryFile();
    std::vector<BadFolder> folders{{"a file", file, ": it is a file, not a folder"}};
    if (IsFolder(L"Z:\\proc")) folders.push_back({"a folder that takes no file", L"Z:\\proc", ": tamarin-inspect-probe-"});
    for (const BadFolder& folder : folders) {
        SCOPED_TRACE(folder.name);
        const std::string named = "tamarin-inspect: the report cannot be written to " + winread::AsciiOf(folder.path);
        const InspectorRun run =
            harness::RunInspector(L"--start \"" + harness::TamarinExe() + L"\" --report \"" + folder.path + L"\"");
        EXPECT_EQ(255u, run.exitCode) << run.output;
        const std::vector<std::string> lines = Lines(run.output);
        ASSERT_GE(lines.size(), 3u) << run.output;
        const std::string& last = lines[lines.size() - 1].empty() ? lines[lines.size() - 2] : lines.back();
        EXPECT_EQ(0u, last.find(named)) << run.output;
        EXPECT_NE(std::string::npos, last.find(folder.reason)) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("exit code after the close box: ok")) << run.output;
        EXPECT_NE(std::string::npos, run.output.find(" facts: ")) << "no text report: " << run.output;
        const InspectorRun motion = harness::RunInspector(L"--motion 1 --steps 1 --report \"" + folder.path + L"\"");
        EXPECT_EQ(255u, motion.exitCode) << motion.output;
        EXPECT_EQ(0u, motion.output.find(named)) << motion.output;
    }
    DeleteFileW(file.c_str());
}

TEST(MotionRefused, AWindowThatClosesUnderIt) {
    harness::Process program(harness::TamarinExe());
    ASSERT_NE(nullptr, program.WaitForMainWindow());
    std::thread ender([&program] {
        Sleep(4000);  // the window must close while the motion runs: some steps in
        TerminateProcess(program.Handle(), 7);
    });
    const InspectorRun run = harness::RunInspector(L"--motion 1 --steps 1000");
    ender.join();
    EXPECT_EQ(255u, run.exitCode) << run.output;
    const size_t said = run.output.find("tamarin-inspect: the window closed at step ");
    ASSERT_NE(std::string::npos, said) << run.output;
    EXPECT_EQ(run.output.size() - 1, run.output.find('\n', said)) << "not one last line: " << run.output;
}

// A motion run with --start closes the program as the run at rest does and checks
// its exit: a program that ignores the close fails the run, and the line says so.
TEST(Motion, StartedProgramMustExitAfterItsClose) {
    const InspectorRun run = harness::RunInspector(
        L"--start \"" + harness::BuildPath(L"tests/win/desktop/stays_open/Tamarin1.exe") + L"\" --motion 1 --steps 2");
    EXPECT_NE(std::string::npos,
              run.output.find("after the close, exit code after the close box: differs: expected \"0\", got \"still "
                              "running 10 s after it was closed"))
        << run.output;
    EXPECT_NE(0u, run.exitCode) << run.output;
    EXPECT_NE(255u, run.exitCode) << run.output;
}

// After a motion run the program is left at rest: no menu, no modal loop, no
// capture, no list or calendar dropped down, and its window still answers.
TEST(Motion, LeavesNothingOpen) {
    harness::Process program(harness::TamarinExe());
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(nullptr, window);
    for (unsigned seed : {11u, 12u}) {
        const InspectorRun run = harness::RunInspector(L"--motion " + std::to_wstring(seed) + L" --steps 40 --every 40");
        ASSERT_NE(255u, run.exitCode) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("40 steps run, 1 checks made")) << run.output;
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info));
        EXPECT_EQ(0u, info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE | GUI_INMOVESIZE))
            << "seed " << seed;
        EXPECT_EQ(nullptr, info.hwndCapture) << "seed " << seed;
        for (HWND top : program.TopLevelWindows())
            EXPECT_TRUE(top == window || harness::ClassOf(top) == L"TamarinApplication")
                << "seed " << seed << ": still shown: " << std::string(harness::ClassOf(top).begin(), harness::ClassOf(top).end());
        DWORD_PTR answer = 0;
        EXPECT_TRUE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer)) << "seed " << seed;
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    DWORD code = 99;
    EXPECT_TRUE(program.WaitForExit(10000, &code));
    EXPECT_EQ(0u, code);
}

}  // namespace
