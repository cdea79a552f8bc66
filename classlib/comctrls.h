// Common controls: tool bar and tool buttons, status bar, page control and tab
// sheets, rich edit, track bar, progress bar and up-down.
#pragma once

#include <vector>

#include "classlib/stdctrls.h"

class TToolBar;
class TToolButton;

// The first name is the enum, the second the type object that the property tables pass as their
// last argument. EdgeBorders holds a set of these values in a uint32_t, built with SetOf, whereas
// EdgeInner and EdgeOuter each hold a single TEdgeStyle.
TAMARIN_ENUM(TEdgeBorder, EdgeBorderType, ebLeft, ebTop, ebRight, ebBottom);
TAMARIN_ENUM(TEdgeStyle, EdgeStyleType, esNone, esRaised, esLowered);
TAMARIN_ENUM(TToolButtonStyle, ToolButtonStyleType, tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider);

// TToolBar's published properties.
#define TTOOLBAR_PROPERTIES(P)                                                               \
    P(creatable)                                                                             \
    P(group, Control)                                                                        \
    P(group, Tab)                                                                            \
    P(plain, bool, AutoSize, autoSize_, false)                                               \
    P(custom, int, ButtonHeight, buttonHeight_, 22)                                          \
    P(custom, int, ButtonWidth, buttonWidth_, 23)                                            \
    P(publish, Caption)                                                                      \
    P(plain, bool, Customizable, customizable_, false)                                       \
    P(plain, uint32_t, EdgeBorders, edgeBorders_, SetOf(TEdgeBorder::ebTop), EdgeBorderType) \
    P(plain, TEdgeStyle, EdgeInner, edgeInner_, TEdgeStyle::esRaised, EdgeStyleType)         \
    P(plain, TEdgeStyle, EdgeOuter, edgeOuter_, TEdgeStyle::esLowered, EdgeStyleType)        \
    P(plain, bool, Flat, flat_, false)                                                       \
    P(plain, int, Indent, indent_, 0)                                                        \
    P(plain, bool, List, list_, false)                                                       \
    P(plain, bool, ShowCaptions, showCaptions_, false)                                       \
    P(plain, bool, Transparent, transparent_, false)                                         \
    P(plain, bool, Wrapable, wrapable_, true)

// Not scaled with the layout: its size follows its buttons.
class TToolBar : public TCustomControl {
    // Expands the table above into fields and accessors, which is why autoSize_ or buttonHeight_
    // is declared nowhere else. ButtonHeight and ButtonWidth are custom because their setters,
    // written in comctrls.cpp, must also resize the buttons; a plain setter only stores and
    // announces.
    TAMARIN_CLASS(TToolBar, TTOOLBAR_PROPERTIES)
public:
    explicit TToolBar(TComponent* owner);
    // Clears the back pointers of buttons that are still listed, so that they can be destroyed
    // after the bar without touching its list.
    ~TToolBar() override;
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    // The index follows the order in which the buttons joined, not their position on the bar; one
    // out of range, negative included, makes at() throw std::out_of_range.
    TToolButton* Buttons(int index) const { return buttons_.at(index); }

    void ChangeScale(int m, int d) override;
    void Loaded() override;
    // Gives every push button the bar's button size (separators keep their width).
    void UpdateButtonSizes();

private:
    friend class TToolButton;
    // Not owning. Entries are added and removed by TToolButton::SetParent, which a button's
    // destructor also calls, and the toolBar_ of a listed button points back to this bar.
    std::vector<TToolButton*> buttons_;
};

// TToolButton's published properties.
#define TTOOLBUTTON_PROPERTIES(P)                                                               \
    P(creatable)                                                                                \
    P(group, Control)                                                                           \
    P(plain, bool, AllowAllUp, allowAllUp_, false)                                              \
    P(plain, bool, AutoSize, autoSize_, false)                                                  \
    P(publish, Caption)                                                                         \
    P(custom, bool, Down, down_, false)                                                         \
    P(plain, bool, Grouped, grouped_, false)                                                    \
    P(plain, int, ImageIndex, imageIndex_, -1)                                                  \
    P(plain, bool, Indeterminate, indeterminate_, false)                                        \
    P(plain, bool, Marked, marked_, false)                                                      \
    P(plain, TToolButtonStyle, Style, style_, TToolButtonStyle::tbsButton, ToolButtonStyleType) \
    P(plain, bool, Wrap, wrap_, false)

