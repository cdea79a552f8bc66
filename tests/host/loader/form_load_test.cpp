// TForm1 built from the real TFORM1: fields, classes, nesting, tab order, content.
#include <gtest/gtest.h>

#include <cmath>

#include "classlib/codepage.h"
#include "fixtures.h"
#include "loading/loader.h"
#include "text/utf8.h"

namespace {

// Converts a UTF-8 literal to the ANSI form in which the controls hold their strings. Expected
// Japanese text goes through it; plain ASCII literals are compared directly.
std::string Ansi(const char* utf8) { return WideToAnsi(Utf8ToWide(utf8)); }

// Builds a new form from the real bytes for each test. The live count is taken before the
// construction, so that a test can later show that everything the form created is gone.
class Form1Test : public ::testing::Test {
protected:
    void SetUp() override {
        // The calendar takes its time of day from this clock, so the .375 comes back in the date
        // test below.
        scope.platform.fixedNow = 45000.375;  // 2023-03-15 09:00
        liveBefore = test_hooks::LiveComponentCount();
        form = ConstructForm(scope, TForm1Bytes());
    }
    // Declared before the form so that it is destroyed after it; the platform is still installed
    // while the form goes.
    PlatformScope scope;
    int liveBefore = 0;
    std::unique_ptr<TForm1> form;
};

// With 63 fields, 63 owned components and a matching name for each field, no component is left
// without a field and no field is left empty.
TEST_F(Form1Test, EveryFieldRefersToItsComponentOfTheFieldClass) {
    const auto& fields = TForm1::StaticClass().OwnFields();
    ASSERT_EQ(fields.size(), 63u);
    EXPECT_EQ(form->ComponentCount(), 63);
    EXPECT_EQ(form->Name(), "Form1");
    for (const FieldInfo& field : fields) {
        TComponent* c = field.get(*form);
        ASSERT_NE(c, nullptr) << field.name;
        // Compares the addresses of the class descriptions, so a component of a descendant class
        // would not pass.
        EXPECT_EQ(&c->ClassType(), field.type) << field.name;
        EXPECT_EQ(c->Name(), field.name);
        EXPECT_EQ(c->Owner(), form.get()) << field.name;
        // Both flags must be off once the constructor returns; a component still marked as loading
        // or reading has not been finished by the loader.
        EXPECT_FALSE(c->HasState(csLoading | csReading)) << field.name;
    }
    EXPECT_FALSE(form->HasState(csLoading | csReading));
}

// The position in this list is the order in which the field declarations first mention a class, so
// reordering the fields of TForm1 can break the test even when loading still works.
TEST_F(Form1Test, FieldClassListHasTheTwentyNineClassesInFirstOccurrenceOrder) {
    const char* expected[] = {"TMainMenu", "TMenuItem", "TPanel", "TLabel", "TButton", "TMemo", "TCheckBox",
                              "TGroupBox", "TRadioButton", "TListBox", "TComboBox", "TScrollBar", "TBitBtn",
                              "TSpeedButton", "TStringGrid", "TImage", "TToolBar", "TToolButton", "TStatusBar",
                              "TPageControl", "TTabSheet", "TRichEdit", "TTrackBar", "TProgressBar", "TUpDown",
                              "TDateTimePicker", "TMonthCalendar", "TTreeView", "TListView"};
    const auto& classes = TForm1::StaticClass().FieldClasses();
    ASSERT_EQ(classes.size(), 29u);
    for (size_t i = 0; i < classes.size(); ++i) {
        EXPECT_EQ(classes[i]->Name(), expected[i]);
        // Looking a class up by name through the form's class must give the very same description
        // object, not an equal one.
        EXPECT_EQ(FindComponentClass(TForm1::StaticClass(), expected[i]), classes[i]);
    }
    EXPECT_EQ(TForm1::StaticClass().UnitName(), "Unit1");
}

struct Placement {
    const char* name;
    const char* parent;
    int left, top, width, height;
    int tabOrder;  // -1: not a windowed control
};

// Tab order is counted separately within each parent: Button1 and CheckBox1 are 0 and 1 inside
// Panel1, while the form's own windowed controls run from 0 for Panel1 to 18 for ListView1. Left
// and top are relative to the parent as well, which is why ToolButton1 sits at 0, 0.
TEST_F(Form1Test, ControlsSitInTheirParentsAtTheStoredPlaceAndTabOrder) {
    const Placement table[] = {
        {"SpeedButton1", "Form1", 88, 184, 97, 22, -1},   {"Image1", "Form1", 424, 24, 73, 49, -1},
        {"Panel1", "Form1", 8, 32, 281, 41, 0},           {"Label1", "Panel1", 8, 8, 30, 12, -1},
        {"Button1", "Panel1", 48, 8, 75, 25, 0},          {"CheckBox1", "Panel1", 144, 8, 97, 17, 1},
        {"Memo1", "Form1", 8, 80, 145, 41, 1},            {"GroupBox1", "Form1", 160, 80, 129, 57, 2},
        {"RadioButton1", "GroupBox1", 8, 16, 113, 17, 0}, {"RadioButton2", "GroupBox1", 8, 32, 113, 17, 1},
        {"ListBox1", "Form1", 296, 24, 121, 49, 3},       {"ComboBox1", "Form1", 8, 128, 145, 20, 4},
        {"ScrollBar1", "Form1", 8, 160, 121, 17, 5},      {"BitBtn1", "Form1", 8, 184, 75, 25, 6},
        {"StringGrid1", "Form1", 8, 216, 121, 89, 7},     {"ToolBar1", "Form1", 0, 0, 610, 22, 8},
        {"ToolButton1", "ToolBar1", 0, 0, 69, 20, -1},    {"ToolButton2", "ToolBar1", 69, 0, 69, 20, -1},
        {"ToolButton3", "ToolBar1", 138, 0, 8, 20, -1},   {"ToolButton4", "ToolBar1", 146, 0, 69, 20, -1},
        {"StatusBar1", "Form1", 0, 418, 610, 19, 9},      {"PageControl1", "Form1", 200, 160, 153, 65, 10},
        {"RichEdit1", "Form1", 296, 88, 121, 49, 11},     {"TrackBar1", "Form1", 432, 88, 150, 45, 12},
        {"ProgressBar1", "Form1", 144, 264, 150, 17, 13}, {"UpDown1", "Form1", 512, 24, 17, 25, 14},
        {"DateTimePicker1", "Form1", 144, 232, 186, 20, 15}, {"MonthCalendar1", "Form1", 392, 144, 191, 154, 16},
        {"TreeView1", "Form1", 8, 312, 121, 97, 17},      {"ListView1", "Form1", 136, 296, 241, 81, 18},
    };
    for (const Placement& p : table) {
        // Names the row in each failure message, since all rows share the same checks.
        SCOPED_TRACE(p.name);
        auto* control = dynamic_cast<TControl*>(form->FindComponent(p.name));
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->Parent(), nullptr);
        EXPECT_EQ(control->Parent()->Name(), p.parent);
        EXPECT_EQ(control->Left(), p.left);
        EXPECT_EQ(control->Top(), p.top);
        EXPECT_EQ(control->Width(), p.width);
        EXPECT_EQ(control->Height(), p.height);
        auto* windowed = dynamic_cast<TWinControl*>(control);
        // A control that is not a TWinControl has no tab order, so the failed cast is mapped to
        // the -1 that the table uses for it.
        EXPECT_EQ(windowed ? windowed->TabOrder() : -1, p.tabOrder);
        EXPECT_TRUE(control->Visible());
        EXPECT_TRUE(control->Enabled());
    }
    // The tab sheets are kept out of the table because it expects every control to be visible, and
    // TabSheet2 is hidden while the first page is active.
    EXPECT_EQ(form->TabSheet1->Parent(), form->PageControl1);
    EXPECT_EQ(form->TabSheet1->TabOrder(), 0);
    EXPECT_EQ(form->TabSheet2->TabOrder(), 1);
    // Z-order: controls without a window first, in stored order.
    EXPECT_EQ(form->Controls(0), form->SpeedButton1);
    EXPECT_EQ(form->Controls(1), form->Image1);
    EXPECT_EQ(form->Controls(2), form->Panel1);
}

