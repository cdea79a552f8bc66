/*
 * Shows the library's tool bars, status bars and page controls through the platform's common
 * controls, and pages through a window class of the library's own. A peer settles class and style
 * bits in FillCreateParams before its window exists, fills the window by messages in AfterCreate,
 * and takes later property changes by name in Update. A page asks its page control's peer for the
 * display area, so it gets that area only once the tab window exists. The page cycling works on
 * the controls, not on their windows.
 */
#include "classlib/win/frame_win.h"

#include <windows.h>
#include <commctrl.h>

#include <cstring>

#include "classlib/comctrls.h"
#include "classlib/forms.h"
#include "classlib/win/fonts.h"
#include "classlib/win/peers.h"
#include "classlib/win/wincontrol.h"
#include "classlib/win/wintext.h"

namespace {

// The static's initialiser runs on the first call only, so callers may repeat this freely. It has
// to come before the window is created, because creation by a common control's class name fails
// while the class is not registered.
void EnsureCommonControls() {
    static const bool done = [] {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_WIN95_CLASSES};
        return InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)done;
}

class ToolBarPeer : public WindowPeer {
public:
    explicit ToolBarPeer(TToolBar& bar) : WindowPeer(bar), bar_(bar) {}

protected:
    void FillCreateParams(CreateParams& params) override {
        EnsureCommonControls();
        WindowPeer::FillCreateParams(params);
        params.className = TOOLBARCLASSNAMEW;
        // The two CCS flags stop the bar from docking itself to the top of its parent and choosing
        // its own size; its bounds come from the library control instead.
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
        // The control learns the size of TBBUTTON from this message and needs it before the first
        // button is added.
        SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
        SendMessageW(bar, TB_SETINDENT, bar_.Indent(), 0);
        if (bar_.ShowCaptions()) SendMessageW(bar, TB_SETMAXTEXTROWS, 1, 0);
        texts_.clear();
        // Room is reserved first so that push_back never moves the strings: short ones keep their
        // characters inside the object, and a move would leave the iString pointers already handed
        // over pointing at old memory.
        texts_.reserve(bar_.ButtonCount());
        for (int i = 0; i < bar_.ButtonCount(); ++i) {
            TToolButton* button = bar_.Buttons(i);
            texts_.push_back(AnsiToWin(button->Caption()));
            TBBUTTON item{};
            item.idCommand = i + 1;
            item.fsState = static_cast<BYTE>((button->Enabled() ? TBSTATE_ENABLED : 0) |
                                             (button->Visible() ? 0 : TBSTATE_HIDDEN));
            if (button->IsSeparator()) {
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
        SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(bar_.ButtonWidth(), bar_.ButtonHeight()));
        ApplyBounds();
    }

    void Update(const char* name) override {
        if (!std::strcmp(name, "ButtonWidth") || !std::strcmp(name, "ButtonHeight")) {
            SendMessageW(Handle(), TB_SETBUTTONSIZE, 0, MAKELPARAM(bar_.ButtonWidth(), bar_.ButtonHeight()));
        }
    }

    bool OnCommand(WORD) override { return true; }  // the buttons run nothing

private:
    TToolBar& bar_;
    std::vector<std::wstring> texts_;
};

// The size grip is a style fixed at creation, so grip_ remembers what the current window was built
// with, and a different answer from WantsGrip leads to a new window.
class StatusBarPeer : public WindowPeer {
public:
    explicit StatusBarPeer(TStatusBar& bar) : WindowPeer(bar), bar_(bar) {}

    // The grip shows while the bar's bottom-right corner is the client area's.
    bool WantsGrip() const {
        WindowPeer* form = FormPeer();
        auto* customForm = form ? dynamic_cast<TCustomForm*>(&form->Control()) : nullptr;
        if (!bar_.SizeGrip() || !customForm || !form->Handle()) return false;
        const TFormBorderStyle style = customForm->BorderStyle();
        if (style != TFormBorderStyle::bsSizeable && style != TFormBorderStyle::bsSizeToolWin) return false;
        // Bounds can be compared with the form's client area only when the form is the direct
        // parent.
        if (bar_.Parent() != customForm) return false;
        RECT client{};
        GetClientRect(form->Handle(), &client);
        RECT bounds = WindowBounds();
        // In a client area of 400 by 300, a bar ending at 400, 300 gets the grip; one ending at
        // 380, 300 does not, since its corner is not the form's.
        return bounds.right == client.right && bounds.bottom == client.bottom;
    }

protected:
    void FillCreateParams(CreateParams& params) override {
        EnsureCommonControls();
        WindowPeer::FillCreateParams(params);
        params.className = STATUSCLASSNAMEW;
        params.style |= CCS_NOPARENTALIGN | CCS_NORESIZE;
        params.style &= ~static_cast<DWORD>(WS_TABSTOP);
        // Stored where the style is chosen; if it were not, UpdateGrip would find a difference on
        // each call and keep recreating the window.
        grip_ = WantsGrip();
        if (grip_) params.style |= SBARS_SIZEGRIP;
        params.text.clear();
    }

