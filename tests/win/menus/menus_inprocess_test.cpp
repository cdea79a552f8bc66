// The menu bar read back inside the program's own process (another process cannot
// read a menu's items here), and the key path seen from inside the memo's window.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/win/application.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/forms_win.h"
#include "classlib/win/menus_win.h"
#include "forms/Unit1.h"
#include "tests/win/harness/harness.h"

namespace {

// Flattens a live menu bar into level and text lines, depth first, so that one comparison covers
// its order, nesting and captions, and checks which keys the menu takes before the memo's window
// procedure sees them. Form1 is created once for the suite and shared, as are the recorded clicks,
// so each test leaves the stored items as it found them. The tests depend on their declared order:
// the recreation test expects clicks from handlers that the key test installed.
struct MenuLine {
    int level;
    std::wstring text;  // "-" for a separator
    bool operator==(const MenuLine& other) const { return level == other.level && text == other.text; }
};

std::ostream& operator<<(std::ostream& out, const MenuLine& line) {
    // UTF-8 takes at most three bytes per UTF-16 unit; the extra one keeps the buffer non-empty
    // for an empty text. "ファイル(&F)" has 8 units, so 25 bytes are reserved and the resize trims
    // them to the 16 written.
    std::string utf8(line.text.size() * 3 + 1, '\0');
    utf8.resize(WideCharToMultiByte(CP_UTF8, 0, line.text.c_str(), static_cast<int>(line.text.size()), &utf8[0],
                                    static_cast<int>(utf8.size()), nullptr, nullptr));
    return out << line.level << " " << utf8;
}

// Level 1 lines are the captions on the bar, and the level 2 lines after each are its popup's
// items. A tab separates the shortcut column from the caption.
const std::vector<MenuLine> kStoredMenu = {
    {1, L"ファイル(&F)"},
    {2, L"新規作成(&N)"},
    {2, L"開く(&O)..."},
    {2, L"上書き保存(&S)"},
    {2, L"名前をつけて保存(&A)..."},
    {2, L"-"},
    {2, L"印刷(&P)..."},
    {2, L"ページ設定(&R)..."},
    {2, L"-"},
    {2, L"終了(&X)"},
    {1, L"編集(&E)"},
    {2, L"元に戻す(&U)\tCtrl+Z"},
    {2, L"<コマンド> やり直し(&R)"},
    {2, L"-"},
    {2, L"切り取り(&T)\tCtrl+X"},
    {2, L"コピー(&C)\tCtrl+C"},
    {2, L"貼り付け(&P)\tCtrl+V"},
    {2, L"形式を選択して貼り付け(&S)..."},
    {2, L"-"},
    {2, L"検索(&F)..."},
    {2, L"置換(&E)..."},
    {2, L"移動(&G)..."},
    {2, L"-"},
    {2, L"リンクの設定(&K)..."},
    {2, L"オブジェクト(&O)"},
    {1, L"ヘルプ(&H)"},
    {2, L"目次(&C)"},
    {2, L"トピックの検索(&S)..."},
    {2, L"ヘルプの使い方(&H)"},
    {2, L"バージョン情報(&A)..."},
};

// Every item of a platform menu, depth first; fails on a state that no item has.
void ReadMenu(HMENU menu, int level, std::vector<MenuLine>& lines) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        // One less than the buffer, so the zeroed last element always ends the text.
        info.cch = 255;
        // ASSERT needs a void function, hence the output parameter. A failure leaves only this
        // level of the recursion; the lines read so far stay in the list.
        ASSERT_TRUE(GetMenuItemInfoW(menu, i, TRUE, &info)) << "item " << i;
        if (info.fType & MFT_SEPARATOR) {
            lines.push_back({level, L"-"});
            continue;
        }
        EXPECT_EQ(0u, info.fState & (MFS_GRAYED | MFS_CHECKED | MFS_DEFAULT)) << "item " << i;
        lines.push_back({level, text});
        // Descending right after the item's own line puts the children directly below their
        // parent.
        if (info.hSubMenu) ReadMenu(info.hSubMenu, level + 1, lines);
    }
}