// Checks the form's own properties, then what its children take from it.
TEST_F(Form1Test, FormTakesItsStoredSettingsAndKeepsItsCreationSettings) {
    EXPECT_EQ(form->Left(), 212);
    EXPECT_EQ(form->Top(), 114);
    EXPECT_EQ(form->Width(), 618);
    EXPECT_EQ(form->Height(), 491);
    EXPECT_EQ(form->Caption(), "Form1");
    EXPECT_EQ(form->Color(), clBtnFace);
    EXPECT_EQ(form->Font()->Charset(), SHIFTJIS_CHARSET);
    EXPECT_EQ(form->Font()->Color(), clWindowText);
    EXPECT_EQ(form->Font()->Height(), -12);
    EXPECT_EQ(form->Font()->Name(), Ansi("ＭＳ Ｐゴシック"));
    EXPECT_EQ(form->Font()->Style(), 0u);
    EXPECT_EQ(form->Menu(), form->MainMenu1);
    EXPECT_FALSE(form->OldCreateOrder());
    EXPECT_EQ(form->PixelsPerInch(), 96);
    EXPECT_EQ(form->TextHeight(), 12);
    EXPECT_EQ(form->BorderStyle(), TFormBorderStyle::bsSizeable);
    // The sets must be equal, so an additional icon fails the test just as a missing one does.
    EXPECT_EQ(form->BorderIcons(), SetOf(TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize));
    EXPECT_EQ(form->Position(), TPosition::poDesigned);
    EXPECT_TRUE(form->AutoScroll());
    EXPECT_TRUE(form->Scaled());
    // The form stays hidden although its controls report Visible in the placement test: the
    // property is each control's own flag and does not say whether it can be seen on screen.
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->HorzScrollBar()->Increment(), 8);
    // Children that follow the form's font see the stored font.
    EXPECT_TRUE(form->Button1->ParentFont());
    // The button reports the form's font while ParentFont is on, so this fails if the font does
    // not reach the children by the end of the load.
    EXPECT_EQ(form->Button1->Font()->Name(), Ansi("ＭＳ Ｐゴシック"));
    EXPECT_EQ(form->Label1->Color(), clBtnFace);
}

