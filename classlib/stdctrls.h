// Standard controls: label, edit and memo, push button, check box, radio button,
// group box, list box, combo box and scroll bar.
#pragma once

#include <memory>

#include "classlib/controls.h"
#include "classlib/forms.h"
#include "classlib/ranges.h"

enum class TTextLayout { tlTop, tlCenter, tlBottom };
extern const EnumInfo TextLayoutType;
enum class TLeftRight { taLeftJustify, taRightJustify };
extern const EnumInfo LeftRightType;
enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
extern const EnumInfo EditCharCaseType;
enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
extern const EnumInfo CheckBoxStateType;
enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };
extern const EnumInfo ListBoxStyleType;
enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
extern const EnumInfo ComboBoxStyleType;

class TCustomLabel : public TGraphicControl {
    TAMARIN_CLASS(TCustomLabel)
public:
    explicit TCustomLabel(TComponent* owner);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* value);
    void Notification(TComponent* component, TOperation operation) override;

private:
    bool autoSize_ = true;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    TTextLayout layout_ = TTextLayout::tlTop;
    bool wordWrap_ = false;
    bool showAccelChar_ = true;
    bool transparent_ = false;
    TWinControl* focusControl_ = nullptr;
};

class TLabel : public TCustomLabel {
    TAMARIN_CLASS(TLabel)
public:
    explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
};

class TCustomEdit : public TWinControl {
    TAMARIN_CLASS(TCustomEdit)
public:
    explicit TCustomEdit(TComponent* owner);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool value);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    bool OEMConvert() const { return oemConvert_; }
    void SetOEMConvert(bool value);

private:
    int maxLength_ = 0;
    bool readOnly_ = false;
    bool hideSelection_ = true;
    TEditCharCase charCase_ = TEditCharCase::ecNormal;
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
    bool oemConvert_ = false;
};

// Multi-line text: Lines holds the text, one string per line.
class TCustomMemo : public TCustomEdit {
    TAMARIN_CLASS(TCustomMemo)
public:
    explicit TCustomMemo(TComponent* owner);
    TStrings* Lines() const { return lines_.get(); }
    void SetLines(TStrings* value);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool value);
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);

private:
    std::unique_ptr<TStringList> lines_;
    TScrollStyle scrollBars_ = TScrollStyle::ssNone;
    bool wordWrap_ = true;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    TAlignment alignment_ = TAlignment::taLeftJustify;
};

class TMemo : public TCustomMemo {
    TAMARIN_CLASS(TMemo)
public:
    explicit TMemo(TComponent* owner) : TCustomMemo(owner) {}
};

class TButton : public TWinControl {
    TAMARIN_CLASS(TButton)
public:
    explicit TButton(TComponent* owner);
    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int value);

private:
    bool default_ = false;
    bool cancel_ = false;
    int modalResult_ = 0;
};

class TCheckBox : public TWinControl {
    TAMARIN_CLASS(TCheckBox)
public:
    explicit TCheckBox(TComponent* owner);
    bool Checked() const { return state_ == TCheckBoxState::cbChecked; }
    void SetChecked(bool value) { SetState(value ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState value);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool value);
    TLeftRight Alignment() const { return alignment_; }
    void SetAlignment(TLeftRight value);

private:
    TCheckBoxState state_ = TCheckBoxState::cbUnchecked;
    bool allowGrayed_ = false;
    TLeftRight alignment_ = TLeftRight::taRightJustify;
};

class TRadioButton : public TWinControl {
    TAMARIN_CLASS(TRadioButton)
public:
    explicit TRadioButton(TComponent* owner);
    bool Checked() const { return checked_; }
    // Checking makes the button a tab stop and unchecks its radio-button siblings.
    void SetChecked(bool value);
    TLeftRight Alignment() const { return alignment_; }
    void SetAlignment(TLeftRight value);

private:
    bool checked_ = false;
    TLeftRight alignment_ = TLeftRight::taRightJustify;
};

class TGroupBox : public TCustomControl {
    TAMARIN_CLASS(TGroupBox)
public:
    explicit TGroupBox(TComponent* owner);
};

class TListBox : public TWinControl {
    TAMARIN_CLASS(TListBox)
public:
    explicit TListBox(TComponent* owner);
    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* value);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value);
    // -1 for none; a value outside the items selects none.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value);
    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle value);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool value);
    bool ExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool value);
    bool AutoComplete() const { return autoComplete_; }
    void SetAutoComplete(bool value);
    int Columns() const { return columns_; }
    void SetColumns(int value);
    bool IntegralHeight() const { return integralHeight_; }
    void SetIntegralHeight(bool value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);

private:
    std::unique_ptr<TStringList> items_;
    int itemHeight_ = 16;
    int itemIndex_ = -1;
    TListBoxStyle style_ = TListBoxStyle::lbStandard;
    bool sorted_ = false;
    bool multiSelect_ = false;
    bool extendedSelect_ = true;
    bool autoComplete_ = true;
    int columns_ = 0;
    bool integralHeight_ = false;
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
};

class TComboBox : public TWinControl {
    TAMARIN_CLASS(TComboBox)
public:
    explicit TComboBox(TComponent* owner);
    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* value);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value);
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle value);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int value);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase value);
    bool AutoComplete() const { return autoComplete_; }
    void SetAutoComplete(bool value);
    bool AutoDropDown() const { return autoDropDown_; }
    void SetAutoDropDown(bool value);

private:
    std::unique_ptr<TStringList> items_;
    int itemHeight_ = 16;
    int itemIndex_ = -1;
    TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
    int dropDownCount_ = 8;
    bool sorted_ = false;
    int maxLength_ = 0;
    TEditCharCase charCase_ = TEditCharCase::ecNormal;
    bool autoComplete_ = true;
    bool autoDropDown_ = false;
};

class TScrollBar : public TWinControl {
    TAMARIN_CLASS(TScrollBar)
public:
    explicit TScrollBar(TComponent* owner);
    TScrollBarKind Kind() const { return kind_; }
    void SetKind(TScrollBarKind value);
    int Min() const { return range_.Min(); }
    void SetMin(int value);
    int Max() const { return range_.Max(); }
    void SetMax(int value);
    // Min, Max and Position follow the one range rule (classlib/ranges.h).
    int Position() const { return range_.Position(); }
    void SetPosition(int value);
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int value);
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int value);
    int PageSize() const { return pageSize_; }
    void SetPageSize(int value);

    void Loaded() override;

private:
    TScrollBarKind kind_ = TScrollBarKind::sbHorizontal;
    RangeRule range_{0, 100, false};
    int smallChange_ = 1;
    int largeChange_ = 1;
    int pageSize_ = 0;
};
