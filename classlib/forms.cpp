#include "classlib/forms.h"

#include "classlib/menus.h"
#include "classlib/platform.h"
#include "stream/reader.h"

const EnumInfo ScrollBarKindType{"TScrollBarKind", {"sbHorizontal", "sbVertical"}};
const EnumInfo FormBorderStyleType{
    "TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
const EnumInfo BorderIconType{"TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}};
const EnumInfo PositionType{"TPosition",
                            {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                             "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}};
const EnumInfo WindowStateType{"TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"}};
const EnumInfo FormStyleType{"TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}};
const EnumInfo DefaultMonitorType{"TDefaultMonitor", {"dmDesktop", "dmPrimary", "dmMainForm", "dmActiveForm"}};

const ClassInfo& TControlScrollBar::StaticClass() {
    using B = TControlScrollBar;
    static const auto info = ClassBuilder<B>("TControlScrollBar", &TPersistent::StaticClass(), "Forms")
                                 .Integer(prop::Increment, &B::Increment, &B::SetIncrement)
                                 .Integer(prop::Margin, &B::Margin, &B::SetMargin)
                                 .Integer(prop::Position, &B::Position, &B::SetPosition)
                                 .Integer(prop::Range, &B::Range, &B::SetRange)
                                 .Bool(prop::Smooth, &B::Smooth, &B::SetSmooth)
                                 .Bool(prop::Tracking, &B::Tracking, &B::SetTracking)
                                 .Bool(prop::Visible, &B::Visible, &B::SetVisible)
                                 .Build();
    return *info;
}

TAMARIN_SETTER(TControlScrollBar, Increment, int, increment_)
TAMARIN_SETTER(TControlScrollBar, Margin, int, margin_)
TAMARIN_SETTER(TControlScrollBar, Range, int, range_)
TAMARIN_SETTER(TControlScrollBar, Smooth, bool, smooth_)
TAMARIN_SETTER(TControlScrollBar, Tracking, bool, tracking_)
TAMARIN_SETTER(TControlScrollBar, Visible, bool, visible_)

const ClassInfo& TScrollingWinControl::StaticClass() {
    static const auto info =
        ClassBuilder<TScrollingWinControl>("TScrollingWinControl", &TWinControl::StaticClass(), "Forms").Build();
    return *info;
}

TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner),
      horz_(std::make_unique<TControlScrollBar>(TScrollBarKind::sbHorizontal, this)),
      vert_(std::make_unique<TControlScrollBar>(TScrollBarKind::sbVertical, this)) {}

TAMARIN_SETTER(TControlScrollBar, Position, int, position_)

void TControlScrollBar::Changed(const char*) {
    if (owner_) owner_->ScrollBarChanged(kind_);
}

void TScrollingWinControl::ScrollBarChanged(TScrollBarKind kind) {
    Changed(kind == TScrollBarKind::sbHorizontal ? prop::HorzScrollBar : prop::VertScrollBar);
}

const ClassInfo& TCustomForm::StaticClass() {
    using F = TCustomForm;
    static const auto info = [] {
        ClassBuilder<F> b("TCustomForm", &TScrollingWinControl::StaticClass(), "Forms");
        AddControlProperties(b)
            .String(prop::Caption, &TControl::Caption, &TControl::SetCaption)
            .Bool(prop::Ctl3D, &TWinControl::Ctl3D, &TWinControl::SetCtl3D)
            .Object(prop::ActiveControl, &F::ActiveControl, &F::SetActiveControl)
            .Bool(prop::AlphaBlend, &F::AlphaBlend, &F::SetAlphaBlend)
            .Integer(prop::AlphaBlendValue, &F::AlphaBlendValue, &F::SetAlphaBlendValue)
            .Bool(prop::AutoScroll, &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll)
            .Bool(prop::AutoSize, &F::AutoSize, &F::SetAutoSize)
            .Set(prop::BorderIcons, BorderIconType, &F::BorderIcons, &F::SetBorderIcons)
            .Enum(prop::BorderStyle, FormBorderStyleType, &F::BorderStyle, &F::SetBorderStyle)
            .Integer(prop::ClientHeight, &F::ClientHeight, &F::SetClientHeight)
            .Integer(prop::ClientWidth, &F::ClientWidth, &F::SetClientWidth)
            .Enum(prop::DefaultMonitor, DefaultMonitorType, &F::DefaultMonitor, &F::SetDefaultMonitor)
            .Enum(prop::FormStyle, FormStyleType, &F::FormStyle, &F::SetFormStyle)
            .String(prop::HelpFile, &F::HelpFile, &F::SetHelpFile)
            .Object(prop::HorzScrollBar, &TScrollingWinControl::HorzScrollBar)
            .Bool(prop::KeyPreview, &F::KeyPreview, &F::SetKeyPreview)
            .Object(prop::Menu, &F::Menu, &F::SetMenu)
            .Bool(prop::OldCreateOrder, &F::OldCreateOrder, &F::SetOldCreateOrder)
            .Integer(prop::PixelsPerInch, &F::PixelsPerInch, &F::SetPixelsPerInch)
            .Enum(prop::Position, PositionType, &F::Position, &F::SetPosition)
            .Bool(prop::Scaled, &F::Scaled, &F::SetScaled)
            .Bool(prop::TransparentColor, &F::TransparentColor, &F::SetTransparentColor)
            .Object(prop::VertScrollBar, &TScrollingWinControl::VertScrollBar)
            .Enum(prop::WindowState, WindowStateType, &F::WindowState, &F::SetWindowState)
            .Event(prop::OnCreate, &F::OnCreate, &F::SetOnCreate);
        return b.Build();
    }();
    return *info;
}

TCustomForm::TCustomForm(TComponent* owner)
    : TScrollingWinControl(owner), pixelsPerInch_(CurrentPlatform().ScreenPixelsPerInch()) {
    InitBounds(0, 0, 320, 240);
    InitColor(clBtnFace, false);
    SetParentFont(false);
    SetVisible(false);
    captionFollowsName_ = true;
}

TCustomForm::~TCustomForm() {
    ReleasePeer();
    DestroyComponents();
}

TAMARIN_SETTER(TScrollingWinControl, AutoScroll, bool, autoScroll_)
TAMARIN_SETTER(TCustomForm, BorderStyle, TFormBorderStyle, borderStyle_)
TAMARIN_SETTER(TCustomForm, BorderIcons, uint32_t, borderIcons_)
TAMARIN_SETTER(TCustomForm, Position, TPosition, position_)
TAMARIN_SETTER(TCustomForm, FormStyle, TFormStyle, formStyle_)
TAMARIN_SETTER(TCustomForm, AlphaBlend, bool, alphaBlend_)
TAMARIN_SETTER(TCustomForm, Menu, TMainMenu*, menu_)
TAMARIN_SETTER(TCustomForm, DefaultMonitor, TDefaultMonitor, defaultMonitor_)
TAMARIN_SETTER(TCustomForm, Scaled, bool, scaled_)
TAMARIN_SETTER(TCustomForm, KeyPreview, bool, keyPreview_)
TAMARIN_SETTER(TCustomForm, AutoSize, bool, autoSize_)
TAMARIN_SETTER(TCustomForm, OldCreateOrder, bool, oldCreateOrder_)
TAMARIN_SETTER(TCustomForm, TransparentColor, bool, transparentColor_)
TAMARIN_SETTER(TCustomForm, HelpFile, const std::string&, helpFile_)

void TCustomForm::SetAlphaBlendValue(int value) {
    if (Assign(alphaBlendValue_, value & 0xFF)) Changed(prop::AlphaBlendValue);
}

// These four are requests to the window, whose own state can move away from the stored
// value (the user resizes, minimises, or moves the focus): an equal value is announced too.
void TCustomForm::SetWindowState(TWindowState value) {
    windowState_ = value;
    Changed(prop::WindowState);
}
void TCustomForm::SetActiveControl(TWinControl* control) {
    activeControl_ = control;
    Changed(prop::ActiveControl);
}
void TCustomForm::SetClientWidth(int value) {
    clientWidth_ = value;
    Changed(prop::ClientWidth);
}
void TCustomForm::SetClientHeight(int value) {
    clientHeight_ = value;
    Changed(prop::ClientHeight);
}

void TCustomForm::SetPixelsPerInch(int value) {
    if (value != 0 && value < 36) return;
    if (Assign(pixelsPerInch_, value)) Changed(prop::PixelsPerInch);
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
    TScrollingWinControl::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    if (component == menu_) menu_ = nullptr;
    if (component == activeControl_) activeControl_ = nullptr;
}

bool TCustomForm::ReadStreamProperty(const std::string& name, FormReader& reader) {
    if (SameText(name, "TextHeight")) {
        textHeight_ = reader.ReadInteger();
        return true;
    }
    return TScrollingWinControl::ReadStreamProperty(name, reader);
}

void TCustomForm::FontChanged() {
    TScrollingWinControl::FontChanged();
    if (HasState(csReading)) fontReadFromStream_ = true;
}

void TCustomForm::BeginReadState() {
    textHeight_ = 0;
    clientWidth_ = 0;
    clientHeight_ = 0;
    oldCreateOrder_ = false;
    fontReadFromStream_ = false;
}

void TCustomForm::EndReadState() {
    if (scaled_ && pixelsPerInch_ != 0 && textHeight_ > 0) {
        Platform& platform = CurrentPlatform();
        const int screen = platform.ScreenPixelsPerInch();
        if (fontReadFromStream_ && pixelsPerInch_ != screen)
            Font()->SetHeight(ScaleRound(Font()->Height(), screen, pixelsPerInch_));
        pixelsPerInch_ = screen;
        const int measured = platform.TextHeightOfZero(*Font());
        if (measured != textHeight_) {
            ScaleLayout(measured, textHeight_);
            textHeight_ = measured;
        }
    }
}

void TCustomForm::ScaleLayout(int m, int d) { ScaleChildren(m, d); }

void TCustomForm::Loaded() {
    TScrollingWinControl::Loaded();
    // Focusing the stored ActiveControl is the windows layer's part, once windows exist.
    if (activeControl_) Changed(prop::ActiveControl);
}

void TCustomForm::AfterConstruction() {
    if (!oldCreateOrder_ && onCreate_) onCreate_(this);
}

const ClassInfo& TForm::StaticClass() {
    static const auto info = ClassBuilder<TForm>("TForm", &TCustomForm::StaticClass(), "Forms").Build();
    return *info;
}
