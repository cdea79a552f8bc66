// Common controls: tool bar and tool buttons, status bar, page control and tab
// sheets, rich edit, track bar, progress bar and up-down.
#pragma once

#include <vector>

#include "classlib/stdctrls.h"

class TToolBar;
class TToolButton;

enum class TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
extern const EnumInfo EdgeBorderType;
enum class TEdgeStyle { esNone, esRaised, esLowered };
extern const EnumInfo EdgeStyleType;
enum class TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
extern const EnumInfo ToolButtonStyleType;

// Not scaled with the layout: its size follows its buttons.
class TToolBar : public TCustomControl {
    TAMARIN_CLASS(TToolBar)
public:
    explicit TToolBar(TComponent* owner);
    ~TToolBar() override;
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    TToolButton* Buttons(int index) const { return buttons_.at(index); }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int value);
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int value);
    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    bool ShowCaptions() const { return showCaptions_; }
    void SetShowCaptions(bool value);
    uint32_t EdgeBorders() const { return edgeBorders_; }
    void SetEdgeBorders(uint32_t value);
    TEdgeStyle EdgeInner() const { return edgeInner_; }
    void SetEdgeInner(TEdgeStyle value);
    TEdgeStyle EdgeOuter() const { return edgeOuter_; }
    void SetEdgeOuter(TEdgeStyle value);
    bool Wrapable() const { return wrapable_; }
    void SetWrapable(bool value);
    bool List() const { return list_; }
    void SetList(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    bool Customizable() const { return customizable_; }
    void SetCustomizable(bool value);
    int Indent() const { return indent_; }
    void SetIndent(int value);

    void ChangeScale(int m, int d) override;
    void Loaded() override;
    // Gives every push button the bar's button size (separators keep their width).
    void UpdateButtonSizes();

private:
    friend class TToolButton;
    std::vector<TToolButton*> buttons_;
    bool autoSize_ = false;
    int buttonHeight_ = 22;
    int buttonWidth_ = 23;
    bool flat_ = false;
    bool showCaptions_ = false;
    uint32_t edgeBorders_ = SetOf(TEdgeBorder::ebTop);
    TEdgeStyle edgeInner_ = TEdgeStyle::esRaised;
    TEdgeStyle edgeOuter_ = TEdgeStyle::esLowered;
    bool wrapable_ = true;
    bool list_ = false;
    bool transparent_ = false;
    bool customizable_ = false;
    int indent_ = 0;
};

class TToolButton : public TGraphicControl {
    TAMARIN_CLASS(TToolButton)
public:
    explicit TToolButton(TComponent* owner);
    ~TToolButton() override;
    TToolBar* ToolBar() const { return toolBar_; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle value);
    bool IsSeparator() const {
        return style_ == TToolButtonStyle::tbsSeparator || style_ == TToolButtonStyle::tbsDivider;
    }
    bool Grouped() const { return grouped_; }
    void SetGrouped(bool value);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool value);
    bool Down() const { return down_; }
    void SetDown(bool value);
    bool Marked() const { return marked_; }
    void SetMarked(bool value);
    bool Indeterminate() const { return indeterminate_; }
    void SetIndeterminate(bool value);
    bool Wrap() const { return wrap_; }
    void SetWrap(bool value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);

    void SetParent(TWinControl* parent) override;
    void ChangeScale(int, int) override {}

private:
    friend class TToolBar;
    TToolBar* toolBar_ = nullptr;
    int imageIndex_ = -1;
    TToolButtonStyle style_ = TToolButtonStyle::tbsButton;
    bool grouped_ = false;
    bool allowAllUp_ = false;
    bool down_ = false;
    bool marked_ = false;
    bool indeterminate_ = false;
    bool wrap_ = false;
    bool autoSize_ = false;
};

enum class TStatusPanelStyle { psText, psOwnerDraw };
extern const EnumInfo StatusPanelStyleType;
enum class TStatusPanelBevel { pbNone, pbLowered, pbRaised };
extern const EnumInfo StatusPanelBevelType;