// A button that knows its bar. The link depends on the parent alone: a TToolBar parent lists the
// button, while with another parent, or none, toolBar_ is null and no bar size is applied.
class TToolButton : public TGraphicControl {
    // Down is the one custom entry: its setter consults Style, so code that sets both has to set
    // Style first.
    TAMARIN_CLASS(TToolButton, TTOOLBUTTON_PROPERTIES)
public:
    explicit TToolButton(TComponent* owner);
    ~TToolButton() override;
    TToolBar* ToolBar() const { return toolBar_; }
    // Both styles count as separators: such a button keeps its own width and is not resized at the
    // moment it joins a bar.
    bool IsSeparator() const {
        return style_ == TToolButtonStyle::tbsSeparator || style_ == TToolButtonStyle::tbsDivider;
    }

    // Keeps toolBar_ and the bar's list in step with the parent. A button that joins outside
    // loading gets the bar's size at once, 23 by 22 by default; one that is loading waits for the
    // bar's Loaded or a later size change.
    void SetParent(TWinControl* parent) override;
    // The bar's buttonWidth_ and buttonHeight_ are not scaled either, so a scaled button would no
    // longer match them.
    void ChangeScale(int, int) override {}

private:
    // The bar's destructor clears toolBar_ directly; calling SetParent there would edit the list
    // it is looping over.
    friend class TToolBar;
    TToolBar* toolBar_ = nullptr;
};

TAMARIN_ENUM(TStatusPanelStyle, StatusPanelStyleType, psText, psOwnerDraw);
TAMARIN_ENUM(TStatusPanelBevel, StatusPanelBevelType, pbNone, pbLowered, pbRaised);

// TStatusPanel's published properties.
#define TSTATUSPANEL_PROPERTIES(P)                                                                 \
    P(plain, TAlignment, Alignment, alignment_, TAlignment::taLeftJustify, AlignmentType)          \
    P(plain, TStatusPanelBevel, Bevel, bevel_, TStatusPanelBevel::pbLowered, StatusPanelBevelType) \
    P(plain, TStatusPanelStyle, Style, style_, TStatusPanelStyle::psText, StatusPanelStyleType)    \
    P(plain, std::string, Text, text_, {})                                                         \
    P(plain, int, Width, width_, 50)

// One panel of a status bar. A property change goes to the collection, from there to the handler
// the bar installed, and comes out as a change of the bar's Panels; the panel itself holds no
// pointer to the bar.
class TStatusPanel : public TCollectionItem {
    TAMARIN_CLASS(TStatusPanel, TSTATUSPANEL_PROPERTIES)
public:
    using TCollectionItem::TCollectionItem;
};

class TStatusPanels : public TCollection {
    TAMARIN_CLASS(TStatusPanels)
public:
    // The cast needs no run-time check because NewItem makes nothing but TStatusPanel; Item does
    // the range check and throws for a bad index.
    TStatusPanel* Items(int index) const { return static_cast<TStatusPanel*>(Item(index)); }

protected:
    std::unique_ptr<TCollectionItem> NewItem() override { return std::make_unique<TStatusPanel>(this); }
};

// TStatusBar's published properties.
#define TSTATUSBAR_PROPERTIES(P)                        \
    P(creatable)                                        \
    P(group, Control)                                   \
    P(plain, bool, AutoHint, autoHint_, false)          \
    P(publish, Panels)                                  \
    P(plain, bool, SimplePanel, simplePanel_, false)    \
    P(plain, std::string, SimpleText, simpleText_, {})  \
    P(plain, bool, SizeGrip, sizeGrip_, true)           \
    P(plain, bool, UseSystemFont, useSystemFont_, true)

// Scaled in its Top only; its height follows the system font.
class TStatusBar : public TWinControl {
    TAMARIN_CLASS(TStatusBar, TSTATUSBAR_PROPERTIES)
public:
    // Installs this bar as the change handler of the panel collection. Calling SetOnChange on
    // Panels() replaces that handler, and the bar then no longer hears of panel changes.
    explicit TStatusBar(TComponent* owner);
    // Owned by the bar and the same object for the bar's whole life, so this pointer stays good
    // across SetPanels; pointers to single panels do not, as the items are replaced.
    TStatusPanels* Panels() const { return panels_.get(); }
    // Copies the source's panels and ignores null; the caller keeps its own collection. However
    // many panels are copied, one change is reported.
    void SetPanels(TStatusPanels* value);

    void ChangeScale(int m, int d) override;

private:
    std::unique_ptr<TStatusPanels> panels_;
};

class TPageControl;

