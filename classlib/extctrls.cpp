#include "classlib/extctrls.h"

const EnumInfo BevelCutType{"TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}};

const ClassInfo& TCustomPanel::StaticClass() {
    static const auto info =
        ClassBuilder<TCustomPanel>("TCustomPanel", &TCustomControl::StaticClass(), "ExtCtrls").Build();
    return *info;
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
    InitBounds(0, 0, 185, 41);
    InitColor(clBtnFace, false);
}

TAMARIN_SETTER(TCustomPanel, Alignment, TAlignment, alignment_)
TAMARIN_SETTER(TCustomPanel, BevelInner, TBevelCut, bevelInner_)
TAMARIN_SETTER(TCustomPanel, BevelOuter, TBevelCut, bevelOuter_)
TAMARIN_SETTER(TCustomPanel, BevelWidth, int, bevelWidth_)
TAMARIN_SETTER(TCustomPanel, BorderStyle, TBorderStyle, borderStyle_)
TAMARIN_SETTER(TCustomPanel, BorderWidth, int, borderWidth_)
TAMARIN_SETTER(TCustomPanel, FullRepaint, bool, fullRepaint_)
TAMARIN_SETTER(TCustomPanel, AutoSize, bool, autoSize_)
TAMARIN_SETTER(TCustomPanel, UseDockManager, bool, useDockManager_)
TAMARIN_SETTER(TCustomPanel, DockSite, bool, dockSite_)

const ClassInfo& TPanel::StaticClass() {
    using P = TPanel;
    static const auto info = [] {
        ClassBuilder<P> b("TPanel", &TCustomPanel::StaticClass(), "ExtCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum(prop::Alignment, AlignmentType, &P::Alignment, &P::SetAlignment)
            .Bool(prop::AutoSize, &P::AutoSize, &P::SetAutoSize)
            .Enum(prop::BevelInner, BevelCutType, &P::BevelInner, &P::SetBevelInner)
            .Enum(prop::BevelOuter, BevelCutType, &P::BevelOuter, &P::SetBevelOuter)
            .Integer(prop::BevelWidth, &P::BevelWidth, &P::SetBevelWidth)
            .Enum(prop::BorderStyle, BorderStyleType, &P::BorderStyle, &P::SetBorderStyle)
            .Integer(prop::BorderWidth, &P::BorderWidth, &P::SetBorderWidth)
            .String(prop::Caption, &TControl::Caption, &TControl::SetCaption)
            .Bool(prop::DockSite, &P::DockSite, &P::SetDockSite)
            .Bool(prop::FullRepaint, &P::FullRepaint, &P::SetFullRepaint)
            .Bool(prop::UseDockManager, &P::UseDockManager, &P::SetUseDockManager);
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
            .Bool(prop::AutoSize, &I::AutoSize, &I::SetAutoSize)
            .Bool(prop::Center, &I::Center, &I::SetCenter)
            .Bool(prop::IncrementalDisplay, &I::IncrementalDisplay, &I::SetIncrementalDisplay)
            .Bool(prop::Proportional, &I::Proportional, &I::SetProportional)
            .Bool(prop::Stretch, &I::Stretch, &I::SetStretch)
            .Bool(prop::Transparent, &I::Transparent, &I::SetTransparent);
        return b.Build();
    }();
    return *info;
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    InitBounds(0, 0, 105, 105);
    InitColor(clBtnFace, true);
}

TAMARIN_SETTER(TImage, Stretch, bool, stretch_)
TAMARIN_SETTER(TImage, Center, bool, center_)
TAMARIN_SETTER(TImage, Proportional, bool, proportional_)
TAMARIN_SETTER(TImage, Transparent, bool, transparent_)
TAMARIN_SETTER(TImage, AutoSize, bool, autoSize_)
TAMARIN_SETTER(TImage, IncrementalDisplay, bool, incrementalDisplay_)
