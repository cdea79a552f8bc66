// Peers of the standard controls: label, memo, push button, check box, radio button,
// group box, list box, combo box and scroll bar.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "classlib/listsearch.h"
#include "classlib/stdctrls.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/graphics_win.h"
#include "classlib/win/peer_helpers.h"
#include "classlib/win/peers.h"
#include "classlib/win/wintext.h"

namespace {

// A single border is split between two style words: with Ctl3D on it becomes the sunken client
// edge here, with Ctl3D off it becomes WS_BORDER in BorderStyleBits. At most one of the two is
// nonzero for a given control, so callers can or in both without drawing two borders.
DWORD BorderExStyle(TBorderStyle border, const TWinControl& control) {
    return border == TBorderStyle::bsSingle && control.Ctl3D() ? WS_EX_CLIENTEDGE : 0;
}

DWORD BorderStyleBits(TBorderStyle border, const TWinControl& control) {
    return border == TBorderStyle::bsSingle && !control.Ctl3D() ? WS_BORDER : 0;
}

std::wstring WindowText(HWND window) {
    // The extra character is room for the terminator that GetWindowTextW writes. Resizing to the
    // returned count drops it again: for an empty window the buffer holds one character, the call
    // returns 0 and the result is an empty string.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// ---- label

class LabelPeer : public GraphicPeer {
public:
    // The label is measured as soon as the peer exists. AdjustSize reads label_, which is already
    // bound because the constructor body runs after the member initializers.
    explicit LabelPeer(TCustomLabel& label) : GraphicPeer(label), label_(label) { AdjustSize(); }

    void PropertyChanged(const char* name) override {
        // Each of these can change the space the text needs, so the label is measured again.
        // AutoSize is among them so that switching it on resizes the label at once. Invalidate
        // runs first, while the label still has its old bounds.
        if (Is(name, prop::Caption, prop::Font, prop::AutoSize, prop::WordWrap, prop::ShowAccelChar)) {
            Invalidate();
            AdjustSize();
        }
        GraphicPeer::PropertyChanged(name);
    }

    void Paint(HDC dc, const RECT& bounds) override {
        // A transparent label skips the fill, so what is already in the device context shows
        // between the letters.
        if (!label_.Transparent()) FillRect(dc, &bounds, ColorBrush(label_.Color()));
        RECT text = bounds;
        UINT format = TextFormat();
        if (label_.Layout() != TTextLayout::tlTop) {
            // DrawTextW aligns vertically only for single lines, so the text is measured first and
            // its top moved down by hand. With bounds 40 high and text 16 high, free is 24:
            // centered text starts 12 lower, bottom text 24 lower. Text taller than the bounds
            // gives a negative value and starts above them.
            RECT measured = bounds;
            DrawLabelText(dc, measured, format | DT_CALCRECT);
            const int free = (bounds.bottom - bounds.top) - (measured.bottom - measured.top);
            text.top += label_.Layout() == TTextLayout::tlCenter ? free / 2 : free;
        }
        DrawLabelText(dc, text, format);
    }

private:
    // Paint and AdjustSize both take their flags from here, so the measured and the drawn text
    // break in the same places. Without WordWrap, DT_SINGLELINE also keeps line breaks inside the
    // caption from starting a new line.
    UINT TextFormat() const {
        UINT format = DT_EXPANDTABS;
        format |= label_.WordWrap() ? DT_WORDBREAK : DT_SINGLELINE;
        if (!label_.ShowAccelChar()) format |= DT_NOPREFIX;
        if (label_.Alignment() == TAlignment::taCenter) format |= DT_CENTER;
        if (label_.Alignment() == TAlignment::taRightJustify) format |= DT_RIGHT;
        return format;
    }

    void DrawLabelText(HDC dc, RECT& rect, UINT format) const {
        // The font is selected for measuring as well as drawing, since the extent depends on it.
        // The old font goes back before returning because the device context belongs to the
        // caller, and for AdjustSize it is the screen's.
        HGDIOBJ oldFont = SelectObject(dc, FontHandle(*label_.Font()));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColorToRGB(label_.Enabled() ? label_.Font()->Color() : clGrayText));
        std::wstring caption = AnsiToWin(label_.Caption());
        // An empty caption still measures one line.
        if (caption.empty() && (format & DT_CALCRECT)) caption = L" ";
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect, format);
        SelectObject(dc, oldFont);
    }

