// A storm of real input on the main window, in the program's own process, as a user
// gives it: from a seed, clicks and drags from one control to another, wheel turns,
// keys and typing into whatever has the focus, Tab and page switches, menus opened
// and walked by mouse and keys, and frame resizes in between. After every event no
// exception has escaped, the window lives and each control stays within its own
// rules; after each storm the process holds as many windows and GDI and USER objects
// as before it. Sequences that once broke the program are replayed first.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "classlib/win/application.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/forms_win.h"
#include "classlib/win/platform_win.h"
#include "forms/Unit1.h"
#include "tests/win/frame/storm_events.h"
#include "tests/win/frame/storm_input.h"
#include "tests/win/loading/gui_counts.h"

namespace {

// Counts the turns of the test's own loop; the watchdog reads it.
std::atomic<long> pumpTurns{0};

// Takes what the queue holds; an exception a control let escape is what the
// program would show in its error box.
std::string Pump() {
    std::string escaped;
    for (int i = 0; i < 4; ++i) {
        ++pumpTurns;
        try {
            Application->ProcessMessages();
        } catch (const Exception& error) {
            escaped += "error box: " + error.Message() + "\n";
        } catch (...) {
            escaped += "error box without a message\n";
        }
        Sleep(2);
    }
    return escaped;
}

// Input the system did not take is a failed step, not a swallowed one.
std::vector<std::wstring> ListViewRows() {
    HWND list = WindowOf(Form1->ListView1);
    std::vector<std::wstring> rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[64] = {};
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
        rows.emplace_back(text);
    }
    return rows;
}

std::string BrokenRules(const std::vector<std::wstring>& rows) {
    std::ostringstream broken;
    const HWND form = WindowOf(Form1);
    if (!IsWindow(form) || !IsWindowVisible(form)) {
        broken << "the main window is gone or hidden\n";
        return broken.str();
    }
    const int scrollBar = static_cast<int>(SendMessageW(WindowOf(Form1->ScrollBar1), SBM_GETPOS, 0, 0));
    if (scrollBar < 0 || scrollBar > 100 || Form1->ScrollBar1->Position() != scrollBar) {
        broken << "ScrollBar1 at " << scrollBar << " (data " << Form1->ScrollBar1->Position() << "), not in 0..100\n";
    }
    const int track = static_cast<int>(SendMessageW(WindowOf(Form1->TrackBar1), TBM_GETPOS, 0, 0));
    if (track < 0 || track > 10) broken << "TrackBar1 at " << track << ", not in 0..10\n";
    const int progress = static_cast<int>(SendMessageW(WindowOf(Form1->ProgressBar1), PBM_GETPOS, 0, 0));
    if (progress != 0) broken << "ProgressBar1 at " << progress << ", not 0\n";
    const TStringGrid& grid = *Form1->StringGrid1;
    if (grid.Col() < grid.FixedCols() || grid.Row() < grid.FixedRows()) {
        broken << "StringGrid1's current cell " << grid.Col() << "," << grid.Row() << " is a fixed cell\n";
    }
    if (ListViewRows() != rows) broken << "ListView1's rows changed order\n";
    return broken.str();
}

// A menu or sizing loop that the input left open would stop the test's thread inside
// the window system; the watchdog then closes it with Escapes and says so.
class Watchdog {
public:
    Watchdog()
        : thread_([this] {
              long seen = pumpTurns;
              while (!stop_) {
                  Sleep(250);
                  if (pumpTurns != seen) {
                      seen = pumpTurns;
                      quiet_ = 0;
                  } else if (++quiet_ == 20) {  // 5 s without a turn of the test's loop
                      fired_ = true;
                      std::vector<INPUT> escapes;
                      for (int n = 0; n < 3; ++n) AddKey(escapes, VK_ESCAPE);
                      escapes.push_back(Mouse(MOUSEEVENTF_LEFTUP));
                      SendInput(static_cast<UINT>(escapes.size()), escapes.data(), sizeof(INPUT));
                  }
              }
          }) {}
    ~Watchdog() {
        stop_ = true;
        thread_.join();
    }
    // Whether it had to step in since the last call.
    bool Fired() { return fired_.exchange(false); }

private:
    std::atomic<bool> stop_{false}, fired_{false};
    int quiet_ = 0;
    std::thread thread_;
};

int RunsFromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (!text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 100000) {
        ADD_FAILURE() << name << "=\"" << text << "\" is not a count from 1 to 100000";
        return 0;
    }
    return static_cast<int>(value);
}

class Storm : public testing::Test {
protected:
    static void SetUpTestSuite() {
        InstallWindowsPlatform();
        Application->CreateForm(Form1);
        ShowMainForm(*Form1);
        Pump();
        RECT frame{};
        GetWindowRect(WindowOf(Form1), &frame);
        startSize_ = SIZE{frame.right - frame.left, frame.bottom - frame.top};
    }

