// Colours, character sets and fonts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "classlib/classes.h"

// 0x00BBGGRR for plain colours; 0x80000000 | index for the platform's system colours.
using TColor = int32_t;
// The top bit makes every system colour negative as a TColor, while the plain colours below are
// positive or zero. The OR is done unsigned because 0x80000000 does not fit an int32_t; clWindow
// becomes 0x80000005.
constexpr TColor SystemColor(int index) { return static_cast<TColor>(0x80000000u | static_cast<uint32_t>(index)); }
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);
// Index 25 has no name here, so the numbering jumps from 24 to 26; the indexes cannot be derived
// by counting the lines.
constexpr TColor clHotLight = SystemColor(26);
constexpr TColor clGradientActiveCaption = SystemColor(27);
constexpr TColor clGradientInactiveCaption = SystemColor(28);
constexpr TColor clMenuHighlight = SystemColor(29);
constexpr TColor clMenuBar = SystemColor(30);
// Red sits in the lowest byte, the reverse of the usual web order: clRed is 0x0000FF and clBlue
// 0xFF0000. clSkyBlue, 0xF0CAA6, is blue F0, green CA, red A6.
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
// This value and clDefault lie above 0xFFFFFF with the top bit clear, so neither can be mistaken
// for a plain colour or a system colour.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
// The extern matters: a const object at namespace scope is otherwise private to its source file,
// and graphics.cpp must see this declaration before its definition.
extern const IdentInfo ColorIdents;

// The platform headers define these names as macros of the same values.
#ifndef ANSI_CHARSET
constexpr int ANSI_CHARSET = 0;
// The one test on ANSI_CHARSET covers all five names. With the macros present, this line would
// expand to "constexpr int 1 = 1" and fail to compile.
constexpr int DEFAULT_CHARSET = 1;
constexpr int SYMBOL_CHARSET = 2;
constexpr int SHIFTJIS_CHARSET = 128;
constexpr int OEM_CHARSET = 255;
#endif
extern const IdentInfo CharsetIdents;

TAMARIN_ENUM(TFontStyle, FontStyleType, fsBold, fsItalic, fsUnderline, fsStrikeOut);
TAMARIN_ENUM(TFontPitch, FontPitchType, fpDefault, fpVariable, fpFixed);

// TFont's published properties.
// Name: 8-bit (CP932) face name.
// Style: bit per TFontStyle
#define TFONT_PROPERTIES(P)                                                   \
    P(custom, int, Charset, charset_, DEFAULT_CHARSET, &CharsetIdents)        \
    P(plain, TColor, Color, color_, clWindowText, &ColorIdents)               \
    P(plain, int, Height, height_, -11)                                       \
    P(custom, std::string, Name, name_, "MS Sans Serif")                      \
    P(plain, TFontPitch, Pitch, pitch_, TFontPitch::fpDefault, FontPitchType) \
    P(publish, Size)                                                          \
    P(custom, uint32_t, Style, style_, 0, FontStyleType)

class TFont : public TPersistent {
    TAMARIN_CLASS(TFont, TFONT_PROPERTIES)
public:
    TFont();
    int Size() const;  // points, from the height at the font's pixels per inch
    void SetSize(int points);
    int PixelsPerInch() const { return pixelsPerInch_; }

    // Copies every setting; reports one change.
    void Assign(const TFont& source);
    bool SameAs(const TFont& other) const;
    // Replaces the previous handler; an empty function turns notification off. Whatever the
    // handler captures must outlive the font or be detached first.
    void SetOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

private:
    void Changed();
    // The holder announces a change of the font, whichever setting it was.
    void Changed(const char* /*propertyName*/) { Changed(); }

    // Set by the constructor, and afterwards only by Assign.
    int pixelsPerInch_;
    std::function<void()> onChange_;
};
