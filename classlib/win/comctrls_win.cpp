// Peers of the common controls: tool bar, status bar, page control and its pages,
// rich edit, slider, progress bar and up-down control.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "classlib/comctrls.h"
#include "classlib/forms.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/graphics_win.h"
#include "classlib/win/peer_helpers.h"
#include "classlib/win/peers.h"
#include "classlib/win/richedit_breaks.h"
#include "classlib/win/wintext.h"

namespace {

// ---- tool bar, status bar, page control and its pages

class ToolBarPeer : public WindowPeer {
public:
    explicit ToolBarPeer(TToolBar& bar) : WindowPeer(bar), bar_(bar) {}
    bool PartsPaintAlike() const override { return true; }

protected:
    // The two CCS_ styles stop the bar from docking itself to the top of its parent and choosing
    // its own size; the control's bounds decide both. The tab stop is taken away so that the Tab
    // key passes the bar by.
    void FillCreateParams(CreateParams& params) override {
        FillCommonControlParams(params, ICC_BAR_CLASSES | ICC_TAB_CLASSES, TOOLBARCLASSNAMEW, true);
        params.style |= WS_CLIPCHILDREN | CCS_NOPARENTALIGN | CCS_NORESIZE;
        params.style &= ~static_cast<DWORD>(WS_TABSTOP);
        if (bar_.Flat()) params.style |= TBSTYLE_FLAT;
        if (bar_.Wrapable()) params.style |= TBSTYLE_WRAPABLE;
        if (bar_.List()) params.style |= TBSTYLE_LIST;
        if (bar_.Transparent()) params.style |= TBSTYLE_TRANSPARENT;
        // The etched edge along the top is the bar's divider line.
        if (!(bar_.EdgeBorders() & SetOf(TEdgeBorder::ebTop))) params.style |= CCS_NODIVIDER;
    }

    void AfterCreate() override {
        HWND bar = Handle();
        // Must come before the first button is added: the bar learns from it which version of
        // TBBUTTON it will be given.
        SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        // No images are shown, so no room is set aside for them. This too has to precede the
        // buttons.
        SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
        SendMessageW(bar, TB_SETINDENT, bar_.Indent(), 0);
        if (bar_.ShowCaptions()) SendMessageW(bar, TB_SETMAXTEXTROWS, 1, 0);
        texts_.clear();
        // Room for all the captions at once keeps the vector from growing in the loop. Growing
        // would move the strings, and a short string holds its characters inside itself, so
        // pointers already passed as iString would dangle.
        texts_.reserve(bar_.ButtonCount());
        for (int i = 0; i < bar_.ButtonCount(); ++i) {
            TToolButton* button = bar_.Buttons(i);
            texts_.push_back(AnsiToWin(button->Caption()));
            TBBUTTON item{};
            // Commands count from 1, so button 0 has command 1. Hidden buttons are added too, with
            // TBSTATE_HIDDEN, which keeps a button's place in the bar equal to its index in the
            // control.
            item.idCommand = i + 1;
            item.fsState = static_cast<BYTE>((button->Enabled() ? TBSTATE_ENABLED : 0) |
                                             (button->Visible() ? 0 : TBSTATE_HIDDEN));
            if (button->IsSeparator()) {
                // For a separator iBitmap is not an image but its width in pixels.
                item.fsStyle = BTNS_SEP;
                item.iBitmap = button->Width();
            } else {
                item.fsStyle = BTNS_BUTTON;
                item.iBitmap = I_IMAGENONE;
                if (bar_.ShowCaptions()) item.iString = reinterpret_cast<INT_PTR>(texts_.back().c_str());
            }
            SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&item));
        }
        // The platform sizes text buttons to their text: the bar's sizes are set after.
        SendMessageW(bar, TB_SETBUTTONWIDTH, 0, MAKELPARAM(bar_.ButtonWidth(), bar_.ButtonWidth()));
        // Minimum and maximum width were just set to the same number, which pins the width; this
        // sets the height with it. ApplyBounds follows last, so the control's bounds win over any
        // size the bar took while it was filled.
        SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(bar_.ButtonWidth(), bar_.ButtonHeight()));
        ApplyBounds();
    }

    void Update(const char* name) override {
        if (Is(name, prop::ButtonWidth, prop::ButtonHeight)) {
            SendMessageW(Handle(), TB_SETBUTTONSIZE, 0, MAKELPARAM(bar_.ButtonWidth(), bar_.ButtonHeight()));
        }
    }

    bool OnCommand(WORD) override { return true; }  // the buttons run nothing

