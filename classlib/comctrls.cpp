#include "classlib/comctrls.h"

#include <algorithm>

const EnumInfo EdgeBorderType{"TEdgeBorder", {"ebLeft", "ebTop", "ebRight", "ebBottom"}};
const EnumInfo EdgeStyleType{"TEdgeStyle", {"esNone", "esRaised", "esLowered"}};
const EnumInfo ToolButtonStyleType{"TToolButtonStyle",
                                   {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"}};
const EnumInfo StatusPanelStyleType{"TStatusPanelStyle", {"psText", "psOwnerDraw"}};
const EnumInfo StatusPanelBevelType{"TStatusPanelBevel", {"pbNone", "pbLowered", "pbRaised"}};
const EnumInfo TabStyleType{"TTabStyle", {"tsTabs", "tsButtons", "tsFlatButtons"}};
const EnumInfo TabPositionType{"TTabPosition", {"tpTop", "tpBottom", "tpLeft", "tpRight"}};
const EnumInfo TrackBarOrientationType{"TTrackBarOrientation", {"trHorizontal", "trVertical"}};
const EnumInfo TickMarkType{"TTickMark", {"tmBottomRight", "tmTopLeft", "tmBoth"}};
const EnumInfo TickStyleType{"TTickStyle", {"tsNone", "tsAuto", "tsManual"}};
const EnumInfo ProgressBarOrientationType{"TProgressBarOrientation", {"pbHorizontal", "pbVertical"}};
const EnumInfo UDOrientationType{"TUDOrientation", {"udHorizontal", "udVertical"}};
const EnumInfo UDAlignButtonType{"TUDAlignButton", {"udLeft", "udRight"}};

// ---- tool bar

const ClassInfo& TToolBar::StaticClass() {
    using T = TToolBar;
    static const auto info = [] {
        ClassBuilder<T> b("TToolBar", &TCustomControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Bool(prop::AutoSize, &T::AutoSize, &T::SetAutoSize)
            .Integer(prop::ButtonHeight, &T::ButtonHeight, &T::SetButtonHeight)
            .Integer(prop::ButtonWidth, &T::ButtonWidth, &T::SetButtonWidth)
            .String(prop::Caption, &TControl::Caption, &TControl::SetCaption)
            .Bool(prop::Customizable, &T::Customizable, &T::SetCustomizable)
            .Set(prop::EdgeBorders, EdgeBorderType, &T::EdgeBorders, &T::SetEdgeBorders)
            .Enum(prop::EdgeInner, EdgeStyleType, &T::EdgeInner, &T::SetEdgeInner)
            .Enum(prop::EdgeOuter, EdgeStyleType, &T::EdgeOuter, &T::SetEdgeOuter)
            .Bool(prop::Flat, &T::Flat, &T::SetFlat)
            .Integer(prop::Indent, &T::Indent, &T::SetIndent)
            .Bool(prop::List, &T::List, &T::SetList)
            .Bool(prop::ShowCaptions, &T::ShowCaptions, &T::SetShowCaptions)
            .Bool(prop::Transparent, &T::Transparent, &T::SetTransparent)
            .Bool(prop::Wrapable, &T::Wrapable, &T::SetWrapable);
        return b.Build();
    }();
    return *info;
}

TToolBar::TToolBar(TComponent* owner) : TCustomControl(owner) {
    InitBounds(0, 0, 150, 29);
    InitColor(clBtnFace, true);
    SetAlign(TAlign::alTop);
}

// The buttons, children of the bar, are destroyed after this part of it is gone.
TToolBar::~TToolBar() {
    ReleasePeer();
    DestroyComponents();
    for (TToolButton* button : buttons_) button->toolBar_ = nullptr;
    buttons_.clear();
}

TAMARIN_SETTER(TToolBar, AutoSize, bool, autoSize_)
TAMARIN_SETTER(TToolBar, Flat, bool, flat_)
TAMARIN_SETTER(TToolBar, ShowCaptions, bool, showCaptions_)
TAMARIN_SETTER(TToolBar, EdgeBorders, uint32_t, edgeBorders_)
TAMARIN_SETTER(TToolBar, EdgeInner, TEdgeStyle, edgeInner_)
TAMARIN_SETTER(TToolBar, EdgeOuter, TEdgeStyle, edgeOuter_)
TAMARIN_SETTER(TToolBar, Wrapable, bool, wrapable_)
TAMARIN_SETTER(TToolBar, List, bool, list_)
TAMARIN_SETTER(TToolBar, Transparent, bool, transparent_)
TAMARIN_SETTER(TToolBar, Indent, int, indent_)
TAMARIN_SETTER(TToolBar, Customizable, bool, customizable_)

void TToolBar::SetButtonHeight(int value) {
    if (!Assign(buttonHeight_, value)) return;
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
        const int width = button->IsSeparator() ? button->Width() : buttonWidth_;
        button->SetBounds(button->Left(), button->Top(), width, buttonHeight_);
    }
}

void TToolBar::ChangeScale(int, int) {}

void TToolBar::Loaded() {
    TCustomControl::Loaded();
    UpdateButtonSizes();
}

const ClassInfo& TToolButton::StaticClass() {
    using T = TToolButton;
    static const auto info = [] {
        ClassBuilder<T> b("TToolButton", &TGraphicControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b)
            .Bool(prop::AllowAllUp, &T::AllowAllUp, &T::SetAllowAllUp)
            .Bool(prop::AutoSize, &T::AutoSize, &T::SetAutoSize)
            .String(prop::Caption, &TControl::Caption, &TControl::SetCaption)
            .Bool(prop::Down, &T::Down, &T::SetDown)
            .Bool(prop::Grouped, &T::Grouped, &T::SetGrouped)
            .Integer(prop::ImageIndex, &T::ImageIndex, &T::SetImageIndex)
            .Bool(prop::Indeterminate, &T::Indeterminate, &T::SetIndeterminate)
            .Bool(prop::Marked, &T::Marked, &T::SetMarked)
            .Enum(prop::Style, ToolButtonStyleType, &T::Style, &T::SetStyle)
            .Bool(prop::Wrap, &T::Wrap, &T::SetWrap);
        return b.Build();
    }();
    return *info;
}

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) { InitBounds(0, 0, 23, 22); }

TToolButton::~TToolButton() { SetParent(nullptr); }

void TToolButton::SetParent(TWinControl* parent) {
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

TAMARIN_SETTER(TToolButton, ImageIndex, int, imageIndex_)
TAMARIN_SETTER(TToolButton, Style, TToolButtonStyle, style_)
TAMARIN_SETTER(TToolButton, Grouped, bool, grouped_)
TAMARIN_SETTER(TToolButton, AllowAllUp, bool, allowAllUp_)
TAMARIN_SETTER(TToolButton, Marked, bool, marked_)
TAMARIN_SETTER(TToolButton, Indeterminate, bool, indeterminate_)
TAMARIN_SETTER(TToolButton, Wrap, bool, wrap_)
TAMARIN_SETTER(TToolButton, AutoSize, bool, autoSize_)

void TToolButton::SetDown(bool value) {
    if (style_ != TToolButtonStyle::tbsCheck) value = false;
    if (Assign(down_, value)) Changed(prop::Down);
}

// ---- status bar

const ClassInfo& TStatusPanel::StaticClass() {
    using P = TStatusPanel;
    static const auto info = ClassBuilder<P>("TStatusPanel", &TCollectionItem::StaticClass(), "ComCtrls")
                                 .Enum(prop::Alignment, AlignmentType, &P::Alignment, &P::SetAlignment)
                                 .Enum(prop::Bevel, StatusPanelBevelType, &P::Bevel, &P::SetBevel)
                                 .Enum(prop::Style, StatusPanelStyleType, &P::Style, &P::SetStyle)
                                 .String(prop::Text, &P::Text, &P::SetText)
                                 .Integer(prop::Width, &P::Width, &P::SetWidth)
                                 .Build();
    return *info;
}

void TStatusPanel::SetText(const std::string& value) {
    if (::Assign(text_, value)) Changed();
}
void TStatusPanel::SetWidth(int value) {
    if (::Assign(width_, value)) Changed();
}
void TStatusPanel::SetAlignment(TAlignment value) {
    if (::Assign(alignment_, value)) Changed();
}
void TStatusPanel::SetBevel(TStatusPanelBevel value) {
    if (::Assign(bevel_, value)) Changed();
}
void TStatusPanel::SetStyle(TStatusPanelStyle value) {
    if (::Assign(style_, value)) Changed();
}

const ClassInfo& TStatusPanels::StaticClass() {
    static const auto info =
        ClassBuilder<TStatusPanels>("TStatusPanels", &TCollection::StaticClass(), "ComCtrls").Build();
    return *info;
}

const ClassInfo& TStatusBar::StaticClass() {
    using S = TStatusBar;
    static const auto info = [] {
        ClassBuilder<S> b("TStatusBar", &TWinControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b)
            .Bool(prop::AutoHint, &S::AutoHint, &S::SetAutoHint)
            .Object(prop::Panels, &S::Panels, &S::SetPanels)
            .Bool(prop::SimplePanel, &S::SimplePanel, &S::SetSimplePanel)
            .String(prop::SimpleText, &S::SimpleText, &S::SetSimpleText)
            .Bool(prop::SizeGrip, &S::SizeGrip, &S::SetSizeGrip)
            .Bool(prop::UseSystemFont, &S::UseSystemFont, &S::SetUseSystemFont);
        return b.Build();
    }();
    return *info;
}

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
    if (!value || value == panels_.get()) return;
    panels_->BeginUpdate();
    panels_->Clear();
    for (int i = 0; i < value->Count(); ++i) {
        auto* panel = static_cast<TStatusPanel*>(panels_->Add());
        const TStatusPanel* from = value->Items(i);
        panel->SetText(from->Text());
        panel->SetWidth(from->Width());
        panel->SetAlignment(from->Alignment());
        panel->SetBevel(from->Bevel());
        panel->SetStyle(from->Style());
    }
    panels_->EndUpdate();
}

TAMARIN_SETTER(TStatusBar, SimplePanel, bool, simplePanel_)
TAMARIN_SETTER(TStatusBar, SimpleText, const std::string&, simpleText_)
TAMARIN_SETTER(TStatusBar, SizeGrip, bool, sizeGrip_)
TAMARIN_SETTER(TStatusBar, UseSystemFont, bool, useSystemFont_)
TAMARIN_SETTER(TStatusBar, AutoHint, bool, autoHint_)

void TStatusBar::ChangeScale(int m, int d) { SetTop(ScaleRound(Top(), m, d)); }

// ---- page control

const ClassInfo& TTabSheet::StaticClass() {
    using T = TTabSheet;
    static const auto info = [] {
        ClassBuilder<T> b("TTabSheet", &TWinControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b)
            .Integer(prop::BorderWidth, &T::BorderWidth, &T::SetBorderWidth)
            .String(prop::Caption, &TControl::Caption, &TControl::SetCaption)
            .Bool(prop::Highlighted, &T::Highlighted, &T::SetHighlighted)
            .Integer(prop::ImageIndex, &T::ImageIndex, &T::SetImageIndex)
            .ReadOnlyInteger(prop::PageIndex, &T::PageIndex)
            .Bool(prop::TabVisible, &T::TabVisible, &T::SetTabVisible);
        return b.Build();
    }();
    return *info;
}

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

TAMARIN_SETTER(TTabSheet, ImageIndex, int, imageIndex_)
TAMARIN_SETTER(TTabSheet, TabVisible, bool, tabVisible_)
TAMARIN_SETTER(TTabSheet, Highlighted, bool, highlighted_)
TAMARIN_SETTER(TTabSheet, BorderWidth, int, borderWidth_)

const ClassInfo& TPageControl::StaticClass() {
    using P = TPageControl;
    static const auto info = [] {
        ClassBuilder<P> b("TPageControl", &TWinControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Object(prop::ActivePage, &P::ActivePage, &P::SetActivePage)
            .Bool(prop::HotTrack, &P::HotTrack, &P::SetHotTrack)
            .Bool(prop::MultiLine, &P::MultiLine, &P::SetMultiLine)
            .Bool(prop::OwnerDraw, &P::OwnerDraw, &P::SetOwnerDraw)
            .Bool(prop::RaggedRight, &P::RaggedRight, &P::SetRaggedRight)
            .Bool(prop::ScrollOpposite, &P::ScrollOpposite, &P::SetScrollOpposite)
            .Enum(prop::Style, TabStyleType, &P::Style, &P::SetStyle)
            .Integer(prop::TabHeight, &P::TabHeight, &P::SetTabHeight)
            .Integer(prop::TabIndex, &P::TabIndex, &P::SetTabIndex)
            .Enum(prop::TabPosition, TabPositionType, &P::TabPosition, &P::SetTabPosition)
            .Integer(prop::TabWidth, &P::TabWidth, &P::SetTabWidth);
        return b.Build();
    }();
    return *info;
}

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
    if (page == activePage_) activePage_ = nullptr;
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    page->pageControl_ = nullptr;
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
        if (index++ == value) {
            SetActivePage(p);
            return;
        }
    }
}

