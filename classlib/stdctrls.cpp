#include "classlib/stdctrls.h"

const EnumInfo TextLayoutType{"TTextLayout", {"tlTop", "tlCenter", "tlBottom"}};
const EnumInfo LeftRightType{"TLeftRight", {"taLeftJustify", "taRightJustify"}};
const EnumInfo EditCharCaseType{"TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"}};
const EnumInfo CheckBoxStateType{"TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"}};
const EnumInfo ListBoxStyleType{
    "TListBoxStyle", {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual", "lbVirtualOwnerDraw"}};
const EnumInfo ComboBoxStyleType{
    "TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"}};

// ---- label

const ClassInfo& TCustomLabel::StaticClass() {
    static const auto info =
        ClassBuilder<TCustomLabel>("TCustomLabel", &TGraphicControl::StaticClass(), "StdCtrls").Build();
    return *info;
}

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
    InitBounds(0, 0, 65, 17);
    InitColor(clBtnFace, true);
}

TAMARIN_SETTER(TCustomLabel, AutoSize, bool, autoSize_)
TAMARIN_SETTER(TCustomLabel, Alignment, TAlignment, alignment_)
TAMARIN_SETTER(TCustomLabel, Layout, TTextLayout, layout_)
TAMARIN_SETTER(TCustomLabel, WordWrap, bool, wordWrap_)
TAMARIN_SETTER(TCustomLabel, ShowAccelChar, bool, showAccelChar_)
TAMARIN_SETTER(TCustomLabel, Transparent, bool, transparent_)
TAMARIN_SETTER(TCustomLabel, FocusControl, TWinControl*, focusControl_)

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == focusControl_) focusControl_ = nullptr;
}

const ClassInfo& TLabel::StaticClass() {
    using L = TLabel;
    static const auto info = [] {
        ClassBuilder<L> b("TLabel", &TCustomLabel::StaticClass(), "StdCtrls");
        b.Creatable();
        AddControlProperties(b)
            .Enum(prop::Alignment, AlignmentType, &L::Alignment, &L::SetAlignment)
            .Bool(prop::AutoSize, &L::AutoSize, &L::SetAutoSize)
            .String(prop::Caption, &TControl::Caption, &TControl::SetCaption)
            .Object(prop::FocusControl, &L::FocusControl, &L::SetFocusControl)
            .Enum(prop::Layout, TextLayoutType, &L::Layout, &L::SetLayout)
            .Bool(prop::ShowAccelChar, &L::ShowAccelChar, &L::SetShowAccelChar)
            .Bool(prop::Transparent, &L::Transparent, &L::SetTransparent)
            .Bool(prop::WordWrap, &L::WordWrap, &L::SetWordWrap);
        return b.Build();
    }();
    return *info;
}

// ---- edit and memo

const ClassInfo& TCustomEdit::StaticClass() {
    static const auto info = ClassBuilder<TCustomEdit>("TCustomEdit", &TWinControl::StaticClass(), "StdCtrls").Build();
    return *info;
}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 121, 21);
    InitColor(clWindow, false);
    InitTabStop(true);
}

TAMARIN_SETTER(TCustomEdit, MaxLength, int, maxLength_)
TAMARIN_SETTER(TCustomEdit, ReadOnly, bool, readOnly_)
TAMARIN_SETTER(TCustomEdit, HideSelection, bool, hideSelection_)
TAMARIN_SETTER(TCustomEdit, CharCase, TEditCharCase, charCase_)
TAMARIN_SETTER(TCustomEdit, BorderStyle, TBorderStyle, borderStyle_)
TAMARIN_SETTER(TCustomEdit, OEMConvert, bool, oemConvert_)

const ClassInfo& TCustomMemo::StaticClass() {
    static const auto info = ClassBuilder<TCustomMemo>("TCustomMemo", &TCustomEdit::StaticClass(), "StdCtrls").Build();
    return *info;
}

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), lines_(std::make_unique<TStringList>()) {
    InitBounds(0, 0, 185, 89);
    captionFollowsName_ = false;
    lines_->SetOnChange([this] { Changed(prop::Lines); });
}

