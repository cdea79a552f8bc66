// The common controls of the running Tamarin1.exe, read from its real windows and
// driven through the system's input queue.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/win/comctrls/remote_controls.h"
#include "tests/win/harness/harness.h"

using namespace harness;

namespace {

// Halves are cut to whole pixels: a rectangle {0, 0, 13, 21} gives (6, 10).
POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Each test starts its own process, so it meets the form as stored, whatever earlier tests did.
// The windows belong to that other process: messages with plain numbers go through SendMessageW,
// while those that fill a structure go through the remote helpers, since an address here means
// nothing there.
class CommonControls : public testing::Test {
protected:
    void SetUp() override {
        GetLocalTime(&started_);
        program_ = std::make_unique<Process>(TamarinExe());
        form_ = program_->WaitForMainWindow();
        GetLocalTime(&shown_);
        // A fatal failure in SetUp makes googletest skip the test's body, so the tests can use
        // form_ without checking it.
        ASSERT_NE(nullptr, form_) << "the main window did not appear";
        BringToFront(form_);
        Settle(program_->Handle());
    }

    // Reports a missing window but still returns null, as ASSERT macros cannot be used in a
    // function that returns a value. Callers that go on to use the window assert on it themselves.
    HWND Control(const wchar_t* className) const {
        HWND window = remote::ChildOfClass(form_, className);
        EXPECT_NE(nullptr, window) << "no child window of class " << testing::PrintToString(std::wstring(className));
        return window;
    }
    HANDLE Program() const { return program_->Handle(); }
    void Wait() const { Settle(program_->Handle()); }
    // The click travels through the input queue, so the program may not have handled it when Click
    // returns; a result read without the wait could be the old one.
    void ClickAndWait(HWND window, POINT at) const {
        Click(window, at);
        Wait();
    }

    std::unique_ptr<Process> program_;
    HWND form_ = nullptr;
    SYSTEMTIME started_{}, shown_{};  // just before the program started, once its window showed
};

// 00:15:27 gives 927. Milliseconds are dropped, so times within the same second compare as equal.
int SecondOfDay(const SYSTEMTIME& t) { return (t.wHour * 60 + t.wMinute) * 60 + t.wSecond; }

TEST_F(CommonControls, ClassRectangleAndTabStopOfEveryControl) {
    struct Case {
        const wchar_t* className;
        // Given as left, top, right, bottom: {296, 88, 417, 137} is 121 wide and 49 high.
        RECT rect;  // in the form's client area
        bool tabStop;
    };
    const Case cases[] = {
        {L"RICHEDIT", {296, 88, 417, 137}, true},
        {L"msctls_trackbar32", {432, 88, 582, 133}, true},
        {L"msctls_progress32", {144, 264, 294, 281}, false},
        {L"msctls_updown32", {512, 24, 529, 49}, false},
        {L"SysDateTimePick32", {144, 232, 330, 252}, true},
        {L"SysMonthCal32", {392, 144, 583, 298}, false},
        {L"SysTreeView32", {8, 312, 129, 409}, true},
        {L"SysListView32", {136, 296, 377, 377}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.className)));
        HWND window = Control(c.className);
        ASSERT_NE(nullptr, window);
        RECT rect = RectInParent(window);
        // Compared side by side, since RECT has no equality operator and a failure then names the
        // edge that is off.
        EXPECT_EQ(c.rect.left, rect.left);
        EXPECT_EQ(c.rect.top, rect.top);
        EXPECT_EQ(c.rect.right, rect.right);
        EXPECT_EQ(c.rect.bottom, rect.bottom);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_TRUE(IsWindowEnabled(window));
        EXPECT_EQ(c.tabStop, (GetWindowLongPtrW(window, GWL_STYLE) & WS_TABSTOP) != 0);
    }
}