private:
    TToolBar& bar_;
    std::vector<std::wstring> texts_;
};

// Shows either one simple text or a row of panels, and a size grip that depends on where the bar
// lies. The grip can change without any change of the bar's own properties, so it is judged again
// after each property change and each time the bounds are applied.
class StatusBarPeer : public WindowPeer {
public:
    explicit StatusBarPeer(TStatusBar& bar) : WindowPeer(bar), bar_(bar) {}
    bool PartsPaintAlike() const override { return true; }

    // The grip shows while the bar's bottom-right corner is the client area's.
    bool WantsGrip() const {
        // Answered from the controls and the form's window, not from the bar's window, because
        // FillCreateParams asks before that window exists.
        WindowPeer* form = FormPeer();
        auto* customForm = form ? dynamic_cast<TCustomForm*>(&form->Control()) : nullptr;
        if (!bar_.SizeGrip() || !customForm || !form->Handle()) return false;
        const TFormBorderStyle style = customForm->BorderStyle();
        if (style != TFormBorderStyle::bsSizeable && style != TFormBorderStyle::bsSizeToolWin) return false;
        // The bounds below are compared with the form's client area, which makes sense just when
        // the form is the direct parent.
        if (bar_.Parent() != customForm) return false;
        RECT client{};
        GetClientRect(form->Handle(), &client);
        // In a client area of 400 by 300, a bar whose right and bottom are 400 and 300 gets the
        // grip; one that ends at 380 does not.
        RECT bounds = WindowBounds();
        return bounds.right == client.right && bounds.bottom == client.bottom;
    }

protected:
    void FillCreateParams(CreateParams& params) override {
        FillCommonControlParams(params, ICC_BAR_CLASSES | ICC_TAB_CLASSES, STATUSCLASSNAMEW, true);
        params.style |= CCS_NOPARENTALIGN | CCS_NORESIZE;
        params.style &= ~static_cast<DWORD>(WS_TABSTOP);
        if (WantsGrip()) params.style |= SBARS_SIZEGRIP;
        // A status bar shows its window text in its first part. The text comes from ApplyParts
        // instead, so the caption is kept out.
        params.text.clear();
    }

    void AfterCreate() override {
        if (bar_.UseSystemFont()) {
            NONCLIENTMETRICSW metrics{};
            metrics.cbSize = sizeof metrics;
            SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
            // Made once, from the metrics read the first time, and shared by the status bars that
            // use the system font. WM_SETFONT does not hand over ownership, so a bar's end must
            // not delete it.
            static HFONT statusFont = CreateFontIndirectW(&metrics.lfStatusFont);
            SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(statusFont), FALSE);
        }
        ApplyParts();
        ApplyBounds();
    }

    void Update(const char* name) override {
        if (Is(name, prop::Panels, prop::SimplePanel, prop::SimpleText)) {
            ApplyParts();
        }
    }

public:
    // No property name is tested, because the answer of WantsGrip rests on several, bounds among
    // them. The base class goes first, so the style is then read from the window as it stands
    // after the change.
    void PropertyChanged(const char* name) override {
        WindowPeer::PropertyChanged(name);
        UpdateGrip();
    }
    // The form moves the bar when it scrolls, without a change in the bar's data.
    void BoundsApplied() override { UpdateGrip(); }

