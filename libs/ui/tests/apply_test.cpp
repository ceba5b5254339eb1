#include <gtest/gtest.h>

#include <memory>

#include "imgui_context.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/theme/apply.h"
#include "orlith_ui/theme/tokens.h"

namespace gui = orlith_ui::gui;
using orlith_ui::theme::apply;
using orlith_ui::theme::DARK;
using orlith_ui::theme::LIGHT;
using orlith_ui::theme::Tokens;

namespace {

bool same(const ImVec4& a, const ImVec4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// The colours and the sizes apply sets.
bool same_imgui(const ImGuiStyle& a, const ImGuiStyle& b) {
    for (int c = 0; c < ImGuiCol_COUNT; ++c)
        if (!same(a.Colors[c], b.Colors[c])) return false;
    return a.ItemSpacing.x == b.ItemSpacing.x && a.ItemSpacing.y == b.ItemSpacing.y &&
           a.FramePadding.x == b.FramePadding.x && a.FramePadding.y == b.FramePadding.y &&
           a.WindowRounding == b.WindowRounding && a.PopupRounding == b.PopupRounding;
}

}  // namespace

class Apply : public ImGuiTest {
protected:
    gui::Context ctx;
};

TEST_F(Apply, SetsSpacingHeightAndTextStylesOnBothStyles) {
    apply(ctx, false);
    for (const auto* style : {ctx.light_style.get(), ctx.dark_style.get()}) {
        EXPECT_EQ(style->imgui.ItemSpacing.x, 6.0f);
        EXPECT_EQ(style->imgui.ItemSpacing.y, 4.0f);
        EXPECT_EQ(style->imgui.FramePadding.x, 6.0f);
        EXPECT_EQ(style->imgui.FramePadding.y, 3.0f);
        EXPECT_EQ(style->min_interact_height, 22.0f);
        struct Case {
            gui::TextStyle text_style;
            const char* family;
            float size;
        };
        const Case cases[] = {
            {gui::TextStyle::Small, "ui", 11},   {gui::TextStyle::Body, "ui", 13},
            {gui::TextStyle::Button, "ui", 13},  {gui::TextStyle::Heading, "ui-bold", 18},
            {gui::TextStyle::Monospace, "mono", 12},
        };
        ASSERT_EQ(style->text_styles.size(), std::size(cases));
        for (const Case& c : cases) {
            const gui::FontId& font = style->text_styles.at(c.text_style);
            EXPECT_EQ(font.family, c.family);
            EXPECT_EQ(font.size, c.size);
        }
    }
}

TEST_F(Apply, PaintsEachStyleFromItsTokenSet) {
    apply(ctx, true);
    struct Case {
        const gui::Style* style;
        const Tokens* tokens;
    };
    for (const Case& c : {Case{ctx.light_style.get(), &LIGHT}, Case{ctx.dark_style.get(), &DARK}}) {
        const gui::Visuals& v = c.style->visuals;
        const Tokens& t = *c.tokens;
        EXPECT_EQ(v.dark, t.dark);
        EXPECT_EQ(v.idle_bg, gui::Rgba{});
        EXPECT_EQ(v.hover_bg, t.hover);
        EXPECT_EQ(v.pressed_bg, t.pressed);
        EXPECT_EQ(v.text, (gui::Stroke{1.0f, t.text}));
        EXPECT_EQ(v.idle_outline, (gui::Stroke{1.0f, t.field_border}));
        EXPECT_EQ(v.selection_stroke, (gui::Stroke{1.0f, t.accent}));
        EXPECT_EQ(v.selection_bg, t.accent_soft);
        EXPECT_EQ(v.hyperlink, t.accent);
        EXPECT_EQ(v.popup_shadow, (gui::Shadow{0.0f, 4.0f, 16.0f, 0.0f, t.shadow}));
        EXPECT_EQ(v.field_bg, t.field_bg);
        EXPECT_EQ(v.window_radius, 10.0f);
        EXPECT_EQ(v.menu_radius, 8.0f);
        EXPECT_EQ(v.window_fill, t.popup_bg);
        EXPECT_EQ(v.panel_fill, t.bg);

        const ImGuiStyle& s = c.style->imgui;
        EXPECT_EQ(s.Colors[ImGuiCol_Button].w, 0.0f);
        EXPECT_TRUE(same(s.Colors[ImGuiCol_ButtonHovered], gui::to_imgui(t.hover)));
        EXPECT_TRUE(same(s.Colors[ImGuiCol_ButtonActive], gui::to_imgui(t.pressed)));
        EXPECT_TRUE(same(s.Colors[ImGuiCol_WindowBg], gui::to_imgui(t.bg)));
        EXPECT_TRUE(same(s.Colors[ImGuiCol_PopupBg], gui::to_imgui(t.popup_bg)));
        EXPECT_TRUE(same(s.Colors[ImGuiCol_FrameBg], gui::to_imgui(t.field_bg)));
        EXPECT_TRUE(same(s.Colors[ImGuiCol_Text], gui::to_imgui(t.text)));
        EXPECT_TRUE(same(s.Colors[ImGuiCol_ModalWindowDimBg], ImVec4(0, 0, 0, 100 / 255.0f)));
        EXPECT_EQ(s.WindowRounding, 10.0f);
        EXPECT_EQ(s.PopupRounding, 8.0f);
    }
}

TEST_F(Apply, SetsTheFallbackAndThePreference) {
    apply(ctx, true);
    EXPECT_EQ(ctx.theme_preference, gui::ThemePreference::Dark);
    EXPECT_EQ(ctx.fallback_theme, gui::Theme::Light);
    apply(ctx, false);
    EXPECT_EQ(ctx.theme_preference, gui::ThemePreference::Light);
}

TEST_F(Apply, TwiceWithOneFlagGivesEqualStyles) {
    apply(ctx, true);
    const auto light = ctx.light_style, dark = ctx.dark_style;
    apply(ctx, true);
    EXPECT_EQ(ctx.light_style->visuals, light->visuals);
    EXPECT_EQ(ctx.dark_style->visuals, dark->visuals);
    EXPECT_TRUE(same_imgui(ctx.light_style->imgui, light->imgui));
    EXPECT_TRUE(same_imgui(ctx.dark_style->imgui, dark->imgui));
}

TEST_F(Apply, AStyleHeldByAFrameKeepsItsColours) {
    const std::shared_ptr<const gui::Style> held = ctx.light_style;  // before any apply
    const gui::Visuals before = held->visuals;
    const ImVec4 button = held->imgui.Colors[ImGuiCol_Button];
    apply(ctx, true);
    EXPECT_NE(ctx.light_style, held);
    EXPECT_EQ(held->visuals, before);
    EXPECT_TRUE(same(held->imgui.Colors[ImGuiCol_Button], button));
    EXPECT_TRUE(held->text_styles.empty());
}