    // An auto-sized label takes the size of its text in its font.
    void AdjustSize() {
        if (!label_.AutoSize()) return;
        HDC screen = GetDC(nullptr);
        // When wrapping, the current width is the limit and only the height is wanted. Otherwise
        // the rectangle starts empty and DT_CALCRECT stretches it: a caption of 73 by 13 pixels
        // gives a label of that size.
        RECT rect{0, 0, label_.WordWrap() ? label_.Width() : 0, 0};
        DrawLabelText(screen, rect, TextFormat() | DT_CALCRECT);
        ReleaseDC(nullptr, screen);
        // DT_CALCRECT can pull the right edge in to the longest wrapped line. Taking that as the
        // width would let a wrapping label get narrower with each measurement, so its own width is
        // kept.
        const int width = label_.WordWrap() ? label_.Width() : rect.right;
        label_.SetBounds(label_.Left(), label_.Top(), width, rect.bottom);
    }

    TCustomLabel& label_;
};

// ---- memo

class MemoPeer : public WindowPeer {
public:
    explicit MemoPeer(TCustomMemo& memo) : WindowPeer(memo), memo_(memo) {}

protected:
    void FillCreateParams(CreateParams& params) override {
        // The base class fills the common values first; the class name and text set below then
        // replace its choices, while the styles are added to its own.
        WindowPeer::FillCreateParams(params);
        params.className = L"EDIT";
        params.text = JoinLines(*memo_.Lines());
        params.style |= ES_MULTILINE | ES_AUTOVSCROLL | BorderStyleBits(memo_.BorderStyle(), memo_);
        params.exStyle |= BorderExStyle(memo_.BorderStyle(), memo_);
        if (memo_.WantReturns()) params.style |= ES_WANTRETURN;
        // A multi-line edit wraps unless it can scroll sideways, so turning WordWrap off means
        // adding a style, not removing one.
        if (!memo_.WordWrap()) params.style |= ES_AUTOHSCROLL;
        const TScrollStyle bars = memo_.ScrollBars();
        if (bars == TScrollStyle::ssVertical || bars == TScrollStyle::ssBoth) params.style |= WS_VSCROLL;
        if (bars == TScrollStyle::ssHorizontal || bars == TScrollStyle::ssBoth) params.style |= WS_HSCROLL;
        if (memo_.ReadOnly()) params.style |= ES_READONLY;
        // The sense is reversed: an edit control hides its selection on losing the focus unless
        // this style is set.
        if (!memo_.HideSelection()) params.style |= ES_NOHIDESEL;
        if (memo_.OEMConvert()) params.style |= ES_OEMCONVERT;
        if (memo_.Alignment() == TAlignment::taCenter) params.style |= ES_CENTER;
        if (memo_.Alignment() == TAlignment::taRightJustify) params.style |= ES_RIGHT;
        if (memo_.CharCase() == TEditCharCase::ecUpperCase) params.style |= ES_UPPERCASE;
        if (memo_.CharCase() == TEditCharCase::ecLowerCase) params.style |= ES_LOWERCASE;
    }

    // A limit of 0 does not block typing: the edit control takes it as a request for its largest
    // limit.
    void AfterCreate() override { SendMessageW(Handle(), EM_LIMITTEXT, memo_.MaxLength(), 0); }