private:
    // The bar reads its style as it paints and is hit-tested: the grip comes and
    // goes with the style, and the bar is drawn again whole.
    void UpdateGrip() {
        // Bounds and properties can change while there is no window; FillCreateParams then sets
        // the grip at creation.
        if (!Handle()) return;
        const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
        const bool wanted = WantsGrip();
        // Leaves when the style is already right. Without this, each property change would redraw
        // the bar.
        if (((style & SBARS_SIZEGRIP) != 0) == wanted) return;
        SetWindowLongPtrW(Handle(), GWL_STYLE, wanted ? style | SBARS_SIZEGRIP : style & ~static_cast<LONG_PTR>(SBARS_SIZEGRIP));
        InvalidateRect(Handle(), nullptr, TRUE);
    }

    // Brings the window to the control's text. In simple mode the panels are not sent at all; when
    // SimplePanel is turned off, Update comes here again and sends them.
    void ApplyParts() {
        HWND bar = Handle();
        SendMessageW(bar, SB_SIMPLE, bar_.SimplePanel(), 0);
        if (bar_.SimplePanel()) {
            SendMessageW(bar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(AnsiToWin(bar_.SimpleText()).c_str()));
            return;
        }
        TStatusPanels* panels = bar_.Panels();
        const int count = panels->Count();
        // The bar still needs one part. An edge of -1 makes it reach the right border, and its
        // text is emptied so that no earlier panel's text stays.
        if (count == 0) {
            int edge = -1;
            SendMessageW(bar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&edge));
            SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L""));
            return;
        }
        // The message wants right edges, not widths, so the widths are added up. Panels 50, 80 and
        // 30 wide give 50, 130 and -1: the last one fills the rest of the bar whatever its own
        // width.
        std::vector<int> edges;
        int right = 0;
        for (int i = 0; i < count; ++i) {
            auto* panel = static_cast<TStatusPanel*>(panels->Item(i));
            right += panel->Width();
            edges.push_back(i == count - 1 ? -1 : right);
        }
        SendMessageW(bar, SB_SETPARTS, count, reinterpret_cast<LPARAM>(edges.data()));
        // Texts follow the parts, because a part must exist before it can take one. The converted
        // string is a temporary that lives until SendMessageW returns, which is enough as the bar
        // keeps a copy.
        for (int i = 0; i < count; ++i) {
            auto* panel = static_cast<TStatusPanel*>(panels->Item(i));
            SendMessageW(bar, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(AnsiToWin(panel->Text()).c_str()));
        }
    }

    TStatusBar& bar_;
};

// Runs the row of tabs. The pages are windows with peers of their own, which ask this one for
// DisplayRect to learn their place, so whatever changes the tab area has to be followed by
// ApplyBounds on the pages.
class PageControlPeer : public WindowPeer {
public:
    explicit PageControlPeer(TPageControl& pages) : WindowPeer(pages), pages_(pages) {}

    // The display area below the tabs, in the tab control's client coordinates.
    RECT DisplayRect() const {
        // Starts from the whole client area and lets the tab control take off its tabs and
        // borders. FALSE asks for that direction; TRUE would give the window size for a wanted
        // display area. Needs an existing window.
        RECT rect{};
        GetClientRect(Handle(), &rect);
        SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }

protected:
    void FillCreateParams(CreateParams& params) override {
        FillCommonControlParams(params, ICC_BAR_CLASSES | ICC_TAB_CLASSES, WC_TABCONTROLW, true);
        params.style |= WS_CLIPCHILDREN;
        if (pages_.MultiLine()) params.style |= TCS_MULTILINE;
        if (pages_.HotTrack()) params.style |= TCS_HOTTRACK;
        if (pages_.Style() != TTabStyle::tsTabs) params.style |= TCS_BUTTONS;
        params.text.clear();
    }

    void AfterCreate() override { RebuildTabs(); }

    // Two separate tests, not a chain. TCM_SETCURSEL sends no TCN_SELCHANGE, so setting the tab
    // here does not come back through OnNotify.
    void Update(const char* name) override {
        if (Is(name, prop::Pages)) RebuildTabs();
        if (Is(name, prop::ActivePage)) {
            SendMessageW(Handle(), TCM_SETCURSEL, pages_.TabIndex(), 0);
            for (int i = 0; i < pages_.PageCount(); ++i) {
                // A page without a peer is skipped.
                if (WindowPeer* page = Of(*pages_.Pages(i))) page->ApplyBounds();
            }
        }
    }