// TTabSheet's published properties.
#define TTABSHEET_PROPERTIES(P)                      \
    P(creatable)                                     \
    P(group, Control)                                \
    P(plain, int, BorderWidth, borderWidth_, 0)      \
    P(publish, Caption)                              \
    P(plain, bool, Highlighted, highlighted_, false) \
    P(plain, int, ImageIndex, imageIndex_, 0)        \
    P(readonly, PageIndex)                           \
    P(plain, bool, TabVisible, tabVisible_, true)

// A page of a page control. Move it with SetPageControl: unlike TToolButton, the sheet does not
// override SetParent, so a bare SetParent changes the parent and leaves the page list as it was.
class TTabSheet : public TWinControl {
    TAMARIN_CLASS(TTabSheet, TTABSHEET_PROPERTIES)
public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return pageControl_; }
    // Null takes the sheet out of its control. Passing the current control does nothing, so the
    // page order is kept; a move to another control appends the sheet at the end there.
    void SetPageControl(TPageControl* value);
    // Position among all pages, hidden tabs included, or -1 without a page control, so it can
    // differ from TabIndex. With pages A, B, C and B's tab hidden, C has PageIndex 2, but TabIndex
    // is 1 when C is active.
    int PageIndex() const;

    void SetParentComponent(TComponent* parent) override;

private:
    friend class TPageControl;
    // Set by InsertPage and cleared by RemovePage or the control's destructor. Non-null means that
    // the sheet is in that control's pages_, which PageIndex relies on when it searches there.
    TPageControl* pageControl_ = nullptr;
};

TAMARIN_ENUM(TTabStyle, TabStyleType, tsTabs, tsButtons, tsFlatButtons);
TAMARIN_ENUM(TTabPosition, TabPositionType, tpTop, tpBottom, tpLeft, tpRight);

// TPageControl's published properties.
#define TPAGECONTROL_PROPERTIES(P)                                                          \
    P(creatable)                                                                            \
    P(group, Control)                                                                       \
    P(group, Tab)                                                                           \
    P(custom, TTabSheet*, ActivePage, activePage_, nullptr)                                 \
    P(plain, bool, HotTrack, hotTrack_, false)                                              \
    P(plain, bool, MultiLine, multiLine_, false)                                            \
    P(plain, bool, OwnerDraw, ownerDraw_, false)                                            \
    P(plain, bool, RaggedRight, raggedRight_, false)                                        \
    P(plain, bool, ScrollOpposite, scrollOpposite_, false)                                  \
    P(plain, TTabStyle, Style, style_, TTabStyle::tsTabs, TabStyleType)                     \
    P(plain, int, TabHeight, tabHeight_, 0)                                                 \
    P(publish, TabIndex)                                                                    \
    P(plain, TTabPosition, TabPosition, tabPosition_, TTabPosition::tpTop, TabPositionType) \
    P(plain, int, TabWidth, tabWidth_, 0)

// Selects one sheet to show and hides the others. pages_ gives the order and activePage_ the
// selection; neither owns a sheet. Sheets enter and leave through TTabSheet::SetPageControl, which
// calls the private InsertPage and RemovePage.
class TPageControl : public TWinControl {
    // ActivePage is custom because selecting a sheet also switches visibility. TabIndex has no
    // field: it is worked out from activePage_ and the visible tabs at each call.
    TAMARIN_CLASS(TPageControl, TPAGECONTROL_PROPERTIES)
public:
    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const { return pages_.at(index); }
    // Only a page of this control can become active; the others are hidden.
    // Index of the active page among the visible tabs, -1 for none.
    int TabIndex() const;
    // Selects through SetActivePage, so the same visibility switch and notice follow. It cannot
    // clear the selection, since -1 is ignored; SetActivePage(nullptr) does that.
    void SetTabIndex(int value);

private:
    friend class TTabSheet;
    // Appends the sheet without selecting it, so the first page added does not become active by
    // itself.
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);

    std::vector<TTabSheet*> pages_;
};

// TRichEdit's published properties.
#define TRICHEDIT_PROPERTIES(P)                           \
    P(creatable)                                          \
    P(group, Control)                                     \
    P(group, Tab)                                         \
    P(group, Memo)                                        \
    P(plain, bool, HideScrollBars, hideScrollBars_, true) \
    P(plain, bool, PlainText, plainText_, false)

class TRichEdit : public TCustomMemo {
    TAMARIN_CLASS(TRichEdit, TRICHEDIT_PROPERTIES)
public:
    explicit TRichEdit(TComponent* owner);
};

TAMARIN_ENUM(TTrackBarOrientation, TrackBarOrientationType, trHorizontal, trVertical);
TAMARIN_ENUM(TTickMark, TickMarkType, tmBottomRight, tmTopLeft, tmBoth);
TAMARIN_ENUM(TTickStyle, TickStyleType, tsNone, tsAuto, tsManual);

