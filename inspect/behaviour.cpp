#include "inspect/behaviour.h"

#include <commctrl.h>

#include <functional>
#include <stdexcept>
#include <utility>

#include "inspect/facts.h"
#include "winread/input.h"
#include "winread/windows.h"

namespace inspect {

namespace {

const wchar_t kClipboardMarker[] = L"tamarin-inspect clipboard";

class Session {
public:
    Session(HANDLE process, HWND mainWindow, const ControlWindows& windows)
        : process_(process), main_(mainWindow), windows_(windows) {}

    HWND Window(const std::string& name) const {
        const auto found = windows_.find(name);
        return found == windows_.end() ? nullptr : found->second;
    }
    std::string Focused() const {
        const std::string name = ControlNameOf(winread::FocusedWindow(main_), windows_);
        return name.empty() ? "(nothing known)" : name;
    }
    void Settle() const { winread::Settle(process_); }
    void Key(WORD vk) const {
        winread::PressKey(vk);
        Settle();
    }
    void Chord(std::initializer_list<WORD> keys) const {
        winread::PressChord(keys);
        Settle();
    }
    void ClickCentre(HWND window) const {
        RECT rect{};
        GetClientRect(window, &rect);
        winread::Click(window, POINT{rect.right / 2, rect.bottom / 2});
        Settle();
    }
    // Focus by the Tab key from Button1, as a user reaches the control.
    bool FocusByTab(const std::string& name) const {
        if (HWND start = Window("Button1")) ClickCentre(start);
        for (int presses = 0; presses < 20 && Focused() != name; ++presses) Key(VK_TAB);
        return Focused() == name;
    }
    HWND MainWindow() const { return main_; }
    HANDLE Process() const { return process_; }

private:
    HANDLE process_;
    HWND main_;
    const ControlWindows& windows_;
};

std::string TabCycle(const Session& session) {
    HWND start = session.Window("Button1");
    if (!start) return "Button1 not found";
    session.ClickCentre(start);
    std::vector<std::string> cycle{session.Focused()};
    for (int presses = 0; presses < 15; ++presses) {
        session.Key(VK_TAB);
        cycle.push_back(session.Focused());
    }
    return Join(cycle);
}

std::string Selection(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return std::to_string(start) + ".." + std::to_string(end);
}

// Ctrl+Z, X, C and V, each with the control's whole text selected: what each changed
// in the text, the selection or the clipboard.
Reading EditShortcuts(const Session& session, const std::string& name) {
    HWND control = session.Window(name);
    if (!control) return Unreadable(name + " not found");
    HWND edit = winread::ClassOf(control) == L"ComboBox" ? winread::ChildOfClass(control, L"Edit") : control;
    if (!edit) return Unreadable(name + " has no edit field");
    session.ClickCentre(edit);
    if (session.Focused() != name) return Read("the click did not focus " + name);
    if (!winread::SetClipboardText(kClipboardMarker)) return Unreadable("the clipboard could not be set");
    std::vector<std::string> reached;
    for (WORD key : {WORD('Z'), WORD('X'), WORD('C'), WORD('V')}) {
        SendMessageW(edit, EM_SETSEL, 0, -1);
        const std::wstring textBefore = winread::TextOf(edit), clipboardBefore = winread::ClipboardText();
        const std::string selectionBefore = Selection(edit);
        session.Chord({VK_CONTROL, key});
        const std::wstring textAfter = winread::TextOf(edit), clipboardAfter = winread::ClipboardText();
        const std::string selectionAfter = Selection(edit);
        std::vector<std::string> effects;
        if (textAfter != textBefore) effects.push_back("text became \"" + Utf8(textAfter) + "\"");
        if (selectionAfter != selectionBefore) effects.push_back("selection became " + selectionAfter);
        if (clipboardAfter != clipboardBefore) effects.push_back("clipboard became \"" + Utf8(clipboardAfter) + "\"");
        if (!effects.empty()) reached.push_back("Ctrl+" + std::string(1, static_cast<char>(key)) + " " + Join(effects, " and "));
    }
    return Read(reached.empty() ? "swallowed" : "reached the control: " + Join(reached, "; "));
}

std::string ListBoxSelection(HWND list) {
    const int selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    if (selected < 0) return "(none)";
    std::wstring text(SendMessageW(list, LB_GETTEXTLEN, selected, 0) + 1, L'\0');
    text.resize(SendMessageW(list, LB_GETTEXT, selected, reinterpret_cast<LPARAM>(text.data())));
    return Utf8(text);
}

Reading ListBoxSearch(const Session& session) {
    HWND list = session.Window("ListBox1");
    if (!list || !session.FocusByTab("ListBox1")) return Read("Tab does not reach ListBox1");
    Sleep(600);  // the search text starts afresh after half a second
    session.Key('X');
    const std::string afterX = ListBoxSelection(list);
    Sleep(600);  // the same half-second timer of the platform's list box
    session.Key('L');
    return Read("x " + afterX + ", then l " + ListBoxSelection(list));
}

using PositionOf = std::function<LRESULT()>;
struct Step {
    const char* name;
    WORD vk;
};

Reading KeySteps(const Session& session, const std::string& name, const PositionOf& position,
                 std::initializer_list<Step> steps) {
    if (!session.Window(name) || !session.FocusByTab(name)) return Read("Tab does not reach " + name);
    std::vector<std::string> seen;
    for (const Step& step : steps) {
        session.Key(step.vk);
        seen.push_back(std::string(step.name) + " " + std::to_string(position()));
    }
    return Read(Join(seen));
}

Reading PageSwitching(const Session& session) {
    HWND tabs = session.Window("PageControl1");
    if (!tabs || !session.FocusByTab("PageControl1")) return Read("Tab does not reach PageControl1");
    std::vector<std::string> pages;
    for (int presses = 0; presses < 2; ++presses) {
        session.Chord({VK_CONTROL, VK_TAB});
        const int selected = static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
        pages.push_back(selected == 0 ? "TabSheet1" : selected == 1 ? "TabSheet2" : "(none)");
    }
    return Read(Join(pages));
}

HWND OpenMenuWindow(const Session& session) {
    DWORD processId = 0;
    GetWindowThreadProcessId(session.MainWindow(), &processId);
    for (HWND window : winread::TopLevelWindowsOf(processId))
        if (winread::ClassOf(window) == L"#32768") return window;
    return nullptr;
}

// The program's thread in its menu loop for the main window, as the window system says.
bool InMenuLoop(const Session& session) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(session.MainWindow(), nullptr), &info) &&
           (info.flags & GUI_INMENUMODE) && info.hwndMenuOwner == session.MainWindow();
}

