// A storm of real input on the main window, in the program's own process, as a user
// gives it: from a seed, clicks and drags from one control to another, wheel turns,
// keys and typing into whatever has the focus, Tab and page switches, menus opened
// and walked by mouse and keys, and frame resizes in between. After every event no
// exception has escaped, the window lives, each control stays within its own rules
// and no modal loop was left waiting for input; after each storm the process holds as
// many windows, menus and GDI objects as before it (and USER objects, where they are
// counted). Sequences that once broke the program are replayed first.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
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
        Sleep(2);  // the storm's pace: input spread over time, as a user gives it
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

std::string ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    std::string ascii;
    for (const wchar_t* c = name; *c; ++c) ascii += *c < 128 ? static_cast<char>(*c) : '?';
    return ascii;
}

// The class of the window under the last button press of a batch of input, or "".
std::string ClassUnderLastPress(const std::vector<INPUT>& inputs) {
    POINT pointer{}, pressed{};
    GetCursorPos(&pointer);
    bool press = false;
    for (const INPUT& input : inputs) {
        if (input.type != INPUT_MOUSE) continue;
        if (input.mi.dwFlags & MOUSEEVENTF_ABSOLUTE) {
            pointer = POINT{MulDiv(input.mi.dx, GetSystemMetrics(SM_CXSCREEN) - 1, 65535),
                            MulDiv(input.mi.dy, GetSystemMetrics(SM_CYSCREEN) - 1, 65535)};
        }
        if (input.mi.dwFlags & (MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_RIGHTDOWN)) {
            pressed = pointer;
            press = true;
        }
    }
    return press ? ClassOf(WindowFromPoint(pressed)) : "";
}

// The loop of the window system that holds a thread, from its GUI state: a menu,
// the sizing or moving of a frame, or one that holds the mouse capture (a scroll
// bar's thumb, a control's drag); "" when none does.
std::string ModalLoopOf(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread, &info)) return "";
    if (info.flags & GUI_INMOVESIZE) return "a sizing or moving loop (of window class " + ClassOf(info.hwndMoveSize) + ")";
    if (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) return "a menu loop";
    if (info.hwndCapture) return "a loop holding the mouse capture (of window class " + ClassOf(info.hwndCapture) + ")";
    return "";
}

// A modal loop that the input left open would stop the test's thread inside the
// window system. While the storm's events are given (Armed), the watchdog looks
// after 5 s without a turn of the test's loop: if the thread is in a modal loop it
// closes it with Escapes and a button release and says which loop it was; anything
// else that is slow (a resize, the object counts) it leaves alone.
class Watchdog {
public:
    Watchdog()
        : watched_(GetCurrentThreadId()), thread_([this] {
              long seen = pumpTurns;
              int quiet = 0;
              while (!stop_) {
                  Sleep(250);  // the watchdog's period: it looks for a loop that stopped turning
                  if (pumpTurns != seen || !armed_) {
                      seen = pumpTurns;
                      quiet = 0;
                  } else if (++quiet >= 20) {  // 5 s without a turn of the test's loop
                      const std::string loop = ModalLoopOf(watched_);
                      if (loop.empty()) continue;
                      quiet = 0;
                      std::vector<INPUT> escapes;
                      for (int n = 0; n < 3; ++n) AddKey(escapes, VK_ESCAPE);
                      escapes.push_back(MouseEvent(MOUSEEVENTF_LEFTUP));
                      const std::string lost = Send(escapes);
                      std::lock_guard<std::mutex> lock(mutex_);
                      // Named apart when the escapes were lost: no listed hang matches it.
                      closed_ = lost.empty() ? loop : loop + ", and the escapes to close it were lost: " + lost;
                  }
              }
          }) {}
    ~Watchdog() {
        stop_ = true;
        thread_.join();
    }
    // The loop it closed since the last call, or "".
    std::string Closed() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(closed_, std::string());
    }

    // Watches while it lives.
    class Armed {
    public:
        explicit Armed(Watchdog* dog) : dog_(dog) {
            if (dog_) dog_->armed_ = true;
        }
        ~Armed() {
            if (dog_) dog_->armed_ = false;
        }
        Armed(const Armed&) = delete;
        Armed& operator=(const Armed&) = delete;

    private:
        Watchdog* dog_;
    };

private:
    const DWORD watched_;
    std::atomic<bool> stop_{false}, armed_{false};
    std::mutex mutex_;
    std::string closed_;
    std::thread thread_;
};