TEST_F(CommonControls, RangeAndPositionOfSliderProgressBarAndUpDown) {
    struct Values {
        long min, max, position;
    };
    struct Case {
        const wchar_t* className;
        Values expected;
        // Each control has its own messages for the same three numbers. A lambda without captures
        // converts to this plain function pointer, so one loop can serve all the rows.
        Values (*read)(HWND);
    };
    const Case cases[] = {
        {L"msctls_trackbar32", {0, 10, 0},
         [](HWND w) {
             return Values{static_cast<long>(SendMessageW(w, TBM_GETRANGEMIN, 0, 0)),
                           static_cast<long>(SendMessageW(w, TBM_GETRANGEMAX, 0, 0)),
                           static_cast<long>(SendMessageW(w, TBM_GETPOS, 0, 0))};
         }},
        {L"msctls_progress32", {0, 100, 0},
         [](HWND w) {
             // TRUE asks for the lower limit, FALSE for the upper one.
             return Values{static_cast<long>(SendMessageW(w, PBM_GETRANGE, TRUE, 0)),
                           static_cast<long>(SendMessageW(w, PBM_GETRANGE, FALSE, 0)),
                           static_cast<long>(SendMessageW(w, PBM_GETPOS, 0, 0))};
         }},
        {L"msctls_updown32", {0, 100, 0},
         [](HWND w) {
             const LRESULT range = SendMessageW(w, UDM_GETRANGE, 0, 0);  // MAKELONG(max, min)
             // The maximum sits in the low word and the minimum in the high one. The casts to
             // short keep the sign, so a negative limit would not turn into a large positive one.
             return Values{static_cast<short>(HIWORD(range)), static_cast<short>(LOWORD(range)),
                           static_cast<long>(SendMessageW(w, UDM_GETPOS32, 0, 0))};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.className)));
        HWND window = Control(c.className);
        ASSERT_NE(nullptr, window);
        const Values actual = c.read(window);
        EXPECT_EQ(c.expected.min, actual.min);
        EXPECT_EQ(c.expected.max, actual.max);
        EXPECT_EQ(c.expected.position, actual.position);
    }
    const LONG_PTR progressStyle = GetWindowLongPtrW(Control(L"msctls_progress32"), GWL_STYLE);
    EXPECT_FALSE(progressStyle & PBS_SMOOTH) << "a segmented bar";
    HWND upDown = Control(L"msctls_updown32");
    EXPECT_FALSE(GetWindowLongPtrW(upDown, GWL_STYLE) & UDS_WRAP);
    EXPECT_EQ(0, SendMessageW(upDown, UDM_GETBUDDY, 0, 0)) << "no buddy";
}

TEST_F(CommonControls, SliderTicksSizesAndEmptySelection) {
    HWND bar = Control(L"msctls_trackbar32");
    ASSERT_NE(nullptr, bar);
    const LONG_PTR style = GetWindowLongPtrW(bar, GWL_STYLE);
    EXPECT_TRUE(style & TBS_AUTOTICKS);
    // TBS_HORZ and TBS_BOTTOM are both 0 and cannot be tested as bits; they hold when none of the
    // opposite styles is set.
    EXPECT_FALSE(style & (TBS_VERT | TBS_TOP | TBS_BOTH | TBS_NOTICKS)) << "horizontal, ticks below";
    EXPECT_TRUE(style & TBS_FIXEDLENGTH);
    EXPECT_TRUE(style & TBS_ENABLESELRANGE);
    // One tick for each position from 0 to 10, both ends included, makes eleven.
    EXPECT_EQ(11, SendMessageW(bar, TBM_GETNUMTICS, 0, 0));
    EXPECT_EQ(1, SendMessageW(bar, TBM_GETLINESIZE, 0, 0));
    EXPECT_EQ(2, SendMessageW(bar, TBM_GETPAGESIZE, 0, 0));
    EXPECT_EQ(20, SendMessageW(bar, TBM_GETTHUMBLENGTH, 0, 0));
    // The slider can show a selected range, but start and end are both 0, so there is none to
    // draw.
    EXPECT_EQ(0, SendMessageW(bar, TBM_GETSELSTART, 0, 0));
    EXPECT_EQ(0, SendMessageW(bar, TBM_GETSELEND, 0, 0));
}

