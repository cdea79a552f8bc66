#include "classlib/buttons.h"

const EnumInfo BitBtnKindType{"TBitBtnKind", {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose",
                                              "bkAbort", "bkRetry", "bkIgnore", "bkAll"}};
const EnumInfo ButtonLayoutType{"TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}};
const EnumInfo ButtonStyleType{"TButtonStyle", {"bsAutoDetect", "bsWin31", "bsNew"}};

#define SETTER(Class, Name, Type, member) \
    void Class::Set##Name(Type value) {   \
        if (member == value) return;      \
        member = value;                   \
        Changed(#Name);                   \
    }

const ClassInfo& TBitBtn::StaticClass() {
    using B = TBitBtn;
    static const auto info = ClassBuilder<B>("TBitBtn", &TButton::StaticClass(), "Buttons")
                                 .Creatable()
                                 .Enum("Kind", BitBtnKindType, &B::Kind, &B::SetKind)
                                 .Enum("Layout", ButtonLayoutType, &B::Layout, &B::SetLayout)
                                 .Integer("Margin", &B::Margin, &B::SetMargin)
                                 .Integer("NumGlyphs", &B::NumGlyphs, &B::SetNumGlyphs)
                                 .Integer("Spacing", &B::Spacing, &B::SetSpacing)
                                 .Enum("Style", ButtonStyleType, &B::Style, &B::SetStyle)
                                 .Build();
    return *info;
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

SETTER(TBitBtn, Kind, TBitBtnKind, kind_)
SETTER(TBitBtn, Layout, TButtonLayout, layout_)
SETTER(TBitBtn, Spacing, int, spacing_)
SETTER(TBitBtn, Margin, int, margin_)
SETTER(TBitBtn, NumGlyphs, int, numGlyphs_)
SETTER(TBitBtn, Style, TButtonStyle, style_)

const ClassInfo& TSpeedButton::StaticClass() {
    using S = TSpeedButton;
    static const auto info = [] {
        ClassBuilder<S> b("TSpeedButton", &TGraphicControl::StaticClass(), "Buttons");
        b.Creatable();
        AddControlProperties(b)
            .Bool("AllowAllUp", &S::AllowAllUp, &S::SetAllowAllUp)
            .String("Caption", &TControl::Caption, &TControl::SetCaption)
            .Bool("Down", &S::Down, &S::SetDown)
            .Bool("Flat", &S::Flat, &S::SetFlat)
            .Integer("GroupIndex", &S::GroupIndex, &S::SetGroupIndex)
            .Enum("Layout", ButtonLayoutType, &S::Layout, &S::SetLayout)
            .Integer("Margin", &S::Margin, &S::SetMargin)
            .Integer("NumGlyphs", &S::NumGlyphs, &S::SetNumGlyphs)
            .Integer("Spacing", &S::Spacing, &S::SetSpacing)
            .Bool("Transparent", &S::Transparent, &S::SetTransparent);
        return b.Build();
    }();
    return *info;
}

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
    InitBounds(0, 0, 23, 22);
    InitColor(clBtnFace, false);
}

SETTER(TSpeedButton, GroupIndex, int, groupIndex_)
SETTER(TSpeedButton, Flat, bool, flat_)
SETTER(TSpeedButton, Layout, TButtonLayout, layout_)
SETTER(TSpeedButton, Spacing, int, spacing_)
SETTER(TSpeedButton, Margin, int, margin_)
SETTER(TSpeedButton, NumGlyphs, int, numGlyphs_)
SETTER(TSpeedButton, Transparent, bool, transparent_)

void TSpeedButton::SetDown(bool value) {
    // Without a group a speed button springs back up.
    if (groupIndex_ == 0) value = false;
    if (value == down_) return;
    down_ = value;
    Changed("Down");
}