    // The message arrives after the tab has changed, so TCM_GETCURSEL already gives the new one.
    // Setting it on the control leads to the property changes that show the page.
    bool OnNotify(NMHDR* header, LRESULT& result) override {
        if (header->code != static_cast<UINT>(TCN_SELCHANGE)) return false;
        int selected = static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
        pages_.SetTabIndex(selected);
        result = 0;
        return true;
    }

private:
    // Builds the row from nothing, so tabs cannot be left over or doubled. Pages with TabVisible
    // off get no tab, and `tab` counts just those inserted: of three pages with the second hidden,
    // the first and third become tabs 0 and 1. Positions in the row are therefore not page
    // indices.
    void RebuildTabs() {
        SendMessageW(Handle(), TCM_DELETEALLITEMS, 0, 0);
        int tab = 0;
        for (int i = 0; i < pages_.PageCount(); ++i) {
            TTabSheet* page = pages_.Pages(i);
            if (!page->TabVisible()) continue;
            std::wstring text = AnsiToWin(page->Caption());
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text.data();
            SendMessageW(Handle(), TCM_INSERTITEMW, tab++, reinterpret_cast<LPARAM>(&item));
        }
        // Deleting the tabs lost the selection, so it is set again at the end.
        SendMessageW(Handle(), TCM_SETCURSEL, pages_.TabIndex(), 0);
    }

    TPageControl& pages_;
};

class TabSheetPeer : public WindowPeer {
public:
    explicit TabSheetPeer(TTabSheet& page) : WindowPeer(page), page_(page) {}

    // A page does not use its own bounds while its page control has a window: it fills the display
    // area, which depends on the tabs' height and rows. Before that window exists the base class's
    // bounds stand in.
    RECT WindowBounds() const override {
        auto* parent = page_.PageControl() ? dynamic_cast<PageControlPeer*>(Of(*page_.PageControl())) : nullptr;
        return parent && parent->Handle() ? parent->DisplayRect() : WindowPeer::WindowBounds();
    }

protected:
    void FillCreateParams(CreateParams& params) override {
        // The base class goes first because the class name and styles below change what it filled
        // in.
        WindowPeer::FillCreateParams(params);
        params.className = OwnWindowClass(L"TTabSheet");
        params.style |= WS_CLIPCHILDREN;
        params.style &= ~static_cast<DWORD>(WS_TABSTOP);
    }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Returning 1 tells the system that the background is done. Windowless controls are not
        // drawn here but in WM_PAINT, on top of this colour.
        if (message == WM_ERASEBKGND) {
            FillClient(Handle(), reinterpret_cast<HDC>(wParam), page_.Color());
            return 1;
        }
        // Windowless controls have no window to receive a paint message, so the page draws them on
        // its own device context. Child windows paint themselves and are left out by
        // WS_CLIPCHILDREN.
        if (message == WM_PAINT) {
            Painting paint(Handle());
            PaintGraphicChildren(paint.Dc());
            return 0;
        }
        return WindowPeer::WndProc(message, wParam, lParam);
    }

private:
    TTabSheet& page_;
};

// ---- rich edit

class RichEditPeer : public WindowPeer {
public:
    explicit RichEditPeer(TRichEdit& edit) : WindowPeer(edit), edit_(edit) {}