TEST_F(CommonControls, SliderKeysMoveByLineAndPageWithinZeroToTen) {
    HWND bar = Control(L"msctls_trackbar32");
    ASSERT_NE(nullptr, bar);
    // A click on the thumb focuses the slider without moving it.
    ClickAndWait(bar, Center(remote::Exchange(Program(), bar, TBM_GETTHUMBRECT, 0, RECT{})));
    ASSERT_EQ(bar, remote::FocusedWindow(form_));
    // The table below counts from 0, so a click that had moved the thumb must end the test here.
    ASSERT_EQ(0, SendMessageW(bar, TBM_GETPOS, 0, 0));
    struct Step {
        WORD key;
        long position;
    };
    // With a line of 1 and a page of 2, Page Down takes 2 to 4 and Page Up takes it back. At 0
    // Left and Page Up change nothing, at 10 Page Down and Right change nothing, and Page Up from
    // 10 gives 8.
    const Step steps[] = {
        {VK_RIGHT, 1}, {VK_RIGHT, 2}, {VK_NEXT, 4}, {VK_PRIOR, 2}, {VK_LEFT, 1}, {VK_LEFT, 0},
        {VK_LEFT, 0},  {VK_PRIOR, 0}, {VK_END, 10}, {VK_NEXT, 10}, {VK_RIGHT, 10}, {VK_PRIOR, 8},
        {VK_HOME, 0},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << ++n << ", key 0x" << std::hex << step.key);
        // The key goes to whichever window has the focus, not to a window named here, so the focus
        // is checked again after each step.
        PressKey(step.key);
        Wait();
        EXPECT_EQ(step.position, SendMessageW(bar, TBM_GETPOS, 0, 0));
        EXPECT_EQ(bar, remote::FocusedWindow(form_)) << "the key stays with the slider";
    }
}

TEST_F(CommonControls, UpDownArrowsStopAtTheEnds) {
    HWND upDown = Control(L"msctls_updown32");
    ASSERT_NE(nullptr, upDown);
    RECT client{};
    GetClientRect(upDown, &client);
    // The arrows lie one above the other, so a quarter and three quarters of the height fall
    // inside the upper and the lower one. For a client area of 17 by 25 these are (8, 6) and (8,
    // 18).
    const POINT up{client.right / 2, client.bottom / 4}, down{client.right / 2, client.bottom * 3 / 4};
    struct Step {
        POINT at;
        long position;
    };
    // A click down at 0 must leave 0, at the start and again at the end; a control that wraps
    // would jump to 100.
    const Step steps[] = {{down, 0}, {up, 1}, {up, 2}, {down, 1}, {down, 0}, {down, 0}};
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "click " << ++n);
        ClickAndWait(upDown, step.at);
        EXPECT_EQ(step.position, SendMessageW(upDown, UDM_GETPOS32, 0, 0));
    }
}

TEST_F(CommonControls, TabVisitsTheFocusableControlsAndNeverUpDownProgressOrCalendar) {
    HWND richEdit = Control(L"RICHEDIT");
    ASSERT_NE(nullptr, richEdit);
    // Gives the round of Tab presses a known control to start from.
    ClickAndWait(richEdit, POINT{100, 30});
    ASSERT_EQ(richEdit, remote::FocusedWindow(form_));
    const std::set<HWND> never = {Control(L"msctls_updown32"), Control(L"msctls_progress32"),
                                  Control(L"SysMonthCal32")};
    std::set<HWND> visited;
    // Far more presses than the form has stops among these controls, so the focus has room to go
    // round more than once.
    for (int i = 0; i < 80; ++i) {
        PressKey(VK_TAB);
        Wait();
        HWND focused = remote::FocusedWindow(form_);
        // The focus may be in a window inside a control, so the walk climbs from it to the form.
        // Each window on the way is held against the forbidden ones, and the form's direct child
        // is recorded as visited.
        for (HWND w = focused; w && w != form_; w = GetParent(w)) {
            EXPECT_EQ(0u, never.count(w)) << "Tab reached " << testing::PrintToString(ClassOf(w));
            if (GetParent(w) == form_) visited.insert(w);
        }
    }
    for (const wchar_t* className :
         {L"RICHEDIT", L"msctls_trackbar32", L"SysDateTimePick32", L"SysTreeView32", L"SysListView32"}) {
        EXPECT_EQ(1u, visited.count(Control(className))) << "Tab never reached " << testing::PrintToString(std::wstring(className));
    }
    EXPECT_EQ(0, SendMessageW(Control(L"msctls_progress32"), PBM_GETPOS, 0, 0)) << "the progress bar stays empty";
}

