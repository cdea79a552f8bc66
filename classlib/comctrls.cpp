/*
 * Constructors set starting values such as bounds, colours and alignment; setters store a value
 * through Assign and then announce it with Changed. The tool bar and the page control keep plain
 * pointers to their buttons and sheets, and each child points back, so both sides are updated
 * together when a child joins, leaves or is destroyed. Button sizing is put off while loading and
 * caught up in Loaded. The status bar instead owns its panels and relays their changes as its own.
 */
#include "classlib/comctrls.h"

#include <algorithm>


// ---- tool bar

TAMARIN_CLASS_INFO(TToolBar, TCustomControl, "ComCtrls", TTOOLBAR_PROPERTIES)

TToolBar::TToolBar(TComponent* owner) : TCustomControl(owner) {
    InitBounds(0, 0, 150, 29);
    InitColor(clBtnFace, true);
    SetAlign(TAlign::alTop);
}

// The buttons, children of the bar, are destroyed after this part of it is gone.
TToolBar::~TToolBar() {
    ReleasePeer();
    DestroyComponents();
    // Buttons still listed here are destroyed later, and their destructor goes through SetParent,
    // which would edit buttons_ after it is gone unless the link is cut now.
    for (TToolButton* button : buttons_) button->toolBar_ = nullptr;
    buttons_.clear();
}

void TToolBar::SetButtonHeight(int value) {
    if (!Assign(buttonHeight_, value)) return;
    // While loading, the value is only stored; Loaded applies both dimensions in one pass.
    if (!HasState(csLoading)) UpdateButtonSizes();
    Changed(prop::ButtonHeight);
}

void TToolBar::SetButtonWidth(int value) {
    if (!Assign(buttonWidth_, value)) return;
    if (!HasState(csLoading)) UpdateButtonSizes();
    Changed(prop::ButtonWidth);
}

void TToolBar::UpdateButtonSizes() {
    for (TToolButton* button : buttons_) {
        // A separator 8 wide stays 8 wide but still takes buttonHeight_, so with the default of 22
        // it becomes 8 by 22.
        const int width = button->IsSeparator() ? button->Width() : buttonWidth_;
        button->SetBounds(button->Left(), button->Top(), width, buttonHeight_);
    }
}

void TToolBar::ChangeScale(int, int) {}

void TToolBar::Loaded() {
    TCustomControl::Loaded();
    UpdateButtonSizes();
}

TAMARIN_CLASS_INFO(TToolButton, TGraphicControl, "ComCtrls", TTOOLBUTTON_PROPERTIES)

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) { InitBounds(0, 0, 23, 22); }

// Done while the TToolButton part is still alive: from the base destructor on, a virtual call no
// longer reaches the override below.
TToolButton::~TToolButton() { SetParent(nullptr); }

void TToolButton::SetParent(TWinControl* parent) {
    // The old bar is left first, even when it is also the new parent, so setting the same bar
    // again moves the button to the end: for A, the order A, B, C becomes B, C, A.
    if (toolBar_) {
        auto& list = toolBar_->buttons_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        toolBar_ = nullptr;
    }
    TGraphicControl::SetParent(parent);
    if (auto* bar = dynamic_cast<TToolBar*>(parent)) {
        toolBar_ = bar;
        bar->buttons_.push_back(this);
        if (!HasState(csLoading) && !IsSeparator()) SetBounds(Left(), Top(), bar->ButtonWidth(), bar->ButtonHeight());
    }
}

void TToolButton::SetDown(bool value) {
    // Decided at the moment of the call: true is stored only if Style is already tbsCheck, and is
    // turned into false for another style.
    if (style_ != TToolButtonStyle::tbsCheck) value = false;
    if (Assign(down_, value)) Changed(prop::Down);
}

// ---- status bar

TAMARIN_CLASS_INFO(TStatusPanel, TCollectionItem, "ComCtrls", TSTATUSPANEL_PROPERTIES)

TAMARIN_CLASS_INFO(TStatusPanels, TCollection, "ComCtrls", TAMARIN_NO_PROPERTIES)

TAMARIN_CLASS_INFO(TStatusBar, TWinControl, "ComCtrls", TSTATUSBAR_PROPERTIES)

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner), panels_(std::make_unique<TStatusPanels>()) {
    InitBounds(0, 0, 150, 19);
    InitColor(clBtnFace, false);
    SetParentFont(false);
    Font()->SetColor(clBtnText);
    SetParentFont(false);
    SetAlign(TAlign::alBottom);
    panels_->SetOnChange([this] { Changed(prop::Panels); });
}

void TStatusBar::SetPanels(TStatusPanels* value) {
    if (value) panels_->Assign(*value);
}

// With Top 250, m 120 and d 96 the result is 312.5, which rounds to 313.
void TStatusBar::ChangeScale(int m, int d) { SetTop(ScaleRound(Top(), m, d)); }

