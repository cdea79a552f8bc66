// The main menu on the running program: the four Edit shortcuts never reach the text
// controls while other key combinations do, and choosing a menu item changes nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/win/harness/harness.h"

using namespace harness;

namespace {

const wchar_t kClipboardBefore[] = L"clipboard before";
const wchar_t kControlText[] = L"abc def";

using winread::ChildOfClass;
using winread::SetClipboardText;

// Every window of the program's window tree by class, text, place and state.
void Snapshot(const WindowInfo& window, std::vector<std::wstring>& lines) {
    lines.push_back(window.className + L"|" + window.text + L"|" + std::to_wstring(window.rect.left) + L"," +
                    std::to_wstring(window.rect.top) + L"," + std::to_wstring(window.rect.right) + L"," +
                    std::to_wstring(window.rect.bottom) + L"|" + std::to_wstring(window.style));
    for (const WindowInfo& child : window.children) Snapshot(child, lines);
}

class Menus : public RunningProgram {
protected:
    void Chord(std::initializer_list<WORD> keys) {
        PressChord(keys);
        Settle(program_.Handle());
    }
    // The program's windows: all top-level ones (a dialog or an open menu would add
    // one) and the main window's tree.
    std::vector<std::wstring> State() const {
        std::vector<std::wstring> lines;
        for (HWND top : program_.TopLevelWindows()) lines.push_back(L"top " + ClassOf(top) + L"|" + TextOf(top));
        Snapshot(ReadWindowTree(window_), lines);
        return lines;
    }
    HWND OpenMenuWindow() const {
        for (HWND top : program_.TopLevelWindows()) {
            if (ClassOf(top) == L"#32768") return top;
        }
        return nullptr;
    }
};

TEST_F(Menus, EditShortCutsNeverReachTheTextControlsWhileOtherChordsDo) {
    HWND combo = ChildOfClass(window_, L"ComboBox");
    struct Control {
        const wchar_t* name;
        HWND edit;       // the window that has the focus and the text
        HWND textOwner;  // the window whose text is set
    };
    const Control controls[] = {
        {L"Memo1", ChildOfClass(window_, L"Edit"), ChildOfClass(window_, L"Edit")},
        {L"RichEdit1", ChildOfClass(window_, L"RICHEDIT"), ChildOfClass(window_, L"RICHEDIT")},
        {L"ComboBox1", combo ? ChildOfClass(combo, L"Edit") : nullptr, combo},
    };
    struct Case {
        const char* chord;
        std::vector<WORD> keys;
        bool typeFirst;  // an edit first, so that there is something to undo
        std::wstring text, clipboard;
    };
    const Case cases[] = {
        {"Ctrl+C", {VK_CONTROL, 'C'}, false, kControlText, kClipboardBefore},
        {"Ctrl+X", {VK_CONTROL, 'X'}, false, kControlText, kClipboardBefore},
        {"Ctrl+V", {VK_CONTROL, 'V'}, false, kControlText, kClipboardBefore},
        {"Ctrl+Z", {VK_CONTROL, 'Z'}, true, std::wstring(kControlText) + L"q", kClipboardBefore},
        {"Ctrl+Shift+C reaches the control, which copies", {VK_CONTROL, VK_SHIFT, 'C'}, false, kControlText,
         kControlText},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(testing::Message() << "control " << testing::PrintToString(std::wstring(control.name)));
        ASSERT_NE(nullptr, control.edit);
        Click(control.edit, POINT{4, 4});
        ASSERT_TRUE(WaitUntil([&] { return FocusedWindow(window_) == control.edit; }));
        Settle(program_.Handle());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.chord);
            SendMessageW(control.textOwner, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kControlText));
            if (c.typeFirst) {
                SendMessageW(control.edit, EM_SETSEL, 7, 7);
                TypeText(L"q");
                ASSERT_TRUE(WaitUntil([&] { return TextOf(control.textOwner) == std::wstring(kControlText) + L"q"; }))
                    << testing::PrintToString(TextOf(control.textOwner));
                ASSERT_TRUE(SendMessageW(control.edit, EM_CANUNDO, 0, 0)) << "the edit can be undone";
            } else {
                SendMessageW(control.edit, EM_SETSEL, 0, -1);
            }
            ASSERT_TRUE(SetClipboardText(kClipboardBefore));
            const DWORD sequence = GetClipboardSequenceNumber();
            for (WORD vk : c.keys) KeyDown(vk);
            for (auto it = c.keys.rbegin(); it != c.keys.rend(); ++it) KeyUp(*it);
            // A change that is expected shows as soon as it is made; for one that must
            // not happen, the program has had its time once the wait is over.
            if (c.clipboard != kClipboardBefore)
                WaitUntil([&] { return GetClipboardSequenceNumber() != sequence; });
            Settle(program_.Handle());
            EXPECT_EQ(c.text, TextOf(control.textOwner));
            EXPECT_EQ(c.clipboard, ClipboardText());
        }
    }
    SendMessageW(window_, WM_NULL, 0, 0);
    EXPECT_TRUE(program_.Running());
}