// Samples at least one loaded value from many of the control classes. String lists are compared as
// whole vectors, so an extra or missing line is caught too.
TEST_F(Form1Test, ControlsHoldTheirStoredContent) {
    EXPECT_EQ(form->Label1->Caption(), Ansi("テスト"));
    EXPECT_EQ(form->Panel1->Caption(), "");
    EXPECT_EQ(form->SpeedButton1->Caption(), "SpeedButton");
    EXPECT_EQ(form->Memo1->Lines()->ToVector(), std::vector<std::string>{"Memo1"});
    EXPECT_EQ(form->RichEdit1->Lines()->ToVector(), std::vector<std::string>{"RichEdit1"});
    EXPECT_EQ(form->ListBox1->Items()->ToVector(), std::vector<std::string>{"ListBox"});
    EXPECT_EQ(form->ListBox1->ItemHeight(), 12);
    EXPECT_EQ(form->ComboBox1->Text(), "ComboBox1");
    EXPECT_TRUE(form->RadioButton1->Checked());
    // In this group the checked button is the tab stop and the unchecked one is not, so the two
    // properties are checked as a pair.
    EXPECT_TRUE(form->RadioButton1->TabStop());
    EXPECT_FALSE(form->RadioButton2->Checked());
    EXPECT_FALSE(form->RadioButton2->TabStop());
    EXPECT_FALSE(form->CheckBox1->Checked());
    EXPECT_EQ(form->ScrollBar1->Max(), 100);
    EXPECT_EQ(form->StringGrid1->DefaultColWidth(), 20);
    EXPECT_EQ(form->StringGrid1->DefaultRowHeight(), 15);
    EXPECT_EQ(form->ToolBar1->ButtonWidth(), 69);
    EXPECT_TRUE(form->ToolBar1->ShowCaptions());
    EXPECT_EQ(form->ToolButton3->Style(), TToolButtonStyle::tbsSeparator);
    EXPECT_EQ(form->ToolButton2->ImageIndex(), 1);
    EXPECT_EQ(form->StatusBar1->Panels()->Count(), 0);
    EXPECT_EQ(form->StatusBar1->Align(), TAlign::alBottom);
    EXPECT_EQ(form->TrackBar1->Max(), 10);
    EXPECT_EQ(form->TrackBar1->TickMarks(), TTickMark::tmBottomRight);
    EXPECT_EQ(form->ProgressBar1->Max(), 100);
    EXPECT_EQ(form->UpDown1->Max(), 100);
    EXPECT_TRUE(form->TreeView1->AutoExpand());
    EXPECT_TRUE(form->TreeView1->ReadOnly());
    EXPECT_EQ(form->ListView1->ViewStyle(), TViewStyle::vsReport);
    EXPECT_TRUE(form->ListView1->MultiSelect());
    EXPECT_EQ(form->DateTimePicker1->Kind(), TDateTimeKind::dtkDate);
}