// TTrackBar's published properties.
#define TTRACKBAR_PROPERTIES(P)                                                                                            \
    P(creatable)                                                                                                           \
    P(group, Control)                                                                                                      \
    P(group, Tab)                                                                                                          \
    P(plain, int, Frequency, frequency_, 1)                                                                                \
    P(plain, int, LineSize, lineSize_, 1)                                                                                  \
    P(publish, Max)                                                                                                        \
    P(publish, Min)                                                                                                        \
    P(plain, TTrackBarOrientation, Orientation, orientation_, TTrackBarOrientation::trHorizontal, TrackBarOrientationType) \
    P(plain, int, PageSize, pageSize_, 2)                                                                                  \
    P(publish, Position)                                                                                                   \
    P(plain, int, SelEnd, selEnd_, 0)                                                                                      \
    P(plain, int, SelStart, selStart_, 0)                                                                                  \
    P(plain, bool, SliderVisible, sliderVisible_, true)                                                                    \
    P(plain, int, ThumbLength, thumbLength_, 20)                                                                           \
    P(plain, TTickMark, TickMarks, tickMarks_, TTickMark::tmBottomRight, TickMarkType)                                     \
    P(plain, TTickStyle, TickStyle, tickStyle_, TTickStyle::tsAuto, TickStyleType)

// Max, Min and Position are only published here and come from TRangeControl, which is started with
// 0 and 10. The class info names TWinControl as the ancestor, so TRangeControl does not appear in
// that chain.
class TTrackBar : public TRangeControl {
    TAMARIN_CLASS(TTrackBar, TTRACKBAR_PROPERTIES)
public:
    explicit TTrackBar(TComponent* owner);
};

TAMARIN_ENUM(TProgressBarOrientation, ProgressBarOrientationType, pbHorizontal, pbVertical);

// TProgressBar's published properties.
#define TPROGRESSBAR_PROPERTIES(P)                                                                                                  \
    P(creatable)                                                                                                                    \
    P(group, Control)                                                                                                               \
    P(group, Tab)                                                                                                                   \
    P(publish, Max)                                                                                                                 \
    P(publish, Min)                                                                                                                 \
    P(plain, TProgressBarOrientation, Orientation, orientation_, TProgressBarOrientation::pbHorizontal, ProgressBarOrientationType) \
    P(publish, Position)                                                                                                            \
    P(plain, bool, Smooth, smooth_, false)                                                                                          \
    P(plain, int, Step, step_, 10)

// Starts TRangeControl with 0 and 100, and passes false as the last argument like the track bar,
// since a backwards range is for the up-down alone.
class TProgressBar : public TRangeControl {
    TAMARIN_CLASS(TProgressBar, TPROGRESSBAR_PROPERTIES)
public:
    explicit TProgressBar(TComponent* owner);
};

TAMARIN_ENUM(TUDOrientation, UDOrientationType, udHorizontal, udVertical);
TAMARIN_ENUM(TUDAlignButton, UDAlignButtonType, udLeft, udRight);

// TUpDown's published properties.
#define TUPDOWN_PROPERTIES(P)                                                                          \
    P(creatable)                                                                                       \
    P(group, Control)                                                                                  \
    P(group, Tab)                                                                                      \
    P(plain, TUDAlignButton, AlignButton, alignButton_, TUDAlignButton::udRight, UDAlignButtonType)    \
    P(plain, bool, ArrowKeys, arrowKeys_, true)                                                        \
    P(custom, TWinControl*, Associate, associate_, nullptr)                                            \
    P(plain, int, Increment, increment_, 1)                                                            \
    P(publish, Max)                                                                                    \
    P(publish, Min)                                                                                    \
    P(plain, TUDOrientation, Orientation, orientation_, TUDOrientation::udVertical, UDOrientationType) \
    P(publish, Position)                                                                               \
    P(plain, bool, Thousands, thousands_, true)                                                        \
    P(plain, bool, Wrap, wrap_, false)

// Pairs a range with an optional associated control. That pointer is not owning: SetAssociate
// stores null in place of the up-down itself, and Notification clears it when told that the
// control is being removed.
class TUpDown : public TRangeControl {
    TAMARIN_CLASS(TUpDown, TUPDOWN_PROPERTIES)
public:
    // The up-down alone may run backwards (Min above Max: the up arrow then counts
    // down), as the platform's up-down does; a bar has no such direction.
    explicit TUpDown(TComponent* owner);
    void Notification(TComponent* component, TOperation operation) override;
};
