/*
 * Builds the runtime description of a form class and fills each new form from loaded descriptions.
 * StaticClass pairs the name of every listed component with its member pointer, so that the member
 * can be reached by name, and the constructor hands the new form to LoadFormDescriptions. The
 * global form pointer and the two unit hooks have C linkage; the hooks do nothing, and the
 * constructor does not set the pointer.
 */
#include "forms/Unit1.h"

#include "loading/loader.h"

const ClassInfo& TForm1::StaticClass() {
    using F = TForm1;
    // The description is built on the first call and shared by later ones; the language makes this
    // first run happen once even with several threads. TForm::StaticClass is passed as a function,
    // not called here. In each Field pair the string and the member must be kept in step by hand:
    // the compiler would accept "N1" with the pointer of N2 if their types agree.
    static const auto info = ClassBuilder<F>("TForm1", &TForm::StaticClass(), "Unit1")
                                 .Creatable()
                                 .Field("MainMenu1", &F::MainMenu1)
                                 .Field("File1", &F::File1)
                                 .Field("New1", &F::New1)
                                 .Field("Open1", &F::Open1)
                                 .Field("Save1", &F::Save1)
                                 .Field("SaveAs1", &F::SaveAs1)
                                 .Field("Print1", &F::Print1)
                                 .Field("PrintSetup1", &F::PrintSetup1)
                                 .Field("Exit1", &F::Exit1)
                                 .Field("N1", &F::N1)
                                 .Field("N2", &F::N2)
                                 .Field("Edit1", &F::Edit1)
                                 .Field("Undo1", &F::Undo1)
                                 .Field("Redo1", &F::Redo1)
                                 .Field("Cut1", &F::Cut1)
                                 .Field("Copy1", &F::Copy1)
                                 .Field("Paste1", &F::Paste1)
                                 .Field("PasteSpecial1", &F::PasteSpecial1)
                                 .Field("Find1", &F::Find1)
                                 .Field("Replace1", &F::Replace1)
                                 .Field("GoTo1", &F::GoTo1)
                                 .Field("Links1", &F::Links1)
                                 .Field("Object1", &F::Object1)
                                 .Field("N3", &F::N3)
                                 .Field("N4", &F::N4)
                                 .Field("N5", &F::N5)
                                 .Field("Help1", &F::Help1)
                                 .Field("Contents1", &F::Contents1)
                                 .Field("SearchforHelpOn1", &F::SearchforHelpOn1)
                                 .Field("HowtoUseHelp1", &F::HowtoUseHelp1)
                                 .Field("About1", &F::About1)
                                 .Field("Panel1", &F::Panel1)
                                 .Field("Label1", &F::Label1)
                                 .Field("Button1", &F::Button1)
                                 .Field("Memo1", &F::Memo1)
                                 .Field("CheckBox1", &F::CheckBox1)
                                 .Field("GroupBox1", &F::GroupBox1)
                                 .Field("RadioButton1", &F::RadioButton1)
                                 .Field("RadioButton2", &F::RadioButton2)
                                 .Field("ListBox1", &F::ListBox1)
                                 .Field("ComboBox1", &F::ComboBox1)
                                 .Field("ScrollBar1", &F::ScrollBar1)
                                 .Field("BitBtn1", &F::BitBtn1)
                                 .Field("SpeedButton1", &F::SpeedButton1)
                                 .Field("StringGrid1", &F::StringGrid1)
                                 .Field("Image1", &F::Image1)
                                 .Field("ToolBar1", &F::ToolBar1)
                                 .Field("ToolButton1", &F::ToolButton1)
                                 .Field("ToolButton2", &F::ToolButton2)
                                 .Field("ToolButton3", &F::ToolButton3)
                                 .Field("ToolButton4", &F::ToolButton4)
                                 .Field("StatusBar1", &F::StatusBar1)
                                 .Field("PageControl1", &F::PageControl1)
                                 .Field("TabSheet1", &F::TabSheet1)
                                 .Field("TabSheet2", &F::TabSheet2)
                                 .Field("RichEdit1", &F::RichEdit1)
                                 .Field("TrackBar1", &F::TrackBar1)
                                 .Field("ProgressBar1", &F::ProgressBar1)
                                 .Field("UpDown1", &F::UpDown1)
                                 .Field("DateTimePicker1", &F::DateTimePicker1)
                                 .Field("MonthCalendar1", &F::MonthCalendar1)
                                 .Field("TreeView1", &F::TreeView1)
                                 .Field("ListView1", &F::ListView1)
                                 .Build();
    // The reference stays valid after the return because info is static.
    return *info;
}

// Loading runs in the body, after the base class and the members are constructed, so virtual calls
// on the form already reach TForm1. If loading throws, the base part is destroyed and no form
// comes into being.
TForm1::TForm1(TComponent* owner) : TForm(owner) { LoadFormDescriptions(*this); }

extern "C" {
// Starts as null, and creating a form does not change that, so code that uses it must make sure it
// has been assigned.
TForm1* Form1 = nullptr;
// Empty, but still defined so that code calling the unit's hooks by these unmangled names links.
void Unit1_Initialization(void) {}
void Unit1_Finalization(void) {}
}
