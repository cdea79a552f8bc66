// The common controls inside the program's own process: the values the controls'
// data hold behind the windows, and the user's changes written back into them.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cmath>

#include "classlib/datetimeparts.h"
#include "classlib/platform.h"
#include "classlib/win/application.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/forms_win.h"
#include "classlib/win/platform_win.h"
#include "forms/Unit1.h"

namespace {

// A date and time is held as one double: whole days before the point, the part of a day after it,
// so 38840.25 yields 0.25, or 06:00. trunc rounds toward zero and fabs drops the sign, so a value
// of -1.25 also yields 0.25.
double TimeOfDay(double value) { return std::fabs(value - std::trunc(value)); }

// Null for a control that has no peer, so tests assert on the result before they send to it.
HWND WindowOf(const TControl* control) {
    WindowPeer* peer = WindowPeer::Of(*control);
    return peer ? peer->Handle() : nullptr;
}

// In the program's own thread: its loop turns here; the short sleeps let the
// platform's events from the display (paints, focus) reach the thread between turns.
void Pump() {
    // Five turns with 10 ms between them give a chain of events, where one message leads to the
    // next, about 50 ms to run out.
    for (int i = 0; i < 5; ++i) {
        Application->ProcessMessages();
        Sleep(10);
    }
}

// One Form1 serves the whole suite, so what a test leaves in a control is what the next one finds.
// The stored 3 May is checked before the test that clicks 10 May, and the slider's table counts on
// a start at 0.
class InProcess : public testing::Test {
protected:
    static void SetUpTestSuite() {
        InstallWindowsPlatform();
        // The two clock readings enclose the form's creation: a time of day taken while the form
        // was built has to lie between them.
        before_ = CurrentPlatform().Now();
        Application->CreateForm(Form1);
        after_ = CurrentPlatform().Now();
        ShowMainForm(*Form1);
        Pump();
    }

    // Static because googletest makes a new fixture object for each test, while the set-up of the
    // suite runs once, without an object.
    static double before_, after_;
};

double InProcess::before_ = 0;
double InProcess::after_ = 0;

TEST_F(InProcess, CalendarKeepsTheStoredDayAtTheTimeOfConstructionAndThePickerTheStoredTime) {
    ASSERT_NE(nullptr, Form1);
    const double calendar = Form1->MonthCalendar1->DateTime();
    // Day numbers count from 30 December 1899, which puts 3 May 2006 at 38840.
    EXPECT_EQ(38840.0, std::trunc(calendar)) << "3 May 2006";
    // The time of day falls back to 0 at midnight, so the bounds mean something only when both
    // readings belong to one day.
    if (std::trunc(before_) == std::trunc(after_)) {  // not across midnight
        EXPECT_GE(TimeOfDay(calendar), TimeOfDay(before_));
        EXPECT_LE(TimeOfDay(calendar), TimeOfDay(after_));
    }
    EXPECT_NE(std::lround(TimeOfDay(38840.0107370949) * 86400), std::lround(TimeOfDay(calendar) * 86400))
        << "not the stored 00:15:27 (unless the form was built at that second)";
    // The tolerance of 1e-9 day is under a tenth of a millisecond. The fraction .9197591782 stands
    // for 22:04:27.
    EXPECT_NEAR(38840.9197591782, Form1->DateTimePicker1->DateTime(), 1e-9);

    SYSTEMTIME selected{};
    // The window belongs to this process, so the message can take the address of a local structure
    // directly.
    SendMessageW(WindowOf(Form1->MonthCalendar1), MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&selected));
    EXPECT_EQ(2006, selected.wYear);
    EXPECT_EQ(5, selected.wMonth);
    EXPECT_EQ(3, selected.wDay);
    std::printf("the platform calendar reports %02d:%02d:%02d.%03d; the control's data holds %.10f\n",
                selected.wHour, selected.wMinute, selected.wSecond, selected.wMilliseconds, calendar);
}

// Each step states both positions, so a key sent to one control must also leave the other's data
// as it was.
TEST_F(InProcess, SliderAndUpDownKeysAreWrittenBackToThePosition) {
    HWND bar = WindowOf(Form1->TrackBar1);
    HWND upDown = WindowOf(Form1->UpDown1);
    ASSERT_TRUE(bar && upDown);
    struct Step {
        HWND window;
        WPARAM key;
        int slider, upDownPosition;
    };
    // Right adds a line of 1, Page Down a page of 2 (1 to 3), End and Home go to 10 and 0. The
    // up-down then counts 1, 2, 1 while the slider rests at 0.
    const Step steps[] = {
        {bar, VK_RIGHT, 1, 0}, {bar, VK_NEXT, 3, 0}, {bar, VK_END, 10, 0}, {bar, VK_HOME, 0, 0},
        {upDown, VK_UP, 0, 1}, {upDown, VK_UP, 0, 2}, {upDown, VK_DOWN, 0, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << step.key);
        SendMessageW(step.window, WM_KEYDOWN, step.key, 0);
        SendMessageW(step.window, WM_KEYUP, step.key, 0);
        Pump();
        // Read from the control's data and not from the window: a change that moved the thumb but
        // was not written back fails here.
        EXPECT_EQ(step.slider, Form1->TrackBar1->Position());
        EXPECT_EQ(step.upDownPosition, Form1->UpDown1->Position());
    }
}

