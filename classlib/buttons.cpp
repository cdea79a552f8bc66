/*
 * Registers the two button classes, gives the speed button its starting size and colour, and has
 * SetDown store false while GroupIndex is 0.
 */
#include "classlib/buttons.h"


TAMARIN_CLASS_INFO(TBitBtn, TButton, "Buttons", TBITBTN_PROPERTIES)

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

TAMARIN_CLASS_INFO(TSpeedButton, TGraphicControl, "Buttons", TSPEEDBUTTON_PROPERTIES)

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
    InitBounds(0, 0, 23, 22);
    InitColor(clBtnFace, false);
}

void TSpeedButton::SetDown(bool value) {
    // Without a group a speed button springs back up.
    if (groupIndex_ == 0) value = false;
    if (Assign(down_, value)) Changed(prop::Down);
}