    // A font change reformats the whole text, so it waits for a window and is skipped while the
    // user's own typing is being stored. Without a window nothing is lost, as AfterCreate applies
    // the font.
    void PropertyChanged(const char* name) override {
        WindowPeer::PropertyChanged(name);
        if (Is(name, prop::Font) && Handle() && !ApplyingUserChange()) ApplyCharFormat();
    }

protected:
    void FillCreateParams(CreateParams& params) override {
        // Loaded with the first rich edit and kept; when it is missing the window
        // cannot be created and the layer reports that.
        static const HMODULE library = LoadLibraryW(L"RICHED32.DLL");
        (void)library;
        WindowPeer::FillCreateParams(params);
        params.className = L"RICHEDIT";
        params.text.clear();  // set after the character format, in AfterCreate
        params.style |= ES_MULTILINE | ES_AUTOVSCROLL;
        // A multi-line edit without horizontal scrolling wraps its lines, so the style is the
        // reverse of WordWrap. AfterCreate repeats the choice with EM_SETTARGETDEVICE.
        if (!edit_.WordWrap()) params.style |= ES_AUTOHSCROLL;
        const TScrollStyle bars = edit_.ScrollBars();
        if (bars == TScrollStyle::ssHorizontal || bars == TScrollStyle::ssBoth) params.style |= WS_HSCROLL;
        if (bars == TScrollStyle::ssVertical || bars == TScrollStyle::ssBoth) params.style |= WS_VSCROLL;
        // This style keeps unneeded scroll bars in view but disabled, which is why it stands for
        // HideScrollBars being off. ES_NOHIDESEL below is reversed in the same way. Left alignment
        // needs no style, as it is the default.
        if (!edit_.HideScrollBars()) params.style |= ES_DISABLENOSCROLL;
        if (!edit_.HideSelection()) params.style |= ES_NOHIDESEL;
        if (edit_.ReadOnly()) params.style |= ES_READONLY;
        if (edit_.WantReturns()) params.style |= ES_WANTRETURN;
        if (edit_.Alignment() == TAlignment::taRightJustify) params.style |= ES_RIGHT;
        if (edit_.Alignment() == TAlignment::taCenter) params.style |= ES_CENTER;
        params.exStyle |= ClientEdgeIf(edit_.BorderStyle() == TBorderStyle::bsSingle);
    }

    void AfterCreate() override {
        // Events are off while the box is filled, so the control's own text does not return as a
        // user's edit. ApplyText puts back the mask it found, here 0, so they stay off until the
        // last line turns on ENM_CHANGE.
        SendMessageW(Handle(), EM_SETEVENTMASK, 0, 0);
        // Wrapping at the window's width, or not at all.
        SendMessageW(Handle(), EM_SETTARGETDEVICE, 0, edit_.WordWrap() ? 0 : 1);
        // The format comes before the text, so the text is inserted in the control's font at once.
        ApplyCharFormat();
        ApplyText();
        // Without a limit in the control, nothing is sent and the window's default limit holds.
        // Update does send a 0, which the message takes as that same default.
        if (edit_.MaxLength() > 0) SendMessageW(Handle(), EM_EXLIMITTEXT, 0, edit_.MaxLength());
        SendMessageW(Handle(), EM_SETEVENTMASK, 0, ENM_CHANGE);
    }

    void Update(const char* name) override {
        if (Is(name, prop::Lines)) {
            ApplyText();
        } else if (Is(name, prop::ReadOnly)) {
            SendMessageW(Handle(), EM_SETREADONLY, edit_.ReadOnly(), 0);
        } else if (Is(name, prop::MaxLength)) {
            SendMessageW(Handle(), EM_EXLIMITTEXT, 0, edit_.MaxLength());
        } else if (Is(name, prop::WordWrap, prop::ScrollBars, prop::HideSelection, prop::Alignment,
                      prop::BorderStyle, prop::HideScrollBars, prop::WantReturns)) {
            RecreateWindow();
        }
    }

    // Copies the whole text back into Lines after an edit. For 5 characters the buffer has 6, to
    // hold the terminator; GetWindowTextW returns 5 and resize cuts the text to that. The returned
    // count is used, since the length asked for beforehand may be larger than what is copied.
    bool OnCommand(WORD code) override {
        if (code != EN_CHANGE) return false;
        const int length = GetWindowTextLengthW(Handle());
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        text.resize(GetWindowTextW(Handle(), text.data(), length + 1));
        UserChange userChange(*this);
        TStrings& lines = *edit_.Lines();
        // Brackets the clearing and the adding, so that they count as one change and not as one
        // for each line.
        lines.BeginUpdate();
        lines.Clear();
        for (const std::string& line : SplitLines(text)) lines.Add(line);
        lines.EndUpdate();
        return true;
    }

