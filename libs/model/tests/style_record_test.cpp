/*
 * Pins down what makes two styles equal and how that ties in with hashing, which a table looking
 * styles up by hash depends on. Styles are built, one field is changed or given an unusual value,
 * and equality and hash are then checked together. Shared texts are compared by content as well as
 * by storage, to show that separate copies of a text count as the same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "orlith_model/style/style.h"

using namespace orlith_model::style;

namespace {

// Spells out each default by hand instead of relying on the constructor, so a changed default
// shows up as a mismatch. The texts are built anew here and so do not share storage with those of
// a default style.
Style built_field_by_field() {
    Style s;
    s.font.name = orlith_core::SharedStr(std::string_view("Calibri"));
    s.font.size = 11;
    s.font.bold = false;
    s.font.italic = false;
    s.font.underline = Underline::None;
    s.font.strike = false;
    s.font.color = Color::Auto();
    s.font.vert = VertAlign::Baseline;
    s.fill = Fill{PatternType::None, Color::Auto(), Color::Auto()};
    const BorderLine none{BorderStyle::None, Color::Auto()};
    s.borders = Borders{none, none, none, none, none, none};
    s.align = Alignment{HAlign::General, VAlign::Bottom, false, false, 0, 0};
    s.num_fmt = NumFmt(std::string_view("General"));
    s.protection = Protection{true, false};
    return s;
}

Style with_size(float size) {
    Style s;
    s.font.size = size;
    return s;
}

}  // namespace

TEST(StyleRecord, DefaultEqualsTheFieldByFieldDefaultsAndHashesAlike) {
    const Style built = built_field_by_field();
    // These two checks come first to make the equality below meaningful: with separate storage, it
    // can hold only if the characters are compared and hashed, not the pointers.
    EXPECT_FALSE(built.num_fmt.shared().ptr_eq(Style().num_fmt.shared()));
    EXPECT_FALSE(built.font.name.ptr_eq(Style().font.name));
    EXPECT_EQ(built, Style());
    EXPECT_EQ(built, default_style());
    EXPECT_EQ(hash_value(built), hash_value(Style()));
    EXPECT_EQ(Style().font.name.view(), "Calibri");
    EXPECT_EQ(Style().num_fmt.code(), "General");
}

TEST(StyleRecord, DefaultStylesShareTheirTexts) {
    const Style a, b;
    // Default styles reuse one stored text for the font name and one for the number format, so
    // creating many of them does not create many strings.
    EXPECT_TRUE(a.font.name.ptr_eq(b.font.name));
    EXPECT_TRUE(a.num_fmt.shared().ptr_eq(b.num_fmt.shared()));
}

TEST(StyleRecord, EveryFieldTakesPartInEquality) {
    // One entry per leaf field, so a new field in the style needs a new entry here. The first
    // change differs from the default only in letter case, which shows that font names compare
    // case-sensitively.
    const std::vector<std::function<void(Style&)>> changes = {
        [](Style& s) { s.font.name = "calibri"; },
        [](Style& s) { s.font.size = 10.5f; },
        [](Style& s) { s.font.bold = true; },
        [](Style& s) { s.font.italic = true; },
        [](Style& s) { s.font.underline = Underline::Double; },
        [](Style& s) { s.font.strike = true; },
        [](Style& s) { s.font.color = Color::Rgb(0); },
        [](Style& s) { s.font.vert = VertAlign::Subscript; },
        [](Style& s) { s.fill.pattern = PatternType::Solid; },
        [](Style& s) { s.fill.fg = Color::Theme(4, 0); },
        [](Style& s) { s.fill.bg = Color::Theme(4, 0); },
        [](Style& s) { s.borders.left.style = BorderStyle::Thin; },
        // Draws nothing, yet differs.
        [](Style& s) { s.borders.diag_up.color = Color::Theme(1, 0); },
        [](Style& s) { s.align.h = HAlign::CenterAcross; },
        [](Style& s) { s.align.v = VAlign::Top; },
        [](Style& s) { s.align.wrap = true; },
        [](Style& s) { s.align.shrink = true; },
        [](Style& s) { s.align.indent = 255; },
        [](Style& s) { s.align.rotation = 255; },
        [](Style& s) { s.num_fmt = NumFmt("0.00%"); },
        [](Style& s) { s.protection.locked = false; },
        [](Style& s) { s.protection.hidden = true; },
    };
    const Style base;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Style changed;
        changes[i](changed);
        EXPECT_NE(changed, base) << "change " << i;
        // Equality does not demand different hashes for different styles, but a field left out of
        // the hash would give the same value for its change, and that is what this catches.
        EXPECT_NE(hash_value(changed), hash_value(base)) << "change " << i;
    }
}

TEST(StyleRecord, BorderSidesAreNotInterchangeable) {
    Style left, right;
    left.borders.left.style = BorderStyle::Thin;
    right.borders.right.style = BorderStyle::Thin;
    EXPECT_NE(left, right);
    // Hashes the borders alone: the same line on another side must give another result, so the
    // position of a side has to enter the hash.
    EXPECT_NE(hash_value(left.borders), hash_value(right.borders));
}

TEST(StyleRecord, FontSizesCompareAsThirtyTwoBitFloats) {
    EXPECT_EQ(with_size(11), with_size(11.0f));
    Style s;
    // The double 10.1 is narrowed on assignment and no longer equals 10.1 when widened again. 10.5
    // has an exact binary form and survives the trip.
    s.font.size = 10.1;
    EXPECT_EQ(s.font.size, 10.1f);
    EXPECT_NE(double(s.font.size), 10.1);
    s.font.size = 10.5;
    EXPECT_EQ(double(s.font.size), 10.5);
}

// A size that is not finite, or -0, must not break equality's agreement with
// hashing, nor make a style unequal to itself.
TEST(StyleRecord, UnusualSizesNormaliseForEqualityAndHashing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Style nan_style = with_size(nan);
    // By the usual float rules NaN is unequal to itself. Here sizes that are not finite count as
    // the default 11, so this style equals itself and also a default style.
    EXPECT_EQ(nan_style, nan_style);
    EXPECT_EQ(nan_style, Style());
    EXPECT_EQ(with_size(-inf), Style());
    EXPECT_EQ(hash_value(nan_style), hash_value(Style()));
    // The two zeros compare equal as floats but differ in their sign bit, so hashing the raw bits
    // would give equal styles different hashes. The font's own hash is checked too, as it can be
    // used without a style.
    EXPECT_EQ(with_size(-0.0f), with_size(0.0f));
    EXPECT_EQ(hash_value(with_size(-0.0f)), hash_value(with_size(0.0f)));
    EXPECT_EQ(hash_value(with_size(-0.0f).font), hash_value(with_size(0.0f).font));
}

TEST(StyleRecord, FontFillAndBordersHashOnTheirOwn) {
    Fill solid{PatternType::Solid, Color::Rgb(0xFF0000), Color::Auto()};
    // Holds the same two colours in exchanged places, so a hash that combined them without regard
    // to order would give the same value for both fills.
    Fill swapped{PatternType::Solid, Color::Auto(), Color::Rgb(0xFF0000)};
    EXPECT_NE(solid, swapped);
    EXPECT_NE(std::hash<Fill>{}(solid), std::hash<Fill>{}(swapped));
    EXPECT_EQ(std::hash<Fill>{}(solid), std::hash<Fill>{}(Fill{PatternType::Solid, Color::Rgb(0xFF0000), {}}));
    Font arial, other_arial;
    arial.name = "Arial";
    other_arial.name = "Arial";
    EXPECT_FALSE(arial.name.ptr_eq(other_arial.name));
    EXPECT_EQ(std::hash<Font>{}(arial), std::hash<Font>{}(other_arial));
}