    void AfterCreate() override {
        if (bar_.UseSystemFont()) {
            NONCLIENTMETRICSW metrics{};
            metrics.cbSize = sizeof metrics;
            SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
            // Made once by the first bar that uses the system font and shared by later ones, so no
            // bar may delete it.
            static HFONT statusFont = CreateFontIndirectW(&metrics.lfStatusFont);
            SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(statusFont), FALSE);
        }
        ApplyParts();
        ApplyBounds();
    }

    void Update(const char* name) override {
        if (!std::strcmp(name, "Panels") || !std::strcmp(name, "SimplePanel") || !std::strcmp(name, "SimpleText")) {
            ApplyParts();
        }
    }

public:
    void PropertyChanged(const char* name) override {
        WindowPeer::PropertyChanged(name);
        UpdateGrip();
    }
    // The form moves the bar when it scrolls, without a change in the bar's data.
    void BoundsApplied() override { UpdateGrip(); }

private:
    void UpdateGrip() {
        if (Handle() && grip_ != WantsGrip()) RecreateWindow();
    }

    void ApplyParts() {
        HWND bar = Handle();
        SendMessageW(bar, SB_SIMPLE, bar_.SimplePanel(), 0);
        if (bar_.SimplePanel()) {
            SendMessageW(bar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(AnsiToWin(bar_.SimpleText()).c_str()));
            return;
        }
        TStatusPanels* panels = bar_.Panels();
        const int count = panels->Count();
        if (count == 0) {
            // A right edge of -1 stretches the part to the bar's border. One empty part stands for
            // no panels and clears text left from before.
            int edge = -1;
            SendMessageW(bar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&edge));
            SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L""));
            return;
        }
        std::vector<int> edges;
        int right = 0;
        for (int i = 0; i < count; ++i) {
            auto* panel = static_cast<TStatusPanel*>(panels->Item(i));
            right += panel->Width();
            // Parts are described by right edges, not widths: panels 50, 80 and 100 wide give 50,
            // 130 and -1, so the last one fills the rest whatever its own width.
            edges.push_back(i == count - 1 ? -1 : right);
        }
        SendMessageW(bar, SB_SETPARTS, count, reinterpret_cast<LPARAM>(edges.data()));
        for (int i = 0; i < count; ++i) {
            auto* panel = static_cast<TStatusPanel*>(panels->Item(i));
            SendMessageW(bar, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(AnsiToWin(panel->Text()).c_str()));
        }
    }

    TStatusBar& bar_;
    bool grip_ = false;
};

// Selection flows both ways. A click reaches OnNotify, which passes the tab to SetTabIndex; a
// change in the program reaches Update, which sends TCM_SETCURSEL. That message does not raise
// TCN_SELCHANGE, so the two paths do not chase each other.
class PageControlPeer : public WindowPeer {
public:
    explicit PageControlPeer(TPageControl& pages) : WindowPeer(pages), pages_(pages) {}

    // The display area below the tabs, in the tab control's client coordinates.
    RECT DisplayRect() const {
        RECT rect{};
        GetClientRect(Handle(), &rect);
        SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }

protected:
    void FillCreateParams(CreateParams& params) override {
        EnsureCommonControls();
        WindowPeer::FillCreateParams(params);
        params.className = WC_TABCONTROLW;
        params.style |= WS_CLIPCHILDREN;
        if (pages_.MultiLine()) params.style |= TCS_MULTILINE;
        if (pages_.HotTrack()) params.style |= TCS_HOTTRACK;
        if (pages_.Style() != TTabStyle::tsTabs) params.style |= TCS_BUTTONS;
        params.text.clear();
    }