TAMARIN_SETTER(TPageControl, Style, TTabStyle, style_)
TAMARIN_SETTER(TPageControl, TabPosition, TTabPosition, tabPosition_)
TAMARIN_SETTER(TPageControl, MultiLine, bool, multiLine_)
TAMARIN_SETTER(TPageControl, HotTrack, bool, hotTrack_)
TAMARIN_SETTER(TPageControl, TabHeight, int, tabHeight_)
TAMARIN_SETTER(TPageControl, TabWidth, int, tabWidth_)
TAMARIN_SETTER(TPageControl, RaggedRight, bool, raggedRight_)
TAMARIN_SETTER(TPageControl, ScrollOpposite, bool, scrollOpposite_)
TAMARIN_SETTER(TPageControl, OwnerDraw, bool, ownerDraw_)

// ---- rich edit

const ClassInfo& TRichEdit::StaticClass() {
    using R = TRichEdit;
    static const auto info = [] {
        ClassBuilder<R> b("TRichEdit", &TCustomMemo::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum(prop::Alignment, AlignmentType, &R::Alignment, &R::SetAlignment)
            .Enum(prop::BorderStyle, BorderStyleType, &R::BorderStyle, &R::SetBorderStyle)
            .Bool(prop::HideScrollBars, &R::HideScrollBars, &R::SetHideScrollBars)
            .Bool(prop::HideSelection, &R::HideSelection, &R::SetHideSelection)
            .Object(prop::Lines, &R::Lines, &R::SetLines)
            .Integer(prop::MaxLength, &R::MaxLength, &R::SetMaxLength)
            .Bool(prop::PlainText, &R::PlainText, &R::SetPlainText)
            .Bool(prop::ReadOnly, &R::ReadOnly, &R::SetReadOnly)
            .Enum(prop::ScrollBars, ScrollStyleType, &R::ScrollBars, &R::SetScrollBars)
            .Bool(prop::WantReturns, &R::WantReturns, &R::SetWantReturns)
            .Bool(prop::WantTabs, &R::WantTabs, &R::SetWantTabs)
            .Bool(prop::WordWrap, &R::WordWrap, &R::SetWordWrap);
        return b.Build();
    }();
    return *info;
}

TRichEdit::TRichEdit(TComponent* owner) : TCustomMemo(owner) {}

TAMARIN_SETTER(TRichEdit, PlainText, bool, plainText_)
TAMARIN_SETTER(TRichEdit, HideScrollBars, bool, hideScrollBars_)

// ---- track bar

const ClassInfo& TTrackBar::StaticClass() {
    using T = TTrackBar;
    static const auto info = [] {
        ClassBuilder<T> b("TTrackBar", &TWinControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Integer(prop::Frequency, &T::Frequency, &T::SetFrequency)
            .Integer(prop::LineSize, &T::LineSize, &T::SetLineSize)
            .Integer(prop::Max, &T::Max, &T::SetMax)
            .Integer(prop::Min, &T::Min, &T::SetMin)
            .Enum(prop::Orientation, TrackBarOrientationType, &T::Orientation, &T::SetOrientation)
            .Integer(prop::PageSize, &T::PageSize, &T::SetPageSize)
            .Integer(prop::Position, &T::Position, &T::SetPosition)
            .Integer(prop::SelEnd, &T::SelEnd, &T::SetSelEnd)
            .Integer(prop::SelStart, &T::SelStart, &T::SetSelStart)
            .Bool(prop::SliderVisible, &T::SliderVisible, &T::SetSliderVisible)
            .Integer(prop::ThumbLength, &T::ThumbLength, &T::SetThumbLength)
            .Enum(prop::TickMarks, TickMarkType, &T::TickMarks, &T::SetTickMarks)
            .Enum(prop::TickStyle, TickStyleType, &T::TickStyle, &T::SetTickStyle);
        return b.Build();
    }();
    return *info;
}

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 150, 45);
    InitColor(clBtnFace, false);
    InitTabStop(true);
}

