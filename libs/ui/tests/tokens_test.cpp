#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string_view>

#include "imgui_context.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/theme/apply.h"
#include "orlith_ui/theme/tokens.h"

using orlith_ui::gui::Rgba;
using orlith_ui::theme::DARK;
using orlith_ui::theme::LIGHT;
using orlith_ui::theme::Tokens;
namespace gui = orlith_ui::gui;

namespace {

constexpr Rgba hex(std::uint32_t rgb) { return Rgba::opaque(rgb); }

struct Row {
    std::string_view name;
    Rgba Tokens::*field;
    Rgba light, dark;
};

const Row ROWS[] = {
    {"bg", &Tokens::bg, hex(0xF3F3F3), hex(0x292929)},
    {"surface", &Tokens::surface, hex(0xFFFFFF), hex(0x333333)},
    {"border", &Tokens::border, hex(0xE3E3E3), hex(0x404040)},
    {"text", &Tokens::text, hex(0x242424), hex(0xEEEEEE)},
    {"text_muted", &Tokens::text_muted, hex(0x616161), hex(0xB0B0B0)},
    {"text_faint", &Tokens::text_faint, hex(0xB0B0B0), hex(0x707070)},
    {"accent", &Tokens::accent, hex(0x107C41), hex(0x5CC587)},
    {"accent_strong", &Tokens::accent_strong, hex(0x0B5E31), hex(0x3FA86C)},
    {"accent_soft", &Tokens::accent_soft, hex(0xDFF1E6), hex(0x234531)},
    {"hover", &Tokens::hover, hex(0xEBEBEB), hex(0x424242)},
    {"pressed", &Tokens::pressed, hex(0xDDDDDD), hex(0x4D4D4D)},
    {"separator", &Tokens::separator, hex(0xE0E0E0), hex(0x484848)},
    {"cell_bg", &Tokens::cell_bg, hex(0xFFFFFF), hex(0xFFFFFF)},
    {"shade", &Tokens::shade, hex(0xDEDEDE), hex(0x3A3A3A)},
    {"gridline", &Tokens::gridline, hex(0xE1E1E1), hex(0xE1E1E1)},
    {"header_bg", &Tokens::header_bg, hex(0xF8F8F8), hex(0x303030)},
    {"header_text", &Tokens::header_text, hex(0x424242), hex(0xCCCCCC)},
    {"header_line", &Tokens::header_line, hex(0xD6D6D6), hex(0x454545)},
    {"header_highlight", &Tokens::header_highlight, hex(0xE1E1E1), hex(0x454545)},
    {"header_highlight_text", &Tokens::header_highlight_text, hex(0x107C41), hex(0x5CC587)},
    {"header_selected", &Tokens::header_selected, hex(0xC8E6D3), hex(0x2E553E)},
    {"selection_fill", &Tokens::selection_fill, Rgba{2, 14, 7, 28}, Rgba{2, 18, 9, 36}},
    {"selection_border", &Tokens::selection_border, hex(0x107C41), hex(0x107C41)},
    {"field_bg", &Tokens::field_bg, hex(0xFFFFFF), hex(0x1F1F1F)},
    {"field_border", &Tokens::field_border, hex(0xD1D1D1), hex(0x505050)},
    {"scroll_track", &Tokens::scroll_track, hex(0xF3F3F3), hex(0x292929)},
    {"raised", &Tokens::raised, hex(0xFFFFFF), hex(0x3A3A3A)},
    {"bg_alt", &Tokens::bg_alt, hex(0xF3F3F3), hex(0x292929)},
    {"black", &Tokens::black, hex(0x000000), hex(0x000000)},
    {"popup_bg", &Tokens::popup_bg, hex(0xFFFFFF), hex(0x303030)},
    {"shadow", &Tokens::shadow, Rgba{0, 0, 0, 40}, Rgba{0, 0, 0, 90}},
    {"red", &Tokens::red, hex(0xC42B1C), hex(0xF1705F)},
    {"warning_bg", &Tokens::warning_bg, hex(0xFFF4CE), hex(0x4A3F1E)},
    {"warning_border", &Tokens::warning_border, hex(0xF0C36E), hex(0x7A6730)},
    {"info_bg", &Tokens::info_bg, hex(0xEAF2FB), hex(0x243344)},
    {"info_border", &Tokens::info_border, hex(0xB9D2EC), hex(0x3B5572)},
};

}  // namespace