void TCustomMemo::SetLines(TStrings* value) {
    if (value) lines_->Assign(*value);
}

TAMARIN_SETTER(TCustomMemo, ScrollBars, TScrollStyle, scrollBars_)
TAMARIN_SETTER(TCustomMemo, WordWrap, bool, wordWrap_)
TAMARIN_SETTER(TCustomMemo, Alignment, TAlignment, alignment_)
TAMARIN_SETTER(TCustomMemo, WantReturns, bool, wantReturns_)
TAMARIN_SETTER(TCustomMemo, WantTabs, bool, wantTabs_)

const ClassInfo& TMemo::StaticClass() {
    using M = TMemo;
    static const auto info = [] {
        ClassBuilder<M> b("TMemo", &TCustomMemo::StaticClass(), "StdCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum(prop::Alignment, AlignmentType, &M::Alignment, &M::SetAlignment)
            .Enum(prop::BorderStyle, BorderStyleType, &M::BorderStyle, &M::SetBorderStyle)
            .Enum(prop::CharCase, EditCharCaseType, &M::CharCase, &M::SetCharCase)
            .Bool(prop::HideSelection, &M::HideSelection, &M::SetHideSelection)
            .Object(prop::Lines, &M::Lines, &M::SetLines)
            .Integer(prop::MaxLength, &M::MaxLength, &M::SetMaxLength)
            .Bool(prop::OEMConvert, &M::OEMConvert, &M::SetOEMConvert)
            .Bool(prop::ReadOnly, &M::ReadOnly, &M::SetReadOnly)
            .Enum(prop::ScrollBars, ScrollStyleType, &M::ScrollBars, &M::SetScrollBars)
            .Bool(prop::WantReturns, &M::WantReturns, &M::SetWantReturns)
            .Bool(prop::WantTabs, &M::WantTabs, &M::SetWantTabs)
            .Bool(prop::WordWrap, &M::WordWrap, &M::SetWordWrap);
        return b.Build();
    }();
    return *info;
}

// ---- buttons

const ClassInfo& TButton::StaticClass() {
    using B = TButton;
    static const auto info = [] {
        ClassBuilder<B> b("TButton", &TWinControl::StaticClass(), "StdCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Bool(prop::Cancel, &B::Cancel, &B::SetCancel)
            .String(prop::Caption, &TControl::Caption, &TControl::SetCaption)
            .Bool(prop::Default, &B::Default, &B::SetDefault)
            .Integer(prop::ModalResult, &B::ModalResult, &B::SetModalResult);
        return b.Build();
    }();
    return *info;
}

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 75, 25);
    InitColor(clBtnFace, false);
    InitTabStop(true);
}

TAMARIN_SETTER(TButton, Default, bool, default_)
TAMARIN_SETTER(TButton, Cancel, bool, cancel_)
TAMARIN_SETTER(TButton, ModalResult, int, modalResult_)

const ClassInfo& TCheckBox::StaticClass() {
    using C = TCheckBox;
    static const auto info = [] {
        ClassBuilder<C> b("TCheckBox", &TWinControl::StaticClass(), "StdCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum(prop::Alignment, LeftRightType, &C::Alignment, &C::SetAlignment)
            .Bool(prop::AllowGrayed, &C::AllowGrayed, &C::SetAllowGrayed)
            .String(prop::Caption, &TControl::Caption, &TControl::SetCaption)
            .Bool(prop::Checked, &C::Checked, &C::SetChecked)
            .Enum(prop::State, CheckBoxStateType, &C::State, &C::SetState);
        return b.Build();
    }();
    return *info;
}

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 97, 17);
    InitColor(clBtnFace, true);
    InitTabStop(true);
}

TAMARIN_SETTER(TCheckBox, State, TCheckBoxState, state_)
TAMARIN_SETTER(TCheckBox, Alignment, TLeftRight, alignment_)
TAMARIN_SETTER(TCheckBox, AllowGrayed, bool, allowGrayed_)

