// A storm of real input on the main window, in the program's own process: from a
// seed, clicks, drags, wheel turns and keys anywhere in the client area. After
// every event each control stays within its own rules, and after each storm the
// process holds as many windows and GDI and USER objects as before it.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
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

// Takes what the queue holds; an exception a control let escape is what the
// program would show in its error box.
std::string Pump() {
    std::string escaped;
    for (int i = 0; i < 4; ++i) {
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

void Send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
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

INPUT Key(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// Keys that stay inside the controls: no Alt or F10 (the menu's modal loop), no
// Alt+F4, no context-menu key.
const WORD kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_TAB,
                      VK_SPACE, VK_RETURN, VK_ESCAPE, VK_BACK, VK_DELETE, 'A', 'Z', '1', '9', 'X', 'C'};

struct Event {
    std::string description;
    std::vector<INPUT> inputs;
};

Event RandomEvent(std::mt19937& random, const RECT& client) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto point = [&] { return POINT{pick(client.left, client.right - 1), pick(client.top, client.bottom - 1)}; };
    std::ostringstream what;
    Event event;
    switch (pick(0, 5)) {
        case 0:
        case 1: {
            const POINT at = point();
            what << "click at " << at.x << "," << at.y;
            event.inputs = {Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at), Mouse(MOUSEEVENTF_LEFTDOWN),
                            Mouse(MOUSEEVENTF_LEFTUP)};
            break;
        }
        case 2: {
            const POINT from = point(), to = point();
            what << "drag " << from.x << "," << from.y << " to " << to.x << "," << to.y;
            event.inputs = {Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, from), Mouse(MOUSEEVENTF_LEFTDOWN),
                            Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, to), Mouse(MOUSEEVENTF_LEFTUP)};
            break;
        }
        case 3: {
            const POINT at = point();
            const int notches = pick(-2, 2);
            what << "wheel " << notches << " at " << at.x << "," << at.y;
            event.inputs = {Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at),
                            Mouse(MOUSEEVENTF_WHEEL, {}, notches * WHEEL_DELTA)};
            break;
        }
        default: {
            const WORD key = kKeys[pick(0, static_cast<int>(std::size(kKeys)) - 1)];
            const int modifier = pick(0, 3);  // none, none, Shift, Ctrl
            const WORD held = modifier == 2 ? VK_SHIFT : modifier == 3 ? VK_CONTROL : 0;
            what << (held == VK_SHIFT ? "Shift+" : held == VK_CONTROL ? "Ctrl+" : "") << "key 0x" << std::hex << key;
            if (held) event.inputs.push_back(Key(held, false));
            event.inputs.push_back(Key(key, false));
            event.inputs.push_back(Key(key, true));
            if (held) event.inputs.push_back(Key(held, true));
            break;
        }
    }
    event.description = what.str();
    return event;
}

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

class Storm : public testing::Test {
protected:
    static void SetUpTestSuite() {
        InstallWindowsPlatform();
        Application->CreateForm(Form1);
        ShowMainForm(*Form1);
        Pump();
    }

    // Back to a quiet window: popups closed, the pointer away, the focus on Button1.
    static void Calm() {
        Send({Key(VK_ESCAPE, false), Key(VK_ESCAPE, true), Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, {1, 1})});
        Pump();
        SetForegroundWindow(WindowOf(Form1));
        SetFocus(WindowOf(Form1->Button1));
        Pump();
    }

    // Runs one storm; a failure tells the seed and the events up to it.
    static void RunStorm(int seed, int events) {
        std::mt19937 random(seed);
        const std::vector<std::wstring> rows = ListViewRows();
        std::ostringstream done;
        for (int i = 0; i < events; ++i) {
            HWND form = WindowOf(Form1);
            RECT client{};
            GetClientRect(form, &client);
            MapWindowPoints(form, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
            const Event event = RandomEvent(random, client);
            done << "  " << i + 1 << ". " << event.description << "\n";
            Send(event.inputs);
            const std::string broken = Pump() + BrokenRules(rows);
            if (!broken.empty()) {
                ADD_FAILURE() << "seed " << seed << ", after the events\n" << done.str() << "broke:\n" << broken;
                return;
            }
        }
    }
};

TEST_F(Storm, ControlsKeepTheirRulesAndTheProcessGivesBackWhatItTook) {
    ASSERT_NE(nullptr, Form1);
    const char* fromEnvironment = std::getenv("TAMARIN_STORM_RUNS");
    const int storms = fromEnvironment ? std::atoi(fromEnvironment) : 8;
    const int events = 40;
    // First storms create what is made once and then kept: drop-down lists, cached
    // brushes and fonts.
    for (int warmUp = 1001; warmUp <= 1003; ++warmUp) {
        RunStorm(warmUp, events);
        Calm();
    }
    const GuiCounts before = CountGuiObjects();
    for (int seed = 1; seed <= storms && !HasFailure(); ++seed) {
        RunStorm(seed, events);
        Calm();
        const GuiCounts after = CountGuiObjects();
        EXPECT_EQ(before.windows, after.windows) << "seed " << seed << ": " << after.Describe();
        EXPECT_EQ(before.gdiObjects, after.gdiObjects) << "seed " << seed << ": " << after.Describe();
        EXPECT_EQ(before.userObjects, after.userObjects) << "seed " << seed << ": " << after.Describe();
    }
}

}  // namespace