TEST_F(CommonControls, RichEditShowsItsLineInTheFormFontAndWrapsWithoutScrollBars) {
    HWND edit = Control(L"RICHEDIT");
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(L"RichEdit1", TextOf(edit));
    CHARFORMATW query{};
    // The control tells the versions of this structure apart by its size, so the field must be set
    // before the message is sent.
    query.cbSize = sizeof query;
    const CHARFORMATW format = remote::Exchange(Program(), edit, EM_GETCHARFORMAT, SCF_DEFAULT, query);
    EXPECT_EQ(std::wstring(L"ＭＳ Ｐゴシック"), std::wstring(format.szFaceName));
    EXPECT_EQ(SHIFTJIS_CHARSET, format.bCharSet);
    // 12 pixels at 96 per inch are an eighth of an inch, and 1440 twips to the inch make that 180.
    EXPECT_EQ(180, format.yHeight) << "12 pixels at 96 pixels per inch, in twips";
    EXPECT_EQ(1, SendMessageW(edit, EM_GETLINECOUNT, 0, 0));

    ClickAndWait(edit, POINT{100, 10});
    // Ctrl+End moves the caret behind the text, wherever the click had put it, so the typed words
    // are appended.
    PressChord({VK_CONTROL, VK_END});
    TypeText(L" and a line far too long for one hundred and twenty pixels");
    const std::wstring typed = L"RichEdit1 and a line far too long for one hundred and twenty pixels";
    // Ends as soon as the whole text is there and gives up after 150 waits; the comparison that
    // follows then shows what did arrive.
    for (int i = 0; i < 150 && TextOf(edit) != typed; ++i) Wait();  // typed input arrives in its own time
    EXPECT_EQ(typed, TextOf(edit));
    // A lower bound, because the exact number of lines depends on the widths of the font in use.
    EXPECT_GE(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 3) << "the long line wraps";
    const LONG_PTR style = GetWindowLongPtrW(edit, GWL_STYLE);
    EXPECT_FALSE(style & (WS_HSCROLL | WS_VSCROLL));
    // With this style a line would scroll sideways instead of wrapping.
    EXPECT_FALSE(style & ES_AUTOHSCROLL);
    RECT client{}, window{};
    GetClientRect(edit, &client);
    GetWindowRect(edit, &window);
    // Only the border may separate window and client area. With an edge of 2 pixels, a width of
    // 121 leaves 117; a scroll bar would take more.
    EXPECT_EQ(window.right - window.left - 2 * GetSystemMetrics(SM_CXEDGE), client.right)
        << "no room taken by a vertical scroll bar";
    EXPECT_EQ(window.bottom - window.top - 2 * GetSystemMetrics(SM_CYEDGE), client.bottom)
        << "no room taken by a horizontal scroll bar";
    Screenshot(L"comctrls_richedit_wrapped");
}