const ClassInfo& TRadioButton::StaticClass() {
    using R = TRadioButton;
    static const auto info = [] {
        ClassBuilder<R> b("TRadioButton", &TWinControl::StaticClass(), "StdCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum(prop::Alignment, LeftRightType, &R::Alignment, &R::SetAlignment)
            .String(prop::Caption, &TControl::Caption, &TControl::SetCaption)
            .Bool(prop::Checked, &R::Checked, &R::SetChecked);
        return b.Build();
    }();
    return *info;
}

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 113, 17);
    InitColor(clBtnFace, true);
}

void TRadioButton::SetChecked(bool value) {
    if (!Assign(checked_, value)) return;
    SetTabStop(value);
    Changed(prop::Checked);
    if (!value || !Parent()) return;
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); sibling && sibling != this)
            sibling->SetChecked(false);
}

TAMARIN_SETTER(TRadioButton, Alignment, TLeftRight, alignment_)

const ClassInfo& TGroupBox::StaticClass() {
    static const auto info = [] {
        ClassBuilder<TGroupBox> b("TGroupBox", &TCustomControl::StaticClass(), "StdCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b).String(prop::Caption, &TControl::Caption, &TControl::SetCaption);
        return b.Build();
    }();
    return *info;
}

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) {
    InitBounds(0, 0, 185, 105);
    InitColor(clBtnFace, true);
}

// ---- lists

