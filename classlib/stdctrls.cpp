#include "classlib/stdctrls.h"

#include <algorithm>

const EnumInfo TextLayoutType{"TTextLayout", {"tlTop", "tlCenter", "tlBottom"}};
const EnumInfo LeftRightType{"TLeftRight", {"taLeftJustify", "taRightJustify"}};
const EnumInfo EditCharCaseType{"TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"}};
const EnumInfo CheckBoxStateType{"TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"}};
const EnumInfo ListBoxStyleType{
    "TListBoxStyle", {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual", "lbVirtualOwnerDraw"}};
const EnumInfo ComboBoxStyleType{
    "TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"}};

#define SETTER(Class, Name, Type, member) \
    void Class::Set##Name(Type value) {   \
        if (member == value) return;      \
        member = value;                   \
        Changed(#Name);                   \
    }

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

SETTER(TCustomLabel, AutoSize, bool, autoSize_)
SETTER(TCustomLabel, Alignment, TAlignment, alignment_)
SETTER(TCustomLabel, Layout, TTextLayout, layout_)
SETTER(TCustomLabel, WordWrap, bool, wordWrap_)
SETTER(TCustomLabel, ShowAccelChar, bool, showAccelChar_)
SETTER(TCustomLabel, Transparent, bool, transparent_)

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
            .Enum("Alignment", AlignmentType, &L::Alignment, &L::SetAlignment)
            .Bool("AutoSize", &L::AutoSize, &L::SetAutoSize)
            .String("Caption", &TControl::Caption, &TControl::SetCaption)
            .Object("FocusControl", &L::FocusControl, &L::SetFocusControl)
            .Enum("Layout", TextLayoutType, &L::Layout, &L::SetLayout)
            .Bool("ShowAccelChar", &L::ShowAccelChar, &L::SetShowAccelChar)
            .Bool("Transparent", &L::Transparent, &L::SetTransparent)
            .Bool("WordWrap", &L::WordWrap, &L::SetWordWrap);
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

SETTER(TCustomEdit, MaxLength, int, maxLength_)
SETTER(TCustomEdit, ReadOnly, bool, readOnly_)
SETTER(TCustomEdit, HideSelection, bool, hideSelection_)
SETTER(TCustomEdit, CharCase, TEditCharCase, charCase_)
SETTER(TCustomEdit, BorderStyle, TBorderStyle, borderStyle_)
SETTER(TCustomEdit, PasswordChar, char, passwordChar_)

const ClassInfo& TCustomMemo::StaticClass() {
    static const auto info = ClassBuilder<TCustomMemo>("TCustomMemo", &TCustomEdit::StaticClass(), "StdCtrls").Build();
    return *info;
}

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), lines_(std::make_unique<TStringList>()) {
    InitBounds(0, 0, 185, 89);
    captionFollowsName_ = false;
    lines_->SetOnChange([this] { Changed("Lines"); });
}

void TCustomMemo::SetLines(TStrings* value) {
    if (value) lines_->Assign(*value);
}

SETTER(TCustomMemo, ScrollBars, TScrollStyle, scrollBars_)
SETTER(TCustomMemo, WordWrap, bool, wordWrap_)
SETTER(TCustomMemo, Alignment, TAlignment, alignment_)

const ClassInfo& TMemo::StaticClass() {
    using M = TMemo;
    static const auto info = [] {
        ClassBuilder<M> b("TMemo", &TCustomMemo::StaticClass(), "StdCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum("Alignment", AlignmentType, &M::Alignment, &M::SetAlignment)
            .Enum("BorderStyle", BorderStyleType, &M::BorderStyle, &M::SetBorderStyle)
            .Enum("CharCase", EditCharCaseType, &M::CharCase, &M::SetCharCase)
            .Bool("HideSelection", &M::HideSelection, &M::SetHideSelection)
            .Object("Lines", &M::Lines, &M::SetLines)
            .Integer("MaxLength", &M::MaxLength, &M::SetMaxLength)
            .Bool("OEMConvert", &M::OEMConvert, &M::SetOEMConvert)
            .Bool("ReadOnly", &M::ReadOnly, &M::SetReadOnly)
            .Enum("ScrollBars", ScrollStyleType, &M::ScrollBars, &M::SetScrollBars)
            .Bool("WantReturns", &M::WantReturns, &M::SetWantReturns)
            .Bool("WantTabs", &M::WantTabs, &M::SetWantTabs)
            .Bool("WordWrap", &M::WordWrap, &M::SetWordWrap);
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
            .Bool("Cancel", &B::Cancel, &B::SetCancel)
            .String("Caption", &TControl::Caption, &TControl::SetCaption)
            .Bool("Default", &B::Default, &B::SetDefault)
            .Integer("ModalResult", &B::ModalResult, &B::SetModalResult);
        return b.Build();
    }();
    return *info;
}

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 75, 25);
    InitColor(clBtnFace, false);
    InitTabStop(true);
}

