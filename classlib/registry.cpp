// The classes that a form description can name without a published field.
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

// Call this before reading a form description that names one of these classes. Bases such as
// TCustomLabel and TCustomMemo are left out, as their class infos are not marked creatable. A new
// control that descriptions may name needs its own entry here.
void RegisterStandardClasses() {
    // StaticClass returns a reference to a function-local static in stdctrls.cpp, so such
    // addresses stay valid after the loop.
    for (const ClassInfo* c :
         {&TMainMenu::StaticClass(), &TMenuItem::StaticClass(), &TPanel::StaticClass(), &TLabel::StaticClass(),
          &TButton::StaticClass(), &TMemo::StaticClass(), &TCheckBox::StaticClass(), &TGroupBox::StaticClass(),
          &TRadioButton::StaticClass(), &TListBox::StaticClass(), &TComboBox::StaticClass(),
          &TScrollBar::StaticClass(), &TBitBtn::StaticClass(), &TSpeedButton::StaticClass(),
          &TStringGrid::StaticClass(), &TImage::StaticClass(), &TToolBar::StaticClass(),
          &TToolButton::StaticClass(), &TStatusBar::StaticClass(), &TPageControl::StaticClass(),
          &TTabSheet::StaticClass(), &TRichEdit::StaticClass(), &TTrackBar::StaticClass(),
          &TProgressBar::StaticClass(), &TUpDown::StaticClass(), &TDateTimePicker::StaticClass(),
          &TMonthCalendar::StaticClass(), &TTreeView::StaticClass(), &TListView::StaticClass()})
        RegisterClass(*c);
}
