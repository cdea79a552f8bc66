// The program's form built in this process: what the user does to the standard
// controls' windows is written back into their data, and pressing a button runs
// its (here: the test's) click handler exactly when it should.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/win/application.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/forms_win.h"
#include "classlib/win/platform_win.h"
#include "forms/Unit1.h"
#include "winread/input.h"

namespace {

// One form serves every test in the suite, so checks, text and positions left by one test are what
// the next one finds. Each test therefore focuses or sets what it needs before it acts.
class FormInProcess : public testing::Test {
protected:
    // The platform is installed before the form exists, and the form is shown before its window
    // handle is asked for, because Window gives null for a control without a peer.
    static void SetUpTestSuite() {
        InstallWindowsPlatform();
        Application->CreateForm(Form1);
        ShowMainForm(*Form1);
        SetForegroundWindow(Window(Form1));
        Pump(200);
    }

    static HWND Window(TControl* control) {
        WindowPeer* peer = WindowPeer::Of(*control);
        return peer ? peer->Handle() : nullptr;
    }

    // Lets the form handle what was sent, through the application's own loop.
    static void Pump(DWORD ms = 60) {
        const DWORD start = GetTickCount();
        // At least one round runs even for ms = 0. The unsigned difference stays right when the
        // tick count wraps: from 0xFFFFFFF0 to 0x10 it gives 32.
        do {
            Application->ProcessMessages();
            Sleep(5);  // in the program's thread: the display's events reach it between turns
        } while (GetTickCount() - start < ms);
    }

    // The key is not addressed to a window, so the control that should get it must have been given
    // the focus first.
    static void Press(WORD vk) {
        std::vector<INPUT> events;
        winread::AddKey(events, vk);
        winread::Send(events);
        Pump();
    }
    static void Type(wchar_t c) {
        std::vector<INPUT> events;
        winread::AddText(events, std::wstring(1, c));
        winread::Send(events);
        Pump();
    }
    static void Focus(TWinControl* control) {
        SetFocus(Window(control));
        Pump();
    }
};

TEST_F(FormInProcess, EnterPressesTheFocusedPushButtonEscapeNever) {
    struct Case {
        TButton* button;
        WORD key;
        int clicks;
    };
    int clicks = 0;
    const Case cases[] = {
        {Form1->Button1, VK_RETURN, 1}, {Form1->Button1, VK_ESCAPE, 0}, {Form1->Button1, VK_SPACE, 1},
        {Form1->BitBtn1, VK_RETURN, 1}, {Form1->BitBtn1, VK_ESCAPE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button->Name() << " key " << c.key);
        // The handler holds a reference to the local counter, so it is taken off again at the end
        // of each round; the form outlives this test.
        c.button->SetOnClick([&](TObject*) { ++clicks; });
        Focus(c.button);
        ASSERT_EQ(Window(c.button), GetFocus());
        // Reset only after the focus has moved, so that a click caused by focusing would not count
        // as one caused by the key.
        clicks = 0;
        Press(c.key);
        EXPECT_EQ(c.clicks, clicks);
        EXPECT_EQ(Window(c.button), GetFocus()) << "the focus stays";
        c.button->SetOnClick(nullptr);
    }
}

TEST_F(FormInProcess, ClickedStatesAreWrittenBackToTheData) {
    TCheckBox* check = Form1->CheckBox1;
    SendMessageW(Window(check), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(TCheckBoxState::cbChecked, check->State());
    SendMessageW(Window(check), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(TCheckBoxState::cbUnchecked, check->State());

    TRadioButton* radio1 = Form1->RadioButton1;
    TRadioButton* radio2 = Form1->RadioButton2;
    SendMessageW(Window(radio2), BM_CLICK, 0, 0);
    Pump();
    EXPECT_TRUE(radio2->Checked());
    EXPECT_TRUE(radio2->TabStop());
    EXPECT_FALSE(radio1->Checked());
    EXPECT_FALSE(radio1->TabStop());
    SendMessageW(Window(radio1), BM_CLICK, 0, 0);
    Pump();
    EXPECT_TRUE(radio1->Checked() && radio1->TabStop());
    EXPECT_FALSE(radio2->Checked() || radio2->TabStop());
    // The window is asked too: the data and the control must agree that the other button lost its
    // check.
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(Window(radio2), BM_GETCHECK, 0, 0));
}

TEST_F(FormInProcess, TypedAndScrolledValuesAreWrittenBackToTheData) {
    Focus(Form1->ListBox1);
    Type(L'L');
    EXPECT_EQ(0, Form1->ListBox1->ItemIndex());

    Focus(Form1->ScrollBar1);
    Press(VK_END);
    EXPECT_EQ(100, Form1->ScrollBar1->Position());
    Press(VK_LEFT);
    EXPECT_EQ(99, Form1->ScrollBar1->Position());
    Press(VK_HOME);
    EXPECT_EQ(0, Form1->ScrollBar1->Position());

    TMemo* memo = Form1->Memo1;
    Focus(memo);
    // "Memo1" has 5 characters, so the caret stands at its end and Enter leaves the first line
    // whole.
    SendMessageW(Window(memo), EM_SETSEL, 5, 5);
    Press(VK_RETURN);
    Type(L'x');
    ASSERT_EQ(2, memo->Lines()->Count()) << "Enter inserts a line break";
    EXPECT_EQ("Memo1", memo->Lines()->Get(0));
    EXPECT_EQ("x", memo->Lines()->Get(1));

    Focus(Form1->ComboBox1);
    // Position 9 is the end of "ComboBox1". An empty selection there matters, since a typed
    // character replaces whatever is selected.
    SendMessageW(Window(Form1->ComboBox1), CB_SETEDITSEL, 0, MAKELPARAM(9, 9));
    Type(L'!');
    EXPECT_EQ("ComboBox1!", Form1->ComboBox1->Text());
}

TEST_F(FormInProcess, AutoSizedLabelHasItsTextsSize) {
    EXPECT_EQ(30, Form1->Label1->Width());
    EXPECT_EQ(12, Form1->Label1->Height());
}

}  // namespace
