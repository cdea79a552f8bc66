// The menu's portable rules: the code of a key press, its text, which item takes it
// and what gets clicked; the text of an item; automatic access keys and separators.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classlib/codepage.h"
#include "classlib/menulevels.h"
#include "classlib/menus.h"
#include "text/utf8.h"

namespace {

// Virtual-key codes, as the platform defines them.
constexpr unsigned kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kEscape = 0x1B, kSpace = 0x20, kPrior = 0x21,
                   kNext = 0x22, kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27,
                   kDown = 0x28, kInsert = 0x2D, kDelete = 0x2E, kF1 = 0x70, kF5 = 0x74, kF12 = 0x7B,
                   kF24 = 0x87, kNumpad0 = 0x60;

// Captions are held in the 8-bit code page, while the literals of this test are UTF-8.
std::string Ansi(const char* utf8) { return WideToAnsi(Utf8ToWide(utf8)); }

// A menu whose items log their clicks by caption; the root logs "(root)".
class MenuFixture : public testing::Test {
protected:
    // The root is watched too, so a click that starts there shows up in the log ahead of the items
    // below it.
    MenuFixture() { Watch(menu_->Items(), "(root)"); }

    // Appends an item under the parent and starts logging its clicks. A shortcut of 0 means that
    // the item has none.
    TMenuItem* Add(TMenuItem* parent, const std::string& caption, int shortCut = 0) {
        auto* item = new TMenuItem(nullptr);
        item->SetCaption(caption);
        item->SetShortCut(shortCut);
        parent->Add(item);
        Watch(item, caption);
        return item;
    }
    TMenuItem* Root() const { return menu_->Items(); }
    // The name is copied into the handler, so the log keeps it even if the caption changes later.
    void Watch(TMenuItem* item, const std::string& name) {
        item->SetOnClick([this, name](TObject*) { clicks_.push_back(name); });
    }

