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

#define SETTER(Class, Name, Type, member) \
    void Class::Set##Name(Type value) {   \
        if (member == value) return;      \
        member = value;                   \
        Changed(#Name);                   \
    }

// ---- tool bar

const ClassInfo& TToolBar::StaticClass() {
    using T = TToolBar;
    static const auto info = [] {
        ClassBuilder<T> b("TToolBar", &TCustomControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Bool("AutoSize", &T::AutoSize, &T::SetAutoSize)
            .Integer("ButtonHeight", &T::ButtonHeight, &T::SetButtonHeight)
            .Integer("ButtonWidth", &T::ButtonWidth, &T::SetButtonWidth)
            .String("Caption", &TControl::Caption, &TControl::SetCaption)
            .Bool("Customizable", &T::Customizable, &T::SetCustomizable)
            .Set("EdgeBorders", EdgeBorderType, &T::EdgeBorders, &T::SetEdgeBorders)
            .Enum("EdgeInner", EdgeStyleType, &T::EdgeInner, &T::SetEdgeInner)
            .Enum("EdgeOuter", EdgeStyleType, &T::EdgeOuter, &T::SetEdgeOuter)
            .Bool("Flat", &T::Flat, &T::SetFlat)
            .Integer("Indent", &T::Indent, &T::SetIndent)
            .Bool("List", &T::List, &T::SetList)
            .Bool("ShowCaptions", &T::ShowCaptions, &T::SetShowCaptions)
            .Bool("Transparent", &T::Transparent, &T::SetTransparent)
            .Bool("Wrapable", &T::Wrapable, &T::SetWrapable);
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

SETTER(TToolBar, AutoSize, bool, autoSize_)
SETTER(TToolBar, Flat, bool, flat_)
SETTER(TToolBar, ShowCaptions, bool, showCaptions_)
SETTER(TToolBar, EdgeBorders, uint32_t, edgeBorders_)
SETTER(TToolBar, EdgeInner, TEdgeStyle, edgeInner_)
SETTER(TToolBar, EdgeOuter, TEdgeStyle, edgeOuter_)
SETTER(TToolBar, Wrapable, bool, wrapable_)
SETTER(TToolBar, List, bool, list_)
SETTER(TToolBar, Transparent, bool, transparent_)
SETTER(TToolBar, Indent, int, indent_)

void TToolBar::SetButtonHeight(int value) {
    buttonHeight_ = value;
    if (!HasState(csLoading)) UpdateButtonSizes();
    Changed("ButtonHeight");
}

void TToolBar::SetButtonWidth(int value) {
    buttonWidth_ = value;
    if (!HasState(csLoading)) UpdateButtonSizes();
    Changed("ButtonWidth");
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
            .Bool("AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp)
            .Bool("AutoSize", &T::AutoSize, &T::SetAutoSize)
            .String("Caption", &TControl::Caption, &TControl::SetCaption)
            .Bool("Down", &T::Down, &T::SetDown)
            .Bool("Grouped", &T::Grouped, &T::SetGrouped)
            .Integer("ImageIndex", &T::ImageIndex, &T::SetImageIndex)
            .Bool("Indeterminate", &T::Indeterminate, &T::SetIndeterminate)
            .Bool("Marked", &T::Marked, &T::SetMarked)
            .Enum("Style", ToolButtonStyleType, &T::Style, &T::SetStyle)
            .Bool("Wrap", &T::Wrap, &T::SetWrap);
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

SETTER(TToolButton, ImageIndex, int, imageIndex_)
SETTER(TToolButton, Style, TToolButtonStyle, style_)

void TToolButton::SetDown(bool value) {
    if (style_ != TToolButtonStyle::tbsCheck) value = false;
    if (value == down_) return;
    down_ = value;
    Changed("Down");
}

// ---- status bar

const ClassInfo& TStatusPanel::StaticClass() {
    using P = TStatusPanel;
    static const auto info = ClassBuilder<P>("TStatusPanel", &TCollectionItem::StaticClass(), "ComCtrls")
                                 .Enum("Alignment", AlignmentType, &P::Alignment, &P::SetAlignment)
                                 .Enum("Bevel", StatusPanelBevelType, &P::Bevel, &P::SetBevel)
                                 .Enum("Style", StatusPanelStyleType, &P::Style, &P::SetStyle)
                                 .String("Text", &P::Text, &P::SetText)
                                 .Integer("Width", &P::Width, &P::SetWidth)
                                 .Build();
    return *info;
}

void TStatusPanel::SetText(const std::string& value) {
    text_ = value;
    Changed();
}
void TStatusPanel::SetWidth(int value) {
    width_ = value;
    Changed();
}
void TStatusPanel::SetAlignment(TAlignment value) {
    alignment_ = value;
    Changed();
}
void TStatusPanel::SetBevel(TStatusPanelBevel value) {
    bevel_ = value;
    Changed();
}
void TStatusPanel::SetStyle(TStatusPanelStyle value) {
    style_ = value;
    Changed();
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
            .Bool("AutoHint", &S::AutoHint, &S::SetAutoHint)
            .Object("Panels", &S::Panels, &S::SetPanels)
            .Bool("SimplePanel", &S::SimplePanel, &S::SetSimplePanel)
            .String("SimpleText", &S::SimpleText, &S::SetSimpleText)
            .Bool("SizeGrip", &S::SizeGrip, &S::SetSizeGrip)
            .Bool("UseSystemFont", &S::UseSystemFont, &S::SetUseSystemFont);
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
    panels_->SetOnChange([this] { Changed("Panels"); });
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

SETTER(TStatusBar, SimplePanel, bool, simplePanel_)
SETTER(TStatusBar, SimpleText, const std::string&, simpleText_)
SETTER(TStatusBar, SizeGrip, bool, sizeGrip_)
SETTER(TStatusBar, UseSystemFont, bool, useSystemFont_)

void TStatusBar::ChangeScale(int m, int d) { SetTop(ScaleRound(Top(), m, d)); }

// ---- page control

const ClassInfo& TTabSheet::StaticClass() {
    using T = TTabSheet;
    static const auto info = [] {
        ClassBuilder<T> b("TTabSheet", &TWinControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b)
            .Integer("BorderWidth", &T::BorderWidth, &T::SetBorderWidth)
            .String("Caption", &TControl::Caption, &TControl::SetCaption)
            .Bool("Highlighted", &T::Highlighted, &T::SetHighlighted)
            .Integer("ImageIndex", &T::ImageIndex, &T::SetImageIndex)
            .ReadOnlyInteger("PageIndex", &T::PageIndex)
            .Bool("TabVisible", &T::TabVisible, &T::SetTabVisible);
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

SETTER(TTabSheet, ImageIndex, int, imageIndex_)
SETTER(TTabSheet, TabVisible, bool, tabVisible_)
SETTER(TTabSheet, Highlighted, bool, highlighted_)

const ClassInfo& TPageControl::StaticClass() {
    using P = TPageControl;
    static const auto info = [] {
        ClassBuilder<P> b("TPageControl", &TWinControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Object("ActivePage", &P::ActivePage, &P::SetActivePage)
            .Bool("HotTrack", &P::HotTrack, &P::SetHotTrack)
            .Bool("MultiLine", &P::MultiLine, &P::SetMultiLine)
            .Bool("OwnerDraw", &P::OwnerDraw, &P::SetOwnerDraw)
            .Bool("RaggedRight", &P::RaggedRight, &P::SetRaggedRight)
            .Bool("ScrollOpposite", &P::ScrollOpposite, &P::SetScrollOpposite)
            .Enum("Style", TabStyleType, &P::Style, &P::SetStyle)
            .Integer("TabHeight", &P::TabHeight, &P::SetTabHeight)
            .Integer("TabIndex", &P::TabIndex, &P::SetTabIndex)
            .Enum("TabPosition", TabPositionType, &P::TabPosition, &P::SetTabPosition)
            .Integer("TabWidth", &P::TabWidth, &P::SetTabWidth);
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
    Changed("Pages");
}

void TPageControl::RemovePage(TTabSheet* page) {
    if (page == activePage_) activePage_ = nullptr;
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    page->pageControl_ = nullptr;
    if (!HasState(csDestroying)) Changed("Pages");
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->PageControl() != this) return;
    if (page == activePage_) return;
    activePage_ = page;
    for (TTabSheet* p : pages_) p->SetVisible(p == page);
    Changed("ActivePage");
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

SETTER(TPageControl, Style, TTabStyle, style_)
SETTER(TPageControl, TabPosition, TTabPosition, tabPosition_)
SETTER(TPageControl, MultiLine, bool, multiLine_)
SETTER(TPageControl, HotTrack, bool, hotTrack_)
SETTER(TPageControl, TabHeight, int, tabHeight_)
SETTER(TPageControl, TabWidth, int, tabWidth_)

// ---- rich edit

const ClassInfo& TRichEdit::StaticClass() {
    using R = TRichEdit;
    static const auto info = [] {
        ClassBuilder<R> b("TRichEdit", &TCustomMemo::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum("Alignment", AlignmentType, &R::Alignment, &R::SetAlignment)
            .Enum("BorderStyle", BorderStyleType, &R::BorderStyle, &R::SetBorderStyle)
            .Bool("HideScrollBars", &R::HideScrollBars, &R::SetHideScrollBars)
            .Bool("HideSelection", &R::HideSelection, &R::SetHideSelection)
            .Object("Lines", &R::Lines, &R::SetLines)
            .Integer("MaxLength", &R::MaxLength, &R::SetMaxLength)
            .Bool("PlainText", &R::PlainText, &R::SetPlainText)
            .Bool("ReadOnly", &R::ReadOnly, &R::SetReadOnly)
            .Enum("ScrollBars", ScrollStyleType, &R::ScrollBars, &R::SetScrollBars)
            .Bool("WantReturns", &R::WantReturns, &R::SetWantReturns)
            .Bool("WantTabs", &R::WantTabs, &R::SetWantTabs)
            .Bool("WordWrap", &R::WordWrap, &R::SetWordWrap);
        return b.Build();
    }();
    return *info;
}

TRichEdit::TRichEdit(TComponent* owner) : TCustomMemo(owner) {}

// ---- track bar

const ClassInfo& TTrackBar::StaticClass() {
    using T = TTrackBar;
    static const auto info = [] {
        ClassBuilder<T> b("TTrackBar", &TWinControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Integer("Frequency", &T::Frequency, &T::SetFrequency)
            .Integer("LineSize", &T::LineSize, &T::SetLineSize)
            .Integer("Max", &T::Max, &T::SetMax)
            .Integer("Min", &T::Min, &T::SetMin)
            .Enum("Orientation", TrackBarOrientationType, &T::Orientation, &T::SetOrientation)
            .Integer("PageSize", &T::PageSize, &T::SetPageSize)
            .Integer("Position", &T::Position, &T::SetPosition)
            .Integer("SelEnd", &T::SelEnd, &T::SetSelEnd)
            .Integer("SelStart", &T::SelStart, &T::SetSelStart)
            .Bool("SliderVisible", &T::SliderVisible, &T::SetSliderVisible)
            .Integer("ThumbLength", &T::ThumbLength, &T::SetThumbLength)
            .Enum("TickMarks", TickMarkType, &T::TickMarks, &T::SetTickMarks)
            .Enum("TickStyle", TickStyleType, &T::TickStyle, &T::SetTickStyle);
        return b.Build();
    }();
    return *info;
}

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 150, 45);
    InitColor(clBtnFace, false);
    InitTabStop(true);
}

SETTER(TTrackBar, Orientation, TTrackBarOrientation, orientation_)
SETTER(TTrackBar, Frequency, int, frequency_)
SETTER(TTrackBar, LineSize, int, lineSize_)
SETTER(TTrackBar, PageSize, int, pageSize_)
SETTER(TTrackBar, SelStart, int, selStart_)
SETTER(TTrackBar, SelEnd, int, selEnd_)
SETTER(TTrackBar, ThumbLength, int, thumbLength_)
SETTER(TTrackBar, SliderVisible, bool, sliderVisible_)
SETTER(TTrackBar, TickMarks, TTickMark, tickMarks_)
SETTER(TTrackBar, TickStyle, TTickStyle, tickStyle_)

void TTrackBar::SetMin(int value) {
    min_ = value;
    if (max_ < min_) max_ = min_;
    position_ = std::clamp(position_, min_, max_);
    Changed("Min");
}

void TTrackBar::SetMax(int value) {
    max_ = value;
    if (min_ > max_) min_ = max_;
    position_ = std::clamp(position_, min_, max_);
    Changed("Max");
}

void TTrackBar::SetPosition(int value) {
    value = std::clamp(value, min_, max_);
    if (value == position_) return;
    position_ = value;
    Changed("Position");
}

// ---- progress bar

const ClassInfo& TProgressBar::StaticClass() {
    using P = TProgressBar;
    static const auto info = [] {
        ClassBuilder<P> b("TProgressBar", &TWinControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Integer("Max", &P::Max, &P::SetMax)
            .Integer("Min", &P::Min, &P::SetMin)
            .Enum("Orientation", ProgressBarOrientationType, &P::Orientation, &P::SetOrientation)
            .Integer("Position", &P::Position, &P::SetPosition)
            .Bool("Smooth", &P::Smooth, &P::SetSmooth)
            .Integer("Step", &P::Step, &P::SetStep);
        return b.Build();
    }();
    return *info;
}

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 150, 16);
    InitColor(clBtnFace, false);
}

SETTER(TProgressBar, Orientation, TProgressBarOrientation, orientation_)
SETTER(TProgressBar, Smooth, bool, smooth_)

void TProgressBar::SetMin(int value) {
    min_ = value;
    Changed("Min");
}
void TProgressBar::SetMax(int value) {
    max_ = value;
    Changed("Max");
}
void TProgressBar::SetPosition(int value) {
    position_ = value;
    Changed("Position");
}

// ---- up-down

const ClassInfo& TUpDown::StaticClass() {
    using U = TUpDown;
    static const auto info = [] {
        ClassBuilder<U> b("TUpDown", &TWinControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum("AlignButton", UDAlignButtonType, &U::AlignButton, &U::SetAlignButton)
            .Bool("ArrowKeys", &U::ArrowKeys, &U::SetArrowKeys)
            .Object("Associate", &U::Associate, &U::SetAssociate)
            .Integer("Increment", &U::Increment, &U::SetIncrement)
            .Integer("Max", &U::Max, &U::SetMax)
            .Integer("Min", &U::Min, &U::SetMin)
            .Enum("Orientation", UDOrientationType, &U::Orientation, &U::SetOrientation)
            .Integer("Position", &U::Position, &U::SetPosition)
            .Bool("Thousands", &U::Thousands, &U::SetThousands)
            .Bool("Wrap", &U::Wrap, &U::SetWrap);
        return b.Build();
    }();
    return *info;
}

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {
    InitBounds(0, 0, 17, 25);
    InitColor(clBtnFace, false);
}

SETTER(TUpDown, Orientation, TUDOrientation, orientation_)
SETTER(TUpDown, Wrap, bool, wrap_)

void TUpDown::SetMin(int value) {
    min_ = value;
    Changed("Min");
}
void TUpDown::SetMax(int value) {
    max_ = value;
    Changed("Max");
}
void TUpDown::SetPosition(int value) {
    position_ = value;
    Changed("Position");
}
void TUpDown::SetAssociate(TWinControl* value) {
    associate_ = value == this ? nullptr : value;
    Changed("Associate");
}

void TUpDown::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == associate_) associate_ = nullptr;
}
