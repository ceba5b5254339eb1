/*
 * Paints a button holding a small border icon and a text label, then hands the interaction result
 * back to the caller. The preset name selects six line styles from a constant table, and each
 * style is paired by index with a segment of the icon. Styled lines are painted as real borders,
 * the missing ones as dotted guides. Nothing is kept between calls.
 */
#include "orlith_ui/border_preview/preset_button.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "border_preview/guide.h"
#include "orlith_ui/grid/border.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/theme/tokens.h"
#include "widgets/button_parts.h"

namespace orlith_ui::border_preview {

namespace {

using orlith_model::style::BorderStyle;

// The icon's lines: top, bottom, left, right, inside horizontal, inside vertical.
using Lines = std::array<BorderStyle, 6>;

constexpr BorderStyle O = BorderStyle::None, T = BorderStyle::Thin, K = BorderStyle::Thick,
                      D = BorderStyle::Double;

// The position of a style within a row is its meaning: preset_button pairs entry i with
// segments[i], so a change of order here has to be made there too.
constexpr std::pair<std::string_view, Lines> PRESETS[] = {
    {"top", {T, O, O, O, O, O}},
    {"bottom", {O, T, O, O, O, O}},
    {"left", {O, O, T, O, O, O}},
    {"right", {O, O, O, T, O, O}},
    {"all", {T, T, T, T, T, T}},
    {"outside", {T, T, T, T, O, O}},
    {"inside", {O, O, O, O, T, T}},
    {"thickOutside", {K, K, K, K, O, O}},
    {"topBottom", {T, T, O, O, O, O}},
    {"thickBottom", {O, K, O, O, O, O}},
    {"doubleBottom", {O, D, O, O, O, O}},
    {"topThickBottom", {T, K, O, O, O, O}},
    {"topDoubleBottom", {T, D, O, O, O, O}},
};

Lines lines_of(std::string_view preset) {
    for (const auto& [name, lines] : PRESETS)
        if (name == preset) return lines;
    // A name that is not in the table is no error: the icon then consists of guides alone.
    return {O, O, O, O, O, O};
}

// The width is a floor that a long label can exceed, while the height is used as it stands.
constexpr gui::Vec2 MIN_SIZE{254, 26};
constexpr float ICON_LEFT = 6, ICON_RIGHT = 26, ICON_HALF_HEIGHT = 8, LABEL_X = 36, LABEL_PAD = 8;
constexpr float ICON_GUIDE_STEP = 3, ICON_GUIDE_RADIUS = 0.45f;
const gui::FontId FONT{"ui", 12.5f};

}  // namespace

widgets::Response preset_button(gui::Surface ui, std::string_view label, std::string_view preset) {
    // A label 100 wide needs 36 + 100 + 8 = 144, so the button stays at 254; one 230 wide
    // stretches it to 274.
    const float width = std::max(MIN_SIZE.x, LABEL_X + gui::TextLayout(FONT).size(label, 0).x + LABEL_PAD);
    const gui::Rect rect = widgets::detail::reserve({width, MIN_SIZE.y});
    // The ID is hashed from the label's characters, so two buttons with the same label in one
    // ImGui ID scope would share an ID. Both ends are passed because a string_view need not end in
    // a null character.
    const widgets::Response response =
        widgets::detail::sense(rect, ImGui::GetID(label.data(), label.data() + label.size()));
    widgets::detail::paint_background(ui, response, 4);

    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    const float x0 = rect.min.x, cy = (rect.min.y + rect.max.y) / 2;
    // For a button at (0, 0) the icon spans x 6 to 26 and y 5 to 21, with its inside lines
    // crossing at (16, 13).
    const float left = x0 + ICON_LEFT, right = x0 + ICON_RIGHT, mid_x = (left + right) / 2;
    const float top = cy - ICON_HALF_HEIGHT, bottom = cy + ICON_HALF_HEIGHT;
    const std::pair<gui::Vec2, gui::Vec2> segments[] = {
        {{left, top}, {right, top}},   {{left, bottom}, {right, bottom}}, {{left, top}, {left, bottom}},
        {{right, top}, {right, bottom}}, {{left, cy}, {right, cy}},         {{mid_x, top}, {mid_x, bottom}},
    };
    const Lines lines = lines_of(preset);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& [from, to] = segments[i];
        if (lines[i] == BorderStyle::None)
            detail::guide(ui.painter, from, to, ICON_GUIDE_STEP, ICON_GUIDE_RADIUS, tokens.text_faint);
        else
            grid::paint_border(ui.painter, from, to, lines[i], tokens.text);
    }
    ui.painter.text({.pos = {x0 + LABEL_X, cy}, .text = std::string(label), .font = FONT, .color = tokens.text,
                     .anchor = {0, 0.5f}});
    return response;
}

}  // namespace orlith_ui::border_preview
