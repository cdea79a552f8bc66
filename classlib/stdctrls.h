// Standard controls: label, edit and memo, push button, check box, radio button,
// group box, list box, combo box and scroll bar.
#pragma once

#include <memory>

#include "classlib/controls.h"
#include "classlib/forms.h"
#include "classlib/ranges.h"

TAMARIN_ENUM(TTextLayout, TextLayoutType, tlTop, tlCenter, tlBottom);
TAMARIN_ENUM(TLeftRight, LeftRightType, taLeftJustify, taRightJustify);
TAMARIN_ENUM(TEditCharCase, EditCharCaseType, ecNormal, ecUpperCase, ecLowerCase);
TAMARIN_ENUM(TCheckBoxState, CheckBoxStateType, cbUnchecked, cbChecked, cbGrayed);
TAMARIN_ENUM(TListBoxStyle, ListBoxStyleType,
    lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw);
TAMARIN_ENUM(TComboBoxStyle, ComboBoxStyleType,
    csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable);

// TCustomLabel's properties, published by the classes below.
#define TCUSTOMLABEL_PROPERTIES(P)                                         \
    P(plain, TAlignment, Alignment, alignment_, TAlignment::taLeftJustify) \
    P(plain, bool, AutoSize, autoSize_, true)                              \
    P(plain, TWinControl*, FocusControl, focusControl_, nullptr)           \
    P(plain, TTextLayout, Layout, layout_, TTextLayout::tlTop)             \
    P(plain, bool, ShowAccelChar, showAccelChar_, true)                    \
    P(plain, bool, Transparent, transparent_, false)                       \
    P(plain, bool, WordWrap, wordWrap_, false)

class TCustomLabel : public TGraphicControl {
    TAMARIN_CLASS(TCustomLabel, TCUSTOMLABEL_PROPERTIES)
public:
    explicit TCustomLabel(TComponent* owner);
    void Notification(TComponent* component, TOperation operation) override;
};

// TLabel's published properties.
#define TLABEL_PROPERTIES(P)             \
    P(creatable)                         \
    P(group, Control)                    \
    P(publish, Alignment, AlignmentType) \
    P(publish, AutoSize)                 \
    P(publish, Caption)                  \
    P(publish, FocusControl)             \
    P(publish, Layout, TextLayoutType)   \
    P(publish, ShowAccelChar)            \
    P(publish, Transparent)              \
    P(publish, WordWrap)

class TLabel : public TCustomLabel {
    TAMARIN_CLASS(TLabel, TLABEL_PROPERTIES)
public:
    explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
};

// TCustomEdit's properties, published by the classes below.
#define TCUSTOMEDIT_PROPERTIES(P)                                             \
    P(plain, TBorderStyle, BorderStyle, borderStyle_, TBorderStyle::bsSingle) \
    P(plain, TEditCharCase, CharCase, charCase_, TEditCharCase::ecNormal)     \
    P(plain, bool, HideSelection, hideSelection_, true)                       \
    P(plain, int, MaxLength, maxLength_, 0)                                   \
    P(plain, bool, OEMConvert, oemConvert_, false)                            \
    P(plain, bool, ReadOnly, readOnly_, false)

class TCustomEdit : public TWinControl {
    TAMARIN_CLASS(TCustomEdit, TCUSTOMEDIT_PROPERTIES)
public:
    explicit TCustomEdit(TComponent* owner);
};

// TCustomMemo's properties, published by the classes below.
#define TCUSTOMMEMO_PROPERTIES(P)                                          \
    P(plain, TAlignment, Alignment, alignment_, TAlignment::taLeftJustify) \
    P(publish, Lines)                                                      \
    P(plain, TScrollStyle, ScrollBars, scrollBars_, TScrollStyle::ssNone)  \
    P(plain, bool, WantReturns, wantReturns_, true)                        \
    P(plain, bool, WantTabs, wantTabs_, false)                             \
    P(plain, bool, WordWrap, wordWrap_, true)

// Multi-line text: Lines holds the text, one string per line.
class TCustomMemo : public TCustomEdit {
    TAMARIN_CLASS(TCustomMemo, TCUSTOMMEMO_PROPERTIES)
public:
    explicit TCustomMemo(TComponent* owner);
    TStrings* Lines() const { return lines_.get(); }
    void SetLines(TStrings* value);

private:
    std::unique_ptr<TStringList> lines_;
};

