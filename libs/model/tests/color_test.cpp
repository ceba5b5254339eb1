/*
 * Covers colours from their parts to the final triple: tinting a triple, resolving a colour
 * against a theme, comparing colours, and reading them from hex text. Resolving builds on tinting,
 * so the expected values for theme colour 4 repeat those of the direct tint cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orlith_model/style/color.h"
#include "orlith_model/style/theme.h"
#include "rgb_triple_print.h"

using namespace orlith_model::style;

TEST(ApplyTint, MovesLightnessTowardsBlackOrWhite) {
    struct Case {
        RgbTriple in;
        double tint;
        RgbTriple out;
    };
    // A negative tint scales lightness by 1 + tint; a positive one gives L * (1 - tint) + tint.
    // Red has L = 0.5, so -0.25 gives 0.375 and a red channel of 0.75 * 255 = 191. For 156082, L
    // is about 0.296, so 7.5 gives about 5.6, which is held at 1 and is white. NaN comes out
    // black.
    const std::vector<Case> cases = {
        {{0, 0, 0}, 0.5, {128, 128, 128}},
        {{255, 255, 255}, -0.5, {128, 128, 128}},
        {{255, 0, 0}, -0.25, {191, 0, 0}},
        {{0x15, 0x60, 0x82}, 0.4, {0x46, 0xB1, 0xE1}},
        {{0x15, 0x60, 0x82}, -0.25, {0x10, 0x48, 0x62}},
        // Out-of-range tints clamp the lightness, not the tint.
        {{0x15, 0x60, 0x82}, 1.0, {255, 255, 255}},
        {{0x15, 0x60, 0x82}, 7.5, {255, 255, 255}},
        {{0x15, 0x60, 0x82}, -1.0, {0, 0, 0}},
        {{0x15, 0x60, 0x82}, -3.0, {0, 0, 0}},
        {{0x15, 0x60, 0x82}, std::numeric_limits<double>::quiet_NaN(), {0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(apply_tint(c.in, c.tint), c.out) << "tint " << c.tint;
}

// Equality is exact, so a zero tint must not show rounding from a trip through HSL. Negative zero
// counts as zero too.
TEST(ApplyTint, ZeroTintReturnsTheTripleUntouched) {
    for (RgbTriple c : {RgbTriple{1, 2, 3}, RgbTriple{0x15, 0x60, 0x82}, RgbTriple{254, 1, 128}})
        EXPECT_EQ(apply_tint(c, 0.0), c);
    EXPECT_EQ(apply_tint({1, 2, 3}, -0.0), (RgbTriple{1, 2, 3}));
}

TEST(ColorResolve, UsesTheThemeAndBlackPastItsColours) {
    const Theme theme;
    Theme other;
    // Changing one entry shows that a theme colour keeps its index and is looked up when resolved.
    other.colors[4] = 0x123456;
    EXPECT_EQ(Color::Theme(4, 0).resolve(theme), (RgbTriple{0x15, 0x60, 0x82}));
    EXPECT_EQ(Color::Theme(4, 0).resolve(other), (RgbTriple{0x12, 0x34, 0x56}));
    EXPECT_EQ(Color::Theme(4, -250).resolve(theme), (RgbTriple{0x10, 0x48, 0x62}));
    // The cast gives both pointers one type, which the braced list needs for its deduction. Index
    // 12 is past the theme's colours: it falls back to black, and the tint still applies, giving
    // 128.
    for (const Theme* t : {&theme, const_cast<const Theme*>(&other)}) {
        EXPECT_EQ(Color::Theme(12, 500).resolve(*t), (RgbTriple{128, 128, 128}));
        EXPECT_EQ(Color::Theme(255, 0).resolve(*t), (RgbTriple{0, 0, 0}));
        EXPECT_EQ(Color::Auto().resolve(*t), std::nullopt);
        // The top byte of an RGB value does not reach the triple.
        EXPECT_EQ(Color::Rgb(0xFF123456).resolve(*t), (RgbTriple{0x12, 0x34, 0x56}));
    }
}

TEST(ColorEquality, ComparesKindAndPayload) {
    EXPECT_EQ(Color(), Color::Auto());
    EXPECT_EQ(Color::Rgb(0xFF0000), Color::Rgb(0xFF0000));
    // All three have a zero payload, so only the kind tells them apart.
    EXPECT_NE(Color::Rgb(0), Color::Auto());
    EXPECT_NE(Color::Rgb(0), Color::Theme(0, 0));
    EXPECT_NE(Color::Theme(4, 0), Color::Theme(4, 1));
    EXPECT_NE(Color::Theme(4, 0), Color::Theme(5, 0));
}

TEST(ColorFromHex, ReadsSixOrEightDigitsAfterTrimAndNumberSigns) {
    // Of eight digits the first two are skipped without being checked, as "ZZ" shows. Trimming
    // covers Unicode spaces such as U+3000 and U+00A0.
    const std::vector<std::string> red = {"FF0000",        "#ff0000",  "##FF0000", " #FF0000 ", "80FF0000",
                                          "ZZFF0000",      "\u3000#FF0000\u00A0"};
    for (const auto& text : red) EXPECT_EQ(Color::from_hex(text), Color::Rgb(0xFF0000)) << text;
    EXPECT_EQ(Color::from_hex("#0f9Ed5"), Color::Rgb(0x0F9ED5));

    // "+0FF00" and "-0FF00" have the right length but hold a sign, which a general number parser
    // might accept. Number signs are removed only in front, so "FF0000#" is seven characters long.
    const std::vector<std::string> none = {"",       "#",       "F00",      "+0FF00",  "-0FF00", "#FF00000",
                                           "FF00GG", "FF 0000", "80FF00GG", "0x00FF0", "FF0000#"};
    for (const auto& text : none) EXPECT_EQ(Color::from_hex(text), std::nullopt) << text;
}