    // Lets the window handle the message first and then corrects the selection it left, using the
    // one from before to compare. Messages that cannot move the selection skip both queries.
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (!richedit_breaks::MayMoveSelection(message, wParam)) return WindowPeer::WndProc(message, wParam, lParam);
        const CHARRANGE before = richedit_breaks::Selection(Handle());
        const LRESULT result = WindowPeer::WndProc(message, wParam, lParam);
        // Handling the message may have destroyed the window, so it is checked before anything is
        // sent to it.
        if (IsWindow(Handle())) richedit_breaks::KeepSelectionOffBreaks(Handle(), before);
        return result;
    }

private:
    // Silences EN_CHANGE for the time of the write and then restores the former mask, not a fixed
    // one, so it works both in AfterCreate and later. Otherwise OnCommand would rebuild Lines from
    // the text just taken from it.
    void ApplyText() {
        const LRESULT mask = SendMessageW(Handle(), EM_SETEVENTMASK, 0, 0);
        SetWindowTextW(Handle(), JoinLines(*edit_.Lines()).c_str());
        SendMessageW(Handle(), EM_SETEVENTMASK, 0, mask);
    }

    // The box's default character format, and that of its text, from the control's font.
    void ApplyCharFormat() {
        const TFont& font = *edit_.Font();
        CHARFORMATW format{};
        format.cbSize = sizeof format;
        // The mask names the four effects even when the font lacks them: an effect that is in the
        // mask but not in dwEffects is turned off, so removing bold from the font removes it from
        // the text.
        format.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE |
                        CFM_STRIKEOUT;
        HDC screen = GetDC(nullptr);
        const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        // There are 1440 twips to the inch. A height of -11 pixels at 96 per inch gives 11 * 1440
        // / 96 = 165 twips, or 8.25 points. The sign is dropped because yHeight is a plain size.
        format.yHeight = MulDiv(std::abs(font.Height()), 1440, pixelsPerInch);  // twips
        format.bCharSet = static_cast<BYTE>(font.Charset());
        format.bPitchAndFamily = DEFAULT_PITCH;
        // A longer name is cut to leave room for the terminator. copy writes none, but the
        // structure was zeroed above.
        AnsiToWin(font.Name()).copy(format.szFaceName, LF_FACESIZE - 1);
        const uint32_t style = font.Style();
        auto has = [style](TFontStyle member) { return (style & SetOf(member)) != 0; };
        if (has(TFontStyle::fsBold)) format.dwEffects |= CFE_BOLD;
        if (has(TFontStyle::fsItalic)) format.dwEffects |= CFE_ITALIC;
        if (has(TFontStyle::fsUnderline)) format.dwEffects |= CFE_UNDERLINE;
        if (has(TFontStyle::fsStrikeOut)) format.dwEffects |= CFE_STRIKEOUT;
        if (font.Color() == clWindowText) {
            format.dwEffects |= CFE_AUTOCOLOR;  // follows the system's window text colour
        } else {
            format.crTextColor = ColorToRGB(font.Color());
        }
        // Sent twice: SCF_DEFAULT sets what new text gets, SCF_ALL changes the text already there.
        SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
        SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    }

    TRichEdit& edit_;
};

// ---- slider