// ---- page control

TAMARIN_CLASS_INFO(TTabSheet, TWinControl, "ComCtrls", TTABSHEET_PROPERTIES)

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
    InitColor(clBtnFace, true);
    SetAlign(TAlign::alClient);
    SetVisible(false);
}

TTabSheet::~TTabSheet() {
    ReleasePeer();
    DestroyComponents();
    SetPageControl(nullptr);
}

void TTabSheet::SetPageControl(TPageControl* value) {
    if (value == pageControl_) return;
    if (pageControl_) pageControl_->RemovePage(this);
    // The parent changes between leaving the old list and joining the new one, so the sheet is
    // already a child when the new control announces Pages.
    SetParent(value);
    if (value) value->InsertPage(this);
}

void TTabSheet::SetParentComponent(TComponent* parent) {
    if (auto* pages = dynamic_cast<TPageControl*>(parent))
        SetPageControl(pages);
    else
        TWinControl::SetParentComponent(parent);
}

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    const auto& pages = pageControl_->pages_;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

TAMARIN_CLASS_INFO(TPageControl, TWinControl, "ComCtrls", TPAGECONTROL_PROPERTIES)

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 289, 193);
    InitColor(clBtnFace, false);
    InitTabStop(true);
}

// The pages, children of this control, are destroyed after this part of it is gone.
TPageControl::~TPageControl() {
    ReleasePeer();
    DestroyComponents();
    for (TTabSheet* page : pages_) page->pageControl_ = nullptr;
    pages_.clear();
    activePage_ = nullptr;
}

void TPageControl::InsertPage(TTabSheet* page) {
    pages_.push_back(page);
    page->pageControl_ = this;
    Changed(prop::Pages);
}

void TPageControl::RemovePage(TTabSheet* page) {
    // No neighbour is chosen in its place: activePage_ stays null, and TabIndex gives -1, until a
    // page is selected again.
    if (page == activePage_) activePage_ = nullptr;
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    page->pageControl_ = nullptr;
    // Sheets owned by the control leave while it is being destroyed, when a notice would come too
    // late to be of use.
    if (!HasState(csDestroying)) Changed(prop::Pages);
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->PageControl() != this) return;
    if (!Assign(activePage_, page)) return;
    for (TTabSheet* p : pages_) p->SetVisible(p == page);
    Changed(prop::ActivePage);
}

int TPageControl::TabIndex() const {
    int index = 0;
    for (TTabSheet* p : pages_) {
        // A page without a visible tab has no index, so the result is -1 even when that page is
        // the active one.
        if (!p->TabVisible()) continue;
        if (p == activePage_) return index;
        ++index;
    }
    return -1;
}

void TPageControl::SetTabIndex(int value) {
    int index = 0;
    for (TTabSheet* p : pages_) {
        if (!p->TabVisible()) continue;
        // The count matches TabIndex; a negative or too large value meets no tab and leaves the
        // active page as it was.
        if (index++ == value) {
            SetActivePage(p);
            return;
        }
    }
}

// ---- rich edit

TAMARIN_CLASS_INFO(TRichEdit, TCustomMemo, "ComCtrls", TRICHEDIT_PROPERTIES)

TRichEdit::TRichEdit(TComponent* owner) : TCustomMemo(owner) {}

// ---- track bar

TAMARIN_CLASS_INFO(TTrackBar, TWinControl, "ComCtrls", TTRACKBAR_PROPERTIES)

TTrackBar::TTrackBar(TComponent* owner) : TRangeControl(owner, 0, 10, false) {
    InitBounds(0, 0, 150, 45);
    InitColor(clBtnFace, false);
    InitTabStop(true);
}

// ---- progress bar

TAMARIN_CLASS_INFO(TProgressBar, TWinControl, "ComCtrls", TPROGRESSBAR_PROPERTIES)

TProgressBar::TProgressBar(TComponent* owner) : TRangeControl(owner, 0, 100, false) {
    InitBounds(0, 0, 150, 16);
    InitColor(clBtnFace, false);
}

// ---- up-down

TAMARIN_CLASS_INFO(TUpDown, TWinControl, "ComCtrls", TUPDOWN_PROPERTIES)

TUpDown::TUpDown(TComponent* owner) : TRangeControl(owner, 0, 100, true) {
    InitBounds(0, 0, 17, 25);
    InitColor(clBtnFace, false);
}

void TUpDown::SetAssociate(TWinControl* value) {
    if (Assign(associate_, value == this ? nullptr : value)) Changed(prop::Associate);
}

void TUpDown::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    // Drops the pointer before it can dangle; no Associate change is announced here.
    if (operation == TOperation::opRemove && component == associate_) associate_ = nullptr;
}
