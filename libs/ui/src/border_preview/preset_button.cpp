#include "orlith_ui/border_preview/preset_button.h"

#include <imgui.h>

#include <string>

#include "orlith_ui/grid/border.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::border_preview {

namespace {

using orlith_model::style::BorderStyle;
constexpr BorderStyle N = BorderStyle::None, THIN = BorderStyle::Thin, THICK = BorderStyle::Thick,
                      DOUBLE = BorderStyle::Double;

struct Preset {
    std::string_view name;
    std::array<BorderStyle, 6> lines;
};

constexpr Preset PRESETS[] = {
    {"top", {THIN, N, N, N, N, N}},
    {"bottom", {N, THIN, N, N, N, N}},
    {"left", {N, N, THIN, N, N, N}},
    {"right", {N, N, N, THIN, N, N}},
    {"all", {THIN, THIN, THIN, THIN, THIN, THIN}},
    {"outside", {THIN, THIN, THIN, THIN, N, N}},
    {"inside", {N, N, N, N, THIN, THIN}},
    {"thickOutside", {THICK, THICK, THICK, THICK, N, N}},
    {"topBottom", {THIN, THIN, N, N, N, N}},
    {"thickBottom", {N, THICK, N, N, N, N}},
    {"doubleBottom", {N, DOUBLE, N, N, N, N}},
    {"topThickBottom", {THIN, THICK, N, N, N, N}},
    {"topDoubleBottom", {THIN, DOUBLE, N, N, N, N}},
};

// Dots every 3 points along a segment.
void guide(gui::Painter& painter, gui::Vec2 from, gui::Vec2 to, gui::Rgba color) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = dx != 0 ? dx : dy;
    for (float t = 0; t <= length; t += 3)
        painter.circle({from.x + (dx != 0 ? t : 0), from.y + (dy != 0 ? t : 0)}, 0.45f, color);
}

}  // namespace

std::array<BorderStyle, 6> preset_lines(std::string_view preset) noexcept {
    for (const Preset& p : PRESETS)
        if (p.name == preset) return p.lines;
    return {N, N, N, N, N, N};
}

bool preset_button(gui::Surface ui, std::string_view label, std::string_view preset) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    ImGui::PushID(label.data(), label.data() + label.size());
    const bool clicked = ImGui::Selectable("##preset", false, 0, ImVec2(254, 26));
    ImGui::PopID();
    const float x0 = ImGui::GetItemRectMin().x;
    const float cy = (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2;
    const float left = x0 + 6, right = x0 + 26, top = cy - 8, bottom = cy + 8, mid_x = x0 + 16;
    const std::pair<gui::Vec2, gui::Vec2> segments[6] = {
        {{left, top}, {right, top}},   {{left, bottom}, {right, bottom}}, {{left, top}, {left, bottom}},
        {{right, top}, {right, bottom}}, {{left, cy}, {right, cy}},       {{mid_x, top}, {mid_x, bottom}},
    };
    const auto lines = preset_lines(preset);
    for (std::size_t i = 0; i < 6; ++i) {
        if (lines[i] == BorderStyle::None)
            guide(ui.painter, segments[i].first, segments[i].second, tokens.text_faint);
        else
            grid::paint_border(ui.painter, segments[i].first, segments[i].second, lines[i], tokens.text);
    }
    const gui::FontId font{"ui", 12.5f};
    const float height = gui::TextLayout(font).size(label, 0).y;
    ui.painter.text({.pos = {x0 + 36, cy - height / 2}, .text = std::string(label), .font = font, .color = tokens.text});
    return clicked;
}

}  // namespace orlith_ui::border_preview