TAMARIN_SETTER(TTrackBar, Orientation, TTrackBarOrientation, orientation_)
TAMARIN_SETTER(TTrackBar, Frequency, int, frequency_)
TAMARIN_SETTER(TTrackBar, LineSize, int, lineSize_)
TAMARIN_SETTER(TTrackBar, PageSize, int, pageSize_)
TAMARIN_SETTER(TTrackBar, SelStart, int, selStart_)
TAMARIN_SETTER(TTrackBar, SelEnd, int, selEnd_)
TAMARIN_SETTER(TTrackBar, ThumbLength, int, thumbLength_)
TAMARIN_SETTER(TTrackBar, SliderVisible, bool, sliderVisible_)
TAMARIN_SETTER(TTrackBar, TickMarks, TTickMark, tickMarks_)
TAMARIN_SETTER(TTrackBar, TickStyle, TTickStyle, tickStyle_)

TAMARIN_RANGE_SETTERS(TTrackBar)

// ---- progress bar

const ClassInfo& TProgressBar::StaticClass() {
    using P = TProgressBar;
    static const auto info = [] {
        ClassBuilder<P> b("TProgressBar", &TWinControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Integer(prop::Max, &P::Max, &P::SetMax)
            .Integer(prop::Min, &P::Min, &P::SetMin)
            .Enum(prop::Orientation, ProgressBarOrientationType, &P::Orientation, &P::SetOrientation)
            .Integer(prop::Position, &P::Position, &P::SetPosition)
            .Bool(prop::Smooth, &P::Smooth, &P::SetSmooth)
            .Integer(prop::Step, &P::Step, &P::SetStep);
        return b.Build();
    }();
    return *info;
}

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 150, 16);
    InitColor(clBtnFace, false);
}

