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

std::string KeyName(WORD vk) {
    switch (vk) {
        case VK_TAB: return "Tab";
        case VK_RIGHT: return "Right";
        case VK_LEFT: return "Left";
        case VK_NEXT: return "Page Down";
        case VK_PRIOR: return "Page Up";
        case VK_END: return "End";
        case VK_HOME: return "Home";
        case VK_CONTROL: return "Ctrl";
        case VK_MENU: return "Alt";
        default: return std::string(1, static_cast<char>(vk));
    }
}

// Every input goes through one winread::Input: the program keeps the foreground
// around each step, and each sequence ends with a step whose effect is certain.
class Session {
public:
    Session(HANDLE process, HWND mainWindow, const ControlWindows& windows)
        : process_(process), main_(mainWindow), windows_(windows), input_(mainWindow, [this] { Settle(); }) {}

    HWND Window(const std::string& name) const {
        const auto found = windows_.find(name);
        return found == windows_.end() ? nullptr : found->second;
    }
    std::string Focused() const {
        const std::string name = ControlNameOf(winread::FocusedWindow(main_), windows_);
        return name.empty() ? "(nothing known)" : name;
    }
    void Settle() const { winread::Settle(process_); }
    // Keys pressed together (one key alone: a chord of one), proved by effect when
    // one is given, else by a later step.
    void Chord(std::initializer_list<WORD> keys, const std::string& proof = {}, std::function<bool()> effect = {}) {
        winread::Step step;
        for (WORD vk : keys) step.what += (step.what.empty() ? "" : "+") + KeyName(vk);
        winread::AddChord(step.events, keys);
        step.proof = proof;
        step.effect = std::move(effect);
        input_.Give(step);
    }
    void Click(HWND window, const std::string& proof, std::function<bool()> effect) {
        RECT rect{};
        GetClientRect(window, &rect);
        POINT centre{rect.right / 2, rect.bottom / 2};
        if (!ClientToScreen(window, &centre)) throw std::runtime_error("a control's window is gone");
        winread::Step step;
        step.what = "a click at " + std::to_string(centre.x) + "," + std::to_string(centre.y);
        winread::AddClick(step.events, centre);
        step.proof = proof;
        step.effect = std::move(effect);
        input_.Give(step);
    }
    void ClickToFocus(const std::string& name) {
        HWND window = Window(name);
        if (!window) throw std::runtime_error(name + " not found");
        if (Focused() == name) return;
        Click(window, "the focus on " + name, [this, name] { return Focused() == name; });
    }
    // A Tab that moves the focus: the focus leaving where it was proves it arrived.
    void Tab() {
        const std::string before = Focused();
        Chord({VK_TAB}, "the focus leaving " + before, [this, before] { return Focused() != before; });
    }
    // Focus by the Tab key from Button1, as a user reaches the control.
    bool FocusByTab(const std::string& name) {
        ClickToFocus("Button1");
        for (int presses = 0; presses < 20 && Focused() != name; ++presses) Tab();
        return Focused() == name;
    }
    void RequireProved() const { input_.RequireProved(); }
    HWND MainWindow() const { return main_; }
    HANDLE Process() const { return process_; }

private:
    HANDLE process_;
    HWND main_;
    const ControlWindows& windows_;
    winread::Input input_;
};

std::string TabCycle(Session& session) {
    session.ClickToFocus("Button1");
    std::vector<std::string> cycle{session.Focused()};
    for (int presses = 0; presses < 15; ++presses) {
        session.Tab();
        cycle.push_back(session.Focused());
    }
    return Join(cycle);
}

struct Selected {
    DWORD start = 0, end = 0;
    std::string Text() const { return std::to_string(start) + ".." + std::to_string(end); }
    bool operator!=(const Selected& other) const { return start != other.start || end != other.end; }
};

Selected SelectionOf(HWND edit) {
    Selected selected;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selected.start), reinterpret_cast<LPARAM>(&selected.end));
    return selected;
}

// Ctrl+Z, X, C and V, each with the control's whole text selected: what each changed
// in the text, the selection or the clipboard. "No change" is what lost keys give
// too, so the sequence ends with End, whose effect is certain: with the whole text
// selected (0..n), the selection becomes n..n.
Reading EditShortcuts(Session& session, const std::string& name) {
    HWND control = session.Window(name);
    if (!control) return Unreadable(name + " not found");
    HWND edit = winread::ClassOf(control) == L"ComboBox" ? winread::ChildOfClass(control, L"Edit") : control;
    if (!edit) return Unreadable(name + " has no edit field");
    if (session.Focused() != name) session.Click(edit, "the focus on " + name, [&] { return session.Focused() == name; });
    if (!winread::SetClipboardText(kClipboardMarker)) return Unreadable("the clipboard could not be set");
    std::vector<std::string> reached;
    for (WORD key : {WORD('Z'), WORD('X'), WORD('C'), WORD('V')}) {
        SendMessageW(edit, EM_SETSEL, 0, -1);
        const winread::Reading<std::wstring> textBefore = winread::TextOf(edit), clipboardBefore = winread::ClipboardText();
        const Selected selectionBefore = SelectionOf(edit);
        session.Chord({VK_CONTROL, key});
        const winread::Reading<std::wstring> textAfter = winread::TextOf(edit), clipboardAfter = winread::ClipboardText();
        const Selected selectionAfter = SelectionOf(edit);
        for (const auto* read : {&textBefore, &clipboardBefore, &textAfter, &clipboardAfter})
            if (!*read) return Unreadable(read->whyUnreadable);
        std::vector<std::string> effects;
        if (textAfter.value != textBefore.value) effects.push_back("text became \"" + Utf8(*textAfter.value) + "\"");
        if (selectionAfter != selectionBefore) effects.push_back("selection became " + selectionAfter.Text());
        if (clipboardAfter.value != clipboardBefore.value)
            effects.push_back("clipboard became \"" + Utf8(*clipboardAfter.value) + "\"");
        if (!effects.empty()) reached.push_back("Ctrl+" + std::string(1, static_cast<char>(key)) + " " + Join(effects, " and "));
    }
    SendMessageW(edit, EM_SETSEL, 0, -1);
    const Selected whole = SelectionOf(edit);
    if (whole.end == 0) return Unreadable(name + " holds no text, so End would prove nothing");
    const Selected atEnd{whole.end, whole.end};
    session.Chord({VK_END}, "the selection " + whole.Text() + " becoming " + atEnd.Text(),
                  [&] { return !(SelectionOf(edit) != atEnd); });
    session.RequireProved();
    return Read(reached.empty() ? "swallowed" : "reached the control: " + Join(reached, "; "));
}

