/*
 * Keeps the Format Cells dialog's style as json under the "style" key and holds the rules that
 * need no drawing. read_style and write_style turn that json into a Style and back, and params
 * wraps the same entry as the arguments of a command. The remaining functions map a number code to
 * its category and turn border, fill and colour picks into style values.
 */
#include "orlith_ui/dialogs/format_cells.h"

#include "orlith_core/json/value.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_model/doc/style.h"

namespace orlith_ui::dialogs::format_cells_model {

using nlohmann::json;
using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::PatternType;
using orlith_model::style::Style;

Style read_style(const json& values) {
    const auto found = values.find("style");
    if (found == values.end()) return Style{};
    auto style = orlith_core::json::from_value<Style>(*found);
    return style ? std::move(style.value()) : Style{};
}

void write_style(json& values, const Style& style) {
    json written;
    if (orlith_core::json::to_value(style, written)) values["style"] = std::move(written);
}

// The match is on the exact text, so a custom code belongs to no category and gives nullopt.
std::optional<std::string_view> category_of(std::string_view code) {
    for (std::string_view category : CATEGORIES)
        if (orlith_engine::cmd::format::format_code_for(category) == code) return category;
    return std::nullopt;
}

void none_edges(orlith_model::style::Borders& borders) { borders = {}; }

// The two diagonals keep whatever they had; none_edges clears them too.
void outline_edges(orlith_model::style::Borders& borders) {
    const BorderLine thin{BorderStyle::Thin, Color::Auto()};
    borders.left = borders.right = borders.top = borders.bottom = thin;
}

// Text that is not a hex colour still gives a solid fill, with an automatic foreground.
void fill_pick(orlith_model::style::Fill& fill, std::string_view text) {
    if (text == "none") {
        fill.pattern = PatternType::None;
        fill.fg = Color::Auto();
    } else {
        fill.pattern = PatternType::Solid;
        fill.fg = Color::from_hex(text).value_or(Color::Auto());
    }
    fill.bg = Color::Auto();
}

// "none" does not read as a colour either.
Color font_colour_pick(std::string_view text) { return Color::from_hex(text).value_or(Color::Auto()); }

std::optional<json> params(const json& values) {
    const auto found = values.find("style");
    if (found == values.end()) return std::nullopt;
    return json{{"style", *found}};
}

}  // namespace orlith_ui::dialogs::format_cells_model