    void Update(const char* name) override {
        if (Is(name, prop::Lines)) {
            SetWindowTextW(Handle(), JoinLines(*memo_.Lines()).c_str());
        } else if (Is(name, prop::MaxLength)) {
            SendMessageW(Handle(), EM_LIMITTEXT, memo_.MaxLength(), 0);
        } else if (Is(name, prop::ReadOnly)) {
            SendMessageW(Handle(), EM_SETREADONLY, memo_.ReadOnly(), 0);
        } else if (Is(name, prop::HideSelection, prop::CharCase, prop::BorderStyle, prop::ScrollBars, prop::WordWrap,
                      prop::Alignment, prop::Ctl3D, prop::WantReturns, prop::OEMConvert)) {
            RecreateWindow();  // styles that the edit control takes only at creation
        }
    }

    bool OnCommand(WORD code) override {
        if (code != EN_CHANGE) return false;
        // The user's text goes back into Lines, one string per line.
        UserChange userChange(*this);
        TStrings* lines = memo_.Lines();
        // Lines is emptied and refilled for each edit, so the steps are bracketed as one update.
        lines->BeginUpdate();
        lines->Clear();
        // Text that ends in a line break gives a last empty string: "a" followed by CR LF becomes
        // "a" and "". A memo emptied by the user gives no strings at all.
        for (const std::string& line : SplitLines(WindowText(Handle()))) lines->Add(line);
        lines->EndUpdate();
        return true;
    }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Leaving out ES_WANTRETURN matters only inside dialog boxes; elsewhere the edit would
        // still break the line on Enter. Swallowing the character here makes WantReturns hold in
        // any window.
        if (message == WM_CHAR && wParam == L'\r' && !memo_.WantReturns()) return 0;
        return WindowPeer::WndProc(message, wParam, lParam);
    }

private:
    TCustomMemo& memo_;
};

// ---- push button, check box, radio button, group box

class ButtonPeer : public WindowPeer {
public:
    explicit ButtonPeer(TButton& button) : WindowPeer(button), button_(button) {}

protected:
    void FillCreateParams(CreateParams& params) override {
        WindowPeer::FillCreateParams(params);
        params.className = L"BUTTON";
        params.style |= button_.Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    }

    void Update(const char* name) override {
        // The focus counts too: clearing Default on the button that has the focus must not take
        // away its default frame.
        if (Is(name, prop::Default)) ShowAsDefault(button_.Default() || GetFocus() == Handle());
    }

    bool OnCommand(WORD code) override {
        if (code != BN_CLICKED) return false;
        RunOnClick(button_);
        return true;
    }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
            ApplyImeOnFocusChange(Handle(), message);
            // The base class handles the focus change first, so the style set below is the last
            // word on how the button looks.
            LRESULT result = WindowPeer::WndProc(message, wParam, lParam);
            // Drawn as the default button while it has the focus.
            ShowAsDefault(message == WM_SETFOCUS || button_.Default());
            return result;
        }
        return WindowPeer::WndProc(message, wParam, lParam);
    }

private:
    void ShowAsDefault(bool asDefault) {
        // The last argument asks for an immediate redraw, without which the new frame would show
        // only at the next paint.
        SendMessageW(Handle(), BM_SETSTYLE, asDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }

    TButton& button_;
};

// The default branch covers cbUnchecked and also gives a defined result for a value outside the
// enumeration.
UINT CheckStateOf(TCheckBoxState state) {
    switch (state) {
        case TCheckBoxState::cbChecked: return BST_CHECKED;
        case TCheckBoxState::cbGrayed: return BST_INDETERMINATE;
        default: return BST_UNCHECKED;
    }
}

// BS_3STATE is the variant that does not change its mark on a click. A click therefore goes to
// OnCommand, which sets the next State in the data, and the mark follows when Update is told of
// State. The window's own mark is not read back.
class CheckBoxPeer : public WindowPeer {
public:
    explicit CheckBoxPeer(TCheckBox& box) : WindowPeer(box), box_(box) {}

protected:
    void FillCreateParams(CreateParams& params) override {
        WindowPeer::FillCreateParams(params);
        params.className = L"BUTTON";
        // We toggle it ourselves: the data decides the state.
        params.style |= BS_3STATE;
        if (box_.Alignment() == TLeftRight::taLeftJustify) params.style |= BS_LEFTTEXT;
    }