bool ProgramInFront(const Session& session) {
    DWORD front = 0, program = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &front);
    GetWindowThreadProcessId(session.MainWindow(), &program);
    return front == program;
}

// "The window stays open" is also what lost keys give, so it counts only once the
// keys are seen to arrive: Alt+F enters the menu loop and shows the File menu, and
// X ends both while the program keeps the foreground (a menu also closes when
// another window takes the foreground). Input that does not arrive throws.
Reading ExitItem(const Session& session) {
    winread::BringToFront(session.MainWindow());
    if (OpenMenuWindow(session) || InMenuLoop(session)) return Unreadable("a menu was open before Alt+F was sent");
    std::vector<INPUT> altF, x;
    winread::AddChord(altF, {VK_MENU, 'F'});
    winread::AddKey(x, 'X');
    winread::SendAndWait(altF, "Alt+F", [&] { return InMenuLoop(session) && OpenMenuWindow(session) != nullptr; },
                         "the program's menu loop with a menu shown");
    if (!ProgramInFront(session))
        throw std::runtime_error("the File menu opened, but the foreground went to " + winread::ForegroundDescription());
    winread::SendAndWait(x, "X", [&] { return !InMenuLoop(session) && OpenMenuWindow(session) == nullptr; },
                         "the menu closing");
    if (!ProgramInFront(session))
        throw std::runtime_error("the menu closed, but the foreground went to " + winread::ForegroundDescription() +
                                 ", so X may not be what closed it");
    session.Settle();
    const bool open = WaitForSingleObject(session.Process(), 0) == WAIT_TIMEOUT && IsWindow(session.MainWindow()) &&
                      IsWindowVisible(session.MainWindow());
    return Read(open ? "window stays open" : "window closed");
}

}  // namespace

void CheckBehaviour(HANDLE process, HWND mainWindow, const ControlWindows& windows,
                    const ExpectedControl& expected, Report& report) {
    const Session session(process, mainWindow, windows);
    HWND scrollBar = session.Window("ScrollBar1"), trackBar = session.Window("TrackBar1");
    auto check = [&](const std::string& fact) -> Reading {
        if (fact == "tab cycle") return Read(TabCycle(session));
        if (fact == "Ctrl+Z/X/C/V in Memo1") return EditShortcuts(session, "Memo1");
        if (fact == "Ctrl+Z/X/C/V in RichEdit1") return EditShortcuts(session, "RichEdit1");
        if (fact == "Ctrl+Z/X/C/V in ComboBox1") return EditShortcuts(session, "ComboBox1");
        if (fact == "ListBox1 search") return ListBoxSearch(session);
        if (fact == "ScrollBar1 keys")
            return KeySteps(session, "ScrollBar1", [&] { return SendMessageW(scrollBar, SBM_GETPOS, 0, 0); },
                            {{"Right", VK_RIGHT}, {"Page Down", VK_NEXT}, {"End", VK_END}, {"Right", VK_RIGHT},
                             {"Home", VK_HOME}});
        if (fact == "TrackBar1 keys")
            return KeySteps(session, "TrackBar1", [&] { return SendMessageW(trackBar, TBM_GETPOS, 0, 0); },
                            {{"Right", VK_RIGHT}, {"Page Down", VK_NEXT}, {"Left", VK_LEFT}, {"Page Up", VK_PRIOR},
                             {"Left", VK_LEFT}});
        if (fact == "PageControl1 Ctrl+Tab") return PageSwitching(session);
        if (fact == "File > 終了(&X)") return ExitItem(session);
        return Unreadable("the inspector has no check for this behaviour");
    };
    bool first = true;
    for (const auto& [fact, value] : expected.facts) {
        Reading reading;
        // Input that cannot be given (no foreground, events not taken, an effect that
        // never came) leaves the fact unreadable with the reason, never passed.
        try {
            if (std::exchange(first, false)) {
                winread::BringToFront(mainWindow);
                session.Settle();
            }
            reading = check(fact);
        } catch (const std::runtime_error& e) {
            reading = Unreadable(std::string("the input did not arrive: ") + e.what());
        }
        report.Compare(expected.name, fact, value, reading);
    }
}

}  // namespace inspect