TEST_F(CommonControls, DatePickerAndCalendarHoldTheStoredDaysAndTheCalendarColours) {
    HWND picker = Control(L"SysDateTimePick32");
    HWND calendar = Control(L"SysMonthCal32");
    ASSERT_NE(nullptr, picker);
    ASSERT_NE(nullptr, calendar);
    // GDT_VALID is 0, so the start at -1 keeps a result that was never filled in from passing as
    // valid.
    LRESULT valid = -1;
    const SYSTEMTIME picked = remote::Exchange(Program(), picker, DTM_GETSYSTEMTIME, 0, SYSTEMTIME{}, &valid);
    EXPECT_EQ(GDT_VALID, valid);
    EXPECT_EQ(2006, picked.wYear);
    EXPECT_EQ(5, picked.wMonth);
    EXPECT_EQ(3, picked.wDay);
    // The time of day stored with the date, 22:04:27, is there even though the picker shows only a
    // date.
    EXPECT_EQ(22, picked.wHour);
    EXPECT_EQ(4, picked.wMinute);
    EXPECT_EQ(27, picked.wSecond);
    const LONG_PTR pickerStyle = GetWindowLongPtrW(picker, GWL_STYLE);
    // DTS_SHORTDATEFORMAT is 0, so this asks that neither the long date nor the time format is
    // set.
    EXPECT_EQ(DTS_SHORTDATEFORMAT, pickerStyle & (DTS_LONGDATEFORMAT | DTS_TIMEFORMAT));
    EXPECT_FALSE(pickerStyle & (DTS_SHOWNONE | DTS_RIGHTALIGN | DTS_UPDOWN | DTS_APPCANPARSE));

    const SYSTEMTIME selected = remote::Exchange(Program(), calendar, MCM_GETCURSEL, 0, SYSTEMTIME{});
    EXPECT_EQ(2006, selected.wYear);
    EXPECT_EQ(5, selected.wMonth);
    EXPECT_EQ(3, selected.wDay);
    // The platform keeps the time of day it was given: the moment the form was built.
    if (started_.wDay == shown_.wDay) {  // not across midnight
        // Both bounds are in whole seconds, like the value, so a form built within the second of
        // either reading still passes.
        EXPECT_GE(SecondOfDay(selected), SecondOfDay(started_));
        EXPECT_LE(SecondOfDay(selected), SecondOfDay(shown_));
    }
    EXPECT_NE(15 * 60 + 27, SecondOfDay(selected)) << "not the stored 00:15:27";
    // Laid out as the two SYSTEMTIME values in a row that MCM_GETMONTHRANGE fills in, first and
    // last.
    struct MonthRange {
        SYSTEMTIME first, last;
    };
    // GMR_VISIBLE counts only months shown in full; the trailing days of April at the top would
    // otherwise make April the first.
    const MonthRange shown = remote::Exchange(Program(), calendar, MCM_GETMONTHRANGE, GMR_VISIBLE, MonthRange{});
    EXPECT_EQ(2006, shown.first.wYear);
    EXPECT_EQ(5, shown.first.wMonth) << "the calendar opens on May 2006";

    struct Colour {
        int part;
        COLORREF expected;
    };
    // System colours are asked for at run time, so those rows follow the colour scheme of the
    // machine; the two given as RGB must stay white under any scheme.
    const Colour colours[] = {
        {MCSC_BACKGROUND, GetSysColor(COLOR_WINDOW)},
        {MCSC_TEXT, GetSysColor(COLOR_WINDOWTEXT)},
        {MCSC_TITLEBK, GetSysColor(COLOR_ACTIVECAPTION)},
        {MCSC_TITLETEXT, RGB(255, 255, 255)},
        {MCSC_MONTHBK, RGB(255, 255, 255)},
        {MCSC_TRAILINGTEXT, GetSysColor(COLOR_INACTIVECAPTIONTEXT)},
    };
    for (const Colour& c : colours) {
        SCOPED_TRACE(testing::Message() << "colour part " << c.part);
        // For the picker these are the colours of the calendar it drops down, numbered by the same
        // MCSC_ parts as the standing calendar.
        EXPECT_EQ(c.expected, static_cast<COLORREF>(SendMessageW(picker, DTM_GETMCCOLOR, c.part, 0)));
        EXPECT_EQ(c.expected, static_cast<COLORREF>(SendMessageW(calendar, MCM_GETCOLOR, c.part, 0)));
    }
}