    void AfterCreate() override { SendMessageW(Handle(), BM_SETCHECK, CheckStateOf(box_.State()), 0); }

    void Update(const char* name) override {
        // State can be sent to the living window, while the side of the text is a creation style
        // here and needs a new window. AfterCreate then sets the mark again, as a new button
        // starts unchecked.
        if (Is(name, prop::State)) SendMessageW(Handle(), BM_SETCHECK, CheckStateOf(box_.State()), 0);
        if (Is(name, prop::Alignment)) RecreateWindow();
    }

    bool OnCommand(WORD code) override {
        if (code != BN_CLICKED) return false;
        // The cycle is unchecked, checked, grayed, unchecked, with grayed left out unless
        // AllowGrayed is set. A box that the data has grayed still leaves that state on a click,
        // even when AllowGrayed is off.
        switch (box_.State()) {
            case TCheckBoxState::cbUnchecked:
                box_.SetState(TCheckBoxState::cbChecked);
                break;
            case TCheckBoxState::cbChecked:
                box_.SetState(box_.AllowGrayed() ? TCheckBoxState::cbGrayed : TCheckBoxState::cbUnchecked);
                break;
            case TCheckBoxState::cbGrayed:
                box_.SetState(TCheckBoxState::cbUnchecked);
                break;
        }
        // The handler runs after the state has changed, so it reads the new value.
        RunOnClick(box_);
        return true;
    }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        ApplyImeOnFocusChange(Handle(), message);
        return WindowPeer::WndProc(message, wParam, lParam);
    }

private:
    TCheckBox& box_;
};

// Like the check box, this uses the button variant that does not check itself. OnCommand changes
// the data of the whole group, and the marks follow through Update.
class RadioButtonPeer : public WindowPeer {
public:
    explicit RadioButtonPeer(TRadioButton& button) : WindowPeer(button), button_(button) {}

protected:
    void FillCreateParams(CreateParams& params) override {
        WindowPeer::FillCreateParams(params);
        params.className = L"BUTTON";
        params.style |= BS_RADIOBUTTON;
        if (button_.Alignment() == TLeftRight::taLeftJustify) params.style |= BS_LEFTTEXT;
    }

    void AfterCreate() override { SendMessageW(Handle(), BM_SETCHECK, button_.Checked() ? BST_CHECKED : 0, 0); }

    void Update(const char* name) override {
        if (Is(name, prop::Checked)) SendMessageW(Handle(), BM_SETCHECK, button_.Checked() ? BST_CHECKED : 0, 0);
        if (Is(name, prop::Alignment)) RecreateWindow();
    }

    bool OnCommand(WORD code) override {
        // A radio button reports the second of two quick clicks as BN_DOUBLECLICKED. Both codes
        // choose the button, and the second finds it already checked and does nothing more.
        if (code != BN_CLICKED && code != BN_DOUBLECLICKED) return false;
        // Checking unchecks the siblings and moves the tab stop here; choosing the
        // checked button changes nothing.
        if (!button_.Checked()) {
            // The order matters to the click handler: when it runs, this button is checked and its
            // siblings are not.
            button_.SetChecked(true);
            EnforceSiblingRule();
            RunOnClick(button_);
        }
        return true;
    }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        ApplyImeOnFocusChange(Handle(), message);
        return WindowPeer::WndProc(message, wParam, lParam);
    }