    // Back to a quiet window at its first size: popups closed, the pointer away, the
    // focus on Button1.
    static void Calm() {
        Send({Key(VK_ESCAPE, false), Key(VK_ESCAPE, true), MoveTo({1, 1})});
        Pump();
        SetWindowPos(WindowOf(Form1), nullptr, 0, 0, startSize_.cx, startSize_.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetForegroundWindow(WindowOf(Form1));
        SetFocus(WindowOf(Form1->Button1));
        Pump();
    }

    // Runs one storm and returns its events; a failure tells the seed and the events
    // up to it.
    static std::string RunStorm(int seed, int events) {
        EventMaker maker(seed);
        const std::vector<std::wstring> rows = ListViewRows();
        std::ostringstream done;
        for (int i = 0; i < events; ++i) {
            const Event event = maker.Next();
            done << "  " << i + 1 << ". " << event.description << "\n";
            std::string broken = Send(event.inputs);
            if (event.resize.cx) {
                SetWindowPos(WindowOf(Form1), nullptr, 0, 0, event.resize.cx, event.resize.cy,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            broken += Pump();
            if (watchdog_ && watchdog_->Fired()) {
                // A menu or sizing loop still waiting for input is what a user sees too;
                // it is logged, and a loop that Escape cannot end hangs the test.
                std::printf("seed %d, event %d (%s): a modal loop waited 5 s for input; the watchdog closed it\n",
                            seed, i + 1, event.description.c_str());
            }
            broken += BrokenRules(rows);
            if (!broken.empty()) {
                ADD_FAILURE() << "seed " << seed << ", after the events\n" << done.str() << "broke:\n" << broken;
                ruleBroken_ = true;
                return done.str();
            }
        }
        return done.str();
    }

    static SIZE startSize_;
    static Watchdog* watchdog_;
    static bool ruleBroken_;
};

SIZE Storm::startSize_{};
Watchdog* Storm::watchdog_ = nullptr;
bool Storm::ruleBroken_ = false;

// Key sequences in RichEdit1 that once split a paragraph break (the caret stepped
// between its CR and LF) and then corrupted the process's heap, with the text they
// must leave.
void SetLines(TStrings& lines, const std::vector<std::string>& text) {
    lines.BeginUpdate();
    lines.Clear();
    for (const std::string& line : text) lines.Add(line);
    lines.EndUpdate();
}

struct RichEditCase {
    const char* keys;  // as in the failure message
    std::vector<WORD> sequence;
    std::vector<std::string> lines;
};

TEST_F(Storm, RichEditKeepsItsTextThroughParagraphBreaks) {
    const RichEditCase cases[] = {
        {"End, Return, Left, x, Delete, 9", {VK_END, VK_RETURN, VK_LEFT, 'X', VK_DELETE, '9'}, {"RichEdit1x9"}},
        {"End, Return, Left, y", {VK_END, VK_RETURN, VK_LEFT, 'Y'}, {"RichEdit1y", ""}},
    };
    HWND edit = WindowOf(Form1->RichEdit1);
    for (const RichEditCase& c : cases) {
        SCOPED_TRACE(c.keys);
        Calm();
        SetLines(*Form1->RichEdit1->Lines(), {"RichEdit1"});
        Pump();
        std::vector<INPUT> inputs;
        AddClick(inputs, Center(ScreenRect(edit)));
        AddKey(inputs, VK_HOME, {VK_CONTROL});
        for (WORD key : c.sequence) {
            AddKey(inputs, key);
            ASSERT_EQ("", Send(inputs));
            inputs.clear();
            ASSERT_EQ("", Pump());
        }
        ASSERT_EQ(edit, GetFocus()) << "the keys did not reach RichEdit1";
        const TStrings& lines = *Form1->RichEdit1->Lines();
        std::vector<std::string> got;
        for (int i = 0; i < lines.Count(); ++i) got.push_back(lines.Get(i));
        EXPECT_EQ(c.lines, got);
    }
    SetLines(*Form1->RichEdit1->Lines(), {"RichEdit1"});
    Pump();
}

TEST_F(Storm, ControlsKeepTheirRulesAndTheProcessGivesBackWhatItTook) {
    ASSERT_NE(nullptr, Form1);
    const int storms = RunsFromEnvironment("TAMARIN_STORM_RUNS", 12);
    const int events = RunsFromEnvironment("TAMARIN_STORM_EVENTS", 120);
    const int firstSeed = RunsFromEnvironment("TAMARIN_STORM_FIRST_SEED", 1);
    if (HasFailure()) return;
    Watchdog watchdog;
    watchdog_ = &watchdog;
    // First storms create what is made once and then kept: drop-down lists, cached
    // brushes and fonts.
    for (int warmUp = 100001; warmUp <= 100003; ++warmUp) {
        RunStorm(warmUp, events);
        Calm();
    }
    GuiCounts before = CountGuiObjects();
    std::printf("counting with: %s\n", GuiCountSource());
    // A storm that leaves more behind is reported, and the next one is measured from
    // there: one that only grows once is a cache, one that grows every time a leak.
    for (int seed = firstSeed; seed < firstSeed + storms && !ruleBroken_; ++seed) {
        const std::string done = RunStorm(seed, events);
        Calm();
        const GuiCounts after = CountGuiObjects();
        const std::string what = "seed " + std::to_string(seed) + ": " + after.Describe() + " after\n" + done;
        EXPECT_EQ(before.windows, after.windows) << what;
        EXPECT_EQ(before.menus, after.menus) << what;
        EXPECT_EQ(before.gdiObjects, after.gdiObjects) << what;
        EXPECT_EQ(before.userObjects, after.userObjects) << what;
        before = after;
    }
    watchdog_ = nullptr;
    std::printf("storm: seeds %d to %d, %d events each\n", firstSeed, firstSeed + storms - 1, events);
}

}  // namespace