TAMARIN_SETTER(TProgressBar, Orientation, TProgressBarOrientation, orientation_)
TAMARIN_SETTER(TProgressBar, Smooth, bool, smooth_)

TAMARIN_RANGE_SETTERS(TProgressBar)

TAMARIN_SETTER(TProgressBar, Step, int, step_)

// ---- up-down

const ClassInfo& TUpDown::StaticClass() {
    using U = TUpDown;
    static const auto info = [] {
        ClassBuilder<U> b("TUpDown", &TWinControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum(prop::AlignButton, UDAlignButtonType, &U::AlignButton, &U::SetAlignButton)
            .Bool(prop::ArrowKeys, &U::ArrowKeys, &U::SetArrowKeys)
            .Object(prop::Associate, &U::Associate, &U::SetAssociate)
            .Integer(prop::Increment, &U::Increment, &U::SetIncrement)
            .Integer(prop::Max, &U::Max, &U::SetMax)
            .Integer(prop::Min, &U::Min, &U::SetMin)
            .Enum(prop::Orientation, UDOrientationType, &U::Orientation, &U::SetOrientation)
            .Integer(prop::Position, &U::Position, &U::SetPosition)
            .Bool(prop::Thousands, &U::Thousands, &U::SetThousands)
            .Bool(prop::Wrap, &U::Wrap, &U::SetWrap);
        return b.Build();
    }();
    return *info;
}

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 17, 25);
    InitColor(clBtnFace, false);
}

TAMARIN_SETTER(TUpDown, Orientation, TUDOrientation, orientation_)
TAMARIN_SETTER(TUpDown, Wrap, bool, wrap_)

TAMARIN_RANGE_SETTERS(TUpDown)
TAMARIN_SETTER(TUpDown, Increment, int, increment_)
TAMARIN_SETTER(TUpDown, AlignButton, TUDAlignButton, alignButton_)
TAMARIN_SETTER(TUpDown, ArrowKeys, bool, arrowKeys_)
TAMARIN_SETTER(TUpDown, Thousands, bool, thousands_)

void TUpDown::SetAssociate(TWinControl* value) {
    if (Assign(associate_, value == this ? nullptr : value)) Changed(prop::Associate);
}

void TUpDown::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == associate_) associate_ = nullptr;
}