private:
    // The data's own rule unchecks the siblings; this keeps the windows right even
    // if a sibling's data disagreed.
    void EnforceSiblingRule() {
        TWinControl* parent = button_.Parent();
        if (!parent) return;
        // Only direct children of the same parent form a group, so buttons in two group boxes do
        // not affect each other. With A checked, choosing B unchecks A, takes its tab stop and
        // gives B one, leaving a single place for Tab to enter the group.
        for (int i = 0; i < parent->ControlCount(); ++i) {
            auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i));
            // The cast gives null for children of other kinds, which are passed over, as is the
            // button itself. The tests below leave alone properties that already have the wanted
            // value.
            if (!sibling || sibling == &button_) continue;
            if (sibling->Checked()) sibling->SetChecked(false);
            if (sibling->TabStop()) sibling->SetTabStop(false);
        }
        if (!button_.TabStop()) button_.SetTabStop(true);
    }

    TRadioButton& button_;
};

class GroupBoxPeer : public WindowPeer {
public:
    explicit GroupBoxPeer(TGroupBox& box) : WindowPeer(box), box_(box) {}

protected:
    void FillCreateParams(CreateParams& params) override {
        WindowPeer::FillCreateParams(params);
        params.className = L"BUTTON";
        // WS_CLIPCHILDREN keeps the box's own filling and frame from being painted over the child
        // windows inside it.
        params.style |= BS_GROUPBOX | WS_CLIPCHILDREN;
        // This must follow the base class call, which may have set the bit. The frame takes no
        // input, so Tab should pass it by.
        params.style &= ~static_cast<DWORD>(WS_TABSTOP);
    }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_ERASEBKGND: {
                // The button class leaves the frame's inside to the parent, which
                // does not paint below its children: the box fills it itself.
                FillClient(Handle(), reinterpret_cast<HDC>(wParam), box_.Color());
                // A nonzero result tells Windows that the background is done, so it is not erased
                // again.
                return 1;
            }
            case WM_NCHITTEST:
                return HTCLIENT;  // the frame is a surface of its own, not a hole to the form
            case WM_PAINT:
                // The button class paints the frame first and validates the window. The graphic
                // children are then drawn on top through a device context of their own, since the
                // one used for the frame is already released.
                DefaultProc(message, wParam, lParam);
                if (HDC dc = GetDC(Handle())) {
                    PaintGraphicChildren(dc);
                    ReleaseDC(Handle(), dc);
                }
                return 0;
            default:
                return WindowPeer::WndProc(message, wParam, lParam);
        }
    }

private:
    TGroupBox& box_;
};

// ---- list box and combo box

void FillList(HWND window, UINT resetMessage, UINT addMessage, const TStrings& items) {
    // Redrawing is off while the list is refilled, so it does not repaint for each item. Turning
    // it on again paints nothing by itself, hence the InvalidateRect at the end. The reset also
    // drops the selection, so callers show the item index again afterwards.
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    SendMessageW(window, resetMessage, 0, 0);
    for (int i = 0; i < items.Count(); ++i) {
        // The converted string is a temporary that lives until the end of this statement. That is
        // long enough, because SendMessageW returns only after the list has copied the text, as
        // lists with the HASSTRINGS style do.
        SendMessageW(window, addMessage, 0, reinterpret_cast<LPARAM>(AnsiToWin(items.Get(i)).c_str()));
    }
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window, nullptr, TRUE);
}

class ListBoxPeer : public WindowPeer {
public:
    explicit ListBoxPeer(TListBox& list) : WindowPeer(list), list_(list) {}

protected:
    void FillCreateParams(CreateParams& params) override {
        WindowPeer::FillCreateParams(params);
        params.className = L"LISTBOX";
        params.text.clear();
        params.style |= LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL | BorderStyleBits(list_.BorderStyle(), list_);
        params.exStyle |= BorderExStyle(list_.BorderStyle(), list_);
        if (!list_.IntegralHeight()) params.style |= LBS_NOINTEGRALHEIGHT;
        // ExtendedSelect counts only together with MultiSelect: it chooses between selecting with
        // Shift and Ctrl and toggling each item by a plain click.
        if (list_.MultiSelect()) params.style |= list_.ExtendedSelect() ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
        // A multi-column list runs its items on to the right, so it needs a horizontal scroll bar.
        if (list_.Columns() > 0) params.style |= LBS_MULTICOLUMN | WS_HSCROLL;
    }

