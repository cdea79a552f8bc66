#include "classlib/stdctrls.h"


// ---- label

TAMARIN_CLASS_INFO(TCustomLabel, TGraphicControl, "StdCtrls", TAMARIN_NO_PROPERTIES)

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
    InitBounds(0, 0, 65, 17);
    InitColor(clBtnFace, true);
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
    // The label holds a plain pointer to a control it does not own. When that control is announced
    // as removed the pointer is dropped, or FocusControl would go on returning a destroyed object.
    // Other components and other operations go to the base class only.
    TGraphicControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == focusControl_) focusControl_ = nullptr;
}

TAMARIN_CLASS_INFO(TLabel, TCustomLabel, "StdCtrls", TLABEL_PROPERTIES)

// ---- edit and memo

TAMARIN_CLASS_INFO(TCustomEdit, TWinControl, "StdCtrls", TAMARIN_NO_PROPERTIES)

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 121, 21);
    InitColor(clWindow, false);
    InitTabStop(true);
}

TAMARIN_CLASS_INFO(TCustomMemo, TCustomEdit, "StdCtrls", TAMARIN_NO_PROPERTIES)

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), lines_(std::make_unique<TStringList>()) {
    // The TCustomEdit constructor has already run and set the bounds of a single-line edit; this
    // call replaces them. Its colour and tab stop settings are kept.
    InitBounds(0, 0, 185, 89);
    captionFollowsName_ = false;
    // Edits made through Lines() arrive here too, which is why SetLines does not call Changed
    // itself. Capturing this works because the memo owns the list.
    lines_->SetOnChange([this] { Changed(prop::Lines); });
}

void TCustomMemo::SetLines(TStrings* value) {
    // Null leaves the text as it is. The list object itself is never exchanged, so a pointer
    // obtained from Lines() and the change callback both survive the assignment.
    if (value) lines_->Assign(*value);
}

TAMARIN_CLASS_INFO(TMemo, TCustomMemo, "StdCtrls", TMEMO_PROPERTIES)

// ---- buttons

TAMARIN_CLASS_INFO(TButton, TWinControl, "StdCtrls", TBUTTON_PROPERTIES)

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 75, 25);
    InitColor(clBtnFace, false);
    InitTabStop(true);
}

TAMARIN_CLASS_INFO(TCheckBox, TWinControl, "StdCtrls", TCHECKBOX_PROPERTIES)

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 97, 17);
    InitColor(clBtnFace, true);
    InitTabStop(true);
}

TAMARIN_CLASS_INFO(TRadioButton, TWinControl, "StdCtrls", TRADIOBUTTON_PROPERTIES)

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 113, 17);
    InitColor(clBtnFace, true);
}

void TRadioButton::SetChecked(bool value) {
    // Stops here when Assign returns false, so neither the tab stop nor the siblings are touched.
    if (!Assign(checked_, value)) return;
    SetTabStop(value);
    Changed(prop::Checked);
    // Unchecking ends here, so a group may be left with no button checked, and the calls made on
    // siblings below do not start loops of their own. Without a parent there are no siblings to
    // find, so exclusiveness is applied only by a check made after the parent is set.
    if (!value || !Parent()) return;
    // Grouping is by direct parent, and the cast skips other kinds of control. If A is checked and
    // B is being checked, B has already stored its state and reported it; only then does A lose
    // its check and tab stop and report in turn. A handler called from B's report can therefore
    // still see both as checked.
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); sibling && sibling != this)
            sibling->SetChecked(false);
}

TAMARIN_CLASS_INFO(TGroupBox, TCustomControl, "StdCtrls", TGROUPBOX_PROPERTIES)

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) {
    InitBounds(0, 0, 185, 105);
    InitColor(clBtnFace, true);
}

// ---- lists

TAMARIN_CLASS_INFO(TListBox, TWinControl, "StdCtrls", TLISTBOX_PROPERTIES)

TListControl::TListControl(TComponent* owner) : TWinControl(owner), items_(std::make_unique<TStringList>()) {
    InitColor(clWindow, false);
    InitTabStop(true);
    items_->SetOnChange([this] {
        if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
        Changed(prop::Items);
    });
}

void TListControl::SetItems(TStrings* value) {
    if (value) items_->Assign(*value);
}

void TListControl::SetItemIndex(int value) {
    if (value < -1 || value >= items_->Count()) value = -1;
    if (!Assign(itemIndex_, value)) return;
    if (value >= 0) ItemChosen(value);
    Changed(prop::ItemIndex);
}

TListBox::TListBox(TComponent* owner) : TListControl(owner) {
    InitBounds(0, 0, 121, 97);
    captionFollowsName_ = false;
}

TAMARIN_CLASS_INFO(TComboBox, TWinControl, "StdCtrls", TCOMBOBOX_PROPERTIES)

TComboBox::TComboBox(TComponent* owner) : TListControl(owner) { InitBounds(0, 0, 145, 21); }

void TComboBox::ItemChosen(int index) { SetText(Items()->Get(index)); }

// ---- scroll bar

TAMARIN_CLASS_INFO(TScrollBar, TWinControl, "StdCtrls", TSCROLLBAR_PROPERTIES)

TScrollBar::TScrollBar(TComponent* owner) : TRangeControl(owner, 0, 100, false) {
    InitBounds(0, 0, 121, 17);
    InitColor(clBtnHighlight, false);
    InitTabStop(true);
}
