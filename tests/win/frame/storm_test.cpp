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
#include "tests/win/loading/gui_counts.h"

namespace {

HWND WindowOf(const TControl* control) {
    WindowPeer* peer = WindowPeer::Of(*control);
    return peer ? peer->Handle() : nullptr;
}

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
std::string Send(std::vector<INPUT> inputs) {
    if (inputs.empty()) return "";
    const UINT taken = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (taken == inputs.size()) return "";
    return "input not delivered: SendInput took " + std::to_string(taken) + " of " + std::to_string(inputs.size()) +
           " events (error " + std::to_string(GetLastError()) + ")\n";
}

INPUT Mouse(DWORD flags, POINT screen = {0, 0}, int wheel = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    input.mi.mouseData = static_cast<DWORD>(wheel);
    return input;
}

INPUT MoveTo(POINT screen) { return Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen); }

INPUT Key(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// One key with the modifiers held around it.
void AddKey(std::vector<INPUT>& inputs, WORD vk, std::initializer_list<WORD> held = {}) {
    for (WORD modifier : held) inputs.push_back(Key(modifier, false));
    inputs.push_back(Key(vk, false));
    inputs.push_back(Key(vk, true));
    for (auto it = std::rbegin(held); it != std::rend(held); ++it) inputs.push_back(Key(*it, true));
}

void AddClick(std::vector<INPUT>& inputs, POINT at) {
    inputs.push_back(MoveTo(at));
    inputs.push_back(Mouse(MOUSEEVENTF_LEFTDOWN));
    inputs.push_back(Mouse(MOUSEEVENTF_LEFTUP));
}

// Characters as typed text, whatever the keyboard layout.
void AddText(std::vector<INPUT>& inputs, const std::wstring& text) {
    for (wchar_t c : text) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = c;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(input);
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
}

RECT ScreenRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT ClientScreenRect(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

POINT Center(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

BOOL CALLBACK CollectVisible(HWND window, LPARAM list) {
    if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// Every visible window inside the form, inner windows of controls included.
std::vector<HWND> VisibleControls() {
    std::vector<HWND> windows;
    EnumChildWindows(WindowOf(Form1), CollectVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Keys that stay inside the controls: no Alt+F4, no context-menu key; Alt and F10
// come as menu walks, which always end with the menu closed.
const WORD kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP,   VK_DOWN,   VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_TAB, VK_SPACE,
                      VK_RETURN, VK_ESCAPE, VK_BACK, VK_DELETE, 'A',    'Z',    '1',      '9',     'X',    'C'};
const wchar_t kTyped[] = L"abcxyzABC0123456789 .,-/:+*#";

struct Event {
    std::string description;
    std::vector<INPUT> inputs;
    SIZE resize{0, 0};  // a frame size set through the window system instead of input
};

class EventMaker {
public:
    explicit EventMaker(int seed) : random_(static_cast<unsigned>(seed)) {}

    Event Next() {
        Event event;
        std::ostringstream what;
        const HWND form = WindowOf(Form1);
        const RECT client = ClientScreenRect(form);
        switch (Pick(0, 10)) {
            case 0:
            case 1: {  // a click on a control, or anywhere in the client area
                const POINT at = Pick(0, 3) ? PointOnControl() : PointIn(client);
                what << "click at " << at.x << "," << at.y;
                AddClick(event.inputs, at);
                break;
            }
            case 2: {  // a drag from one control to another
                const POINT from = PointOnControl(), to = Pick(0, 2) ? PointOnControl() : PointIn(client);
                what << "drag " << from.x << "," << from.y << " to " << to.x << "," << to.y;
                event.inputs = {MoveTo(from), Mouse(MOUSEEVENTF_LEFTDOWN),
                                MoveTo({(from.x + to.x) / 2, (from.y + to.y) / 2}), MoveTo(to),
                                Mouse(MOUSEEVENTF_LEFTUP)};
                break;
            }
            case 3: {
                const POINT at = PointOnControl();
                const int notches = Pick(-3, 3);
                const bool horizontal = Pick(0, 4) == 0;
                what << (horizontal ? "horizontal wheel " : "wheel ") << notches << " at " << at.x << "," << at.y;
                event.inputs = {MoveTo(at), Mouse(horizontal ? MOUSEEVENTF_HWHEEL : MOUSEEVENTF_WHEEL, {},
                                                  notches * WHEEL_DELTA)};
                break;
            }
            case 4:
            case 5: {
                const WORD key = kKeys[Pick(0, static_cast<int>(std::size(kKeys)) - 1)];
                const int modifier = Pick(0, 4);  // none, none, Shift, Ctrl, Ctrl+Shift
                what << (modifier >= 3 ? "Ctrl+" : "") << (modifier == 2 || modifier == 4 ? "Shift+" : "") << "key 0x"
                     << std::hex << key;
                if (modifier == 2) AddKey(event.inputs, key, {VK_SHIFT});
                else if (modifier == 3) AddKey(event.inputs, key, {VK_CONTROL});
                else if (modifier == 4) AddKey(event.inputs, key, {VK_CONTROL, VK_SHIFT});
                else AddKey(event.inputs, key);
                break;
            }
            case 6: {  // typing into whatever has the focus
                std::wstring text;
                for (int n = Pick(1, 8); n > 0; --n) text += kTyped[Pick(0, static_cast<int>(std::size(kTyped)) - 2)];
                what << "type \"" << std::string(text.begin(), text.end()) << "\"";
                AddText(event.inputs, text);
                break;
            }
            case 7: {  // Tab and page switches
                switch (Pick(0, 3)) {
                    case 0: what << "Tab"; AddKey(event.inputs, VK_TAB); break;
                    case 1: what << "Shift+Tab"; AddKey(event.inputs, VK_TAB, {VK_SHIFT}); break;
                    case 2: what << "Ctrl+Tab"; AddKey(event.inputs, VK_TAB, {VK_CONTROL}); break;
                    default: {
                        const POINT tab = TabHeader();
                        what << "click the page tab at " << tab.x << "," << tab.y;
                        AddClick(event.inputs, tab);
                    }
                }
                break;
            }
            case 8:
                what << MenuWalk(event.inputs);
                break;
            case 9: {  // through the window system: Wine's own sizing loop does not see injected input
                const SIZE size{Pick(160, 900), Pick(140, 720)};
                what << "resize the frame to " << size.cx << "x" << size.cy;
                event.resize = size;
                break;
            }
            default: {  // a double click
                const POINT at = PointOnControl();
                what << "double click at " << at.x << "," << at.y;
                AddClick(event.inputs, at);
                AddClick(event.inputs, at);
            }
        }
        event.description = what.str();
        return event;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    POINT PointIn(const RECT& rect) {
        return POINT{Pick(rect.left, std::max(rect.left, rect.right - 1)),
                     Pick(rect.top, std::max(rect.top, rect.bottom - 1))};
    }

    // A point inside a visible control that the form's client area shows.
    POINT PointOnControl() {
        const RECT client = ClientScreenRect(WindowOf(Form1));
        const std::vector<HWND> controls = VisibleControls();
        for (int attempt = 0; attempt < 8 && !controls.empty(); ++attempt) {
            RECT shown{};
            const RECT rect = ScreenRect(controls[Pick(0, static_cast<int>(controls.size()) - 1)]);
            if (IntersectRect(&shown, &rect, &client)) return PointIn(shown);
        }
        return PointIn(client);
    }

    POINT TabHeader() {
        HWND pages = WindowOf(Form1->PageControl1);
        RECT tab{};
        const int count = static_cast<int>(SendMessageW(pages, TCM_GETITEMCOUNT, 0, 0));
        if (count <= 0 || !SendMessageW(pages, TCM_GETITEMRECT, Pick(0, count - 1), reinterpret_cast<LPARAM>(&tab))) {
            return PointOnControl();
        }
        MapWindowPoints(pages, HWND_DESKTOP, reinterpret_cast<POINT*>(&tab), 2);
        return Center(tab);
    }

    // Opens a menu by its access key, F10 or a click on its title, walks it up and
    // down, and ends by choosing the highlighted item or by Escape; Escapes follow
    // either way, so the menu's own loop always ends within the event. No walk goes
    // left or right, which would reach the system menu and its Close.
    std::string MenuWalk(std::vector<INPUT>& inputs) {
        std::ostringstream what;
        const HWND form = WindowOf(Form1);
        const int menu = Pick(0, 2);
        static const WORD kAccess[] = {'F', 'E', 'H'};
        switch (Pick(0, 2)) {
            case 0:
                what << "Alt+" << static_cast<char>(kAccess[menu]);
                AddKey(inputs, kAccess[menu], {VK_MENU});
                break;
            case 1:
                what << "F10, Down";
                AddKey(inputs, VK_F10);
                AddKey(inputs, VK_DOWN);
                break;
            default: {
                RECT title{};
                GetMenuItemRect(form, GetMenu(form), menu, &title);
                what << "click menu title " << menu;
                AddClick(inputs, Center(title));
            }
        }
        for (int n = Pick(0, 5); n > 0; --n) {
            const bool down = Pick(0, 2) != 0;
            what << (down ? ", Down" : ", Up");
            AddKey(inputs, down ? VK_DOWN : VK_UP);
        }
        if (Pick(0, 1)) {
            what << ", Return";
            AddKey(inputs, VK_RETURN);
        }
        what << ", Escape x3";
        for (int n = 0; n < 3; ++n) AddKey(inputs, VK_ESCAPE);
        return what.str();
    }

    std::mt19937 random_;
};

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
    const bool gdiCounted = before.gdiObjects >= 0;
    if (!gdiCounted) {
        std::printf("GDI objects: not counted here (%s); the leak check covers windows and USER objects only\n",
                    GuiCountSource());
    }
    // A storm that leaves more behind is reported, and the next one is measured from
    // there: one that only grows once is a cache, one that grows every time a leak.
    for (int seed = firstSeed; seed < firstSeed + storms && !ruleBroken_; ++seed) {
        const std::string done = RunStorm(seed, events);
        Calm();
        const GuiCounts after = CountGuiObjects();
        const std::string what = "seed " + std::to_string(seed) + ": " + after.Describe() + " after\n" + done;
        EXPECT_EQ(before.windows, after.windows) << what;
        if (gdiCounted) {
            EXPECT_EQ(before.gdiObjects, after.gdiObjects) << what;
        }
        EXPECT_EQ(before.userObjects, after.userObjects) << what;
        before = after;
    }
    watchdog_ = nullptr;
    std::printf("storm: seeds %d to %d, %d events each\n", firstSeed, firstSeed + storms - 1, events);
}

}  // namespace