TEST_F(Menus, ExitChosenByKeyboardOrMouseLeavesTheWindowOpen) {
    const std::vector<std::wstring> before = State();
    // Keyboard: Alt+F opens File, X chooses Exit.
    Chord({VK_MENU, 'F'});
    ASSERT_TRUE(WaitUntil([&] { return OpenMenuWindow() != nullptr; })) << "Alt+F opens the File menu";
    Chord({'X'});
    EXPECT_TRUE(WaitUntil([&] { return OpenMenuWindow() == nullptr; }));
    EXPECT_TRUE(program_.Running());
    EXPECT_TRUE(IsWindowVisible(window_));
    EXPECT_EQ(before, State());

    // Mouse: File on the menu bar (the 19 pixels above the client area), then the
    // last item of its menu, which is Exit.
    Click(window_, POINT{20, -10});
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (menu = OpenMenuWindow()) != nullptr; })) << "a click on File opens its menu";
    Settle(program_.Handle());
    Screenshot(L"menus_file_open");
    RECT rect{};
    GetClientRect(menu, &rect);
    Click(menu, POINT{30, rect.bottom - 8});
    EXPECT_TRUE(WaitUntil([&] { return OpenMenuWindow() == nullptr; }));
    Settle(program_.Handle());
    EXPECT_TRUE(program_.Running());
    EXPECT_TRUE(IsWindowVisible(window_));
    EXPECT_EQ(before, State());
}

TEST_F(Menus, ChoosingAnyOtherItemChangesNothing) {
    struct Menu {
        WORD key;
        const char* items;  // the access keys of its commands, Exit left out
    };
    const Menu menus[] = {{'F', "NOSAPR"}, {'E', "URTCPSFEGKO"}, {'H', "CSHA"}};
    const std::vector<std::wstring> before = State();
    int chosen = 0;
    for (const Menu& menu : menus) {
        for (const char* item = menu.items; *item; ++item) {
            SCOPED_TRACE(testing::Message() << "menu " << char(menu.key) << " item " << *item);
            Chord({VK_MENU, menu.key});
            ASSERT_TRUE(WaitUntil([&] { return OpenMenuWindow() != nullptr; }));
            if (menu.key == 'E' && *item == 'U') Screenshot(L"menus_edit_open");
            Chord({static_cast<WORD>(*item)});
            EXPECT_TRUE(WaitUntil([&] { return OpenMenuWindow() == nullptr; })) << "the item was chosen";
            ASSERT_TRUE(program_.Running());
            WaitUntil([&] { return State() == before; });
            EXPECT_EQ(before, State());
            ++chosen;
        }
    }
    EXPECT_EQ(21, chosen);
}

}  // namespace
