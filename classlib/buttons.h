// Buttons drawn by the library: the bitmap button and the speed button.
#pragma once

#include "classlib/stdctrls.h"

TAMARIN_ENUM(TBitBtnKind, BitBtnKindType,
    bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll);
// Shared by the Layout property of both buttons, so a value added or reordered here reaches
// TBitBtn and TSpeedButton alike.
TAMARIN_ENUM(TButtonLayout, ButtonLayoutType, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom);
TAMARIN_ENUM(TButtonStyle, ButtonStyleType, bsAutoDetect, bsWin31, bsNew);

// TBitBtn's published properties.
#define TBITBTN_PROPERTIES(P)                                                              \
    P(creatable)                                                                           \
    P(plain, TBitBtnKind, Kind, kind_, TBitBtnKind::bkCustom, BitBtnKindType)              \
    P(plain, TButtonLayout, Layout, layout_, TButtonLayout::blGlyphLeft, ButtonLayoutType) \
    P(plain, int, Margin, margin_, -1)                                                     \
    P(plain, int, NumGlyphs, numGlyphs_, 1)                                                \
    P(plain, int, Spacing, spacing_, 4)                                                    \
    P(plain, TButtonStyle, Style, style_, TButtonStyle::bsAutoDetect, ButtonStyleType)

// A TButton extended by the entries of TBITBTN_PROPERTIES. Its value properties are all plain
// entries, so none of them has a setter written out in buttons.cpp.
class TBitBtn : public TButton {
    TAMARIN_CLASS(TBitBtn, TBITBTN_PROPERTIES)
public:
    explicit TBitBtn(TComponent* owner);
    // Answers true whatever the button's state: the class holds no glyph, and NumGlyphs, Layout
    // and Spacing have no influence on the answer.
    bool GlyphEmpty() const { return true; }
};

// TSpeedButton's published properties.
#define TSPEEDBUTTON_PROPERTIES(P)                                                         \
    P(creatable)                                                                           \
    P(group, Control)                                                                      \
    P(plain, bool, AllowAllUp, allowAllUp_, false)                                         \
    P(publish, Caption)                                                                    \
    P(custom, bool, Down, down_, false)                                                    \
    P(plain, bool, Flat, flat_, false)                                                     \
    P(plain, int, GroupIndex, groupIndex_, 0)                                              \
    P(plain, TButtonLayout, Layout, layout_, TButtonLayout::blGlyphLeft, ButtonLayoutType) \
    P(plain, int, Margin, margin_, -1)                                                     \
    P(plain, int, NumGlyphs, numGlyphs_, 1)                                                \
    P(plain, int, Spacing, spacing_, 4)                                                    \
    P(plain, bool, Transparent, transparent_, true)

class TSpeedButton : public TGraphicControl {
    TAMARIN_CLASS(TSpeedButton, TSPEEDBUTTON_PROPERTIES)
public:
    explicit TSpeedButton(TComponent* owner);
    bool GlyphEmpty() const { return true; }
};