// The selected item's text, "(none)" for no selection (LB_GETCURSEL's -1 in a
// single-selection list); unreadable when the list does not answer.
Reading ListBoxSelection(HWND list) {
    const winread::Reading<LRESULT> selected = winread::Ask(list, LB_GETCURSEL, 0, 0, "LB_GETCURSEL");
    if (!selected) return Unreadable(selected.whyUnreadable);
    if (*selected.value < 0) return Read("(none)");
    const winread::Reading<LRESULT> length = winread::Ask(list, LB_GETTEXTLEN, *selected.value, 0, "LB_GETTEXTLEN");
    if (!length || *length.value < 0) return Unreadable(length ? "LB_GETTEXTLEN failed" : length.whyUnreadable);
    std::wstring text(*length.value + 1, L'\0');
    text.resize(SendMessageW(list, LB_GETTEXT, *selected.value, reinterpret_cast<LPARAM>(text.data())));
    return Read(Utf8(text));
}

// X, which selects nothing here, is proved by L, which selects an item.
Reading ListBoxSearch(Session& session) {
    HWND list = session.Window("ListBox1");
    if (!list || !session.FocusByTab("ListBox1")) return Read("Tab does not reach ListBox1");
    Sleep(600);  // the search text starts afresh after half a second
    session.Chord({'X'});
    const Reading afterX = ListBoxSelection(list);
    if (!afterX) return afterX;
    Sleep(600);  // the same half-second timer of the platform's list box
    const LRESULT beforeL = SendMessageW(list, LB_GETCURSEL, 0, 0);
    session.Chord({'L'}, "the list's selection changing",
                  [&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) != beforeL; });
    session.RequireProved();
    const Reading afterL = ListBoxSelection(list);
    if (!afterL) return afterL;
    return Read("x " + *afterX.value + ", then l " + *afterL.value);
}

using PositionOf = std::function<LRESULT()>;
struct KeyStep {
    const char* name;
    WORD vk;
};

// Each key and the position after it; the last key moves the position for certain
// (the caller chooses one), which proves that the keys before it arrived.
Reading KeySteps(Session& session, const std::string& name, const PositionOf& position,
                 std::initializer_list<KeyStep> steps) {
    if (!session.Window(name) || !session.FocusByTab(name)) return Read("Tab does not reach " + name);
    std::vector<std::string> seen;
    size_t left = steps.size();
    for (const KeyStep& step : steps) {
        if (--left == 0) {
            const LRESULT before = position();
            session.Chord({step.vk}, "the position " + std::to_string(before) + " moving",
                          [&] { return position() != before; });
        } else {
            session.Chord({step.vk});
        }
        seen.push_back(std::string(step.name) + " " + std::to_string(position()));
    }
    session.RequireProved();
    return Read(Join(seen));
}

Reading PageSwitching(Session& session) {
    HWND tabs = session.Window("PageControl1");
    if (!tabs || !session.FocusByTab("PageControl1")) return Read("Tab does not reach PageControl1");
    std::vector<std::string> pages;
    for (int presses = 0; presses < 2; ++presses) {
        const LRESULT before = SendMessageW(tabs, TCM_GETCURSEL, 0, 0);
        session.Chord({VK_CONTROL, VK_TAB}, "the selected page changing",
                      [&] { return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) != before; });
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

// "The window stays open" is also what lost keys give, so it counts only once the
// keys are seen to arrive: Alt+F enters the menu loop and shows the File menu, and
// X ends both while the program keeps the foreground (a menu also closes when
// another window takes the foreground, so X is what closed it only while the
// program keeps it). Input that does not arrive throws.
Reading ExitItem(Session& session) {
    winread::BringToFront(session.MainWindow());
    if (OpenMenuWindow(session) || InMenuLoop(session)) return Unreadable("a menu was open before Alt+F was sent");
    session.Chord({VK_MENU, 'F'}, "the program's menu loop with a menu shown",
                  [&] { return InMenuLoop(session) && OpenMenuWindow(session) != nullptr; });
    session.Chord({'X'}, "the menu closing", [&] { return !InMenuLoop(session) && OpenMenuWindow(session) == nullptr; });
    const bool open = WaitForSingleObject(session.Process(), 0) == WAIT_TIMEOUT && IsWindow(session.MainWindow()) &&
                      IsWindowVisible(session.MainWindow());
    return Read(open ? "window stays open" : "window closed");
}

}  // namespace

void CheckBehaviour(HANDLE process, HWND mainWindow, const ControlWindows& windows,
                    const ExpectedControl& expected, Report& report) {
    Session session(process, mainWindow, windows);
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
                             {"Left", VK_LEFT}, {"Right", VK_RIGHT}});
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