std::vector<MenuLine> ReadMenuBar(HWND window) {
    std::vector<MenuLine> lines;
    HMENU bar = GetMenu(window);
    // A window without a bar gives an empty list, so check for that before using back().
    if (bar) ReadMenu(bar, 1, lines);
    return lines;
}

// Records the key messages that reach a window, behind the procedure it has.
struct KeyLog {
    static std::vector<std::pair<UINT, WPARAM>> messages;
    static WNDPROC previous;
    static LRESULT CALLBACK Hook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // The range also covers WM_CHAR and WM_SYSCHAR, so translated characters are logged. Key
        // releases are left out, which keeps the expected lists to presses and characters.
        if (message >= WM_KEYFIRST && message <= WM_KEYLAST && message != WM_KEYUP && message != WM_SYSKEYUP)
            messages.emplace_back(message, wParam);
        return CallWindowProcW(previous, window, message, wParam, lParam);
    }
};
std::vector<std::pair<UINT, WPARAM>> KeyLog::messages;
WNDPROC KeyLog::previous = nullptr;

class MainMenu : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Application->CreateForm(Form1);
        ShowMainForm(*Form1);
    }
    HWND Window() const { return WindowPeer::Of(*Form1)->Handle(); }
    HWND Memo() const { return WindowPeer::Of(*Form1->Memo1)->Handle(); }
    // Static because the click handlers outlive the test object that installed them.
    static inline std::vector<std::string> clicks;
    static void Watch(TMenuItem* item, const char* name) {
        // The handler keeps the pointer, not a copy of the text, so pass a string literal or
        // something that lives as long.
        item->SetOnClick([name](TObject*) { clicks.push_back(name); });
    }
    // In the program's own thread: its loop turns here; the short sleeps let the
    // platform's events from the display (paints, focus) reach the thread between turns.
    static void Pump() {
        // Input arrives asynchronously and translation posts further messages, so one pass could
        // miss some. Fifteen rounds of 10 ms give it at least about 150 ms.
        for (int i = 0; i < 15; ++i) {
            Application->ProcessMessages();
            Sleep(10);
        }
    }
};

TEST_F(MainMenu, BarShowsEveryStoredItemInOrderWithShortCutColumn) {
    EXPECT_EQ(kStoredMenu, ReadMenuBar(Window()));
}