TEST(Tokens, BothSetsHoldTheTableValues) {
    static_assert(std::size(ROWS) == 36);
    for (const Row& row : ROWS) {
        EXPECT_EQ(LIGHT.*row.field, row.light) << row.name;
        EXPECT_EQ(DARK.*row.field, row.dark) << row.name;
    }
    EXPECT_FALSE(LIGHT.dark);
    EXPECT_TRUE(DARK.dark);
}

TEST(Tokens, TheWorkbookAreaLooksTheSameInBothSets) {
    for (auto field : {&Tokens::cell_bg, &Tokens::gridline, &Tokens::selection_border, &Tokens::black})
        EXPECT_EQ(LIGHT.*field, DARK.*field);
}

TEST(Tokens, SelectionFillIsPremultipliedAndConvertedForImGui) {
    const Rgba s = gui::straight(LIGHT.selection_fill);
    EXPECT_EQ(s, (Rgba{18, 128, 64, 28}));

    // Over white, as ImGui blends the straight form: a faint green.
    auto over_white = [](double c, double a) { return c * a / 255.0 + 255.0 * (1.0 - a / 255.0); };
    const double expected[] = {229, 241, 234};
    const std::uint8_t channels[] = {s.r, s.g, s.b};
    const std::uint8_t premultiplied[] = {LIGHT.selection_fill.r, LIGHT.selection_fill.g, LIGHT.selection_fill.b};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(over_white(channels[i], s.a), expected[i], 1.0);
        // Reading the premultiplied bytes as straight would darken it.
        EXPECT_LT(over_white(premultiplied[i], s.a), expected[i] - 1.0);
    }
}

TEST(Tokens, StraightAlphaKeepsOpaqueAndClearsTransparent) {
    EXPECT_EQ(gui::straight(hex(0x107C41)), hex(0x107C41));
    EXPECT_EQ(gui::straight(Rgba{9, 9, 9, 0}), Rgba{});
    EXPECT_EQ(gui::straight(Rgba{40, 0, 0, 20}), (Rgba{255, 0, 0, 20}));  // beyond 255 is cut
}

class TokensGet : public ImGuiTest {
protected:
    gui::Context ctx;
};

TEST_F(TokensGet, FollowsTheAppliedSetting) {
    orlith_ui::theme::apply(ctx, false);
    EXPECT_FALSE(Tokens::get(ctx).dark);
    EXPECT_EQ(Tokens::get(ctx).bg, LIGHT.bg);
    orlith_ui::theme::apply(ctx, true);
    EXPECT_TRUE(Tokens::get(ctx).dark);
    EXPECT_EQ(Tokens::get(ctx).bg, DARK.bg);
}

TEST_F(TokensGet, SystemWithoutASystemThemeTakesTheFallback) {
    ctx.fallback_theme = gui::Theme::Dark;
    ctx.theme_preference = gui::ThemePreference::System;
    EXPECT_TRUE(Tokens::get(ctx).dark);  // the toolkit's own fallback, before apply

    orlith_ui::theme::apply(ctx, true);
    ctx.theme_preference = gui::ThemePreference::System;
    EXPECT_FALSE(Tokens::get(ctx).dark);

    ctx.system_theme = gui::Theme::Dark;
    EXPECT_TRUE(Tokens::get(ctx).dark);
}

TEST_F(TokensGet, SeesAChangedPreferenceOnTheNextCall) {
    orlith_ui::theme::apply(ctx, false);
    EXPECT_FALSE(Tokens::get(ctx).dark);
    ctx.theme_preference = gui::ThemePreference::Dark;
    EXPECT_TRUE(Tokens::get(ctx).dark);
    ctx.theme_preference = gui::ThemePreference::Light;
    EXPECT_FALSE(Tokens::get(ctx).dark);
}
