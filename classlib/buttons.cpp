#include "classlib/buttons.h"

const EnumInfo BitBtnKindType{"TBitBtnKind", {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose",
                                              "bkAbort", "bkRetry", "bkIgnore", "bkAll"}};
const EnumInfo ButtonLayoutType{"TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}};
const EnumInfo ButtonStyleType{"TButtonStyle", {"bsAutoDetect", "bsWin31", "bsNew"}};

const ClassInfo& TBitBtn::StaticClass() {
    using B = TBitBtn;
    static const auto info = ClassBuilder<B>("TBitBtn", &TButton::StaticClass(), "Buttons")
                                 .Creatable()
                                 .Enum(prop::Kind, BitBtnKindType, &B::Kind, &B::SetKind)
                                 .Enum(prop::Layout, ButtonLayoutType, &B::Layout, &B::SetLayout)
                                 .Integer(prop::Margin, &B::Margin, &B::SetMargin)
                                 .Integer(prop::NumGlyphs, &B::NumGlyphs, &B::SetNumGlyphs)
                                 .Integer(prop::Spacing, &B::Spacing, &B::SetSpacing)
                                 .Enum(prop::Style, ButtonStyleType, &B::Style, &B::SetStyle)
                                 .Build();
    return *info;
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

TAMARIN_SETTER(TBitBtn, Kind, TBitBtnKind, kind_)
TAMARIN_SETTER(TBitBtn, Layout, TButtonLayout, layout_)
TAMARIN_SETTER(TBitBtn, Spacing, int, spacing_)
TAMARIN_SETTER(TBitBtn, Margin, int, margin_)
TAMARIN_SETTER(TBitBtn, NumGlyphs, int, numGlyphs_)
TAMARIN_SETTER(TBitBtn, Style, TButtonStyle, style_)

const ClassInfo& TSpeedButton::StaticClass() {
    using S = TSpeedButton;
    static const auto info = [] {
        ClassBuilder<S> b("TSpeedButton", &TGraphicControl::StaticClass(), "Buttons");
        b.Creatable();
        AddControlProperties(b)
            .Bool(prop::AllowAllUp, &S::AllowAllUp, &S::SetAllowAllUp)
            .String(prop::Caption, &TControl::Caption, &TControl::SetCaption)
            .Bool(prop::Down, &S::Down, &S::SetDown)
            .Bool(prop::Flat, &S::Flat, &S::SetFlat)
            .Integer(prop::GroupIndex, &S::GroupIndex, &S::SetGroupIndex)
            .Enum(prop::Layout, ButtonLayoutType, &S::Layout, &S::SetLayout)
            .Integer(prop::Margin, &S::Margin, &S::SetMargin)
            .Integer(prop::NumGlyphs, &S::NumGlyphs, &S::SetNumGlyphs)
            .Integer(prop::Spacing, &S::Spacing, &S::SetSpacing)
            .Bool(prop::Transparent, &S::Transparent, &S::SetTransparent);
        return b.Build();
    }();
    return *info;
}

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
    InitBounds(0, 0, 23, 22);
    InitColor(clBtnFace, false);
}

TAMARIN_SETTER(TSpeedButton, GroupIndex, int, groupIndex_)
TAMARIN_SETTER(TSpeedButton, Flat, bool, flat_)
TAMARIN_SETTER(TSpeedButton, Layout, TButtonLayout, layout_)
TAMARIN_SETTER(TSpeedButton, Spacing, int, spacing_)
TAMARIN_SETTER(TSpeedButton, Margin, int, margin_)
TAMARIN_SETTER(TSpeedButton, NumGlyphs, int, numGlyphs_)
TAMARIN_SETTER(TSpeedButton, Transparent, bool, transparent_)
TAMARIN_SETTER(TSpeedButton, AllowAllUp, bool, allowAllUp_)

void TSpeedButton::SetDown(bool value) {
    // Without a group a speed button springs back up.
    if (groupIndex_ == 0) value = false;
    if (Assign(down_, value)) Changed(prop::Down);
}