SETTER(TButton, Default, bool, default_)

const ClassInfo& TCheckBox::StaticClass() {
    using C = TCheckBox;
    static const auto info = [] {
        ClassBuilder<C> b("TCheckBox", &TWinControl::StaticClass(), "StdCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum("Alignment", LeftRightType, &C::Alignment, &C::SetAlignment)
            .Bool("AllowGrayed", &C::AllowGrayed, &C::SetAllowGrayed)
            .String("Caption", &TControl::Caption, &TControl::SetCaption)
            .Bool("Checked", &C::Checked, &C::SetChecked)
            .Enum("State", CheckBoxStateType, &C::State, &C::SetState);
        return b.Build();
    }();
    return *info;
}

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 97, 17);
    InitColor(clBtnFace, true);
    InitTabStop(true);
}

SETTER(TCheckBox, State, TCheckBoxState, state_)
SETTER(TCheckBox, Alignment, TLeftRight, alignment_)

const ClassInfo& TRadioButton::StaticClass() {
    using R = TRadioButton;
    static const auto info = [] {
        ClassBuilder<R> b("TRadioButton", &TWinControl::StaticClass(), "StdCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum("Alignment", LeftRightType, &R::Alignment, &R::SetAlignment)
            .String("Caption", &TControl::Caption, &TControl::SetCaption)
            .Bool("Checked", &R::Checked, &R::SetChecked);
        return b.Build();
    }();
    return *info;
}

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 113, 17);
    InitColor(clBtnFace, true);
}

void TRadioButton::SetChecked(bool value) {
    if (value == checked_) return;
    checked_ = value;
    SetTabStop(value);
    Changed("Checked");
    if (!value || !Parent()) return;
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); sibling && sibling != this)
            sibling->SetChecked(false);
}

SETTER(TRadioButton, Alignment, TLeftRight, alignment_)

const ClassInfo& TGroupBox::StaticClass() {
    static const auto info = [] {
        ClassBuilder<TGroupBox> b("TGroupBox", &TCustomControl::StaticClass(), "StdCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b).String("Caption", &TControl::Caption, &TControl::SetCaption);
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
            .Bool("AutoComplete", &L::AutoComplete, &L::SetAutoComplete)
            .Enum("BorderStyle", BorderStyleType, &L::BorderStyle, &L::SetBorderStyle)
            .Integer("Columns", &L::Columns, &L::SetColumns)
            .Bool("ExtendedSelect", &L::ExtendedSelect, &L::SetExtendedSelect)
            .Bool("IntegralHeight", &L::IntegralHeight, &L::SetIntegralHeight)
            .Integer("ItemHeight", &L::ItemHeight, &L::SetItemHeight)
            .Integer("ItemIndex", &L::ItemIndex, &L::SetItemIndex)
            .Object("Items", &L::Items, &L::SetItems)
            .Bool("MultiSelect", &L::MultiSelect, &L::SetMultiSelect)
            .Bool("Sorted", &L::Sorted, &L::SetSorted)
            .Enum("Style", ListBoxStyleType, &L::Style, &L::SetStyle);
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
        Changed("Items");
    });
}

void TListBox::SetItems(TStrings* value) {
    if (value) items_->Assign(*value);
}