TEST_F(CommonControls, TreeOpensTheSelectedNodeAndFoldsTheOneLeftAndRefusesEditing) {
    HWND tree = Control(L"SysTreeView32");
    ASSERT_NE(nullptr, tree);
    // Counts the nodes inside folded ones too: two roots with two children each.
    EXPECT_EQ(6, SendMessageW(tree, TVM_GETCOUNT, 0, 0));
    EXPECT_EQ(19, SendMessageW(tree, TVM_GETINDENT, 0, 0));
    const LONG_PTR style = GetWindowLongPtrW(tree, GWL_STYLE);
    EXPECT_EQ(static_cast<LONG_PTR>(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_FULLROWSELECT),
              style & (TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_FULLROWSELECT));
    EXPECT_FALSE(style & (TVS_EDITLABELS | TVS_NOTOOLTIPS | TVS_SHOWSELALWAYS));

    using Lines = std::vector<std::wstring>;
    // Both roots start folded, so only their own two lines show.
    EXPECT_EQ((Lines{L"test1", L"test4"}), remote::VisibleTreeLines(Program(), tree).Get());
    struct Step {
        const wchar_t* select;
        Lines shown;
    };
    // Selecting test1 opens it, and moving to test4 folds test1 and opens test4. test5 lies inside
    // test4, so going there folds nothing; going back to test1 leaves that branch and folds test4.
    const Step steps[] = {
        {L"test1", {L"test1", L"test2", L"test3", L"test4"}},
        {L"test4", {L"test1", L"test4", L"test5", L"test6"}},
        {L"test5", {L"test1", L"test4", L"test5", L"test6"}},
        {L"test1", {L"test1", L"test2", L"test3", L"test4"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(step.select)));
        // Looked up anew in each step and only among visible nodes: test5 can be found because the
        // step before it opened test4.
        HTREEITEM item = remote::VisibleTreeItem(Program(), tree, step.select).Get();
        ASSERT_NE(nullptr, item);
        ClickAndWait(tree, Center(remote::TreeItemRect(Program(), tree, item).Get()));
        EXPECT_EQ(item, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)));
        EXPECT_EQ(step.shown, remote::VisibleTreeLines(Program(), tree).Get());
    }
    Screenshot(L"comctrls_tree_test1_open");

    HTREEITEM first = remote::VisibleTreeItem(Program(), tree, L"test1").Get();
    // The message returns the handle of the edit box, so 0 means the tree refused. The node's
    // handle is a plain value to this process and can be sent as it is.
    EXPECT_EQ(0, SendMessageW(tree, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(first)));
    Wait();
    EXPECT_EQ(nullptr, FindDescendant(tree, L"Edit")) << "no edit box over the node";
    EXPECT_EQ(L"test1", remote::TreeItemText(Program(), tree, first).Get());
}

