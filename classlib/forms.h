// Scrolling windowed controls and forms: creation settings, loading of the form
// descriptions of a form class, and scaling of the loaded layout.
#pragma once

#include "classlib/controls.h"

// A pointer is all the form keeps, so this header does not need the menu classes.
class TMainMenu;

TAMARIN_ENUM(TScrollBarKind, ScrollBarKindType, sbHorizontal, sbVertical);

class TScrollingWinControl;

// TControlScrollBar's published properties.
#define TCONTROLSCROLLBAR_PROPERTIES(P)        \
    P(plain, int, Increment, increment_, 8)    \
    P(plain, int, Margin, margin_, 0)          \
    P(plain, int, Position, position_, 0)      \
    P(plain, int, Range, range_, 0)            \
    P(plain, bool, Smooth, smooth_, false)     \
    P(plain, bool, Tracking, tracking_, false) \
    P(plain, bool, Visible, visible_, true)

class TControlScrollBar : public TPersistent {
    TAMARIN_CLASS(TControlScrollBar, TCONTROLSCROLLBAR_PROPERTIES)
public:
    // owner: the control whose content this bar scrolls, told of every change.
    explicit TControlScrollBar(TScrollBarKind kind, TScrollingWinControl* owner = nullptr)
        : kind_(kind), owner_(owner) {}
    TScrollBarKind Kind() const { return kind_; }

private:
    // The owner announces a change of the bar as its HorzScrollBar or VertScrollBar.
    void Changed(const char* propertyName);

    TScrollBarKind kind_;
    TScrollingWinControl* owner_;
};

// TScrollingWinControl's properties, published by the classes below.
#define TSCROLLINGWINCONTROL_PROPERTIES(P)        \
    P(plain, bool, AutoScroll, autoScroll_, true) \
    P(readonly, HorzScrollBar)                    \
    P(readonly, VertScrollBar)

class TScrollingWinControl : public TWinControl {
    TAMARIN_CLASS(TScrollingWinControl, TSCROLLINGWINCONTROL_PROPERTIES)
public:
    explicit TScrollingWinControl(TComponent* owner);
    TControlScrollBar* HorzScrollBar() const { return horz_.get(); }
    TControlScrollBar* VertScrollBar() const { return vert_.get(); }

private:
    friend class TControlScrollBar;
    void ScrollBarChanged(TScrollBarKind kind);

    std::unique_ptr<TControlScrollBar> horz_;
    std::unique_ptr<TControlScrollBar> vert_;
};

TAMARIN_ENUM(TFormBorderStyle, FormBorderStyleType,
    bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin);
TAMARIN_ENUM(TBorderIcon, BorderIconType, biSystemMenu, biMinimize, biMaximize, biHelp);
TAMARIN_ENUM(TPosition, PositionType,
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
    poMainFormCenter, poOwnerFormCenter);
TAMARIN_ENUM(TWindowState, WindowStateType, wsNormal, wsMinimized, wsMaximized);
TAMARIN_ENUM(TFormStyle, FormStyleType, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop);
TAMARIN_ENUM(TDefaultMonitor, DefaultMonitorType, dmDesktop, dmPrimary, dmMainForm, dmActiveForm);

// TCustomForm's published properties.
// ClientWidth: Client size stored in a description, applied by the windows layer; 0 when none.
#define TCUSTOMFORM_PROPERTIES(P)                                                                                                                     \
    P(group, Control)                                                                                                                                 \
    P(publish, Caption)                                                                                                                               \
    P(publish, Ctl3D)                                                                                                                                 \
    P(custom, TWinControl*, ActiveControl, activeControl_, nullptr)                                                                                   \
    P(plain, bool, AlphaBlend, alphaBlend_, false)                                                                                                    \
    P(custom, int, AlphaBlendValue, alphaBlendValue_, 255)                                                                                            \
    P(publish, AutoScroll)                                                                                                                            \
    P(plain, bool, AutoSize, autoSize_, false)                                                                                                        \
    P(plain, uint32_t, BorderIcons, borderIcons_, SetOf(TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize), BorderIconType) \
    P(plain, TFormBorderStyle, BorderStyle, borderStyle_, TFormBorderStyle::bsSizeable, FormBorderStyleType)                                          \
    P(custom, int, ClientHeight, clientHeight_, 0)                                                                                                    \
    P(custom, int, ClientWidth, clientWidth_, 0)                                                                                                      \
    P(plain, TDefaultMonitor, DefaultMonitor, defaultMonitor_, TDefaultMonitor::dmActiveForm, DefaultMonitorType)                                     \
    P(plain, TFormStyle, FormStyle, formStyle_, TFormStyle::fsNormal, FormStyleType)                                                                  \
    P(plain, std::string, HelpFile, helpFile_, {})                                                                                                    \
    P(readonly, HorzScrollBar)                                                                                                                        \
    P(plain, bool, KeyPreview, keyPreview_, false)                                                                                                    \
    P(plain, TMainMenu*, Menu, menu_, nullptr)                                                                                                        \
    P(plain, bool, OldCreateOrder, oldCreateOrder_, false)                                                                                            \
    P(custom, int, PixelsPerInch, pixelsPerInch_, {})                                                                                                 \
    P(plain, TPosition, Position, position_, TPosition::poDesigned, PositionType)                                                                     \
    P(plain, bool, Scaled, scaled_, true)                                                                                                             \
    P(plain, bool, TransparentColor, transparentColor_, false)                                                                                        \
    P(readonly, VertScrollBar)                                                                                                                        \
    P(custom, TWindowState, WindowState, windowState_, TWindowState::wsNormal, WindowStateType)                                                       \
    P(event, OnCreate, onCreate_)

class TCustomForm : public TScrollingWinControl {
    TAMARIN_CLASS(TCustomForm, TCUSTOMFORM_PROPERTIES)
public:
    // A bare form with the library's creation settings; nothing is read.
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    int TextHeight() const { return textHeight_; }
    // The creation notification, once construction has finished (OldCreateOrder False).
    void AfterConstruction();

    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    bool ReadStreamProperty(const std::string& name, FormReader& reader) override;

    // Called by the loader around the form's own record.
    void BeginReadState();
    void EndReadState();

protected:
    // Calls the inherited version before noting a font that came from the description.
    void FontChanged() override;

private:
    // Sizes are multiplied by m and divided by d, that is, the measured text height over the
    // stored one.
    void ScaleLayout(int m, int d);

    int textHeight_ = 0;
    bool fontReadFromStream_ = false;
};

// Adds no members of its own to TCustomForm, only a class record, as the base for a program's form
// classes.
class TForm : public TCustomForm {
    TAMARIN_CLASS(TForm)
public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};