void TListBox::SetItemIndex(int value) {
    if (value < -1 || value >= items_->Count()) value = -1;
    if (value == itemIndex_) return;
    itemIndex_ = value;
    Changed("ItemIndex");
}

SETTER(TListBox, ItemHeight, int, itemHeight_)
SETTER(TListBox, Style, TListBoxStyle, style_)
SETTER(TListBox, Sorted, bool, sorted_)
SETTER(TListBox, MultiSelect, bool, multiSelect_)
SETTER(TListBox, Columns, int, columns_)
SETTER(TListBox, IntegralHeight, bool, integralHeight_)
SETTER(TListBox, BorderStyle, TBorderStyle, borderStyle_)

const ClassInfo& TComboBox::StaticClass() {
    using C = TComboBox;
    static const auto info = [] {
        ClassBuilder<C> b("TComboBox", &TWinControl::StaticClass(), "StdCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Bool("AutoComplete", &C::AutoComplete, &C::SetAutoComplete)
            .Bool("AutoDropDown", &C::AutoDropDown, &C::SetAutoDropDown)
            .Enum("CharCase", EditCharCaseType, &C::CharCase, &C::SetCharCase)
            .Integer("DropDownCount", &C::DropDownCount, &C::SetDropDownCount)
            .Integer("ItemHeight", &C::ItemHeight, &C::SetItemHeight)
            .Integer("ItemIndex", &C::ItemIndex, &C::SetItemIndex)
            .Object("Items", &C::Items, &C::SetItems)
            .Integer("MaxLength", &C::MaxLength, &C::SetMaxLength)
            .Bool("Sorted", &C::Sorted, &C::SetSorted)
            .Enum("Style", ComboBoxStyleType, &C::Style, &C::SetStyle)
            .String("Text", &TControl::Text, &TControl::SetText);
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
        Changed("Items");
    });
}

void TComboBox::SetItems(TStrings* value) {
    if (value) items_->Assign(*value);
}

void TComboBox::SetItemIndex(int value) {
    if (value < -1 || value >= items_->Count()) value = -1;
    if (value == itemIndex_) return;
    itemIndex_ = value;
    if (value >= 0) SetText(items_->Get(value));
    Changed("ItemIndex");
}

SETTER(TComboBox, ItemHeight, int, itemHeight_)
SETTER(TComboBox, Style, TComboBoxStyle, style_)
SETTER(TComboBox, Sorted, bool, sorted_)
SETTER(TComboBox, MaxLength, int, maxLength_)
SETTER(TComboBox, CharCase, TEditCharCase, charCase_)

// ---- scroll bar

const ClassInfo& TScrollBar::StaticClass() {
    using S = TScrollBar;
    static const auto info = [] {
        ClassBuilder<S> b("TScrollBar", &TWinControl::StaticClass(), "StdCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum("Kind", ScrollBarKindType, &S::Kind, &S::SetKind)
            .Integer("LargeChange", &S::LargeChange, &S::SetLargeChange)
            .Integer("Max", &S::Max, &S::SetMax)
            .Integer("Min", &S::Min, &S::SetMin)
            .Integer("PageSize", &S::PageSize, &S::SetPageSize)
            .Integer("Position", &S::Position, &S::SetPosition)
            .Integer("SmallChange", &S::SmallChange, &S::SetSmallChange);
        return b.Build();
    }();
    return *info;
}

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 121, 17);
    InitColor(clBtnHighlight, false);
    InitTabStop(true);
}

SETTER(TScrollBar, Kind, TScrollBarKind, kind_)
SETTER(TScrollBar, PageSize, int, pageSize_)

void TScrollBar::SetMin(int value) {
    min_ = value;
    if (max_ < min_) max_ = min_;
    position_ = std::clamp(position_, min_, max_);
    Changed("Min");
}

void TScrollBar::SetMax(int value) {
    max_ = value;
    if (min_ > max_) min_ = max_;
    position_ = std::clamp(position_, min_, max_);
    Changed("Max");
}

void TScrollBar::SetPosition(int value) {
    value = std::clamp(value, min_, max_);
    if (value == position_) return;
    position_ = value;
    Changed("Position");
}