// Exactly one of the two pages is visible, and ActivePage, TabIndex and the Visible flags must all
// agree on which one.
TEST_F(Form1Test, PageControlShowsItsFirstPage) {
    ASSERT_EQ(form->PageControl1->PageCount(), 2);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet1);
    EXPECT_EQ(form->PageControl1->TabIndex(), 0);
    EXPECT_TRUE(form->TabSheet1->Visible());
    EXPECT_FALSE(form->TabSheet2->Visible());
    EXPECT_EQ(form->TabSheet2->Caption(), "TabSheet2");
    EXPECT_EQ(form->TabSheet2->ImageIndex(), 1);
    EXPECT_EQ(form->TabSheet1->ImageIndex(), 0);
}

TEST_F(Form1Test, TreeHoldsSixNodesInTheStoredShape) {
    TTreeNodes* nodes = form->TreeView1->Items();
    ASSERT_EQ(nodes->Count(), 2);
    // Count covers the top level only, while TotalCount includes the descendants: 2 roots with 2
    // children each make 6.
    EXPECT_EQ(nodes->TotalCount(), 6);
    // Each row holds a root's text followed by those of its two children, hence the c + 1 below;
    // root 1 and child 0 give test5.
    const char* texts[2][3] = {{"test1", "test2", "test3"}, {"test4", "test5", "test6"}};
    for (int r = 0; r < 2; ++r) {
        const TTreeNode* root = nodes->Item(r);
        EXPECT_EQ(root->text, texts[r][0]);
        ASSERT_EQ(root->Count(), 2);
        for (int c = 0; c < 2; ++c) {
            const TTreeNode* child = root->Item(c);
            EXPECT_EQ(child->text, texts[r][c + 1]);
            EXPECT_EQ(child->Count(), 0);
            EXPECT_EQ(child->Parent(), root);
            EXPECT_EQ(child->imageIndex, 0);
            // An index of -1 means that there is no such image, whereas the 0 above refers to the
            // first image.
            EXPECT_EQ(child->stateIndex, -1);
            EXPECT_EQ(child->overlayIndex, -1);
            EXPECT_FALSE(child->Expanded());
        }
    }
}