class TStatusPanel : public TCollectionItem {
    TAMARIN_CLASS(TStatusPanel)
public:
    using TCollectionItem::TCollectionItem;
    const std::string& Text() const { return text_; }
    void SetText(const std::string& value);
    int Width() const { return width_; }
    void SetWidth(int value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TStatusPanelBevel Bevel() const { return bevel_; }
    void SetBevel(TStatusPanelBevel value);
    TStatusPanelStyle Style() const { return style_; }
    void SetStyle(TStatusPanelStyle value);

private:
    std::string text_;
    int width_ = 50;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    TStatusPanelBevel bevel_ = TStatusPanelBevel::pbLowered;
    TStatusPanelStyle style_ = TStatusPanelStyle::psText;
};

class TStatusPanels : public TCollection {
    TAMARIN_CLASS(TStatusPanels)
public:
    TStatusPanel* Items(int index) const { return static_cast<TStatusPanel*>(Item(index)); }

protected:
    std::unique_ptr<TCollectionItem> NewItem() override { return std::make_unique<TStatusPanel>(this); }
};

// Scaled in its Top only; its height follows the system font.
class TStatusBar : public TWinControl {
    TAMARIN_CLASS(TStatusBar)
public:
    explicit TStatusBar(TComponent* owner);
    TStatusPanels* Panels() const { return panels_.get(); }
    void SetPanels(TStatusPanels* value);
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool value);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& value);
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool value);
    bool AutoHint() const { return autoHint_; }
    void SetAutoHint(bool value);
    bool UseSystemFont() const { return useSystemFont_; }
    void SetUseSystemFont(bool value);

    void ChangeScale(int m, int d) override;

private:
    std::unique_ptr<TStatusPanels> panels_;
    bool simplePanel_ = false;
    std::string simpleText_;
    bool sizeGrip_ = true;
    bool autoHint_ = false;
    bool useSystemFont_ = true;
};

class TPageControl;

class TTabSheet : public TWinControl {
    TAMARIN_CLASS(TTabSheet)
public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* value);
    int PageIndex() const;
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool value);
    bool Highlighted() const { return highlighted_; }
    void SetHighlighted(bool value);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);

    void SetParentComponent(TComponent* parent) override;

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    int imageIndex_ = 0;
    bool tabVisible_ = true;
    bool highlighted_ = false;
    int borderWidth_ = 0;
};

enum class TTabStyle { tsTabs, tsButtons, tsFlatButtons };
extern const EnumInfo TabStyleType;
enum class TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
extern const EnumInfo TabPositionType;

class TPageControl : public TWinControl {
    TAMARIN_CLASS(TPageControl)
public:
    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const { return pages_.at(index); }
    TTabSheet* ActivePage() const { return activePage_; }
    // Only a page of this control can become active; the others are hidden.
    void SetActivePage(TTabSheet* page);
    // Index of the active page among the visible tabs, -1 for none.
    int TabIndex() const;
    void SetTabIndex(int value);
    TTabStyle Style() const { return style_; }
    void SetStyle(TTabStyle value);
    TTabPosition TabPosition() const { return tabPosition_; }
    void SetTabPosition(TTabPosition value);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool value);
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool value);
    bool RaggedRight() const { return raggedRight_; }
    void SetRaggedRight(bool value);
    bool ScrollOpposite() const { return scrollOpposite_; }
    void SetScrollOpposite(bool value);
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool value);
    int TabHeight() const { return tabHeight_; }
    void SetTabHeight(int value);
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int value);

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);

    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
    TTabStyle style_ = TTabStyle::tsTabs;
    TTabPosition tabPosition_ = TTabPosition::tpTop;
    bool multiLine_ = false;
    bool hotTrack_ = false;
    bool raggedRight_ = false;
    bool scrollOpposite_ = false;
    bool ownerDraw_ = false;
    int tabHeight_ = 0;
    int tabWidth_ = 0;
};

class TRichEdit : public TCustomMemo {
    TAMARIN_CLASS(TRichEdit)
public:
    explicit TRichEdit(TComponent* owner);
    bool PlainText() const { return plainText_; }
    void SetPlainText(bool value);
    bool HideScrollBars() const { return hideScrollBars_; }
    void SetHideScrollBars(bool value);

private:
    bool plainText_ = false;
    bool hideScrollBars_ = true;
};

enum class TTrackBarOrientation { trHorizontal, trVertical };
extern const EnumInfo TrackBarOrientationType;
enum class TTickMark { tmBottomRight, tmTopLeft, tmBoth };
extern const EnumInfo TickMarkType;
enum class TTickStyle { tsNone, tsAuto, tsManual };
extern const EnumInfo TickStyleType;

