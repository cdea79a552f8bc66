// The main form class: one published field per component of its description.
#pragma once

#include "classlib/buttons.h"
#include "classlib/calendars.h"
#include "classlib/comctrls.h"
#include "classlib/extctrls.h"
#include "classlib/forms.h"
#include "classlib/grids.h"
#include "classlib/listview.h"
#include "classlib/menus.h"
#include "classlib/stdctrls.h"
#include "classlib/treeview.h"

// Each component pointer has a null default initializer, and C++ runs these after the TForm base
// constructor and before the body of this class's own constructor. A pointer stored by the base
// constructor would be wiped back to null, so the fields must be filled from the TForm1
// constructor body or later. Until then, reading one gives null rather than an indeterminate
// value.
class TForm1 : public TForm {
    TAMARIN_CLASS(TForm1)
public:
    // Builds the form from its description, the resource TFORM1.
    explicit TForm1(TComponent* owner);

    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* New1 = nullptr;
    TMenuItem* Open1 = nullptr;
    TMenuItem* Save1 = nullptr;
    TMenuItem* SaveAs1 = nullptr;
    TMenuItem* Print1 = nullptr;
    TMenuItem* PrintSetup1 = nullptr;
    TMenuItem* Exit1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* Edit1 = nullptr;
    TMenuItem* Undo1 = nullptr;
    TMenuItem* Redo1 = nullptr;
    TMenuItem* Cut1 = nullptr;
    TMenuItem* Copy1 = nullptr;
    TMenuItem* Paste1 = nullptr;
    TMenuItem* PasteSpecial1 = nullptr;
    TMenuItem* Find1 = nullptr;
    TMenuItem* Replace1 = nullptr;
    TMenuItem* GoTo1 = nullptr;
    TMenuItem* Links1 = nullptr;
    TMenuItem* Object1 = nullptr;
    TMenuItem* N3 = nullptr;
    TMenuItem* N4 = nullptr;
    TMenuItem* N5 = nullptr;
    TMenuItem* Help1 = nullptr;
    TMenuItem* Contents1 = nullptr;
    TMenuItem* SearchforHelpOn1 = nullptr;
    TMenuItem* HowtoUseHelp1 = nullptr;
    TMenuItem* About1 = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    // The inspector's keyboard checks click the control named Button1 and press Tab from there, so
    // its name and its place in the tab order affect what they report.
    TButton* Button1 = nullptr;
    TMemo* Memo1 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TRadioButton* RadioButton1 = nullptr;
    TRadioButton* RadioButton2 = nullptr;
    TListBox* ListBox1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TScrollBar* ScrollBar1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TStringGrid* StringGrid1 = nullptr;
    TImage* Image1 = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TToolButton* ToolButton1 = nullptr;
    TToolButton* ToolButton2 = nullptr;
    TToolButton* ToolButton3 = nullptr;
    TToolButton* ToolButton4 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TPageControl* PageControl1 = nullptr;
    // The inspector's page check reports tab index 0 as TabSheet1 and index 1 as TabSheet2, so the
    // order of the two pages matters to it.
    TTabSheet* TabSheet1 = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    TRichEdit* RichEdit1 = nullptr;
    TTrackBar* TrackBar1 = nullptr;
    TProgressBar* ProgressBar1 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TDateTimePicker* DateTimePicker1 = nullptr;
    TMonthCalendar* MonthCalendar1 = nullptr;
    TTreeView* TreeView1 = nullptr;
    TListView* ListView1 = nullptr;
};

extern "C" {
// C linkage keeps these three names undecorated, so a definition must also have C linkage to link
// with the declarations here.
extern TForm1* Form1;
void Unit1_Initialization(void);
void Unit1_Finalization(void);
}