class TrackBarPeer : public WindowPeer {
public:
    explicit TrackBarPeer(TTrackBar& bar) : WindowPeer(bar), bar_(bar) {}
    bool PartsPaintAlike() const override { return true; }

protected:
    void FillCreateParams(CreateParams& params) override {
        FillCommonControlParams(params, ICC_BAR_CLASSES, TRACKBAR_CLASSW);
        // Always a fixed thumb length and a selection range, empty or not.
        params.style |= TBS_FIXEDLENGTH | TBS_ENABLESELRANGE;
        // The same property value means another side once the bar is turned: bottom-right is below
        // a horizontal bar and right of a vertical one.
        const bool vertical = bar_.Orientation() == TTrackBarOrientation::trVertical;
        params.style |= vertical ? TBS_VERT : TBS_HORZ;
        switch (bar_.TickMarks()) {
            case TTickMark::tmBottomRight:
                params.style |= vertical ? TBS_RIGHT : TBS_BOTTOM;
                break;
            case TTickMark::tmTopLeft:
                params.style |= vertical ? TBS_LEFT : TBS_TOP;
                break;
            case TTickMark::tmBoth:
                params.style |= TBS_BOTH;
                break;
        }
        // A tick style that is neither of these two gets no flag; the window then has ticks but
        // does not place them by frequency.
        if (bar_.TickStyle() == TTickStyle::tsNone) params.style |= TBS_NOTICKS;
        if (bar_.TickStyle() == TTickStyle::tsAuto) params.style |= TBS_AUTOTICKS;
        if (!bar_.SliderVisible()) params.style |= TBS_NOTHUMB;
    }

    void AfterCreate() override { ApplyValues(); }

    void Update(const char* name) override {
        // The first group is turned into window styles at creation and needs a new window. The
        // second is sent by messages, all of them together, which keeps their order right
        // whichever one changed.
        if (Is(name, prop::Orientation, prop::TickMarks, prop::TickStyle, prop::SliderVisible)) {
            RecreateWindow();
        } else if (Is(name, prop::Min, prop::Max, prop::Position, prop::Frequency, prop::LineSize, prop::PageSize,
                      prop::SelStart, prop::SelEnd,
                      prop::ThumbLength)) {
            ApplyValues();
        }
    }

    // The user moved the slider (keys or mouse).
    bool OnScroll(UINT, WORD) override {
        UserChange userChange(*this);
        // The position is asked from the window, since the one in a scroll message has just 16
        // bits and is not there for each kind of move.
        bar_.SetPosition(static_cast<int>(SendMessageW(Handle(), TBM_GETPOS, 0, 0)));
        return true;
    }

private:
    // The range is set before the selection and the position, because the window clamps those to
    // its range. Going from 0..10 to 0..100 with position 50, the other order would leave the
    // slider at 10. Redrawing is held back with FALSE until the last message, which draws once
    // with TRUE.
    void ApplyValues() {
        HWND bar = Handle();
        SendMessageW(bar, TBM_SETRANGEMIN, FALSE, bar_.Min());
        SendMessageW(bar, TBM_SETRANGEMAX, FALSE, bar_.Max());
        SendMessageW(bar, TBM_SETTICFREQ, bar_.Frequency(), 0);
        SendMessageW(bar, TBM_SETLINESIZE, 0, bar_.LineSize());
        SendMessageW(bar, TBM_SETPAGESIZE, 0, bar_.PageSize());
        SendMessageW(bar, TBM_SETTHUMBLENGTH, bar_.ThumbLength(), 0);
        SendMessageW(bar, TBM_SETSELSTART, FALSE, bar_.SelStart());
        SendMessageW(bar, TBM_SETSELEND, FALSE, bar_.SelEnd());
        SendMessageW(bar, TBM_SETPOS, TRUE, bar_.Position());
    }

    TTrackBar& bar_;
};

// ---- progress bar

class ProgressBarPeer : public WindowPeer {
public:
    explicit ProgressBarPeer(TProgressBar& bar) : WindowPeer(bar), bar_(bar) {}

protected:
    void FillCreateParams(CreateParams& params) override {
        FillCommonControlParams(params, ICC_PROGRESS_CLASS, PROGRESS_CLASSW);
        if (bar_.Smooth()) params.style |= PBS_SMOOTH;
        if (bar_.Orientation() == TProgressBarOrientation::pbVertical) params.style |= PBS_VERTICAL;
    }

    void AfterCreate() override { ApplyValues(); }