    void AfterCreate() override { RebuildTabs(); }

    void Update(const char* name) override {
        if (!std::strcmp(name, "Pages")) RebuildTabs();
        if (!std::strcmp(name, "ActivePage")) {
            SendMessageW(Handle(), TCM_SETCURSEL, pages_.TabIndex(), 0);
            for (int i = 0; i < pages_.PageCount(); ++i) {
                if (WindowPeer* page = Of(*pages_.Pages(i))) page->ApplyBounds();
            }
        }
    }

    bool OnNotify(NMHDR* header, LRESULT& result) override {
        if (header->code != static_cast<UINT>(TCN_SELCHANGE)) return false;
        int selected = static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
        pages_.SetTabIndex(selected);
        result = 0;
        return true;
    }

private:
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
            // Only inserted tabs are counted: with the second of three pages hidden, the third
            // page gets tab 1, not 2.
            SendMessageW(Handle(), TCM_INSERTITEMW, tab++, reinterpret_cast<LPARAM>(&item));
        }
        SendMessageW(Handle(), TCM_SETCURSEL, pages_.TabIndex(), 0);
    }

    TPageControl& pages_;
};

class TabSheetPeer : public WindowPeer {
public:
    explicit TabSheetPeer(TTabSheet& page) : WindowPeer(page), page_(page) {}

    // A page ignores its stored bounds and fills the tab control's display area; the base class's
    // bounds serve only while there is no tab control window to ask.
    RECT WindowBounds() const override {
        auto* parent = page_.PageControl() ? dynamic_cast<PageControlPeer*>(Of(*page_.PageControl())) : nullptr;
        return parent && parent->Handle() ? parent->DisplayRect() : WindowPeer::WindowBounds();
    }

protected:
    void FillCreateParams(CreateParams& params) override {
        WindowPeer::FillCreateParams(params);
        params.className = OwnWindowClass(L"TTabSheet");
        params.style |= WS_CLIPCHILDREN;
        params.style &= ~static_cast<DWORD>(WS_TABSTOP);
    }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ERASEBKGND) {
            FillClient(Handle(), reinterpret_cast<HDC>(wParam), page_.Color());
            return 1;
        }
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            // BeginPaint has the background erased if needed and validates the area, without which
            // WM_PAINT would keep coming; the graphic children are then drawn over the background.
            HDC dc = BeginPaint(Handle(), &paint);
            PaintGraphicChildren(dc);
            EndPaint(Handle(), &paint);
            return 0;
        }
        return WindowPeer::WndProc(message, wParam, lParam);
    }

private:
    TTabSheet& page_;
};

}  // namespace

// Finds the innermost page control around the focused control, the control itself included, then
// steps from the active page until it meets one with a visible tab.
bool CyclePageControl(TWinControl& focused, bool forward) {
    TPageControl* pages = nullptr;
    for (TWinControl* c = &focused; c && !pages; c = c->Parent()) pages = dynamic_cast<TPageControl*>(c);
    if (!pages || pages->PageCount() == 0) return false;
    const int n = pages->PageCount();
    int current = 0;
    for (int i = 0; i < n; ++i) {
        if (pages->Pages(i) == pages->ActivePage()) current = i;
    }
    for (int step = 1; step <= n; ++step) {
        // Adding n before the second remainder keeps a backward step from going negative: with 3
        // pages and current 0, -1 % 3 is -1, and -1 + 3 gives page 2. At step n the search is back
        // at the current page.
        TTabSheet* candidate = pages->Pages(((current + (forward ? step : -step)) % n + n) % n);
        if (candidate->TabVisible()) {
            pages->SetActivePage(candidate);
            return true;
        }
    }
    return true;
}

void RegisterFramePeers() {
    RegisterPeerFactory("TToolBar", [](TControl& c) { return std::make_unique<ToolBarPeer>(static_cast<TToolBar&>(c)); });
    RegisterPeerFactory("TStatusBar", [](TControl& c) { return std::make_unique<StatusBarPeer>(static_cast<TStatusBar&>(c)); });
    RegisterPeerFactory("TPageControl", [](TControl& c) { return std::make_unique<PageControlPeer>(static_cast<TPageControl&>(c)); });
    RegisterPeerFactory("TTabSheet", [](TControl& c) { return std::make_unique<TabSheetPeer>(static_cast<TTabSheet&>(c)); });
}
