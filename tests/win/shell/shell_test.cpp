// The application shell, end to end: the main window, closing it, the exit code,
// and the error box on the paths where start-up fails.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "classlib/win/application.h"
#include "classlib/win/errorbox.h"
#include "tests/win/harness/harness.h"

using namespace harness;

namespace {

// Posts the close command, as the system menu would, so the test does not wait inside the
// program's own handling of it. The code starts at 99, so a zero can only come from the program's
// exit. ASSERT_TRUE leaves just this helper; the calling test runs on after a failure here.
void ExpectClosesWithZero(Process& program, HWND window) {
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    DWORD code = 99;
    ASSERT_TRUE(program.WaitForExit(10000, &code)) << "the program did not end after closing its window";
    EXPECT_EQ(0u, code);
}

// Runs the program twice, without arguments and with a mix of switches, a quoted pair and a
// number: the frame, title and exit code must be the same both times, so arguments change none of
// them.
TEST(Shell, MainWindowOpensWithStoredFrameAndClosingEndsWithZero) {
    for (const wchar_t* arguments : {L"", L"-x /help \"two words\" 42"}) {
        SCOPED_TRACE(testing::Message() << "arguments: " << (arguments[0] ? "some" : "none"));
        Process program(TamarinExe(), arguments);
        HWND window = program.WaitForMainWindow();
        ASSERT_NE(nullptr, window);
        RECT rect{};
        GetWindowRect(window, &rect);
        EXPECT_EQ(212, rect.left);
        EXPECT_EQ(114, rect.top);
        EXPECT_EQ(618, rect.right - rect.left);
        EXPECT_EQ(491, rect.bottom - rect.top);
        EXPECT_EQ(L"Form1", TextOf(window));
        EXPECT_EQ(1u, program.TopLevelWindows().size()) << "only the main window is visible";
        ExpectClosesWithZero(program, window);
    }
}

TEST(Shell, AltF4ClosesTheWindowAndTheProgramEndsWithZero) {
    Process program(TamarinExe());
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(nullptr, window);
    BringToFront(window);
    // Keys go to the window in front, so the program must be in front and settled before the chord
    // is pressed.
    Settle(program.Handle());
    PressChord({VK_MENU, VK_F4});
    DWORD code = 99;
    ASSERT_TRUE(program.WaitForExit(10000, &code));
    EXPECT_EQ(0u, code);
}

// A program variant, its path relative to the build folder, and the exact text its error box must
// show.
struct ErrorPath {
    const wchar_t* exe;
    const wchar_t* text;
};

class ShellErrorPaths : public testing::TestWithParam<ErrorPath> {};

// Start-up fails in each variant, yet the program must show one box, create no form and still end
// with 0. The exit code therefore does not tell a failed start from a good one.
TEST_P(ShellErrorPaths, OneErrorBoxNoMainWindowExitZero) {
    Process program(BuildPath(GetParam().exe));
    HWND dialog = program.WaitForDialog();
    ASSERT_NE(nullptr, dialog) << "no error box appeared";
    EXPECT_EQ(L"Tamarin1", TextOf(dialog));
    EXPECT_EQ(GetParam().text, DialogText(dialog));
    std::vector<HWND> windows = program.TopLevelWindows();
    EXPECT_EQ(1u, windows.size()) << "exactly one window: the box";
    // FindWindowW also finds hidden windows, so a form created but never shown is caught too. It
    // searches the whole desktop: a Form1 of another running program would fail this check.
    EXPECT_EQ(nullptr, FindWindowW(nullptr, L"Form1"));
    // The program ends only after the box is dismissed, so this comes before the wait.
    CloseDialog(dialog);
    DWORD code = 99;
    ASSERT_TRUE(program.WaitForExit(10000, &code));
    EXPECT_EQ(0u, code);
}

// The second variant throws an int, which carries no message, so its box has empty text.
INSTANTIATE_TEST_SUITE_P(
    Variants, ShellErrorPaths,
    testing::Values(ErrorPath{L"noform/Tamarin1.exe", L"TForm1 リソースが見つかりません."},
                    ErrorPath{L"tests/win/shell/throwing/Tamarin1.exe", L""}));

// Passes a show state as the starter of a process would and checks the state the main window ends
// up in. SW_SHOWDEFAULT must give a plain window, like SW_SHOWNORMAL.
TEST(Shell, ShowStateRequestedByTheStarter) {
    struct Case {
        int showState;
        bool maximized, minimized;
    };
    for (Case c : {Case{SW_SHOWMAXIMIZED, true, false}, Case{SW_SHOWMINNOACTIVE, false, true},
                   Case{SW_SHOWNORMAL, false, false}, Case{SW_SHOWDEFAULT, false, false}}) {
        SCOPED_TRACE(testing::Message() << "show state " << c.showState);
        Process program(TamarinExe(), L"", c.showState);
        HWND window = program.WaitForMainWindow();
        ASSERT_NE(nullptr, window);
        Settle(program.Handle());
        EXPECT_EQ(c.maximized, IsZoomed(window) != FALSE);
        EXPECT_EQ(c.minimized, IsIconic(window) != FALSE);
        // A maximized or minimized window has another rectangle, so the stored frame is compared
        // only in the plain state.
        if (!c.maximized && !c.minimized) {
            RECT rect{};
            GetWindowRect(window, &rect);
            EXPECT_EQ(212, rect.left);
            EXPECT_EQ(618, rect.right - rect.left);
        }
        ExpectClosesWithZero(program, window);
    }
}

// The last character decides: a letter gets a period, while a period, space, exclamation mark,
// hyphen or comma is left alone. A colon does get one, so "abc:" becomes "abc:.", and an empty
// message stays empty.
TEST(ErrorBoxText, PeriodRule) {
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"abc", "abc."},
        {"abc.", "abc."},
        {"abc ", "abc "},
        {"abc!", "abc!"},
        {"abc:", "abc:."},
        {"abc-", "abc-"},
        {"abc,", "abc,"},
        {"エラー", "エラー."},
        {"TForm1 リソースが見つかりません", "TForm1 リソースが見つかりません."},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, WithClosingPeriod(c.message)) << c.message;
}

