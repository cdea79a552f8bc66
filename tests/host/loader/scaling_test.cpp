// Scaling of the loaded layout to the screen's text height and pixels per inch.
#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

struct Bounds {
    int left, top, width, height;
};

Bounds Of(const TControl* c) { return {c->Left(), c->Top(), c->Width(), c->Height()}; }

void ExpectBounds(const TControl* c, Bounds b) {
    SCOPED_TRACE(c->Name());
    EXPECT_EQ(c->Left(), b.left);
    EXPECT_EQ(c->Top(), b.top);
    EXPECT_EQ(c->Width(), b.width);
    EXPECT_EQ(c->Height(), b.height);
}

TEST(Scaling, MeasuredTextHeightOf15ScalesControlsBy15Over12ExceptFixedSizeKinds) {
    PlatformScope scope;
    // The reference has to be built before the text height changes, as it supplies the unscaled
    // bounds.
    auto reference = ConstructForm(scope, TForm1Bytes());
    scope.platform.textHeightOfZero = 15;
    auto scaled = ConstructForm(scope, TForm1Bytes());
    EXPECT_EQ(scaled->TextHeight(), 15);
    EXPECT_EQ(scaled->Width(), 618);  // the outer size is not scaled
    EXPECT_EQ(scaled->Height(), 491);
    auto scale = [](int v) { return ScaleRound(v, 15, 12); };
    // Walking the published fields of the class covers the components of the form without naming
    // them here.
    for (const FieldInfo& field : TForm1::StaticClass().OwnFields()) {
        auto* before = dynamic_cast<TControl*>(field.get(*reference));
        auto* after = dynamic_cast<TControl*>(field.get(*scaled));
        if (!before) continue;  // menus are not controls
        const Bounds b = Of(before);
        // Three rules apply: tool bars and their buttons keep their bounds, a status bar only
        // moves down, and other controls scale in position and size.
        if (dynamic_cast<TToolBar*>(before) || dynamic_cast<TToolButton*>(before))
            ExpectBounds(after, b);
        else if (dynamic_cast<TStatusBar*>(before))
            ExpectBounds(after, {b.left, scale(b.top), b.width, b.height});
        else
            ExpectBounds(after, {scale(b.left), scale(b.top), scale(b.width), scale(b.height)});
    }
    ExpectBounds(scaled->Label1, {10, 10, 38, 15});  // 8*1.25, 30*1.25 = 37.5 rounds up
    // The unscaled top is 418, and 418 * 15 / 12 = 522.5.
    EXPECT_EQ(scaled->StatusBar1->Top(), 523);      // 522.5 rounds away from zero
    // Grid cells scale with the controls: 16 * 1.25 = 20 for the column width and 12 * 1.25 = 15
    // for the row height.
    EXPECT_EQ(scaled->StringGrid1->DefaultColWidth(), 20);
    EXPECT_EQ(scaled->StringGrid1->DefaultRowHeight(), 15);
    EXPECT_EQ(scaled->Font()->Height(), -12);  // same pixels per inch: the font stays
}

TEST(Scaling, StoredFontFollowsTheScreenPixelsPerInchOnlyWhenTheyDiffer) {
    PlatformScope scope;
    scope.platform.pixelsPerInch = 120;
    auto form = ConstructForm(scope, TForm1Bytes());
    // The stored height of -12 was made at 96 pixels per inch, so at 120 it becomes -12 * 120 / 96
    // = -15.
    EXPECT_EQ(form->Font()->Height(), -15);
    EXPECT_EQ(form->PixelsPerInch(), 120);
    EXPECT_EQ(form->Button1->Font()->Height(), -15);  // children that follow the form's font
    // Bounds follow the measured text height and not the pixels per inch, so the button stays
    // where it was although its font grew.
    ExpectBounds(form->Button1, {48, 8, 75, 25});     // "0" is still 12 pixels high
}

TEST(Scaling, WithoutStoredFontOrWithTooSmallPixelsPerInchNothingIsConverted) {
    PlatformScope scope;
    scope.platform.pixelsPerInch = 120;
    // 96 differs from the screen's 120, but with no font stored there is no height to convert.
    auto form = ConstructForm(scope, Describe({"TForm1", "Form1", [](FormWriter& w) {
                                                   Int(w, "PixelsPerInch", 96);
                                                   Int(w, "TextHeight", 12);
                                               }}));
    // Taken while the screen is set to 120, so that both fonts get their default under the same
    // conditions.
    const int defaultHeight = TFont().Height();
    EXPECT_EQ(form->Font()->Height(), defaultHeight);
    // If 20 were accepted, the font height would become -12 * 120 / 20 = -72.
    auto small = ConstructForm(scope, Describe({"TForm1", "Form1", [](FormWriter& w) {
                                                    Int(w, "Font.Height", -12);
                                                    Int(w, "PixelsPerInch", 20);
                                                    Int(w, "TextHeight", 12);
                                                }}));
    // 20 is ignored, so the stored layout counts as made at the screen's 120.
    EXPECT_EQ(small->Font()->Height(), -12);
}

}  // namespace