    void AfterCreate() override {
        FillList(Handle(), LB_RESETCONTENT, LB_ADDSTRING, *list_.Items());
        // The test also guards the division. The width is shared out in whole pixels: 200 pixels
        // in 3 columns gives 66 each, with 2 left over.
        if (list_.Columns() > 0) SendMessageW(Handle(), LB_SETCOLUMNWIDTH, list_.Width() / list_.Columns(), 0);
        ShowItemIndex();
    }

    void Update(const char* name) override {
        if (Is(name, prop::Items)) {
            FillList(Handle(), LB_RESETCONTENT, LB_ADDSTRING, *list_.Items());
            ShowItemIndex();
        } else if (Is(name, prop::ItemIndex)) {
            ShowItemIndex();
        } else if (Is(name, prop::MultiSelect, prop::ExtendedSelect, prop::Columns, prop::IntegralHeight,
                      prop::BorderStyle, prop::Ctl3D)) {
            RecreateWindow();
        }
    }

    bool OnCommand(WORD code) override {
        if (code != LBN_SELCHANGE) return false;
        UserChange userChange(*this);
        // With nothing selected the list answers LB_ERR, which is -1, and that is stored as the
        // item index.
        list_.SetItemIndex(static_cast<int>(SendMessageW(Handle(), LB_GETCURSEL, 0, 0)));
        return true;
    }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CHAR && list_.AutoComplete()) {
            TypeCharacter(static_cast<wchar_t>(wParam));
            return 0;  // the list's own type-ahead is replaced by ours
        }
        return WindowPeer::WndProc(message, wParam, lParam);
    }

private:
    void TypeCharacter(wchar_t character) {
        // This is the time the key message was posted, not the time it is handled, so a busy
        // program does not distort the pauses between keys.
        const uint32_t now = static_cast<uint32_t>(GetMessageTime());
        int found;
        if (character == L'\b') {
            found = search_.Backspace(now, *list_.Items());
        } else if (character >= L' ') {
            // The character is converted to the 8-bit encoding of the items before it joins the
            // search text, so like is compared with like.
            found = search_.Type(WinToAnsi(std::wstring(1, character)), now, *list_.Items());
        } else {
            return;  // Enter, Escape and other control characters are no text
        }
        // A negative result is no match and leaves the selection where it was. No UserChange is
        // opened here, unlike in OnCommand: the window does not show the found item yet and has to
        // be told.
        if (found >= 0) list_.SetItemIndex(found);
    }

    // The data's selection shown in the list box; one it already shows is not asked
    // for again.
    void ShowItemIndex() {
        const int wanted = list_.ItemIndex();
        if (SendMessageW(Handle(), LB_GETCURSEL, 0, 0) != wanted) SendMessageW(Handle(), LB_SETCURSEL, wanted, 0);
    }

    TListBox& list_;
    // Kept between key presses, because a search is built up from several characters.
    ListIncrementalSearch search_;
};

class ComboBoxPeer : public WindowPeer {
public:
    explicit ComboBoxPeer(TComboBox& combo) : WindowPeer(combo), combo_(combo) {}

