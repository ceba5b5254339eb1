/*
 * Tests the colour modifiers that follow a base colour, in three uses. Applied to an RGB triple
 * they change it one after another; read for opacity, only the alpha kinds count; and certain
 * lightness modifiers convert to a theme tint and back. The last test ties the two forms together
 * by requiring the same bytes from the modifiers and from the tint.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "orlith_model/style/color.h"
#include "orlith_model/style/color_mods.h"
#include "orlith_model/style/theme.h"
#include "rgb_triple_print.h"

namespace {

using namespace orlith_model::style;
using K = ColorModKind;

// Takes 0xRRGGBB; the narrowing casts keep the low eight bits of each shift, which drops the
// channels above.
RgbTriple rgb(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

TEST(ColorMods, ApplyInTheirOrderInHslOrLinearLight) {
    struct Case {
        const char* what;
        std::uint32_t in;
        std::vector<ColorMod> mods;
        std::uint32_t out;
    };
    // Amounts are thousandths of a percent, so 75000 is 75 %, and angles are 60000ths of a degree,
    // so 7200000 is 120 degrees and 21600000 a full circle. Order matters: black with lumMod 50 %
    // then lumOff 50 % has lightness 0 * 0.5 + 0.5 = 0.5, giving 0x80, while the other order gives
    // (0 + 0.5) * 0.5 = 0.25, giving 0x40. Linear light shows in the shade of red: half of full
    // light encodes as 0xBC, not 0x80.
    const std::vector<Case> cases = {
        {"nothing", 0x4472C4, {}, 0x4472C4},
        {"darker 25 %", 0x156082, {{K::LumMod, 75000}}, 0x104862},
        {"lighter 40 %", 0x156082, {{K::LumMod, 60000}, {K::LumOff, 40000}}, 0x46B1E1},
        {"tint mixes with white in linear light", 0x4472C4, {{K::Tint, 40000}}, 0xCFD5EA},
        {"grey tint", 0x808080, {{K::Tint, 50000}}, 0xCDCDCD},
        {"shade mixes with black in linear light", 0xFF0000, {{K::Shade, 50000}}, 0xBC0000},
        {"no saturation leaves the grey of its lightness", 0x4472C4, {{K::SatMod, 0}}, 0x848484},
        {"lumMod first", 0x000000, {{K::LumMod, 50000}, {K::LumOff, 50000}}, 0x808080},
        {"lumOff first", 0x000000, {{K::LumOff, 50000}, {K::LumMod, 50000}}, 0x404040},
        {"shade then more saturation", 0x4472C4, {{K::Shade, 75000}, {K::SatMod, 120000}}, 0x2F60B8},
        {"lightness past white stops at white", 0x4472C4, {{K::LumOff, 200000}}, 0xFFFFFF},
        {"a shade past 100 % keeps the colour", 0x4472C4, {{K::Shade, 150000}}, 0x4472C4},
        {"a negative lumMod gives black", 0x4472C4, {{K::LumMod, -5000}}, 0x000000},
        {"alpha leaves the colour", 0x4472C4, {{K::Alpha, 50000}, {K::AlphaMod, 10}, {K::AlphaOff, 5}}, 0x4472C4},
        {"inverse", 0x4472C4, {{K::Inv, 0}}, 0xBB8D3B},
        {"grey of its luma", 0xFF0000, {{K::Gray, 0}}, 0x4D4D4D},
        {"complement turns the hue half a circle", 0xFF0000, {{K::Comp, 0}}, 0x00FFFF},
        {"hue offset by 120 degrees", 0xFF0000, {{K::HueOff, 7200000}}, 0x00FF00},
        {"hue set past a circle wraps", 0xFF0000, {{K::Hue, 21600000 + 14400000}}, 0x0000FF},
        {"saturation set and offset", 0x4472C4, {{K::Sat, 0}, {K::SatOff, 0}}, 0x848484},
        {"lightness set", 0x4472C4, {{K::Lum, 100000}}, 0xFFFFFF},
        {"green set in linear light", 0xFF0000, {{K::Green, 100000}}, 0xFFFF00},
        {"blue offset in linear light", 0x000000, {{K::BlueOff, 21219}}, 0x00007F},
    };
    for (const auto& c : cases) EXPECT_EQ(apply_color_mods(rgb(c.in), c.mods), rgb(c.out)) << c.what;
}

TEST(ColorMods, OpacityFollowsTheAlphaModifiersInOrder) {
    struct Case {
        std::vector<ColorMod> mods;
        std::uint8_t alpha;
    };
    // Opacity starts at full; Alpha sets it, AlphaMod scales it and AlphaOff adds to it. Setting
    // discards what came before: a half followed by Alpha 80 % is 0.8 * 255 = 204. Results stay
    // within 0 to 255, so 10 % less 20 % is 0, and lumMod is passed over.
    const std::vector<Case> cases = {
        {{}, 255},
        {{{K::Alpha, 50000}}, 128},
        {{{K::Alpha, 50000}, {K::AlphaMod, 50000}}, 64},
        {{{K::AlphaMod, 50000}, {K::Alpha, 80000}}, 204},
        {{{K::AlphaOff, -25000}}, 191},
        {{{K::Alpha, 120000}}, 255},
        {{{K::Alpha, 10000}, {K::AlphaOff, -20000}}, 0},
        {{{K::LumMod, 50000}, {K::Alpha, 0}}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(alpha_of_mods(c.mods), c.alpha) << c.mods.size() << " modifiers";
    const Theme theme;
    const auto seen = resolve_with_mods(Color::Theme(4, 0), std::vector<ColorMod>{{K::Alpha, 50000}}, theme);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->alpha, 128);
    // Alpha must not leak into the colour, which equals the plain theme colour.
    EXPECT_EQ(seen->rgb, *Color::Theme(4, 0).resolve(theme));
    // An automatic colour has no triple of its own, so there is nothing to modify and the result
    // is empty.
    EXPECT_FALSE(resolve_with_mods(Color::Auto(), {}, theme));
}

// The theme tint and its modifiers are one colour both ways, so a theme shade read from a
// file stays a theme colour and is written back as the same modifiers.
TEST(ColorMods, ThemeTintsAndTheirModifiers) {
    struct Case {
        std::vector<ColorMod> mods;
        // In thousandths: -250 darkens by a quarter, which is lumMod 75 %, and 400 lightens by 40
        // %, which is lumMod 60 % with lumOff 40 %. Empty means that the list is not the exact
        // form of one tint.
        std::optional<std::int16_t> tint;
    };
    const std::vector<Case> cases = {
        {{{K::LumMod, 75000}}, -250},
        {{{K::LumMod, 50000}}, -500},
        {{{K::LumMod, 0}}, -1000},
        {{{K::LumMod, 60000}, {K::LumOff, 40000}}, 400},
        {{{K::LumMod, 20000}, {K::LumOff, 80000}}, 800},
        {{}, std::nullopt},
        {{{K::LumMod, 75050}}, std::nullopt},                     // finer than a thousandth
        {{{K::LumMod, 120000}}, std::nullopt},                    // lighter by scaling
        {{{K::LumMod, 50000}, {K::LumOff, 40000}}, std::nullopt},  // not a tint's pair
        {{{K::LumOff, 40000}, {K::LumMod, 60000}}, std::nullopt},  // the other order
        {{{K::LumOff, 40000}}, std::nullopt},
        {{{K::Shade, 75000}}, std::nullopt},
        {{{K::LumMod, 75000}, {K::SatMod, 90000}}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tint_of_mods(c.mods), c.tint) << c.mods.size() << " modifiers";
        // Without a tint there is no way back to test.
        if (!c.tint) continue;
        EXPECT_EQ(mods_of_tint(*c.tint), c.mods) << *c.tint;
        // Black and white are included because they have no hue or saturation and sit at the ends
        // of the lightness range.
        for (const std::uint32_t base : {0x156082u, 0xE97132u, 0x000000u, 0xFFFFFFu})
            EXPECT_EQ(apply_color_mods(rgb(base), c.mods), apply_tint(rgb(base), *c.tint / 1000.0)) << *c.tint;
    }
    // Zero does not make a round trip: it gives an empty list, but an empty list gives no tint
    // above.
    EXPECT_TRUE(mods_of_tint(0).empty());
    // Tints are held to -1000 to 1000 here, since a lumMod below zero or a lumOff above 100 %
    // would not be a tint's form.
    EXPECT_EQ(mods_of_tint(-3000), mods_of_tint(-1000));
    EXPECT_EQ(mods_of_tint(1500), mods_of_tint(1000));
}

}  // namespace