TEST_F(MainMenu, ShortCutKeysAreTakenBeforeTheControlAndOthersReachIt) {
    // The parents are watched too: a shortcut is expected to click the root, then the top-level
    // item, then the item itself.
    Watch(Form1->MainMenu1->Items(), "(root)");
    Watch(Form1->Edit1, "Edit1");
    Watch(Form1->Help1, "Help1");
    // The four share one label, so the clicks show that a shortcut item fired but not which one.
    for (TMenuItem* item : {Form1->Undo1, Form1->Cut1, Form1->Copy1, Form1->Paste1}) Watch(item, "shortcut item");
    // An Alt shortcut, so that the system-key path is taken too; the bar is rebuilt for it.
    auto* altItem = new TMenuItem(Form1);
    altItem->SetCaption("&Quit item");
    altItem->SetShortCut(scAlt | 'Q');
    Form1->Help1->Add(altItem);
    Watch(altItem, "Alt item");
    const std::vector<MenuLine> bar = ReadMenuBar(Window());
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ((MenuLine{2, L"&Quit item\tAlt+Q"}), bar.back()) << "the bar follows a change of the items";

    HWND memo = Memo();
    KeyLog::previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(memo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeyLog::Hook)));
    harness::BringToFront(Window());
    SetFocus(memo);
    Pump();

    // Repeat count 1 in the low word plus bit 29, the context code that says Alt is held.
    const LPARAM altContext = 0x20000001;
    struct Case {
        const char* what;
        std::vector<WORD> chord;  // sent as input; empty: the message below is posted
        UINT posted;
        LPARAM context;
        std::vector<std::string> clicks;
        std::vector<std::pair<UINT, WPARAM>> reaching;
    };
    // Ctrl+C lets only the Ctrl press through: 'C' is taken, so no WM_CHAR follows. With Shift
    // added no item matches, and the memo gets 'C' and its control character, 0x43 & 0x1F = 0x03.
    // The last two rows post the same key and differ only in bit 29, so the flag in the message
    // decides, not the keyboard state.
    const Case cases[] = {
        {"Ctrl+C", {VK_CONTROL, 'C'}, 0, 0, {"(root)", "Edit1", "shortcut item"}, {{WM_KEYDOWN, VK_CONTROL}}},
        {"Ctrl+V", {VK_CONTROL, 'V'}, 0, 0, {"(root)", "Edit1", "shortcut item"}, {{WM_KEYDOWN, VK_CONTROL}}},
        {"Ctrl+Shift+C",
         {VK_CONTROL, VK_SHIFT, 'C'},
         0,
         0,
         {},
         {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'C'}, {WM_CHAR, 0x03}}},
        {"Alt+Q from the context flag", {}, WM_SYSKEYDOWN, altContext, {"(root)", "Help1", "Alt item"}, {}},
        {"Q without the context flag", {}, WM_SYSKEYDOWN, 1, {}, {{WM_SYSKEYDOWN, 'Q'}, {WM_SYSCHAR, 'q'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        KeyLog::messages.clear();
        if (c.chord.empty()) {
            PostMessageW(memo, c.posted, 'Q', c.context);
        } else {
            for (WORD vk : c.chord) harness::KeyDown(vk);
            // Released in reverse, so the modifiers are still down while the letter is pressed and
            // released.
            for (auto it = c.chord.rbegin(); it != c.chord.rend(); ++it) harness::KeyUp(*it);
        }
        Pump();
        EXPECT_EQ(c.clicks, clicks);
        EXPECT_EQ(c.reaching, KeyLog::messages);
    }

    // Regarded as attached only while the window carries the bar: without it the
    // key goes on to the control.
    HMENU attached = GetMenu(Window());
    // SetMenu detaches the bar without destroying it, so the saved handle can be put back below.
    SetMenu(Window(), nullptr);
    clicks.clear();
    KeyLog::messages.clear();
    PostMessageW(memo, WM_SYSKEYDOWN, 'Q', altContext);
    Pump();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{{WM_SYSKEYDOWN, 'Q'}, {WM_SYSCHAR, 'q'}}), KeyLog::messages);
    SetMenu(Window(), attached);

    SetWindowLongPtrW(memo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeyLog::previous));
    // Deleting the item must also take it off the bar; the comparison below checks this, and the
    // next test relies on it.
    delete altItem;
    EXPECT_EQ(kStoredMenu, ReadMenuBar(Window()));
}

TEST_F(MainMenu, RecreatedWindowGetsANewBarThatTakesTheKeys) {
    WindowPeer::Of(*Form1)->RecreateWindow();
    ASSERT_TRUE(IsWindow(Window()));
    EXPECT_EQ(kStoredMenu, ReadMenuBar(Window()));
    clicks.clear();
    // Handed straight to the shortcut handler, bypassing the queue, so the return value alone
    // tells whether the key was taken.
    MSG message{Window(), WM_KEYDOWN, 'C', 1, 0, {0, 0}};
    // Without Ctrl held the code is 'C' alone; Copy1 answers only to Ctrl+C.
    EXPECT_FALSE(HandleMenuShortCut(*Form1, message));
    // With the bare 'C' as the shortcut, the very message refused above must now match.
    Form1->Copy1->SetShortCut('C');
    EXPECT_TRUE(HandleMenuShortCut(*Form1, message));
    EXPECT_EQ((std::vector<std::string>{"(root)", "Edit1", "shortcut item"}), clicks);
    Form1->Copy1->SetShortCut(scCtrl | 'C');
}

}  // namespace
