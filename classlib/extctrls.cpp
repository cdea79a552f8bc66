#include "classlib/extctrls.h"


TAMARIN_CLASS_INFO(TCustomPanel, TCustomControl, "ExtCtrls", TAMARIN_NO_PROPERTIES)

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
    InitBounds(0, 0, 185, 41);
    InitColor(clBtnFace, false);
}

TAMARIN_CLASS_INFO(TPanel, TCustomPanel, "ExtCtrls", TPANEL_PROPERTIES)

TAMARIN_CLASS_INFO(TImage, TGraphicControl, "ExtCtrls", TIMAGE_PROPERTIES)

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    InitBounds(0, 0, 105, 105);
    // Unlike a panel, an image starts out following its parent's colour, so clBtnFace is just the
    // value it begins with.
    InitColor(clBtnFace, true);
}