// What the memo and the rich edit both publish of an edit's and a memo's properties
// (AddMemoProperties).
#define TCUSTOMMEMO_PUBLISHED(P)             \
    P(publish, Alignment, AlignmentType)     \
    P(publish, BorderStyle, BorderStyleType) \
    P(publish, HideSelection)                \
    P(publish, Lines)                        \
    P(publish, MaxLength)                    \
    P(publish, ReadOnly)                     \
    P(publish, ScrollBars, ScrollStyleType)  \
    P(publish, WantReturns)                  \
    P(publish, WantTabs)                     \
    P(publish, WordWrap)

template <class T>
ClassBuilder<T>& AddMemoProperties(ClassBuilder<T>& b) {
    return b TAMARIN_REGISTER(TCUSTOMMEMO_PUBLISHED);
}

// TMemo's published properties.
#define TMEMO_PROPERTIES(P)                \
    P(creatable)                           \
    P(group, Control)                      \
    P(group, Tab)                          \
    P(group, Memo)                         \
    P(publish, CharCase, EditCharCaseType) \
    P(publish, OEMConvert)

class TMemo : public TCustomMemo {
    TAMARIN_CLASS(TMemo, TMEMO_PROPERTIES)
public:
    explicit TMemo(TComponent* owner) : TCustomMemo(owner) {}
};

// TButton's published properties.
#define TBUTTON_PROPERTIES(P)                   \
    P(creatable)                                \
    P(group, Control)                           \
    P(group, Tab)                               \
    P(plain, bool, Cancel, cancel_, false)      \
    P(publish, Caption)                         \
    P(plain, bool, Default, default_, false)    \
    P(plain, int, ModalResult, modalResult_, 0)

class TButton : public TWinControl {
    TAMARIN_CLASS(TButton, TBUTTON_PROPERTIES)
public:
    explicit TButton(TComponent* owner);
};

// TCheckBox's published properties.
#define TCHECKBOX_PROPERTIES(P)                                                             \
    P(creatable)                                                                            \
    P(group, Control)                                                                       \
    P(group, Tab)                                                                           \
    P(plain, TLeftRight, Alignment, alignment_, TLeftRight::taRightJustify, LeftRightType)  \
    P(plain, bool, AllowGrayed, allowGrayed_, false)                                        \
    P(publish, Caption)                                                                     \
    P(publish, Checked)                                                                     \
    P(plain, TCheckBoxState, State, state_, TCheckBoxState::cbUnchecked, CheckBoxStateType)

class TCheckBox : public TWinControl {
    TAMARIN_CLASS(TCheckBox, TCHECKBOX_PROPERTIES)
public:
    explicit TCheckBox(TComponent* owner);
    bool Checked() const { return state_ == TCheckBoxState::cbChecked; }
    void SetChecked(bool value) { SetState(value ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }
};

// TRadioButton's published properties.
#define TRADIOBUTTON_PROPERTIES(P)                                                         \
    P(creatable)                                                                           \
    P(group, Control)                                                                      \
    P(group, Tab)                                                                          \
    P(plain, TLeftRight, Alignment, alignment_, TLeftRight::taRightJustify, LeftRightType) \
    P(publish, Caption)                                                                    \
    P(custom, bool, Checked, checked_, false)

class TRadioButton : public TWinControl {
    TAMARIN_CLASS(TRadioButton, TRADIOBUTTON_PROPERTIES)
public:
    explicit TRadioButton(TComponent* owner);
    // Checking makes the button a tab stop and unchecks its radio-button siblings.
};

// TGroupBox's published properties.
#define TGROUPBOX_PROPERTIES(P) \
    P(creatable)                \
    P(group, Control)           \
    P(group, Tab)               \
    P(publish, Caption)

class TGroupBox : public TCustomControl {
    TAMARIN_CLASS(TGroupBox, TGROUPBOX_PROPERTIES)
public:
    explicit TGroupBox(TComponent* owner);
};

// The base of the list box and the combo box: the items, the one chosen, and how they
// are kept. The classes below publish them.
// ItemIndex: -1 for none; a value outside the items chooses none, and so does a
// change of the items that leaves the chosen one out.
#define TLISTCONTROL_PROPERTIES(P)                    \
    P(plain, bool, AutoComplete, autoComplete_, true) \
    P(plain, int, ItemHeight, itemHeight_, 16)        \
    P(custom, int, ItemIndex, itemIndex_, -1)         \
    P(plain, bool, Sorted, sorted_, false)

class TListControl : public TWinControl {
    TAMARIN_PROPERTIES(TLISTCONTROL_PROPERTIES)
public:
    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* value);

protected:
    explicit TListControl(TComponent* owner);
    // Told of the item chosen (not -1) before the change of ItemIndex is announced.
    virtual void ItemChosen(int /*index*/) {}

private:
    std::unique_ptr<TStringList> items_;
};