TEST_F(CommonControls, ListShowsItsColumnsAndRowsSelectsSeveralAndSortsNothing) {
    HWND list = Control(L"SysListView32");
    ASSERT_NE(nullptr, list);
    auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    ASSERT_NE(nullptr, header);
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"c", L"b"}), remote::HeaderTexts(Program(), header).Get());
    const int widths[] = {50, 80, 80};
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(widths[column], SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0)) << "column " << column;
    }
    using Rows = std::vector<std::vector<std::wstring>>;
    // A row is its caption followed by its subitems, in the order of the columns a, c, b.
    const Rows stored = {{L"01", L"test1-1", L"test1-2"},
                         {L"02", L"test2-1", L"test2-2"},
                         {L"03", L"test3-1", L"test3-2"}};
    EXPECT_EQ(stored, remote::ListRows(Program(), list, 3).Get());
    const LONG_PTR style = GetWindowLongPtrW(list, GWL_STYLE);
    // The view is a number within LVS_TYPEMASK and not a bit of its own, so it is compared under
    // the mask.
    EXPECT_EQ(LVS_REPORT, style & LVS_TYPEMASK);
    EXPECT_FALSE(style & (LVS_SINGLESEL | LVS_EDITLABELS | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER));
    const LRESULT extended = SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    // Four flags are masked and two expected: grid lines and full rows on, dragging of headers and
    // check boxes off.
    EXPECT_EQ(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
              extended & (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_CHECKBOXES));

    struct Step {
        WORD modifier;  // 0: a plain click
        int row;
        std::vector<int> selected;
    };
    // Shift extends from the row clicked first, so 0 and then 2 select 0, 1, 2; Ctrl on row 1
    // takes it out again. A plain click on 1 drops the rest and Ctrl adds 2. The opening plain
    // click also clears what an earlier run left selected, so a repeated run starts alike.
    const Step steps[] = {
        {0, 0, {0}},
        {VK_SHIFT, 2, {0, 1, 2}},
        {VK_CONTROL, 1, {0, 2}},
        {0, 1, {1}},
        {VK_CONTROL, 2, {1, 2}},
    };
    // Under Wine a warp of the pointer (SetCursorPos, by any program on the display)
    // makes the X11 driver set the modifier keys to what the X server holds, and one
    // given through SendInput is not among them: the pointer is moved first, the
    // modifier goes down, the button is pressed where the pointer is. The X server may
    // still tell the program of the warp after the modifier went down; such a click
    // found no modifier, and the whole run of clicks is made again.
    auto clickRows = [&]() -> bool {
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << "modifier 0x" << std::hex << step.modifier << ", row " << step.row);
            POINT at = Center(remote::ListItemRect(Program(), list, step.row).Get());
            // The item's rectangle is in the list's client coordinates, while the pointer is moved
            // in those of the screen.
            ClientToScreen(list, &at);
            winread::MoveCursor(at);
            Wait();
            // Taken by the program before the click comes and let go only after the
            // click was handled: the click finds it held whenever the list reads the
            // keys, from the message or from the thread's key state.
            if (step.modifier) {
                KeyDown(step.modifier);
                Wait();
            }
            winread::MouseButton(MOUSEEVENTF_LEFTDOWN);
            winread::MouseButton(MOUSEEVENTF_LEFTUP);
            Wait();
            // The high bit tells whether the key is down at this moment, so it has to be read
            // before KeyUp releases it.
            const bool held = !step.modifier || (GetAsyncKeyState(step.modifier) & 0x8000);
            if (step.modifier) {
                KeyUp(step.modifier);
                Wait();
            }
            // Leaves before the selection is compared, so a lost modifier is not counted against
            // the list. The key has been released by now and does not carry over into the next
            // run.
            if (!held) return false;
            EXPECT_EQ(step.selected, remote::SelectedRows(list));
        }
        return true;
    };
    int runs = 0;
    bool delivered = false;
    // Repeats only for a lost modifier: a wrong selection is recorded as a failure inside the run
    // and is not wiped out by another one.
    while (!delivered && runs < 3) {
        ++runs;
        delivered = clickRows();
    }
    ASSERT_TRUE(delivered) << "in each of " << runs << " runs of clicks the platform let go of a modifier";
    if (runs > 1) std::printf("the run of clicks was made %d times: the platform let go of a modifier\n", runs);
    for (int column = 0; column < 3; ++column) {
        ClickAndWait(header, Center(remote::HeaderItemRect(Program(), header, column).Get()));
        // The rows are read again after each header, so a sort by any one column would show, even
        // if a later click reversed it.
        EXPECT_EQ(stored, remote::ListRows(Program(), list, 3).Get()) << "after a click on header " << column;
    }
    // Asks to edit the caption of row 0; as with the tree, 0 instead of an edit box's handle is
    // the refusal.
    EXPECT_EQ(0, SendMessageW(list, LVM_EDITLABELW, 0, 0));
    Wait();
    EXPECT_EQ(nullptr, FindDescendant(list, L"Edit")) << "no edit box over the caption";
    EXPECT_EQ(stored, remote::ListRows(Program(), list, 3).Get());
    Screenshot(L"comctrls_list_selected");
}

}  // namespace
