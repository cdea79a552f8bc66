// Panels and images.
#pragma once

#include "classlib/controls.h"

TAMARIN_ENUM(TBevelCut, BevelCutType, bvNone, bvLowered, bvRaised, bvSpace);

// TCustomPanel's properties, published by the classes below.
#define TCUSTOMPANEL_PROPERTIES(P)                                          \
    P(plain, TAlignment, Alignment, alignment_, TAlignment::taCenter)       \
    P(plain, bool, AutoSize, autoSize_, false)                              \
    P(plain, TBevelCut, BevelInner, bevelInner_, TBevelCut::bvNone)         \
    P(plain, TBevelCut, BevelOuter, bevelOuter_, TBevelCut::bvRaised)       \
    P(plain, int, BevelWidth, bevelWidth_, 1)                               \
    P(plain, TBorderStyle, BorderStyle, borderStyle_, TBorderStyle::bsNone) \
    P(plain, int, BorderWidth, borderWidth_, 0)                             \
    P(plain, bool, DockSite, dockSite_, false)                              \
    P(plain, bool, FullRepaint, fullRepaint_, true)                         \
    P(plain, bool, UseDockManager, useDockManager_, true)

class TCustomPanel : public TCustomControl {
    TAMARIN_CLASS(TCustomPanel, TCUSTOMPANEL_PROPERTIES)
public:
    explicit TCustomPanel(TComponent* owner);
};

// TPanel's published properties.
#define TPANEL_PROPERTIES(P)                 \
    P(creatable)                             \
    P(group, Control)                        \
    P(group, Tab)                            \
    P(publish, Alignment, AlignmentType)     \
    P(publish, AutoSize)                     \
    P(publish, BevelInner, BevelCutType)     \
    P(publish, BevelOuter, BevelCutType)     \
    P(publish, BevelWidth)                   \
    P(publish, BorderStyle, BorderStyleType) \
    P(publish, BorderWidth)                  \
    P(publish, Caption)                      \
    P(publish, DockSite)                     \
    P(publish, FullRepaint)                  \
    P(publish, UseDockManager)

class TPanel : public TCustomPanel {
    TAMARIN_CLASS(TPanel, TPANEL_PROPERTIES)
public:
    explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
};

// TImage's published properties.
#define TIMAGE_PROPERTIES(P)                                       \
    P(creatable)                                                   \
    P(group, Control)                                              \
    P(plain, bool, AutoSize, autoSize_, false)                     \
    P(plain, bool, Center, center_, false)                         \
    P(plain, bool, IncrementalDisplay, incrementalDisplay_, false) \
    P(plain, bool, Proportional, proportional_, false)             \
    P(plain, bool, Stretch, stretch_, false)                       \
    P(plain, bool, Transparent, transparent_, false)

// A picture area; the picture is empty unless a program assigns one.
class TImage : public TGraphicControl {
    TAMARIN_CLASS(TImage, TIMAGE_PROPERTIES)
public:
    explicit TImage(TComponent* owner);
};