const ClassInfo& TListBox::StaticClass() {
    using L = TListBox;
    static const auto info = [] {
        ClassBuilder<L> b("TListBox", &TWinControl::StaticClass(), "StdCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Bool(prop::AutoComplete, &L::AutoComplete, &L::SetAutoComplete)
            .Enum(prop::BorderStyle, BorderStyleType, &L::BorderStyle, &L::SetBorderStyle)
            .Integer(prop::Columns, &L::Columns, &L::SetColumns)
            .Bool(prop::ExtendedSelect, &L::ExtendedSelect, &L::SetExtendedSelect)
            .Bool(prop::IntegralHeight, &L::IntegralHeight, &L::SetIntegralHeight)
            .Integer(prop::ItemHeight, &L::ItemHeight, &L::SetItemHeight)
            .Integer(prop::ItemIndex, &L::ItemIndex, &L::SetItemIndex)
            .Object(prop::Items, &L::Items, &L::SetItems)
            .Bool(prop::MultiSelect, &L::MultiSelect, &L::SetMultiSelect)
            .Bool(prop::Sorted, &L::Sorted, &L::SetSorted)
            .Enum(prop::Style, ListBoxStyleType, &L::Style, &L::SetStyle);
        return b.Build();
    }();
    return *info;
}

TListBox::TListBox(TComponent* owner) : TWinControl(owner), items_(std::make_unique<TStringList>()) {
    InitBounds(0, 0, 121, 97);
    InitColor(clWindow, false);
    InitTabStop(true);
    captionFollowsName_ = false;
    items_->SetOnChange([this] {
        if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
        Changed(prop::Items);
    });
}

void TListBox::SetItems(TStrings* value) {
    if (value) items_->Assign(*value);
}

void TListBox::SetItemIndex(int value) {
    if (value < -1 || value >= items_->Count()) value = -1;
    if (Assign(itemIndex_, value)) Changed(prop::ItemIndex);
}

TAMARIN_SETTER(TListBox, ItemHeight, int, itemHeight_)
TAMARIN_SETTER(TListBox, Style, TListBoxStyle, style_)
TAMARIN_SETTER(TListBox, Sorted, bool, sorted_)
TAMARIN_SETTER(TListBox, MultiSelect, bool, multiSelect_)
TAMARIN_SETTER(TListBox, Columns, int, columns_)
TAMARIN_SETTER(TListBox, IntegralHeight, bool, integralHeight_)
TAMARIN_SETTER(TListBox, BorderStyle, TBorderStyle, borderStyle_)
TAMARIN_SETTER(TListBox, ExtendedSelect, bool, extendedSelect_)
TAMARIN_SETTER(TListBox, AutoComplete, bool, autoComplete_)

const ClassInfo& TComboBox::StaticClass() {
    using C = TComboBox;
    static const auto info = [] {
        ClassBuilder<C> b("TComboBox", &TWinControl::StaticClass(), "StdCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Bool(prop::AutoComplete, &C::AutoComplete, &C::SetAutoComplete)
            .Bool(prop::AutoDropDown, &C::AutoDropDown, &C::SetAutoDropDown)
            .Enum(prop::CharCase, EditCharCaseType, &C::CharCase, &C::SetCharCase)
            .Integer(prop::DropDownCount, &C::DropDownCount, &C::SetDropDownCount)
            .Integer(prop::ItemHeight, &C::ItemHeight, &C::SetItemHeight)
            .Integer(prop::ItemIndex, &C::ItemIndex, &C::SetItemIndex)
            .Object(prop::Items, &C::Items, &C::SetItems)
            .Integer(prop::MaxLength, &C::MaxLength, &C::SetMaxLength)
            .Bool(prop::Sorted, &C::Sorted, &C::SetSorted)
            .Enum(prop::Style, ComboBoxStyleType, &C::Style, &C::SetStyle)
            .String(prop::Text, &TControl::Text, &TControl::SetText);
        return b.Build();
    }();
    return *info;
}

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner), items_(std::make_unique<TStringList>()) {
    InitBounds(0, 0, 145, 21);
    InitColor(clWindow, false);
    InitTabStop(true);
    items_->SetOnChange([this] {
        if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
        Changed(prop::Items);
    });
}

void TComboBox::SetItems(TStrings* value) {
    if (value) items_->Assign(*value);
}

void TComboBox::SetItemIndex(int value) {
    if (value < -1 || value >= items_->Count()) value = -1;
    if (!Assign(itemIndex_, value)) return;
    if (value >= 0) SetText(items_->Get(value));
    Changed(prop::ItemIndex);
}

TAMARIN_SETTER(TComboBox, ItemHeight, int, itemHeight_)
TAMARIN_SETTER(TComboBox, Style, TComboBoxStyle, style_)
TAMARIN_SETTER(TComboBox, Sorted, bool, sorted_)
TAMARIN_SETTER(TComboBox, MaxLength, int, maxLength_)
TAMARIN_SETTER(TComboBox, CharCase, TEditCharCase, charCase_)
TAMARIN_SETTER(TComboBox, DropDownCount, int, dropDownCount_)
TAMARIN_SETTER(TComboBox, AutoComplete, bool, autoComplete_)
TAMARIN_SETTER(TComboBox, AutoDropDown, bool, autoDropDown_)

// ---- scroll bar

const ClassInfo& TScrollBar::StaticClass() {
    using S = TScrollBar;
    static const auto info = [] {
        ClassBuilder<S> b("TScrollBar", &TWinControl::StaticClass(), "StdCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum(prop::Kind, ScrollBarKindType, &S::Kind, &S::SetKind)
            .Integer(prop::LargeChange, &S::LargeChange, &S::SetLargeChange)
            .Integer(prop::Max, &S::Max, &S::SetMax)
            .Integer(prop::Min, &S::Min, &S::SetMin)
            .Integer(prop::PageSize, &S::PageSize, &S::SetPageSize)
            .Integer(prop::Position, &S::Position, &S::SetPosition)
            .Integer(prop::SmallChange, &S::SmallChange, &S::SetSmallChange);
        return b.Build();
    }();
    return *info;
}

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 121, 17);
    InitColor(clBtnHighlight, false);
    InitTabStop(true);
}

TAMARIN_SETTER(TScrollBar, Kind, TScrollBarKind, kind_)
TAMARIN_SETTER(TScrollBar, PageSize, int, pageSize_)
TAMARIN_SETTER(TScrollBar, SmallChange, int, smallChange_)
TAMARIN_SETTER(TScrollBar, LargeChange, int, largeChange_)

TAMARIN_RANGE_SETTERS(TScrollBar)
