#include "classlib/extctrls.h"

const EnumInfo BevelCutType{"TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}};

#define SETTER(Class, Name, Type, member) \
    void Class::Set##Name(Type value) {   \
        if (member == value) return;      \
        member = value;                   \
        Changed(#Name);                   \
    }

const ClassInfo& TCustomPanel::StaticClass() {
    static const auto info =
        ClassBuilder<TCustomPanel>("TCustomPanel", &TCustomControl::StaticClass(), "ExtCtrls").Build();
    return *info;
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
    InitBounds(0, 0, 185, 41);
    InitColor(clBtnFace, false);
}

SETTER(TCustomPanel, Alignment, TAlignment, alignment_)
SETTER(TCustomPanel, BevelInner, TBevelCut, bevelInner_)
SETTER(TCustomPanel, BevelOuter, TBevelCut, bevelOuter_)
SETTER(TCustomPanel, BevelWidth, int, bevelWidth_)
SETTER(TCustomPanel, BorderStyle, TBorderStyle, borderStyle_)
SETTER(TCustomPanel, BorderWidth, int, borderWidth_)

const ClassInfo& TPanel::StaticClass() {
    using P = TPanel;
    static const auto info = [] {
        ClassBuilder<P> b("TPanel", &TCustomPanel::StaticClass(), "ExtCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum("Alignment", AlignmentType, &P::Alignment, &P::SetAlignment)
            .Bool("AutoSize", &P::AutoSize, &P::SetAutoSize)
            .Enum("BevelInner", BevelCutType, &P::BevelInner, &P::SetBevelInner)
            .Enum("BevelOuter", BevelCutType, &P::BevelOuter, &P::SetBevelOuter)
            .Integer("BevelWidth", &P::BevelWidth, &P::SetBevelWidth)
            .Enum("BorderStyle", BorderStyleType, &P::BorderStyle, &P::SetBorderStyle)
            .Integer("BorderWidth", &P::BorderWidth, &P::SetBorderWidth)
            .String("Caption", &TControl::Caption, &TControl::SetCaption)
            .Bool("DockSite", &P::DockSite, &P::SetDockSite)
            .Bool("FullRepaint", &P::FullRepaint, &P::SetFullRepaint)
            .Bool("UseDockManager", &P::UseDockManager, &P::SetUseDockManager);
        return b.Build();
    }();
    return *info;
}

const ClassInfo& TImage::StaticClass() {
    using I = TImage;
    static const auto info = [] {
        ClassBuilder<I> b("TImage", &TGraphicControl::StaticClass(), "ExtCtrls");
        b.Creatable();
        AddControlProperties(b)
            .Bool("AutoSize", &I::AutoSize, &I::SetAutoSize)
            .Bool("Center", &I::Center, &I::SetCenter)
            .Bool("IncrementalDisplay", &I::IncrementalDisplay, &I::SetIncrementalDisplay)
            .Bool("Proportional", &I::Proportional, &I::SetProportional)
            .Bool("Stretch", &I::Stretch, &I::SetStretch)
            .Bool("Transparent", &I::Transparent, &I::SetTransparent);
        return b.Build();
    }();
    return *info;
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    InitBounds(0, 0, 105, 105);
    InitColor(clBtnFace, true);
}

SETTER(TImage, Stretch, bool, stretch_)
SETTER(TImage, Center, bool, center_)
SETTER(TImage, Proportional, bool, proportional_)
SETTER(TImage, Transparent, bool, transparent_)