    std::unique_ptr<TMainMenu> menu_ = std::make_unique<TMainMenu>(nullptr);
    std::vector<std::string> clicks_;
};

// A shortcut code has the key in its low byte and the modifiers above it: 0x2000 for Shift, 0x4000
// for Ctrl and 0x8000 for Alt. Ctrl+Z is thus 0x4000 + 0x5A = 0x405A.
class ShortCuts : public MenuFixture {
protected:
    ShortCuts() {
        TMenuItem* file = Add(Root(), "File");
        TMenuItem* recent = Add(file, "Recent");
        Add(recent, "Recent file", 0x404E);  // Ctrl+N, nested before the next one
        Add(file, "New", 0x404E);
        Add(file, "Ctrl alone", scCtrl);  // a code without a key
        edit_ = Add(Root(), "Edit");
        undo_ = Add(edit_, "Undo", 0x405A);
        Add(edit_, "Cut", 0x4058);
        Add(edit_, "Copy", 0x4043);
        Add(edit_, "Paste", 0x4056);
        Add(edit_, "Delete", scAlt | kDelete);
        Add(edit_, "Repeat", scShift | kF5);
        // All three modifiers with '7' (0x37) add up to 0xE037, the code the table below expects.
        Add(edit_, "Seven", scShift | scCtrl | scAlt | '7');
    }
    TMenuItem* edit_;
    TMenuItem* undo_;
};

// Follows a key press all the way: the key and modifiers form a code, the code gives a text, and
// the menu looks for an item with that code. A hit clicks each level from the root down to the
// item. Ctrl+N reaches "Recent file" and not "New", because the search goes into a submenu before
// it moves on to the next item.
TEST_F(ShortCuts, KeyPressFormsCodeTextAndClicksFirstItemDepthFirst) {
    struct Case {
        unsigned key;
        bool shift, ctrl, alt;
        TShortCut code;
        const char* text;
        std::vector<std::string> clicks;  // empty: no item takes the key
    };
    const std::vector<std::string> none;
    // A modifier that is not part of the item's code prevents a match: Shift+Ctrl+Z finds nothing,
    // although Ctrl+Z belongs to Undo.
    const Case cases[] = {
        {'Z', false, true, false, 0x405A, "Ctrl+Z", {"(root)", "Edit", "Undo"}},
        {'X', false, true, false, 0x4058, "Ctrl+X", {"(root)", "Edit", "Cut"}},
        {'C', false, true, false, 0x4043, "Ctrl+C", {"(root)", "Edit", "Copy"}},
        {'V', false, true, false, 0x4056, "Ctrl+V", {"(root)", "Edit", "Paste"}},
        {'N', false, true, false, 0x404E, "Ctrl+N", {"(root)", "File", "Recent", "Recent file"}},
        {'Z', true, true, false, 0x605A, "Shift+Ctrl+Z", none},
        {'C', true, true, false, 0x6043, "Shift+Ctrl+C", none},
        {'C', false, false, true, 0x8043, "Alt+C", none},
        {'C', false, true, true, 0xC043, "Ctrl+Alt+C", none},
        {'C', false, false, false, 0x0043, "C", none},
        {kDelete, false, false, true, 0x802E, "Alt+Del", {"(root)", "Edit", "Delete"}},
        {kF5, true, false, false, 0x2074, "Shift+F5", {"(root)", "Edit", "Repeat"}},
        {'7', true, true, true, 0xE037, "Shift+Ctrl+Alt+7", {"(root)", "Edit", "Seven"}},
        {0x15A, false, true, false, 0x405A, "Ctrl+Z", {"(root)", "Edit", "Undo"}},  // only the low byte
        {0, false, true, false, 0x4000, "", none},  // key 0 matches nothing, not even "Ctrl alone"
        {0, false, false, false, 0x0000, "", none},
        {kNumpad0, false, true, false, 0x4060, "", none},  // a key without a name
        {kBack, false, false, false, kBack, "BkSp", none},
        {kTab, false, false, false, kTab, "Tab", none},
        {kReturn, false, false, false, kReturn, "Enter", none},
        {kEscape, false, false, false, kEscape, "Esc", none},
        {kSpace, false, false, false, kSpace, "Space", none},
        {kPrior, false, false, false, kPrior, "PgUp", none},
        {kNext, false, false, false, kNext, "PgDn", none},
        {kEnd, false, false, false, kEnd, "End", none},
        {kHome, false, false, false, kHome, "Home", none},
        {kLeft, false, false, false, kLeft, "Left", none},
        {kUp, false, false, false, kUp, "Up", none},
        {kRight, false, false, false, kRight, "Right", none},
        {kDown, false, false, false, kDown, "Down", none},
        {kInsert, false, false, false, kInsert, "Ins", none},
        {kF1, false, false, false, kF1, "F1", none},
        {kF12, false, true, false, scCtrl | kF12, "Ctrl+F12", none},
        {kF24, false, false, false, kF24, "F24", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << c.key << " shift " << c.shift << " ctrl "
                                        << c.ctrl << " alt " << c.alt);
        const TShortCut code = ShortCutOfKey(c.key, c.shift, c.ctrl, c.alt);
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(c.text, ShortCutToText(code));
        // Must come before the search, which appends to the log; otherwise clicks of the previous
        // case would be compared too.
        clicks_.clear();
        // IsShortCut does more than answer: it also performs the clicks. Calling it twice here
        // would log them twice.
        EXPECT_EQ(!c.clicks.empty(), menu_->IsShortCut(code));
        EXPECT_EQ(c.clicks, clicks_);
    }
}

// Whether the key is taken and what gets clicked are separate matters. The search finds Undo in
// all four cases, while the clicks run down from the root and end before the first disabled item.
TEST_F(ShortCuts, SearchIgnoresEnabledAndVisibleAndClicksStopAtDisabledLevel) {
    struct Case {
        const char* change;
        std::vector<std::string> clicks;
    };
    // With Undo disabled the root and Edit are still clicked; with Edit disabled only the root is,
    // although Undo itself is enabled. Invisible items are clicked as usual.
    const Case cases[] = {
        {"Edit disabled", {"(root)"}},
        {"Undo disabled", {"(root)", "Edit"}},
        {"Undo invisible", {"(root)", "Edit", "Undo"}},
        {"Edit invisible", {"(root)", "Edit", "Undo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const std::string change = c.change;
        // Searching backwards from position 0 can match only at the start, so this tests whether
        // the text begins with "Edit".
        TMenuItem* item = change.rfind("Edit", 0) == 0 ? edit_ : undo_;
        if (change.find("disabled") != std::string::npos) item->SetEnabled(false);
        else item->SetVisible(false);
        clicks_.clear();
        EXPECT_TRUE(menu_->IsShortCut(0x405A)) << "the key is taken all the same";
        EXPECT_EQ(c.clicks, clicks_);
        // Both flags are restored, whichever was changed, so that the next case starts from the
        // full menu.
        item->SetEnabled(true);
        item->SetVisible(true);
    }
}

TEST_F(MenuFixture, ItemTextAddsShortCutOnlyToLeavesBelowTheMenuBar) {
    // Has a shortcut that must not show, because the item sits on the menu bar.
    TMenuItem* top = Add(Root(), "Top", 0x4041);
    // Has a shortcut as well, but it opens a submenu, so its text is the caption alone.
    TMenuItem* withChildren = Add(top, "Sub", 0x4042);
    Add(withChildren, "Inner");
    TMenuItem* cut = Add(top, Ansi(u8"切り取り(&T)"), 0x4058);
    TMenuItem* plain = Add(top, "Plain");
    // The key has no name, so the shortcut text is empty and the tab in front of it is left out
    // too.
    TMenuItem* unnamed = Add(top, "Unnamed", scCtrl | kNumpad0);
    struct Case {
        TMenuItem* item;
        bool onMenuBar;
        std::string text;
    };
    const Case cases[] = {
        {cut, false, Ansi(u8"切り取り(&T)\tCtrl+X")},
        {top, true, "Top"},
        {withChildren, false, "Sub"},
        {plain, false, "Plain"},
        {unnamed, false, "Unnamed"},
    };
    for (const Case& c : cases) {
        // The caption is passed beside the item, so a text can also be built from one that differs
        // from the item's own, such as a caption with an added access key.
        EXPECT_EQ(c.text, MenuItemText(*c.item, c.item->Caption(), c.onMenuBar)) << c.item->Caption();
    }
}

std::vector<std::string> AnsiList(std::initializer_list<const char*> utf8) {
    std::vector<std::string> list;
    for (const char* text : utf8) list.push_back(Ansi(text));
    return list;
}

// The captions of one menu level go in together, since access keys have to be unique within that
// level. A caption keeps its key if no earlier one uses it. Otherwise the first free letter of its
// text is marked, and if the text has none, a letter in parentheses is added.
TEST(AutoHotkeys, MissingAndRepeatedKeysGetUnusedOnes) {
    struct Case {
        const char* what;
        std::vector<std::string> captions, expected;
    };
    // The stored menus have no repeated keys and must come back unchanged. In "&Save" and "&Save
    // As" the second S is taken, so the next letter gives "S&ave As". "Paste" can use neither P
    // nor A, which later items own, and gets "Pa&ste". For Japanese text the added letter goes
    // before trailing dots, and letters are handed out from A on.
    const Case cases[] = {
        {"stored menu bar", AnsiList({u8"ファイル(&F)", u8"編集(&E)", u8"ヘルプ(&H)"}),
         AnsiList({u8"ファイル(&F)", u8"編集(&E)", u8"ヘルプ(&H)"})},
        {"stored File menu",
         AnsiList({u8"新規作成(&N)", u8"開く(&O)...", u8"上書き保存(&S)", u8"名前をつけて保存(&A)...", "-",
                   u8"印刷(&P)...", u8"ページ設定(&R)...", "-", u8"終了(&X)"}),
         AnsiList({u8"新規作成(&N)", u8"開く(&O)...", u8"上書き保存(&S)", u8"名前をつけて保存(&A)...", "-",
                   u8"印刷(&P)...", u8"ページ設定(&R)...", "-", u8"終了(&X)"})},
        {"stored Edit menu",
         AnsiList({u8"元に戻す(&U)", u8"<コマンド> やり直し(&R)", "-", u8"切り取り(&T)", u8"コピー(&C)",
                   u8"貼り付け(&P)", u8"形式を選択して貼り付け(&S)...", "-", u8"検索(&F)...", u8"置換(&E)...",
                   u8"移動(&G)...", "-", u8"リンクの設定(&K)...", u8"オブジェクト(&O)"}),
         AnsiList({u8"元に戻す(&U)", u8"<コマンド> やり直し(&R)", "-", u8"切り取り(&T)", u8"コピー(&C)",
                   u8"貼り付け(&P)", u8"形式を選択して貼り付け(&S)...", "-", u8"検索(&F)...", u8"置換(&E)...",
                   u8"移動(&G)...", "-", u8"リンクの設定(&K)...", u8"オブジェクト(&O)"})},
        {"stored Help menu",
         AnsiList({u8"目次(&C)", u8"トピックの検索(&S)...", u8"ヘルプの使い方(&H)", u8"バージョン情報(&A)..."}),
         AnsiList({u8"目次(&C)", u8"トピックの検索(&S)...", u8"ヘルプの使い方(&H)", u8"バージョン情報(&A)..."})},
        {"no keys", {"New", "Open", "-", "Exit"}, {"&New", "&Open", "-", "&Exit"}},
        {"repeated letter", {"&Save", "&Save As"}, {"&Save", "S&ave As"}},
        {"compared in upper case", {"&open", "&Other"}, {"&open", "O&ther"}},
        {"digit keys", {"&1 One", "&1 Uno"}, {"&1 One", "1 &Uno"}},
        {"new key avoids a later item's own", {"Paste", "&Paste", "&Aside"}, {"Pa&ste", "&Paste", "&Aside"}},
        {"literal ampersand", {"Fish && Chips"}, {"&Fish && Chips"}},
        {"repeated Japanese key", AnsiList({u8"貼り付け(&P)", u8"印刷(&P)..."}),
         AnsiList({u8"貼り付け(&P)", u8"印刷(&A)..."})},
        {"Japanese without key", AnsiList({u8"開く...", u8"終了"}), AnsiList({u8"開く(&A)...", u8"終了(&B)"})},
        // the second byte of "ア" is the code of 'A' and must not be taken for a letter
        {"double-byte character", AnsiList({u8"アイ"}), AnsiList({u8"アイ(&A)"})},
    };
    for (const Case& c : cases) {
        // Separators stay in the list as "-" and get no key, so the result has the same length and
        // order as the input.
        EXPECT_EQ(c.expected, WithAutoHotkeys(c.captions)) << c.what;
    }
}

TEST(AutoHotkeys, AccessKeyOfCaption) {
    EXPECT_EQ("F", AccessKeyOf(Ansi(u8"ファイル(&F)")));
    // The key is returned in upper case, which lets keys be compared without regard to case.
    EXPECT_EQ("X", AccessKeyOf("e&xit"));
    // A doubled ampersand stands for the character itself and marks no key.
    EXPECT_EQ("", AccessKeyOf("Fish && Chips"));
    // There is nothing after the ampersand to serve as a key.
    EXPECT_EQ("", AccessKeyOf("Trailing&"));
    // The whole two-byte character is returned, not just its lead byte.
    EXPECT_EQ(Ansi(u8"ア"), AccessKeyOf(Ansi(u8"&アイ")));
}

TEST(AutoLineReduction, SeparatorsAtEdgesAndInRowsAreHidden) {
    struct Case {
        const char* layout;  // '-' a separator, any other letter an item
        const char* shown;
    };
    // In "--a--b--" both leading and both trailing separators go, and one of the two in the middle
    // stays, which leaves "a-b". A menu of separators alone becomes empty.
    const Case cases[] = {
        {"ab-c-d", "ab-c-d"}, {"-a-b-", "a-b"}, {"a--b", "a-b"}, {"a---", "a"},
        {"---", ""},          {"", ""},         {"a", "a"},      {"--a--b--", "a-b"},
    };
    for (const Case& c : cases) {
        const std::string layout = c.layout;
        std::vector<bool> separators;
        for (char ch : layout) separators.push_back(ch == '-');
        // Gives one flag per line in the same order, true for a line that stays.
        const std::vector<bool> keep = ReducedLines(separators);
        std::string shown;
        for (size_t i = 0; i < layout.size(); ++i) {
            if (keep[i]) shown += layout[i];
        }
        EXPECT_EQ(c.shown, shown) << c.layout;
    }
}

// The rules through a real item tree: both modes on through the root item, off
// where an item or the menu says manual; invisible items left out first.
TEST_F(MenuFixture, ShownItemsApplyTheModesInForce) {
    TMenuItem* file = Add(Root(), "File");
    Add(file, "-");
    Add(file, "New");
    Add(file, "-");
    // This item parts two separators. Once it is left out they become neighbours, and only one of
    // them may remain.
    Add(file, "Hidden")->SetVisible(false);
    Add(file, "-");
    Add(file, "&Exit");
    Add(file, "E&xtra");
    Add(file, "-");

    auto shown = [&] {
        std::string text;
        // The bar after each caption makes separators and their places visible in the compared
        // text.
        for (const ShownMenuItem& s : ShownItems(*file)) text += s.caption + "|";
        return text;
    };
    EXPECT_TRUE(AutoHotkeysOn(*file));
    EXPECT_TRUE(AutoLineReductionOn(*file));
    // The first and last separators are gone, the two around "Hidden" have become one, and "New"
    // has received a key. The last two items keep their own keys, E and X, which do not clash.
    EXPECT_EQ("&New|-|&Exit|E&xtra|", shown());

    file->SetAutoHotkeys(TMenuItemAutoFlag::maManual);
    // "New" is back without an ampersand, so the key was added to the list that is shown and not
    // stored in the item.
    EXPECT_EQ("New|-|&Exit|E&xtra|", shown());
    file->SetAutoLineReduction(TMenuItemAutoFlag::maManual);
    // With reduction off the separators all return, but "Hidden" stays out, as visibility does not
    // depend on either mode.
    EXPECT_EQ("-|New|-|-|&Exit|E&xtra|-|", shown());

    // From here the item defers to its parent again, so the manual setting on the menu below
    // decides for it.
    file->SetAutoHotkeys(TMenuItemAutoFlag::maParent);
    file->SetAutoLineReduction(TMenuItemAutoFlag::maParent);
    menu_->SetAutoHotkeys(TMenuAutoFlag::maManual);
    menu_->SetAutoLineReduction(TMenuAutoFlag::maManual);
    EXPECT_FALSE(AutoHotkeysOn(*file));
    EXPECT_EQ("-|New|-|-|&Exit|E&xtra|-|", shown());

    // The item's own setting wins over that of the menu. Line reduction still follows the menu and
    // stays off, which shows that the two modes are decided separately.
    file->SetAutoHotkeys(TMenuItemAutoFlag::maAutomatic);
    EXPECT_EQ("-|&New|-|-|&Exit|E&xtra|-|", shown());
}

}  // namespace
