// The standard controls of the running program, read from its real windows and
// from what the screen shows: their places and first state, and what the user's
// clicks and keys do to them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/win/harness/harness.h"
#include "tests/win/stdctrls/screen_probe.h"

using namespace harness;

namespace {

// Owns one run of the program. The process starts as a member, before the constructor body waits
// for its window. If no main window comes, form stays null and nothing is brought to the front, so
// each test checks form before it uses anything else.
struct Running {
    Process process{TamarinExe()};
    HWND form = nullptr;

    Running() {
        form = process.WaitForMainWindow();
        if (form) {
            BringToFront(form);
            harness::Settle(process.Handle());
        }
    }
    HWND Find(const wchar_t* className, const wchar_t* text) const { return FindDescendant(form, className, text); }
    HWND Focused() const { return harness::FocusedWindow(form); }
    void Settle() const { harness::Settle(process.Handle()); }
    // Presses Tab until the target has the focus; false if it never gets it.
    bool TabTo(HWND target) const {
        // The focus is looked at before each Tab, so a target that already has it gets no key. The
        // limit of 30 ends the loop when the target is not in the tab order.
        for (int i = 0; i < 30 && Focused() != target; ++i) {
            PressKey(VK_TAB);
            Settle();
        }
        return Focused() == target;
    }
};

COLORREF Face() { return GetSysColor(COLOR_BTNFACE); }

// Each comparison adds 0 or 1, so a result of 0 means that the whole captured area has the one
// colour.
int CountNot(const probe::Pixels& pixels, COLORREF color) {
    int n = 0;
    for (COLORREF c : pixels.colors) n += c != color;
    return n;
}

// Turns a place and size into edges, with right and bottom just outside: Rect(8, 32, 281, 41)
// becomes 8, 32, 289, 73.
RECT Rect(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

struct Placement {
    const wchar_t* className;
    const wchar_t* text;
    const wchar_t* parentClass;  // the window the rectangle is relative to; null: the form
    const wchar_t* parentText;
    RECT rect;
};

TEST(StandardControls, EachWindowAtItsStoredRectangleWithItsText) {
    Running program;
    ASSERT_NE(nullptr, program.form);
    // Places are relative to the parent: RadioButton2 is at 8, 32 inside GroupBox1, not on the
    // form. Class and text together pick out a window, since check box, group box and radio
    // buttons are all of class Button.
    const Placement placements[] = {
        {L"TPanel", L"", nullptr, nullptr, Rect(8, 32, 281, 41)},
        {L"Button", L"Button1", L"TPanel", L"", Rect(48, 8, 75, 25)},
        {L"Button", L"CheckBox1", L"TPanel", L"", Rect(144, 8, 97, 17)},
        {L"Edit", L"Memo1", nullptr, nullptr, Rect(8, 80, 145, 41)},
        {L"Button", L"GroupBox1", nullptr, nullptr, Rect(160, 80, 129, 57)},
        {L"Button", L"RadioButton1", L"Button", L"GroupBox1", Rect(8, 16, 113, 17)},
        {L"Button", L"RadioButton2", L"Button", L"GroupBox1", Rect(8, 32, 113, 17)},
        {L"ListBox", L"", nullptr, nullptr, Rect(296, 24, 121, 49)},
        {L"ScrollBar", L"", nullptr, nullptr, Rect(8, 160, 121, 17)},
        {L"Button", L"BitBtn1", nullptr, nullptr, Rect(8, 184, 75, 25)},
        {L"TStringGrid", L"", nullptr, nullptr, Rect(8, 216, 121, 89)},
    };
    for (const Placement& p : placements) {
        // The wide texts are narrowed character by character, which keeps them intact because
        // those in the table are plain ASCII.
        SCOPED_TRACE(testing::Message() << std::string(p.text, p.text + wcslen(p.text)) << " ("
                                        << std::string(p.className, p.className + wcslen(p.className)) << ")");
        HWND window = program.Find(p.className, p.text);
        ASSERT_NE(nullptr, window);
        HWND parent = p.parentClass ? program.Find(p.parentClass, p.parentText) : program.form;
        // Checked before the rectangle, because the coordinates that follow mean something only
        // relative to the right parent.
        EXPECT_EQ(parent, GetParent(window));
        RECT r = RectInParent(window);
        EXPECT_EQ(p.rect.left, r.left);
        EXPECT_EQ(p.rect.top, r.top);
        // Sizes are compared instead of the right and bottom edges, so a window that is merely
        // displaced fails on its place alone.
        EXPECT_EQ(p.rect.right - p.rect.left, r.right - r.left);
        EXPECT_EQ(p.rect.bottom - p.rect.top, r.bottom - r.top);
        EXPECT_TRUE(IsWindowVisible(window));
    }
    // The combo box's field takes its height from the font; its place and width are stored.
    HWND combo = program.Find(L"ComboBox", L"ComboBox1");
    ASSERT_NE(nullptr, combo);
    RECT r = RectInParent(combo);
    EXPECT_EQ(8, r.left);
    EXPECT_EQ(128, r.top);
    EXPECT_EQ(145, r.right - r.left);
}

TEST(StandardControls, InitialState) {
    Running program;
    ASSERT_NE(nullptr, program.form);
    HWND button = program.Find(L"Button", L"Button1");
    HWND check = program.Find(L"Button", L"CheckBox1");
    HWND memo = program.Find(L"Edit", L"Memo1");
    HWND radio1 = program.Find(L"Button", L"RadioButton1");
    HWND radio2 = program.Find(L"Button", L"RadioButton2");
    HWND list = program.Find(L"ListBox", L"*");
    HWND combo = program.Find(L"ComboBox", L"*");
    HWND scroll = program.Find(L"ScrollBar", L"*");
    HWND bitbtn = program.Find(L"Button", L"BitBtn1");
    HWND grid = program.Find(L"TStringGrid", L"*");
    // All handles are checked up front; a message sent to a null window would return 0, which
    // several checks below would take for the right answer.
    for (HWND w : {button, check, memo, radio1, radio2, list, combo, scroll, bitbtn, grid}) ASSERT_NE(nullptr, w);

    EXPECT_EQ(button, program.Focused()) << "Button1 has the focus at start";
    // The button type is a number in the low style bits, not a set of flags, so it is masked out
    // and compared as a whole.
    EXPECT_EQ(BS_DEFPUSHBUTTON, GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) << "drawn as the default button";
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(check, BM_GETCHECK, 0, 0));

    const LONG_PTR memoStyle = GetWindowLongPtrW(memo, GWL_STYLE);
    EXPECT_TRUE(memoStyle & ES_MULTILINE);
    EXPECT_FALSE(memoStyle & (WS_HSCROLL | WS_VSCROLL)) << "no scroll bars";
    EXPECT_FALSE(memoStyle & ES_AUTOHSCROLL) << "long lines wrap";
    EXPECT_FALSE(memoStyle & ES_NOHIDESEL) << "the selection hides without the focus";
    EXPECT_EQ(1, SendMessageW(memo, EM_GETLINECOUNT, 0, 0));

    EXPECT_EQ(BST_CHECKED, SendMessageW(radio1, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(radio2, BM_GETCHECK, 0, 0));
    // Within a group of radio buttons the tab stop goes with the check, which is why only the
    // checked one has it.
    EXPECT_TRUE(GetWindowLongPtrW(radio1, GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLongPtrW(radio2, GWL_STYLE) & WS_TABSTOP);

    EXPECT_EQ(1, SendMessageW(list, LB_GETCOUNT, 0, 0));
    // LB_GETTEXT is not told the size of the buffer, so it must hold the longest item expected;
    // "ListBox" needs 8 characters with its terminator.
    wchar_t item[32] = {};
    SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(L"ListBox", item);
    EXPECT_EQ(LB_ERR, SendMessageW(list, LB_GETCURSEL, 0, 0)) << "nothing selected";

    EXPECT_EQ(L"ComboBox1", TextOf(combo));
    EXPECT_EQ(0, SendMessageW(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(CB_ERR, SendMessageW(combo, CB_GETCURSEL, 0, 0));
    // The combo box kind is a number in the two lowest style bits: 1 simple, 2 drop-down, 3
    // drop-down list. Testing the drop-down bit alone would also accept 3.
    EXPECT_EQ(CBS_DROPDOWN, GetWindowLongPtrW(combo, GWL_STYLE) & 3);

    EXPECT_EQ(0, SendMessageW(scroll, SBM_GETPOS, 0, 0));
    EXPECT_EQ(BS_OWNERDRAW, GetWindowLongPtrW(bitbtn, GWL_STYLE) & BS_TYPEMASK);
}

TEST(StandardControls, LabelDrawsItsTextAtItsPlace) {
    Running program;
    ASSERT_NE(nullptr, program.form);
    HWND panel = program.Find(L"TPanel", L"");
    ASSERT_NE(nullptr, panel);
    // The panel's left part up to Button1, inside the bevel.
    probe::Ink shown = probe::InkOf(probe::Capture(panel, Rect(1, 1, 46, 39)));
    probe::Ink label = probe::TextInk(L"テスト", Face());
    EXPECT_EQ(30, label.width);
    EXPECT_EQ(12, label.height);
    auto at = probe::FindInk(shown, label);
    ASSERT_TRUE(at.has_value()) << "\"テスト\" is not on the panel";
    // The capture starts at 1, 1 in the panel, so a label at 8, 8 is found at 8 - 1 = 7 both ways.
    EXPECT_EQ(7, at->x) << "Label1 is at 8, 8 in the panel";
    EXPECT_EQ(7, at->y);
    // Finding the text is not enough: any other ink in the captured area, such as a second drawing
    // of the label, must be absent too.
    EXPECT_EQ(0, probe::InkOutside(shown, *at, label));
}

// One program per scenario: each starts from the stored state.
struct Scenario {
    // Becomes part of the test's name through ScenarioName, so it must be unique and consist of
    // letters, digits and underscores only.
    const char* name;
    std::function<void(Running&)> run;
};

class EdgeCases : public testing::TestWithParam<Scenario> {};

// The form is checked here once for all scenarios, so they can use it without a check of their
// own. The program ends its part in the test with this scope, and no scenario sees what another
// did.
TEST_P(EdgeCases, ReadBackFromTheWindows) {
    Running program;
    ASSERT_NE(nullptr, program.form);
    GetParam().run(program);
}

std::string ScenarioName(const testing::TestParamInfo<Scenario>& info) { return info.param.name; }

void PanelShowsNoText(Running& p) {
    HWND panel = p.Find(L"TPanel", L"");
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(L"", TextOf(panel));
    // Where a centred caption would show, between Button1 and CheckBox1: only the face.
    EXPECT_EQ(0, CountNot(probe::Capture(panel, Rect(124, 2, 19, 37)), Face()));
}

void SpeedButtonReadsSpeedButton(Running& p) {
    // 88, 184, 97 x 22 on the form; inside its 2-pixel edge.
    const RECT inner = Rect(88 + 2, 184 + 2, 97 - 4, 22 - 4);
    probe::Ink shown = probe::InkOf(probe::Capture(p.form, inner));
    probe::Ink caption = probe::TextInk(L"SpeedButton", Face());
    auto at = probe::FindInk(shown, caption);
    ASSERT_TRUE(at.has_value()) << "the caption \"SpeedButton\" is not drawn";
    EXPECT_EQ(0, probe::InkOutside(shown, *at, caption)) << "something beside the caption (a digit?)";
    // A caption 61 pixels wide would belong at (93 - 61) / 2 = 16. One pixel either way is allowed
    // for rounding.
    EXPECT_LE(std::abs((inner.right - inner.left - caption.width) / 2 - at->x), 1) << "centred";

    // Pressed look while the mouse button is held, then back up; the focus stays.
    HWND focused = p.Focused();
    // The button is captured from the form's own window, and the mouse is sent to the form as
    // well, at 130, 195, well inside the button. This picture must be taken before the press, as
    // both later ones are compared with it.
    const probe::Pixels up = probe::Capture(p.form, Rect(88, 184, 97, 22));
    MouseDown(p.form, POINT{130, 195});
    p.Settle();
    // Taken between press and release, after the program has settled; the pressed look is there
    // only while the mouse button is down.
    const probe::Pixels held = probe::Capture(p.form, Rect(88, 184, 97, 22));
    MouseUp(p.form, POINT{130, 195});
    p.Settle();
    const probe::Pixels released = probe::Capture(p.form, Rect(88, 184, 97, 22));
    EXPECT_NE(up.colors, held.colors) << "no pressed look";
    EXPECT_NE(up.At(0, 0), held.At(0, 0)) << "the edge turns from raised to sunken";
    EXPECT_EQ(up.colors, released.colors) << "springs back";
    EXPECT_EQ(focused, p.Focused()) << "the speed button never takes the focus";
}

void CheckBoxTwoClicksUnchecked(Running& p) {
    HWND check = p.Find(L"Button", L"CheckBox1");
    ASSERT_NE(nullptr, check);
    // The states after two clicks and then two presses of Space. A third, grayed state in the
    // cycle would show up at the second action, where unchecked is expected.
    const LRESULT expected[] = {BST_CHECKED, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED};
    for (int i = 0; i < 4; ++i) {
        if (i < 2) {
            Click(check, POINT{6, 8});
        } else {
            PressKey(VK_SPACE);  // the focus is on the box since the click
        }
        p.Settle();
        EXPECT_EQ(expected[i], SendMessageW(check, BM_GETCHECK, 0, 0)) << "after action " << i + 1;
    }
}

void RadioButton2TakesCheckAndTabStop(Running& p) {
    HWND radio1 = p.Find(L"Button", L"RadioButton1");
    HWND radio2 = p.Find(L"Button", L"RadioButton2");
    HWND memo = p.Find(L"Edit", L"Memo1");
    ASSERT_TRUE(radio1 && radio2 && memo);
    // The second click hits a button that is already checked and must change nothing: a radio
    // button is not switched off by clicking it.
    for (int click = 0; click < 2; ++click) {
        Click(radio2, POINT{6, 8});
        p.Settle();
        EXPECT_EQ(BST_CHECKED, SendMessageW(radio2, BM_GETCHECK, 0, 0)) << "click " << click + 1;
        EXPECT_EQ(BST_UNCHECKED, SendMessageW(radio1, BM_GETCHECK, 0, 0)) << "click " << click + 1;
        EXPECT_TRUE(GetWindowLongPtrW(radio2, GWL_STYLE) & WS_TABSTOP);
        EXPECT_FALSE(GetWindowLongPtrW(radio1, GWL_STYLE) & WS_TABSTOP);
    }
    // Puts the focus on a known control, from which a single Tab must lead into the group, to the
    // radio button that has the tab stop.
    Click(memo, POINT{20, 10});
    p.Settle();
    ASSERT_EQ(memo, p.Focused());
    PressKey(VK_TAB);
    p.Settle();
    EXPECT_EQ(radio2, p.Focused()) << "Tab reaches RadioButton2, not RadioButton1";
}

// Typed keys with pauses (ms before each key), then the list's selection.
void TypeInList(Running& p, std::initializer_list<std::pair<DWORD, wchar_t>> keys, LRESULT expected) {
    HWND list = p.Find(L"ListBox", L"*");
    ASSERT_NE(nullptr, list);
    ASSERT_TRUE(p.TabTo(list));
    // The list has a single item, so the result is either 0 or LB_ERR. Starting without a
    // selection makes a 0 at the end proof that the keys selected it.
    ASSERT_EQ(LB_ERR, SendMessageW(list, LB_GETCURSEL, 0, 0));
    // With x, then l after 600 ms, the search text is just "l" and item 0 is selected. Without the
    // pause it is "xl", which matches nothing, and the result stays LB_ERR.
    for (auto [pause, key] : keys) {
        Sleep(pause);  // the pauses are what is tested: the list's search text expires
        // Backspace is sent as a key, not as text. After x it empties the search text, and the
        // list then selects its first item.
        if (key == L'\b') PressKey(VK_BACK);
        else TypeText(std::wstring(1, key));
    }
    p.Settle();
    EXPECT_EQ(expected, SendMessageW(list, LB_GETCURSEL, 0, 0));
}

// Unlike TypeInList, this reads the selection after each letter, so a selection lost on the way
// and regained later would still be noticed.
void ListKeys(Running& p) {
    HWND list = p.Find(L"ListBox", L"*");
    ASSERT_NE(nullptr, list);
    ASSERT_TRUE(p.TabTo(list));
    TypeText(L"l");
    p.Settle();
    EXPECT_EQ(0, SendMessageW(list, LB_GETCURSEL, 0, 0)) << "\"l\" selects ListBox";
    Sleep(600);  // the list box's search text starts afresh after half a second
    TypeText(L"l");
    p.Settle();
    EXPECT_EQ(0, SendMessageW(list, LB_GETCURSEL, 0, 0)) << "\"l\" after a pause selects it again";
    TypeText(L"x");  // "lx" now: no item, the selection stays
    p.Settle();
    EXPECT_EQ(0, SendMessageW(list, LB_GETCURSEL, 0, 0));
}

int ScrollPos(Running& p) {
    return static_cast<int>(SendMessageW(p.Find(L"ScrollBar", L"*"), SBM_GETPOS, 0, 0));
}

void ScrollBarSteps(Running& p) {
    HWND bar = p.Find(L"ScrollBar", L"*");
    ASSERT_NE(nullptr, bar);
    // One action and the position the bar must have afterwards. The actions refer to the local bar
    // handle, so they are run before this function returns.
    struct Step {
        const char* what;
        std::function<void()> act;
        int position;
    };
    // The steps build on each other and cannot be reordered: End gives 100, Page Up 99 and Left
    // 98, as page and line are both one. The keys pressed at either end must leave the position
    // alone. The last step leaves 2, which the drag below starts from.
    const Step steps[] = {
        {"shaft click", [&] { Click(bar, POINT{90, 8}); }, 1},
        {"right arrow button", [&] { Click(bar, POINT{116, 8}); }, 2},
        {"End", [&] { PressKey(VK_END); }, 100},
        {"Right at the end", [&] { PressKey(VK_RIGHT); }, 100},
        {"Page Up", [&] { PressKey(VK_PRIOR); }, 99},
        {"Left", [&] { PressKey(VK_LEFT); }, 98},
        {"Home", [&] { PressKey(VK_HOME); }, 0},
        {"Left at the start", [&] { PressKey(VK_LEFT); }, 0},
        {"Page Down", [&] { PressKey(VK_NEXT); }, 1},
        {"Down", [&] { PressKey(VK_DOWN); }, 2},
    };
    for (const Step& s : steps) {
        s.act();
        p.Settle();
        EXPECT_EQ(s.position, ScrollPos(p)) << s.what;
        // Checked right after the first step because the key steps rely on it: keys go to the
        // focused control.
        if (std::string(s.what) == "shaft click") {
            EXPECT_EQ(bar, p.Focused()) << "the click focuses the bar";
        }
    }
    // The thumb (now near the left end) dragged to the middle: the position
    // changes when it is released, not while it moves.
    MouseDown(bar, POINT{20, 8});
    p.Settle();
    SetCursorPos(0, 0);
    POINT middle{60, 8};
    // SetCursorPos works in screen coordinates, so the point in the bar has to be converted first.
    ClientToScreen(bar, &middle);
    SetCursorPos(middle.x, middle.y);
    p.Settle();
    EXPECT_EQ(2, ScrollPos(p)) << "while dragged";
    MouseUp(bar, POINT{60, 8});
    p.Settle();
    // The middle of the 121-pixel bar stands for about 50. The bounds are wide because the exact
    // value depends on the system's arrow and thumb widths and on where the thumb was held.
    EXPECT_GT(ScrollPos(p), 20) << "after release";
    EXPECT_LT(ScrollPos(p), 80);
}

// The grid's 5 x 5 cells of 20 x 15 and one-pixel lines: which show selected.
void ExpectGridSelection(Running& p, int left, int top, int right, int bottom) {
    // The four bounds are column and row numbers from 0, both ends included; row 0 and column 0
    // are the fixed cells. Every one of the 25 cells is checked, so a cell highlighted by mistake
    // fails just as a missing one does.
    HWND grid = p.Find(L"TStringGrid", L"*");
    ASSERT_NE(nullptr, grid);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // Five cells with their lines take 5 x 21 = 105 by 5 x 16 = 80 pixels.
    probe::Pixels pixels = probe::Capture(grid, Rect(0, 0, 105, 80));
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            const bool expected = col >= left && col <= right && row >= top && row <= bottom;
            // Samples one pixel near the middle of each cell, clear of the lines: cell 2,1 is read
            // at 2 x 21 + 10 = 52 and 16 + 7 = 23.
            EXPECT_EQ(expected, pixels.At(col * 21 + 10, row * 16 + 7) == highlight) << "cell " << col << "," << row;
        }
    }
}

void GridShiftRight(Running& p) {
    HWND grid = p.Find(L"TStringGrid", L"*");
    ASSERT_NE(nullptr, grid);
    // The stored selection is the first cell that is not fixed. It is the anchor that the Shift
    // key below extends from.
    ExpectGridSelection(p, 1, 1, 1, 1);
    ASSERT_TRUE(p.TabTo(grid));
    PressChord({VK_SHIFT, VK_RIGHT});
    p.Settle();
    ExpectGridSelection(p, 1, 1, 2, 1);
}

void GridFixedNeverSelected(Running& p) {
    HWND grid = p.Find(L"TStringGrid", L"*");
    ASSERT_NE(nullptr, grid);
    // The middle of cell 3,3, at 73, 55. This cell stays the anchor for the extended selections
    // further down.
    Click(grid, POINT{3 * 21 + 10, 3 * 16 + 7});
    p.Settle();
    ExpectGridSelection(p, 3, 3, 3, 3);
    Click(grid, POINT{10, 7});  // the fixed corner
    Click(grid, POINT{2 * 21 + 10, 7});  // the fixed row
    p.Settle();
    ExpectGridSelection(p, 3, 3, 3, 3);
    // Extends from the anchor 3,3 back to 1,1. The two chords after it push on towards row 0 and
    // column 0 and must have no effect.
    PressChord({VK_CONTROL, VK_SHIFT, VK_HOME});
    PressChord({VK_SHIFT, VK_UP});
    PressChord({VK_SHIFT, VK_LEFT});
    p.Settle();
    ExpectGridSelection(p, 1, 1, 3, 3);
    // A drag from a cell into the fixed corner stops at the first scrollable cell.
    MouseDown(grid, POINT{4 * 21 + 10, 4 * 16 + 7});
    p.Settle();
    SetCursorPos(0, 0);
    POINT corner{5, 5};
    ClientToScreen(grid, &corner);
    SetCursorPos(corner.x, corner.y);
    p.Settle();
    MouseUp(grid, POINT{5, 5});
    p.Settle();
    ExpectGridSelection(p, 1, 1, 4, 4);
    // Tab is not the grid's: it moves the focus on.
    PressKey(VK_TAB);
    p.Settle();
    EXPECT_NE(grid, p.Focused());
}

void GridNoScrollBars(Running& p) {
    HWND grid = p.Find(L"TStringGrid", L"*");
    ASSERT_NE(nullptr, grid);
    EXPECT_FALSE(GetWindowLongPtrW(grid, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
    RECT client{};
    GetClientRect(grid, &client);
    // A client rectangle starts at 0, 0, so right and bottom are its size. The border takes 2
    // pixels on each side: 121 - 4 = 117 and 89 - 4 = 85.
    EXPECT_EQ(117, client.right) << "121 less the sunken border";
    EXPECT_EQ(85, client.bottom);
}

void ImagePaintsNothing(Running& p) {
    // The image's whole area of 73 x 49 pixels must show nothing but the form's face colour.
    EXPECT_EQ(0, CountNot(probe::Capture(p.form, Rect(424, 24, 73, 49)), Face()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EdgeCases,
    testing::Values(
        Scenario{"PanelShowsNoText", PanelShowsNoText},
        Scenario{"SpeedButtonReadsSpeedButton", SpeedButtonReadsSpeedButton},
        Scenario{"CheckBoxUncheckedAfterTwoClicksNeverGrayed", CheckBoxTwoClicksUnchecked},
        Scenario{"RadioButton2TakesTheCheckAndTheTabStop", RadioButton2TakesCheckAndTabStop},
        Scenario{"ListX_KeepsTheSelection", [](Running& p) { TypeInList(p, {{0, L'x'}}, LB_ERR); }},
        Scenario{"ListL_PauseL_SelectsBothTimes", ListKeys},
        Scenario{"ListLThenIAtOnce_Selects", [](Running& p) { TypeInList(p, {{0, L'l'}, {0, L'i'}}, 0); }},
        Scenario{"ListXThenLAtOnce_NoMatch", [](Running& p) { TypeInList(p, {{0, L'x'}, {0, L'l'}}, LB_ERR); }},
        Scenario{"ListXPauseL_StartsAfresh", [](Running& p) { TypeInList(p, {{0, L'x'}, {600, L'l'}}, 0); }},
        Scenario{"ListXBackspace_SelectsFirst", [](Running& p) { TypeInList(p, {{0, L'x'}, {0, L'\b'}}, 0); }},
        Scenario{"ScrollBarStepsByOneEndGives100", ScrollBarSteps},
        Scenario{"GridShiftRightSelectsColumnsOneAndTwo", GridShiftRight},
        Scenario{"GridFixedCellsNeverSelected", GridFixedNeverSelected},
        Scenario{"GridShowsNoScrollBars", GridNoScrollBars},
        Scenario{"ImagePaintsNothing", ImagePaintsNothing}),
    ScenarioName);

TEST(StandardControls, EnterPressesFocusedButtonEscapeNothingAndNothingHappens) {
    Running program;
    ASSERT_NE(nullptr, program.form);
    HWND button = program.Find(L"Button", L"Button1");
    // The keys below go to whatever has the focus, so the test relies on Button1 having it from
    // the start.
    ASSERT_EQ(button, program.Focused());
    for (WORD key : {WORD(VK_RETURN), WORD(VK_ESCAPE), WORD(VK_SPACE)}) {
        PressKey(key);
        program.Settle();
        EXPECT_TRUE(program.process.Running());
        // The one window counted is the form itself; a message box or second form opened by a key
        // would make it two.
        EXPECT_EQ(1u, program.process.TopLevelWindows().size()) << "no window opened for key " << key;
        EXPECT_EQ(button, program.Focused());
        EXPECT_EQ(BS_DEFPUSHBUTTON, GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK);
    }
    // Leaving the button takes the default look away.
    PressKey(VK_TAB);
    program.Settle();
    // Tab moved the focus to another control, so the type must fall back from default to plain
    // push button.
    EXPECT_EQ(BS_PUSHBUTTON, GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK);
    Screenshot(L"stdctrls_after_keys");
    // The controls' windows go with the form: closing ends the program with 0.
    PostMessageW(program.form, WM_CLOSE, 0, 0);
    // Starts as something other than 0, so that the final check passes only if a real exit code
    // was stored.
    DWORD code = 99;
    ASSERT_TRUE(program.process.WaitForExit(10000, &code)) << "the program did not end after closing";
    EXPECT_EQ(0u, code);
}

}  // namespace