TEST_F(Form1Test, ListHoldsThreeRowsUnderThreeColumns) {
    TListColumns* columns = form->ListView1->Columns();
    ASSERT_EQ(columns->Count(), 3);
    // The captions run a, c, b because columns keep their stored order and are not sorted.
    const std::pair<const char*, int> expectedColumns[] = {{"a", 50}, {"c", 80}, {"b", 80}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(columns->Items(i)->Caption(), expectedColumns[i].first);
        EXPECT_EQ(columns->Items(i)->Width(), expectedColumns[i].second);
    }
    TListItems* items = form->ListView1->Items();
    ASSERT_EQ(items->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const TListItem& item = items->Item(i);
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(item.caption, "0" + n);
        // Each row has two sub-items for three columns, as the caption fills the first. For i = 0
        // the caption is 01 and the sub-items are test1-1 and test1-2.
        EXPECT_EQ(item.subItems, (std::vector<std::string>{"test" + n + "-1", "test" + n + "-2"}));
        // Runs parallel to subItems, with one entry for each sub-item even when it has no image.
        EXPECT_EQ(item.subItemImages, (std::vector<int>{-1, -1}));
        EXPECT_EQ(item.imageIndex, 0);
        EXPECT_EQ(item.stateIndex, -1);
    }
}

TEST_F(Form1Test, DatesFollowTheDateThenTimeRule) {
    // The tolerance is in days: 1e-9 is about 0.09 milliseconds.
    EXPECT_NEAR(form->DateTimePicker1->DateTime(), 38840.9197591782, 1e-9);
    // The calendar keeps the stored day and the time of day at construction.
    EXPECT_DOUBLE_EQ(form->MonthCalendar1->DateTime(), 38840.375);
    EXPECT_EQ(form->DateTimePicker1->MinDate(), 0);
    EXPECT_EQ(form->MonthCalendar1->CalColors()->TitleBackColor(), clActiveCaption);
}

TEST_F(Form1Test, MenuHoldsItsItemsInStoredOrder) {
    // The root item belongs to the menu itself. It has no name and is not among the form's 63
    // components, but it holds the three top-level items.
    TMenuItem* root = form->MainMenu1->Items();
    ASSERT_EQ(root->Count(), 3);
    EXPECT_EQ(root->Items(0), form->File1);
    EXPECT_EQ(root->Items(1), form->Edit1);
    EXPECT_EQ(root->Items(2), form->Help1);
    EXPECT_EQ(root->Name(), "");
    EXPECT_EQ(form->File1->Count(), 9);
    EXPECT_EQ(form->Edit1->Count(), 14);
    EXPECT_EQ(form->Help1->Count(), 4);
    EXPECT_EQ(form->File1->Items(4), form->N2);
    EXPECT_TRUE(form->N2->IsSeparator());
    EXPECT_EQ(form->File1->Caption(), Ansi("ファイル(&F)"));
    EXPECT_EQ(form->Open1->Caption(), Ansi("開く(&O)..."));
    EXPECT_EQ(form->Redo1->Caption(), Ansi("<コマンド> やり直し(&R)"));
    // A shortcut is a key code with modifier bits added: 0x4043 is Ctrl+C, as the last check
    // shows, so 0x405A is the same modifier with Z. An item without a shortcut holds 0.
    EXPECT_EQ(form->Undo1->ShortCut(), 0x405A);
    EXPECT_EQ(form->Cut1->ShortCut(), 0x4058);
    EXPECT_EQ(form->Copy1->ShortCut(), 0x4043);
    EXPECT_EQ(form->Paste1->ShortCut(), 0x4056);
    EXPECT_EQ(form->Find1->ShortCut(), 0);
    EXPECT_EQ(form->MainMenu1->DesignLeft(), 64);
    EXPECT_EQ(form->MainMenu1->DesignTop(), 88);
    // Copy1 sits two levels below the root, so Menu has to find its answer through the parent
    // items.
    EXPECT_EQ(form->Copy1->Menu(), form->MainMenu1);
    EXPECT_EQ(ShortCutToText(0x4043), "Ctrl+C");
}