// TListBox's published properties.
#define TLISTBOX_PROPERTIES(P)                                                                 \
    P(creatable)                                                                               \
    P(group, Control)                                                                          \
    P(group, Tab)                                                                              \
    P(publish, AutoComplete)                                                                   \
    P(plain, TBorderStyle, BorderStyle, borderStyle_, TBorderStyle::bsSingle, BorderStyleType) \
    P(plain, int, Columns, columns_, 0)                                                        \
    P(plain, bool, ExtendedSelect, extendedSelect_, true)                                      \
    P(plain, bool, IntegralHeight, integralHeight_, false)                                     \
    P(publish, ItemHeight)                                                                     \
    P(publish, ItemIndex)                                                                      \
    P(publish, Items)                                                                          \
    P(plain, bool, MultiSelect, multiSelect_, false)                                           \
    P(publish, Sorted)                                                                         \
    P(plain, TListBoxStyle, Style, style_, TListBoxStyle::lbStandard, ListBoxStyleType)

class TListBox : public TListControl {
    TAMARIN_CLASS(TListBox, TLISTBOX_PROPERTIES)
public:
    explicit TListBox(TComponent* owner);
};

// TComboBox's published properties.
#define TCOMBOBOX_PROPERTIES(P)                                                             \
    P(creatable)                                                                            \
    P(group, Control)                                                                       \
    P(group, Tab)                                                                           \
    P(publish, AutoComplete)                                                                \
    P(plain, bool, AutoDropDown, autoDropDown_, false)                                      \
    P(plain, TEditCharCase, CharCase, charCase_, TEditCharCase::ecNormal, EditCharCaseType) \
    P(plain, int, DropDownCount, dropDownCount_, 8)                                         \
    P(publish, ItemHeight)                                                                  \
    P(publish, ItemIndex)                                                                   \
    P(publish, Items)                                                                       \
    P(plain, int, MaxLength, maxLength_, 0)                                                 \
    P(publish, Sorted)                                                                      \
    P(plain, TComboBoxStyle, Style, style_, TComboBoxStyle::csDropDown, ComboBoxStyleType)  \
    P(publish, Text)

class TComboBox : public TListControl {
    TAMARIN_CLASS(TComboBox, TCOMBOBOX_PROPERTIES)
public:
    explicit TComboBox(TComponent* owner);

protected:
    // The chosen item's text becomes the edit's.
    void ItemChosen(int index) override;
};

// TScrollBar's published properties.
#define TSCROLLBAR_PROPERTIES(P)                                                           \
    P(creatable)                                                                           \
    P(group, Control)                                                                      \
    P(group, Tab)                                                                          \
    P(plain, TScrollBarKind, Kind, kind_, TScrollBarKind::sbHorizontal, ScrollBarKindType) \
    P(plain, int, LargeChange, largeChange_, 1)                                            \
    P(publish, Max)                                                                        \
    P(publish, Min)                                                                        \
    P(plain, int, PageSize, pageSize_, 0)                                                  \
    P(publish, Position)                                                                   \
    P(plain, int, SmallChange, smallChange_, 1)

class TScrollBar : public TRangeControl {
    TAMARIN_CLASS(TScrollBar, TSCROLLBAR_PROPERTIES)
public:
    explicit TScrollBar(TComponent* owner);
};
