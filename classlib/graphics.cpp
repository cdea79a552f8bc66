#include "classlib/graphics.h"

#include "classlib/platform.h"

// clLtGray and clDkGray carry the values of clSilver and clGray, so a name leads to one value but
// those two values lead back to two names.
const IdentInfo ColorIdents{
    "TColor",
    {{"clScrollBar", clScrollBar}, {"clBackground", clBackground}, {"clActiveCaption", clActiveCaption},
     {"clInactiveCaption", clInactiveCaption}, {"clMenu", clMenu}, {"clWindow", clWindow},
     {"clWindowFrame", clWindowFrame}, {"clMenuText", clMenuText}, {"clWindowText", clWindowText},
     {"clCaptionText", clCaptionText}, {"clActiveBorder", clActiveBorder}, {"clInactiveBorder", clInactiveBorder},
     {"clAppWorkSpace", clAppWorkSpace}, {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText},
     {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText}, {"clBtnText", clBtnText},
     {"clInactiveCaptionText", clInactiveCaptionText}, {"clBtnHighlight", clBtnHighlight},
     {"cl3DDkShadow", cl3DDkShadow}, {"cl3DLight", cl3DLight}, {"clInfoText", clInfoText}, {"clInfoBk", clInfoBk},
     {"clHotLight", clHotLight}, {"clGradientActiveCaption", clGradientActiveCaption},
     {"clGradientInactiveCaption", clGradientInactiveCaption}, {"clMenuHighlight", clMenuHighlight},
     {"clMenuBar", clMenuBar}, {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen},
     {"clOlive", clOlive}, {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
     {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow}, {"clBlue", clBlue},
     {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clLtGray", clSilver}, {"clDkGray", clGray},
     {"clWhite", clWhite}, {"clMoneyGreen", clMoneyGreen}, {"clSkyBlue", clSkyBlue}, {"clCream", clCream},
     {"clMedGray", clMedGray}, {"clNone", clNone}, {"clDefault", clDefault}}};

// All values fit in 0..255, the range SetCharset keeps.
const IdentInfo CharsetIdents{
    "TFontCharset",
    {{"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SYMBOL_CHARSET", 2}, {"MAC_CHARSET", 77},
     {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129}, {"JOHAB_CHARSET", 130}, {"GB2312_CHARSET", 134},
     {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161}, {"TURKISH_CHARSET", 162},
     {"VIETNAMESE_CHARSET", 163}, {"HEBREW_CHARSET", 177}, {"ARABIC_CHARSET", 178}, {"BALTIC_CHARSET", 186},
     {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222}, {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255}}};


TAMARIN_CLASS_INFO(TFont, TPersistent, "Graphics", TFONT_PROPERTIES)

TFont::TFont() : pixelsPerInch_(CurrentPlatform().ScreenPixelsPerInch()) {}

void TFont::Changed() {
    // Calling an empty std::function throws, hence the test for fonts nobody listens to.
    if (onChange_) onChange_();
}

void TFont::SetCharset(int value) {
    if (::Assign(charset_, value & 0xFF)) Changed();
}
void TFont::SetName(const std::string& value) {
    if (!value.empty() && ::Assign(name_, value)) Changed();
}
void TFont::SetStyle(uint32_t value) {
    if (::Assign(style_, value & 0xF)) Changed();
}
int TFont::Size() const { return -ScaleRound(height_, 72, pixelsPerInch_); }

// 10 points at 96 pixels per inch is 13.33, stored as height -13. SetHeight sends the
// notification, so none is needed here.
void TFont::SetSize(int points) { SetHeight(-ScaleRound(points, pixelsPerInch_, 72)); }

void TFont::Assign(const TFont& source) {
    if (SameAs(source) && pixelsPerInch_ == source.pixelsPerInch_) return;
    charset_ = source.charset_;
    color_ = source.color_;
    height_ = source.height_;
    name_ = source.name_;
    style_ = source.style_;
    pitch_ = source.pitch_;
    pixelsPerInch_ = source.pixelsPerInch_;
    Changed();
}

// Compares the settings but neither the handler nor pixelsPerInch_, so equal heights match even
// where the resolutions differ.
bool TFont::SameAs(const TFont& o) const {
    return charset_ == o.charset_ && color_ == o.color_ && height_ == o.height_ && name_ == o.name_ &&
           style_ == o.style_ && pitch_ == o.pitch_;
}
