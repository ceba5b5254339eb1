#include "orlith_ui/theme/apply.h"

#include <memory>

#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::theme {

namespace {

constexpr gui::Rgba TRANSPARENT{0, 0, 0, 0};
constexpr gui::Rgba MODAL_DIM{0, 0, 0, 100};

gui::Visuals visuals_from(const Tokens& t) {
    gui::Visuals v = gui::Visuals::defaults(t.dark);
    v.text = {1.0f, t.text};
    v.idle_outline = {1.0f, t.field_border};
    v.idle_text = {1.0f, t.text};
    v.idle_bg = TRANSPARENT;
    v.hover_bg = t.hover;
    v.pressed_bg = t.pressed;
    v.popup_shadow = {0.0f, 4.0f, 16.0f, 0.0f, t.shadow};
    v.selection_stroke = {1.0f, t.accent};
    v.selection_bg = t.accent_soft;
    v.hyperlink = t.accent;
    v.field_bg = t.field_bg;
    v.window_radius = 10.0f;
    v.window_fill = t.popup_bg;
    v.menu_radius = 8.0f;
    v.panel_fill = t.bg;
    return v;
}

// The ImGui colours and radii matching `v`, over ImGui's defaults for the mode.
void write_imgui(ImGuiStyle& s, const gui::Visuals& v) {
    if (v.dark)
        ImGui::StyleColorsDark(&s);
    else
        ImGui::StyleColorsLight(&s);
    auto set = [&](ImGuiCol c, gui::Rgba color) { s.Colors[c] = gui::to_imgui(color); };
    set(ImGuiCol_Text, v.text.color);
    set(ImGuiCol_Border, v.idle_outline.color);
    set(ImGuiCol_Button, v.idle_bg);
    set(ImGuiCol_ButtonHovered, v.hover_bg);
    set(ImGuiCol_ButtonActive, v.pressed_bg);
    set(ImGuiCol_Header, v.selection_bg);
    set(ImGuiCol_HeaderHovered, v.hover_bg);
    set(ImGuiCol_HeaderActive, v.pressed_bg);
    set(ImGuiCol_FrameBg, v.field_bg);
    set(ImGuiCol_TextSelectedBg, v.selection_bg);
    set(ImGuiCol_CheckMark, v.selection_stroke.color);
    set(ImGuiCol_NavHighlight, v.selection_stroke.color);
    set(ImGuiCol_WindowBg, v.panel_fill);
    set(ImGuiCol_PopupBg, v.window_fill);
    set(ImGuiCol_ModalWindowDimBg, MODAL_DIM);
    s.WindowRounding = v.window_radius;
    s.PopupRounding = v.menu_radius;
}

// Stores new visuals into a copy of `slot`'s style, so a frame holding the old one keeps it.
void store_visuals(std::shared_ptr<const gui::Style>& slot, const gui::Visuals& v) {
    auto style = std::make_shared<gui::Style>(*slot);
    style->visuals = v;
    write_imgui(style->imgui, v);
    slot = std::move(style);
}

void set_spacing_and_text(std::shared_ptr<const gui::Style>& slot) {
    auto style = std::make_shared<gui::Style>(*slot);
    style->imgui.ItemSpacing = {6.0f, 4.0f};
    style->imgui.FramePadding = {6.0f, 3.0f};
    // Framed widgets show their outline: an unticked box on white or on a panel is still a box.
    style->imgui.FrameBorderSize = 1.0f;
    style->min_interact_height = 22.0f;
    style->text_styles[gui::TextStyle::Small] = {"ui", 11.0f};
    style->text_styles[gui::TextStyle::Body] = {"ui", 13.0f};
    style->text_styles[gui::TextStyle::Button] = {"ui", 13.0f};
    style->text_styles[gui::TextStyle::Heading] = {"ui-bold", 18.0f};
    style->text_styles[gui::TextStyle::Monospace] = {"mono", 12.0f};
    slot = std::move(style);
}

}  // namespace

void apply(gui::Context& ctx, bool dark) {
    store_visuals(ctx.light_style, visuals_from(LIGHT));
    store_visuals(ctx.dark_style, visuals_from(DARK));
    ctx.fallback_theme = gui::Theme::Light;
    ctx.theme_preference = dark ? gui::ThemePreference::Dark : gui::ThemePreference::Light;
    set_spacing_and_text(ctx.dark_style);
    set_spacing_and_text(ctx.light_style);
}

}  // namespace orlith_ui::theme