// The cut is at the first dot of the file name, not the last: tamarin1.test.exe gives tamarin1.
// Dots in folder names do not count, as C:\a.b\Name shows. The first letter keeps its case and the
// rest is lowered, so TAMARIN1 gives Tamarin1.
TEST(ApplicationTitle, FileNameCutAtFirstDotRestLowerCase) {
    struct Case {
        const wchar_t* path;
        const wchar_t* title;
    };
    const Case cases[] = {
        {L"C:\\Program Files\\Tamarin1.exe", L"Tamarin1"},
        {L"Z:\\build\\TAMARIN1.EXE", L"Tamarin1"},
        {L"tamarin1.test.exe", L"tamarin1"},
        {L"C:\\a.b\\Name", L"Name"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.title, ApplicationTitleFromPath(c.path));
}

}  // namespace

// The wait on the program's own evidence: while its thread is stopped the mark is
// never painted and the wait fails naming the window; once the thread runs again the
// same wait returns. A mark that could not be set would pass the first wait empty.
TEST(Settle, WaitsForThePaintAndFailsLoudlyWhileTheProgramIsStopped) {
    Process program(TamarinExe());
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(nullptr, window);
    // Settled once beforehand, so that the later timeout comes from the stopped thread and not
    // from start-up work.
    Settle(program.Handle());
    HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetWindowThreadProcessId(window, nullptr));
    ASSERT_NE(nullptr, thread);
    // SuspendThread returns the previous suspend count, or -1 when it fails.
    ASSERT_NE(static_cast<DWORD>(-1), SuspendThread(thread));
    std::string failure;
    // The message is only stored here and checked after the thread runs again, so a failed check
    // cannot leave the program stopped. If nothing is thrown, failure stays empty and both
    // searches below fail.
    try {
        Settle(program.Handle(), 700);
    } catch (const std::runtime_error& e) {
        failure = e.what();
    }
    ResumeThread(thread);
    CloseHandle(thread);
    EXPECT_NE(std::string::npos, failure.find("did not settle within 700 ms: still waiting for a paint: window")) << failure;
    EXPECT_NE(std::string::npos, failure.find("\"Form1\"")) << failure;
    EXPECT_NO_THROW(Settle(program.Handle()));
    ExpectClosesWithZero(program, window);
}