TEST_F(InProcess, DayChangedInThePickerKeepsTheTimeOfDayHeld) {
    HWND picker = WindowOf(Form1->DateTimePicker1);
    ASSERT_NE(nullptr, picker);
    const double heldTime = TimeOfDay(Form1->DateTimePicker1->DateTime());
    SetFocus(picker);
    // Which field the keys reach depends on the system's date format, so the new date is not
    // predicted but read back from the picker below.
    for (WPARAM key : {VK_RIGHT, VK_UP}) {  // onto a field, then one up
        SendMessageW(picker, WM_KEYDOWN, key, 0);
        SendMessageW(picker, WM_KEYUP, key, 0);
    }
    Pump();
    SYSTEMTIME shown{};
    SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
    // Without a changed date the comparisons below would pass even if nothing had been written
    // back.
    ASSERT_FALSE(shown.wYear == 2006 && shown.wMonth == 5 && shown.wDay == 3) << "the key changed no field";
    DateTimeParts day;
    day.year = shown.wYear;
    day.month = shown.wMonth;
    day.day = shown.wDay;
    // Only year, month and day were filled in, so the encoded value is compared with the whole
    // part of the held one.
    EXPECT_EQ(EncodeDateTime(day), std::trunc(Form1->DateTimePicker1->DateTime()));
    // Compared without a tolerance: the fraction has to survive the change of day exactly, not
    // just to the second.
    EXPECT_EQ(heldTime, TimeOfDay(Form1->DateTimePicker1->DateTime()));
}

TEST_F(InProcess, DayClickedInTheCalendarKeepsTheTimeOfDayHeld) {
    // A click on 10 May in the calendar: found by asking the calendar what lies where.
    HWND calendar = WindowOf(Form1->MonthCalendar1);
    const double calendarTime = TimeOfDay(Form1->MonthCalendar1->DateTime());
    RECT client{};
    GetClientRect(calendar, &client);
    POINT target{-1, -1};
    // Probes the client area on a grid of 2 pixels, row by row. A target.x of -1 means not found
    // yet and keeps both loops going; the first hit ends them.
    for (int y = 0; y < client.bottom && target.x < 0; y += 2) {
        for (int x = 0; x < client.right && target.x < 0; x += 2) {
            MCHITTESTINFO hit{};
            hit.cbSize = MCHITTESTINFO_V1_SIZE;
            hit.pt = POINT{x, y};
            // Equality with MCHT_CALENDARDATE leaves out the greyed days of the neighbouring
            // months, whose codes carry further bits.
            if (SendMessageW(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) == MCHT_CALENDARDATE &&
                hit.st.wMonth == 5 && hit.st.wDay == 10) {
                target = hit.pt;
            }
        }
    }
    ASSERT_GE(target.x, 0) << "10 May is not shown";
    SendMessageW(calendar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(target.x, target.y));
    SendMessageW(calendar, WM_LBUTTONUP, 0, MAKELPARAM(target.x, target.y));
    Pump();
    EXPECT_EQ(38847.0, std::trunc(Form1->MonthCalendar1->DateTime())) << "10 May 2006";
    EXPECT_EQ(calendarTime, TimeOfDay(Form1->MonthCalendar1->DateTime()));
}

TEST_F(InProcess, TreeSelectionExpandsAndFoldsTheNodesData) {
    HWND tree = WindowOf(Form1->TreeView1);
    ASSERT_NE(nullptr, tree);
    TTreeNode* test1 = Form1->TreeView1->Items()->Item(0);
    TTreeNode* test4 = Form1->TreeView1->Items()->Item(1);
    // Walks from the first root along its siblings, so children that were opened in between do not
    // shift the index.
    auto root = [&](int index) {
        auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        for (int i = 0; i < index; ++i) {
            item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
        }
        return reinterpret_cast<LPARAM>(item);
    };
    EXPECT_FALSE(test1->Expanded());
    EXPECT_FALSE(test4->Expanded());
    // A tree view sends its selection notifications within the call, so the nodes' data is checked
    // with no Pump first.
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, root(0));
    EXPECT_TRUE(test1->Expanded());
    EXPECT_FALSE(test4->Expanded());
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, root(1));
    EXPECT_FALSE(test1->Expanded());
    EXPECT_TRUE(test4->Expanded());
}

TEST_F(InProcess, RichEditTypingIsWrittenBackToLines) {
    HWND edit = WindowOf(Form1->RichEdit1);
    ASSERT_NE(nullptr, edit);
    SetFocus(edit);
    // Places the caret after the nine characters of "RichEdit1" with nothing selected, so the
    // typing adds and replaces nothing.
    SendMessageW(edit, EM_SETSEL, 9, 9);
    // The carriage return starts a second line, which is why Lines must hold two entries
    // afterwards.
    for (wchar_t c : {L'\r', L'x', L'y'}) SendMessageW(edit, WM_CHAR, c, 0);
    Pump();
    EXPECT_EQ((std::vector<std::string>{"RichEdit1", "xy"}), Form1->RichEdit1->Lines()->ToVector());
}

}  // namespace