// Deletes single components while the form lives, then the form itself. Each deletion must also
// take the component out of its owner and its parent, or the form's destructor would meet it
// again.
TEST_F(Form1Test, DestroyingAComponentClearsItsFieldAndNothingLeaks) {
    // The form, its 63 components and the menu's root item: the count sees them.
    ASSERT_EQ(test_hooks::LiveComponentCount(), liveBefore + 65);
    delete form->Button1;
    EXPECT_EQ(form->Button1, nullptr);
    // Panel1 started with Label1, Button1 and CheckBox1, so two remain.
    EXPECT_EQ(form->Panel1->ControlCount(), 2);
    delete form->MainMenu1;
    EXPECT_EQ(form->MainMenu1, nullptr);
    // The form's Menu property is a second reference to the same component and must be cleared
    // along with the field.
    EXPECT_EQ(form->Menu(), nullptr);
    EXPECT_EQ(form->File1, nullptr);  // menu items go with their menu
    form.reset();
    // Back to the count taken before construction, so the early deletions and the form's
    // destructor together account for all 65.
    EXPECT_EQ(test_hooks::LiveComponentCount(), liveBefore);
}

TEST(Form1LoadOrder, LoadedNotificationsComeFormFirstThenEachComponentAfterItsDescendants) {
    PlatformScope scope;
    std::vector<std::string> order;
    // The observer captures the local vector by reference, so it has to be removed before the
    // vector goes out of scope.
    test_hooks::SetLoadedObserver([&](const TComponent& c) { order.push_back(c.Name()); });
    auto form = ConstructForm(scope, TForm1Bytes());
    test_hooks::SetLoadedObserver(nullptr);
    // The form comes first although it owns all the others; after it, children precede their
    // parent, as Label1, Button1 and CheckBox1 precede Panel1. The list has 64 names, the form and
    // its 63 components; the menu's unnamed root item gets no notification.
    const std::vector<std::string> expected = {
        "Form1", "SpeedButton1", "Image1", "Label1", "Button1", "CheckBox1", "Panel1", "Memo1", "RadioButton1",
        "RadioButton2", "GroupBox1", "ListBox1", "ComboBox1", "ScrollBar1", "BitBtn1", "StringGrid1",
        "ToolButton1", "ToolButton2", "ToolButton3", "ToolButton4", "ToolBar1", "StatusBar1", "TabSheet1",
        "TabSheet2", "PageControl1", "RichEdit1", "TrackBar1", "ProgressBar1", "UpDown1", "DateTimePicker1",
        "MonthCalendar1", "TreeView1", "ListView1", "New1", "Open1", "Save1", "SaveAs1", "N2", "Print1",
        "PrintSetup1", "N1", "Exit1", "File1", "Undo1", "Redo1", "N5", "Cut1", "Copy1", "Paste1",
        "PasteSpecial1", "N4", "Find1", "Replace1", "GoTo1", "N3", "Links1", "Object1", "Edit1", "Contents1",
        "SearchforHelpOn1", "HowtoUseHelp1", "About1", "Help1", "MainMenu1"};
    EXPECT_EQ(order, expected);
}

// No resource is added to the platform here, so the constructor itself has to throw.
TEST(Form1Missing, NoDescriptionRaisesResourceNotFoundWithTheClassName) {
    PlatformScope scope;
    const int before = test_hooks::LiveComponentCount();
    try {
        TForm1 form(nullptr);
        FAIL() << "constructed without a description";
    } catch (const EResNotFound& e) {
        // The message names the class as TForm1, not the resource name TFORM1, and is compared
        // with the literal directly, without the Ansi conversion used for captions.
        EXPECT_EQ(e.Message(), "TForm1 リソースが見つかりません");
    }
    // A constructor that throws must still release whatever it had created up to then.
    EXPECT_EQ(test_hooks::LiveComponentCount(), before);
}

}  // namespace
