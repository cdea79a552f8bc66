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
                                 .Integer("Increment", &B::Increment, &B::SetIncrement)
                                 .Integer("Margin", &B::Margin, &B::SetMargin)
                                 .Integer("Position", &B::Position, &B::SetPosition)
                                 .Integer("Range", &B::Range, &B::SetRange)
                                 .Bool("Smooth", &B::Smooth, &B::SetSmooth)
                                 .Bool("Tracking", &B::Tracking, &B::SetTracking)
                                 .Bool("Visible", &B::Visible, &B::SetVisible)
                                 .Build();
    return *info;
}

const ClassInfo& TScrollingWinControl::StaticClass() {
    static const auto info =
        ClassBuilder<TScrollingWinControl>("TScrollingWinControl", &TWinControl::StaticClass(), "Forms").Build();
    return *info;
}

TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner),
      horz_(std::make_unique<TControlScrollBar>(TScrollBarKind::sbHorizontal)),
      vert_(std::make_unique<TControlScrollBar>(TScrollBarKind::sbVertical)) {}

void TScrollingWinControl::SetAutoScroll(bool value) {
    if (value == autoScroll_) return;
    autoScroll_ = value;
    Changed("AutoScroll");
}

const ClassInfo& TCustomForm::StaticClass() {
    using F = TCustomForm;
    static const auto info = [] {
        ClassBuilder<F> b("TCustomForm", &TScrollingWinControl::StaticClass(), "Forms");
        AddControlProperties(b)
            .String("Caption", &TControl::Caption, &TControl::SetCaption)
            .Bool("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D)
            .Object("ActiveControl", &F::ActiveControl, &F::SetActiveControl)
            .Bool("AlphaBlend", &F::AlphaBlend, &F::SetAlphaBlend)
            .Integer("AlphaBlendValue", &F::AlphaBlendValue, &F::SetAlphaBlendValue)
            .Bool("AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll)
            .Bool("AutoSize", &F::AutoSize, &F::SetAutoSize)
            .Set("BorderIcons", BorderIconType, &F::BorderIcons, &F::SetBorderIcons)
            .Enum("BorderStyle", FormBorderStyleType, &F::BorderStyle, &F::SetBorderStyle)
            .Integer("ClientHeight", &F::ClientHeight, &F::SetClientHeight)
            .Integer("ClientWidth", &F::ClientWidth, &F::SetClientWidth)
            .Enum("DefaultMonitor", DefaultMonitorType, &F::DefaultMonitor, &F::SetDefaultMonitor)
            .Enum("FormStyle", FormStyleType, &F::FormStyle, &F::SetFormStyle)
            .String("HelpFile", &F::HelpFile, &F::SetHelpFile)
            .Object("HorzScrollBar", &TScrollingWinControl::HorzScrollBar)
            .Bool("KeyPreview", &F::KeyPreview, &F::SetKeyPreview)
            .Object("Menu", &F::Menu, &F::SetMenu)
            .Bool("OldCreateOrder", &F::OldCreateOrder, &F::SetOldCreateOrder)
            .Integer("PixelsPerInch", &F::PixelsPerInch, &F::SetPixelsPerInch)
            .Enum("Position", PositionType, &F::Position, &F::SetPosition)
            .Bool("Scaled", &F::Scaled, &F::SetScaled)
            .Bool("TransparentColor", &F::TransparentColor, &F::SetTransparentColor)
            .Object("VertScrollBar", &TScrollingWinControl::VertScrollBar)
            .Enum("WindowState", WindowStateType, &F::WindowState, &F::SetWindowState)
            .Event("OnCreate", &F::OnCreate, &F::SetOnCreate);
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

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
    borderStyle_ = value;
    Changed("BorderStyle");
}
void TCustomForm::SetBorderIcons(uint32_t value) {
    borderIcons_ = value;
    Changed("BorderIcons");
}
void TCustomForm::SetPosition(TPosition value) {
    position_ = value;
    Changed("Position");
}
void TCustomForm::SetWindowState(TWindowState value) {
    windowState_ = value;
    Changed("WindowState");
}
void TCustomForm::SetFormStyle(TFormStyle value) {
    formStyle_ = value;
    Changed("FormStyle");
}
void TCustomForm::SetAlphaBlend(bool value) {
    alphaBlend_ = value;
    Changed("AlphaBlend");
}
void TCustomForm::SetAlphaBlendValue(int value) {
    alphaBlendValue_ = value & 0xFF;
    Changed("AlphaBlendValue");
}
void TCustomForm::SetMenu(TMainMenu* menu) {
    menu_ = menu;
    Changed("Menu");
}
void TCustomForm::SetActiveControl(TWinControl* control) {
    activeControl_ = control;
    Changed("ActiveControl");
}
void TCustomForm::SetClientWidth(int value) {
    clientWidth_ = value;
    Changed("ClientWidth");
}
void TCustomForm::SetClientHeight(int value) {
    clientHeight_ = value;
    Changed("ClientHeight");
}

void TCustomForm::SetPixelsPerInch(int value) {
    if (value != 0 && value < 36) return;
    pixelsPerInch_ = value;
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
    if (activeControl_) Changed("ActiveControl");
}

void TCustomForm::AfterConstruction() {
    if (!oldCreateOrder_ && onCreate_) onCreate_(this);
}

const ClassInfo& TForm::StaticClass() {
    static const auto info = ClassBuilder<TForm>("TForm", &TCustomForm::StaticClass(), "Forms").Build();
    return *info;
}