    void Update(const char* name) override {
        // Both are styles given at creation, so the window is made anew; AfterCreate then sends
        // the values again.
        if (Is(name, prop::Smooth, prop::Orientation)) {
            RecreateWindow();
        } else if (Is(name, prop::Min, prop::Max, prop::Position, prop::Step)) {
            ApplyValues();
        }
    }

private:
    // Range first, as the window clamps the position to it. The 32-bit range message is used
    // because the older one holds 16 bits for each limit.
    void ApplyValues() {
        SendMessageW(Handle(), PBM_SETRANGE32, bar_.Min(), bar_.Max());
        SendMessageW(Handle(), PBM_SETSTEP, bar_.Step(), 0);
        SendMessageW(Handle(), PBM_SETPOS, bar_.Position(), 0);
    }

    TProgressBar& bar_;
};

// ---- up-down

// Without an associated control: the buttons move a position that shows nowhere.
class UpDownPeer : public WindowPeer {
public:
    explicit UpDownPeer(TUpDown& upDown) : WindowPeer(upDown), upDown_(upDown) {}

protected:
    void FillCreateParams(CreateParams& params) override {
        FillCommonControlParams(params, ICC_UPDOWN_CLASS, UPDOWN_CLASSW);
        if (upDown_.ArrowKeys()) params.style |= UDS_ARROWKEYS;
        if (upDown_.Orientation() == TUDOrientation::udHorizontal) params.style |= UDS_HORZ;
        if (upDown_.Wrap()) params.style |= UDS_WRAP;
        // This style turns the separators off, hence the negation.
        if (!upDown_.Thousands()) params.style |= UDS_NOTHOUSANDS;
    }

    void AfterCreate() override {
        ApplyValues();
        // The platform picks its own width at creation.
        ApplyBounds();
    }

    void Update(const char* name) override {
        if (Is(name, prop::Orientation, prop::Wrap, prop::ArrowKeys, prop::Thousands, prop::Increment)) {
            RecreateWindow();  // styles, and the acceleration, which is the platform's until set
        } else if (Is(name, prop::Min, prop::Max, prop::Position)) {
            ApplyValues();
        }
    }

    // Reads the position the buttons have reached, with wrapping and limits already applied by the
    // window. The 32-bit message matches the range set in ApplyValues.
    bool OnScroll(UINT, WORD) override {
        UserChange userChange(*this);
        upDown_.SetPosition(static_cast<int>(SendMessageW(Handle(), UDM_GETPOS32, 0, 0)));
        return true;
    }

private:
    // Range before position, for a position outside the current range would be clamped.
    void ApplyValues() {
        SendMessageW(Handle(), UDM_SETRANGE32, upDown_.Min(), upDown_.Max());
        SendMessageW(Handle(), UDM_SETPOS32, 0, upDown_.Position());
        if (upDown_.Increment() != 1) {  // an increment of 1 keeps the platform's acceleration
            // One entry that holds from second 0: an increment of 5 moves by 5 from the first
            // click on and does not speed up. The message replaces the platform's table, so going
            // back to an increment of 1 takes a new window, which Update provides.
            UDACCEL step{0, static_cast<UINT>(upDown_.Increment())};
            SendMessageW(Handle(), UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
        }
    }

    TUpDown& upDown_;
};

}  // namespace

// Pairs each control class above with its peer. The peers are local to the anonymous namespace, so
// one without a line here could not be created from elsewhere.
void RegisterComCtrlsPeers() {
    RegisterPeer<ToolBarPeer, TToolBar>("TToolBar");
    RegisterPeer<StatusBarPeer, TStatusBar>("TStatusBar");
    RegisterPeer<PageControlPeer, TPageControl>("TPageControl");
    RegisterPeer<TabSheetPeer, TTabSheet>("TTabSheet");
    RegisterPeer<RichEditPeer, TRichEdit>("TRichEdit");
    RegisterPeer<TrackBarPeer, TTrackBar>("TTrackBar");
    RegisterPeer<ProgressBarPeer, TProgressBar>("TProgressBar");
    RegisterPeer<UpDownPeer, TUpDown>("TUpDown");
}