// Loops that the platform leaves waiting for input that a user can give, each shown
// with the hand-written raw program (bench/raw_form.cpp) and
// tests/win/probes/menu_loop_probe.cpp: a storm that meets one of these goes on.
// Every other loop that the watchdog closes fails the storm.
struct PlatformHang {
    const char* loop;        // as ModalLoopOf says it
    const char* eventStart;  // the start of the event's description
    const char* pressedOn;   // the class of the window under the event's last button press
    bool formInactive;       // only when the form was not the foreground window before the event
    int menusLeft;           // menus the platform leaves in the process each time
    const char* shownWith;   // what the raw program shows
};
const PlatformHang kPlatformHangs[] = {
    // Under Wine the keys of one SendInput batch go to the window that is in front when
    // the batch is given; the click in it activates the form and opens its menu only
    // after, so the menu loop gets none of them. raw_form.exe shows the same after a
    // click outside its window (menu_loop_probe.exe raw_form.exe 266x658 517,326 then
    // 324,147 Up Up Down Down Down Return Escape Escape Escape).
    {"a menu loop", "click menu title", "TForm1", true, 0,
     "the batch's keys went to the window in front before the click; raw_form.exe shows it too"},
    // A click on a month calendar's title month opens the control's menu of months, a
    // popup menu that waits for a choice; Wine's calendar never destroys that menu, so
    // each one opened stays in the process (month_popup_probe.exe: one menu more each
    // round; menu_loop_probe.exe raw_form.exe 618x491 c:504,170 shows the loop).
    {"a menu loop", "click at", "SysMonthCal32", false, 1,
     "the month calendar's menu of months waits for a choice, and the calendar leaves the menu behind"},
};

const PlatformHang* PlatformHangOf(const std::string& loop, const std::string& event, const std::string& pressedOn,
                                   bool formInactive) {
    for (const PlatformHang& hang : kPlatformHangs)
        if (loop == hang.loop && event.rfind(hang.eventStart, 0) == 0 && pressedOn == hang.pressedOn &&
            (formInactive || !hang.formInactive))
            return &hang;
    return nullptr;
}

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
        winread::Send({KeyEvent(VK_ESCAPE, false), KeyEvent(VK_ESCAPE, true), MoveEvent({1, 1})});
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
            std::string broken;
            const bool formInactive = GetForegroundWindow() != WindowOf(Form1);
            const std::string pressedOn = ClassUnderLastPress(event.inputs);
            {
                Watchdog::Armed watched(watchdog_);
                broken = Send(event.inputs);
                if (event.resize.cx) {
                    SetWindowPos(WindowOf(Form1), nullptr, 0, 0, event.resize.cx, event.resize.cy,
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                }
                broken += Pump();
            }
            // A loop that Escape cannot end hangs the test, and ctest's time-out fails it.
            if (const std::string loop = watchdog_ ? watchdog_->Closed() : ""; !loop.empty()) {
                if (const PlatformHang* hang = PlatformHangOf(loop, event.description, pressedOn, formInactive)) {
                    std::printf("seed %d, event %d (%s): %s waited 5 s for input, the platform's (%s); closed\n",
                                seed, i + 1, event.description.c_str(), loop.c_str(), hang->shownWith);
                    platformMenus_ += hang->menusLeft;
                } else {
                    broken += "event " + std::to_string(i + 1) + " (" + event.description + ", pressed on " +
                              (pressedOn.empty() ? std::string("nothing") : pressedOn) + ") left " + loop +
                              " waiting 5 s for input; the watchdog closed it\n";
                }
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
    static int platformMenus_;  // menus the platform's known cases left behind
    static bool ruleBroken_;
};

SIZE Storm::startSize_{};
Watchdog* Storm::watchdog_ = nullptr;
int Storm::platformMenus_ = 0;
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
    // The system's cursors are loaded the first time the pointer needs one and then
    // kept; under Wine each costs three GDI objects (its colour, alpha and mask
    // bitmaps). Seed 19 counted one of them, first needed after a resize, as left behind.
    for (LPCWSTR cursor : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE, IDC_SIZENESW,
                           IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO, IDC_HAND, IDC_APPSTARTING, IDC_HELP}) {
        ASSERT_NE(nullptr, LoadCursorW(nullptr, cursor)) << "system cursor " << reinterpret_cast<uintptr_t>(cursor);
    }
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
        platformMenus_ = 0;
        const std::string done = RunStorm(seed, events);
        Calm();
        const GuiCounts after = CountGuiObjects();
        const std::string what = "seed " + std::to_string(seed) + ": " + after.Describe() + " after\n" + done;
        EXPECT_EQ(before.windows, after.windows) << what;
        EXPECT_EQ(before.menus + platformMenus_, after.menus) << what;
        EXPECT_EQ(before.gdiObjects, after.gdiObjects) << what;
        EXPECT_EQ(before.userObjects, after.userObjects) << what;
        before = after;
    }
    watchdog_ = nullptr;
    std::printf("storm: seeds %d to %d, %d events each\n", firstSeed, firstSeed + storms - 1, events);
}

}  // namespace