    // The window's height includes the list that opens below the field.
    RECT WindowBounds() const override {
        RECT rect = WindowPeer::WindowBounds();
        // listHeight_ is 0 until AfterCreate has measured an item, so the window is first created
        // at the height of the field alone.
        rect.bottom += listHeight_;
        return rect;
    }

protected:
    void FillCreateParams(CreateParams& params) override {
        WindowPeer::FillCreateParams(params);
        params.className = L"COMBOBOX";
        params.style |= CBS_AUTOHSCROLL | CBS_HASSTRINGS | WS_VSCROLL;
        switch (combo_.Style()) {
            case TComboBoxStyle::csSimple: params.style |= CBS_SIMPLE; break;
            case TComboBoxStyle::csDropDown: params.style |= CBS_DROPDOWN; break;
            // The default branch takes in the plain drop-down list as well as the owner-drawn
            // styles.
            default: params.style |= CBS_DROPDOWNLIST; break;  // owner drawing is not offered
        }
        if (combo_.CharCase() == TEditCharCase::ecUpperCase) params.style |= CBS_UPPERCASE;
        if (combo_.CharCase() == TEditCharCase::ecLowerCase) params.style |= CBS_LOWERCASE;
        params.text = AnsiToWin(combo_.Text());
    }

    void AfterCreate() override {
        FillList(Handle(), CB_RESETCONTENT, CB_ADDSTRING, *combo_.Items());
        SendMessageW(Handle(), CB_LIMITTEXT, combo_.MaxLength(), 0);
        ApplyDropDownCount();
        ShowItemIndex();
    }

    void Update(const char* name) override {
        if (Is(name, prop::Items)) {
            FillList(Handle(), CB_RESETCONTENT, CB_ADDSTRING, *combo_.Items());
            ShowItemIndex();
        } else if (Is(name, prop::ItemIndex)) {
            ShowItemIndex();
        } else if (Is(name, prop::MaxLength)) {
            SendMessageW(Handle(), CB_LIMITTEXT, combo_.MaxLength(), 0);
        } else if (Is(name, prop::DropDownCount)) {
            ApplyDropDownCount();
        } else if (Is(name, prop::Style, prop::CharCase)) {
            RecreateWindow();
        }
    }

    bool OnCommand(WORD code) override {
        if (code == CBN_EDITCHANGE) {
            UserChange userChange(*this);
            combo_.SetText(WinToAnsi(WindowText(Handle())));
            return true;
        }
        if (code == CBN_SELCHANGE) {
            UserChange userChange(*this);
            // The index is read, not the text: when this notification arrives the edit field still
            // holds the old text.
            combo_.SetItemIndex(static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0)));
            return true;
        }
        return false;
    }

private:
    // The list's height goes into the window's bounds: the bounds are given again.
    void ApplyDropDownCount() {
        SendMessageW(Handle(), CB_SETMINVISIBLE, std::max(1, combo_.DropDownCount()), 0);
        const int itemHeight = static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
        listHeight_ = std::max(1, combo_.DropDownCount()) * std::max(1, itemHeight) + 2;
        ApplyBounds();
    }

    // The data's selection shown in the combo box; one it already shows is not asked
    // for again, nor a text its field already holds.
    void ShowItemIndex() {
        const int wanted = combo_.ItemIndex();
        if (SendMessageW(Handle(), CB_GETCURSEL, 0, 0) != wanted) SendMessageW(Handle(), CB_SETCURSEL, wanted, 0);
        // Selecting nothing (or emptying the list) empties the field; the text stays
        // what the data holds.
        if (wanted < 0) {
            const std::wstring text = AnsiToWin(combo_.Text());
            if (WindowText(Handle()) != text) SetWindowTextW(Handle(), text.c_str());
        }
    }

    TComboBox& combo_;
    int listHeight_ = 0;
};

// ---- scroll bar

class ScrollBarPeer : public WindowPeer {
public:
    explicit ScrollBarPeer(TScrollBar& bar) : WindowPeer(bar), bar_(bar) {}
    bool WantsArrows() const override { return true; }

protected:
    void FillCreateParams(CreateParams& params) override {
        WindowPeer::FillCreateParams(params);
        params.className = L"SCROLLBAR";
        params.text.clear();
        // The direction is fixed when the window is created, which is why Update recreates it for
        // Kind.
        params.style |= bar_.Kind() == TScrollBarKind::sbHorizontal ? SBS_HORZ : SBS_VERT;
    }

    void AfterCreate() override { ShowRange(); }