class TTrackBar : public TWinControl {
    TAMARIN_CLASS(TTrackBar)
public:
    explicit TTrackBar(TComponent* owner);
    TTrackBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TTrackBarOrientation value);
    int Min() const { return range_.Min(); }
    void SetMin(int value);
    int Max() const { return range_.Max(); }
    void SetMax(int value);
    // Min, Max and Position follow the one range rule (classlib/ranges.h).
    int Position() const { return range_.Position(); }
    void SetPosition(int value);
    int Frequency() const { return frequency_; }
    void SetFrequency(int value);
    int LineSize() const { return lineSize_; }
    void SetLineSize(int value);
    int PageSize() const { return pageSize_; }
    void SetPageSize(int value);
    int SelStart() const { return selStart_; }
    void SetSelStart(int value);
    int SelEnd() const { return selEnd_; }
    void SetSelEnd(int value);
    int ThumbLength() const { return thumbLength_; }
    void SetThumbLength(int value);
    bool SliderVisible() const { return sliderVisible_; }
    void SetSliderVisible(bool value);
    TTickMark TickMarks() const { return tickMarks_; }
    void SetTickMarks(TTickMark value);
    TTickStyle TickStyle() const { return tickStyle_; }
    void SetTickStyle(TTickStyle value);

    void Loaded() override;

private:
    TTrackBarOrientation orientation_ = TTrackBarOrientation::trHorizontal;
    RangeRule range_{0, 10, false};
    int frequency_ = 1;
    int lineSize_ = 1;
    int pageSize_ = 2;
    int selStart_ = 0;
    int selEnd_ = 0;
    int thumbLength_ = 20;
    bool sliderVisible_ = true;
    TTickMark tickMarks_ = TTickMark::tmBottomRight;
    TTickStyle tickStyle_ = TTickStyle::tsAuto;
};

enum class TProgressBarOrientation { pbHorizontal, pbVertical };
extern const EnumInfo ProgressBarOrientationType;

class TProgressBar : public TWinControl {
    TAMARIN_CLASS(TProgressBar)
public:
    explicit TProgressBar(TComponent* owner);
    int Min() const { return range_.Min(); }
    void SetMin(int value);
    int Max() const { return range_.Max(); }
    void SetMax(int value);
    // Min, Max and Position follow the one range rule (classlib/ranges.h).
    int Position() const { return range_.Position(); }
    void SetPosition(int value);
    int Step() const { return step_; }
    void SetStep(int value);
    TProgressBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TProgressBarOrientation value);
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool value);

    void Loaded() override;

private:
    RangeRule range_{0, 100, false};
    int step_ = 10;
    TProgressBarOrientation orientation_ = TProgressBarOrientation::pbHorizontal;
    bool smooth_ = false;
};

enum class TUDOrientation { udHorizontal, udVertical };
extern const EnumInfo UDOrientationType;
enum class TUDAlignButton { udLeft, udRight };
extern const EnumInfo UDAlignButtonType;

class TUpDown : public TWinControl {
    TAMARIN_CLASS(TUpDown)
public:
    explicit TUpDown(TComponent* owner);
    int Min() const { return range_.Min(); }
    void SetMin(int value);
    int Max() const { return range_.Max(); }
    void SetMax(int value);
    // Min, Max and Position follow the one range rule (classlib/ranges.h).
    int Position() const { return range_.Position(); }
    void SetPosition(int value);
    int Increment() const { return increment_; }
    void SetIncrement(int value);
    TUDOrientation Orientation() const { return orientation_; }
    void SetOrientation(TUDOrientation value);
    TUDAlignButton AlignButton() const { return alignButton_; }
    void SetAlignButton(TUDAlignButton value);
    bool ArrowKeys() const { return arrowKeys_; }
    void SetArrowKeys(bool value);
    bool Thousands() const { return thousands_; }
    void SetThousands(bool value);
    bool Wrap() const { return wrap_; }
    void SetWrap(bool value);
    TWinControl* Associate() const { return associate_; }
    void SetAssociate(TWinControl* value);
    void Notification(TComponent* component, TOperation operation) override;

    void Loaded() override;

private:
    // The up-down alone may run backwards (Min above Max: the up arrow then counts
    // down), as the platform's up-down does; a bar has no such direction.
    RangeRule range_{0, 100, true};
    int increment_ = 1;
    TUDOrientation orientation_ = TUDOrientation::udVertical;
    TUDAlignButton alignButton_ = TUDAlignButton::udRight;
    bool arrowKeys_ = true;
    bool thousands_ = true;
    bool wrap_ = false;
    TWinControl* associate_ = nullptr;
};
