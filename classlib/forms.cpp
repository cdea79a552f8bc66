#include "classlib/forms.h"

#include "classlib/menus.h"
#include "classlib/platform.h"
#include "stream/reader.h"


TAMARIN_CLASS_INFO(TControlScrollBar, TPersistent, "Forms", TCONTROLSCROLLBAR_PROPERTIES)

TAMARIN_CLASS_INFO(TScrollingWinControl, TWinControl, "Forms", TAMARIN_NO_PROPERTIES)

TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner),
      horz_(std::make_unique<TControlScrollBar>(TScrollBarKind::sbHorizontal, this)),
      vert_(std::make_unique<TControlScrollBar>(TScrollBarKind::sbVertical, this)) {}

void TControlScrollBar::Changed(const char*) {
    if (owner_) owner_->ScrollBarChanged(kind_);
}

void TScrollingWinControl::ScrollBarChanged(TScrollBarKind kind) {
    Changed(kind == TScrollBarKind::sbHorizontal ? prop::HorzScrollBar : prop::VertScrollBar);
}

TAMARIN_CLASS_INFO(TCustomForm, TScrollingWinControl, "Forms", TCUSTOMFORM_PROPERTIES)

TCustomForm::TCustomForm(TComponent* owner)
    : TScrollingWinControl(owner), pixelsPerInch_(CurrentPlatform().ScreenPixelsPerInch()) {
    InitBounds(0, 0, 320, 240);
    InitColor(clBtnFace, false);
    // Controls start out visible and following the parent's font; a form switches both off, so it
    // keeps a font of its own and stays hidden until shown.
    SetParentFont(false);
    SetVisible(false);
    captionFollowsName_ = true;
}

TCustomForm::~TCustomForm() {
    // The peer goes first, while the form and its components are still whole. The components
    // follow inside this body, where virtual calls on the form still reach this class's overrides
    // and its fields are alive.
    ReleasePeer();
    DestroyComponents();
}

void TCustomForm::SetAlphaBlendValue(int value) {
    // Keeps the low eight bits, so values outside 0 to 255 wrap round and are not clamped: 256
    // becomes 0, 300 becomes 44 and -1 becomes 255.
    if (Assign(alphaBlendValue_, value & 0xFF)) Changed(prop::AlphaBlendValue);
}

// These four are requests to the window, whose own state can move away from the stored
// value (the user resizes, minimises, or moves the focus): an equal value is announced too.
void TCustomForm::SetWindowState(TWindowState value) {
    windowState_ = value;
    Changed(prop::WindowState);
}
void TCustomForm::SetActiveControl(TWinControl* control) {
    // The control is not owned, and null is accepted to mean none.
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
    // Comparing with menu_ needs the full definition of TMainMenu, which is why menus.h is
    // included. The fields are cleared directly, so the peer gets no announcement of it.
    if (component == menu_) menu_ = nullptr;
    if (component == activeControl_) activeControl_ = nullptr;
}

bool TCustomForm::ReadStreamProperty(const std::string& name, FormReader& reader) {
    // TextHeight is not in the class record, so it is picked up here. Returning true reports the
    // property as handled, its value having been taken from the reader.
    if (SameText(name, "TextHeight")) {
        textHeight_ = reader.ReadInteger();
        return true;
    }
    return TScrollingWinControl::ReadStreamProperty(name, reader);
}

void TCustomForm::FontChanged() {
    TScrollingWinControl::FontChanged();
    // Counts just the changes made during reading, so that EndReadState can tell a font from the
    // description from one that was already set.
    if (HasState(csReading)) fontReadFromStream_ = true;
}

void TCustomForm::BeginReadState() {
    // A record without TextHeight leaves this at 0, which makes EndReadState skip the scaling
    // altogether.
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
        // The font has to be scaled before it is measured below. A height of -11 stored at 96 and
        // shown at 120 gives -11 * 120 / 96 = -13.75, before rounding.
        if (fontReadFromStream_ && pixelsPerInch_ != screen)
            Font()->SetHeight(ScaleRound(Font()->Height(), screen, pixelsPerInch_));
        pixelsPerInch_ = screen;
        const int measured = platform.TextHeightOfZero(*Font());
        // The layout follows the ratio of text heights, not of resolutions: with 13 stored and 16
        // measured, a Left of 26 becomes 32. Equal heights leave the layout alone.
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
    // With OldCreateOrder on, this call does nothing. A form without a handler is passed over too.
    if (!oldCreateOrder_ && onCreate_) onCreate_(this);
}

TAMARIN_CLASS_INFO(TForm, TCustomForm, "Forms", TAMARIN_NO_PROPERTIES)