    void Update(const char* name) override {
        if (Is(name, prop::Min, prop::Max, prop::Position, prop::PageSize)) ShowRange();
        if (Is(name, prop::Kind)) RecreateWindow();
    }

    bool OnScroll(UINT, WORD code) override {
        // Windows lets the thumb reach only Max - (PageSize - 1). With Min 0, Max 100 and PageSize
        // 10, page is 9 and last is 91; with PageSize 0 the full range is open.
        const int page = std::max(bar_.PageSize() - 1, 0);
        // A page larger than the range would put the end below Min. Raising it to Min keeps the
        // bounds in order, which std::clamp requires, and pins the position to Min.
        const int last = std::max(bar_.Min(), bar_.Max() - page);
        int position = bar_.Position();
        switch (code) {
            case SB_LINEUP: position -= bar_.SmallChange(); break;
            case SB_LINEDOWN: position += bar_.SmallChange(); break;
            case SB_PAGEUP: position -= bar_.LargeChange(); break;
            case SB_PAGEDOWN: position += bar_.LargeChange(); break;
            case SB_TOP: position = bar_.Min(); break;
            case SB_BOTTOM: position = last; break;
            case SB_THUMBTRACK:
                // The position is set when the thumb is released, where it was last dragged to.
                trackedPosition_ = TrackPosition();
                return true;
            case SB_THUMBPOSITION:
                // The last dragged position is preferred; if no tracking message came before the
                // release, the bar is asked directly. Resetting it afterwards keeps an old drag
                // from deciding a later one.
                position = trackedPosition_ ? *trackedPosition_ : TrackPosition();
                trackedPosition_.reset();
                break;
            default:
                // Other codes, such as SB_ENDSCROLL, move nothing but end a drag, so the
                // remembered position is dropped.
                trackedPosition_.reset();
                return true;
        }
        bar_.SetPosition(std::clamp(position, bar_.Min(), last));
        ShowRange();  // a clamped move leaves the data unchanged but the thumb must return
        return true;
    }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        ApplyImeOnFocusChange(Handle(), message);
        return WindowPeer::WndProc(message, wParam, lParam);
    }

private:
    int TrackPosition() const {
        // The position is read through GetScrollInfo because the scroll message itself carries
        // only 16 bits of it. If the call fails, the zero set here is returned.
        SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(Handle(), SB_CTL, &info);
        return info.nTrackPos;
    }

    void ShowRange() {
        // SIF_DISABLENOSCROLL grays the bar when there is nothing to scroll, where Windows would
        // otherwise hide it. A negative PageSize is raised to 0 first, as it would turn into a
        // huge number when converted to UINT.
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, bar_.Min(), bar_.Max(),
                        static_cast<UINT>(std::max(bar_.PageSize(), 0)), bar_.Position(), 0};
        SetScrollInfo(Handle(), SB_CTL, &info, TRUE);
    }

    TScrollBar& bar_;
    // Holds a value only between the first tracking message of a drag and its end.
    std::optional<int> trackedPosition_;
};

}  // namespace

// The control type in each pair has to be the class the string names, because the peer's
// constructor takes a reference to that type.
void RegisterStdCtrlsPeers() {
    RegisterPeer<LabelPeer, TCustomLabel>("TCustomLabel");
    RegisterPeer<MemoPeer, TCustomMemo>("TCustomMemo");
    RegisterPeer<ButtonPeer, TButton>("TButton");
    RegisterPeer<CheckBoxPeer, TCheckBox>("TCheckBox");
    RegisterPeer<RadioButtonPeer, TRadioButton>("TRadioButton");
    RegisterPeer<GroupBoxPeer, TGroupBox>("TGroupBox");
    RegisterPeer<ListBoxPeer, TListBox>("TListBox");
    RegisterPeer<ComboBoxPeer, TComboBox>("TComboBox");
    RegisterPeer<ScrollBarPeer, TScrollBar>("TScrollBar");
}
