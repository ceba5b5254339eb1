#include "orlith_ui/grid/look.h"

#include "orlith_engine/tables/table_style.h"

namespace orlith_ui::grid {

namespace {

using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::PatternType;
using orlith_model::style::RgbTriple;
using orlith_model::style::Style;

gui::Rgba opaque(RgbTriple c) noexcept { return {c.r, c.g, c.b, 255}; }

RgbTriple resolve_or(const orlith_model::workbook::Workbook& book, Color color, RgbTriple automatic) noexcept {
    return color.resolve(book.theme).value_or(automatic);
}

void lay_over(Style& style, const Style& cf) noexcept {
    if (cf.fill.pattern != PatternType::None) style.fill = cf.fill;
    if (cf.font.color.kind() != Color::Kind::Auto) style.font.color = cf.font.color;
    style.font.bold = style.font.bold || cf.font.bold;
    style.font.italic = style.font.italic || cf.font.italic;
    style.font.strike = style.font.strike || cf.font.strike;
    if (cf.font.underline != orlith_model::style::Underline::None) style.font.underline = cf.font.underline;
    auto side = [](BorderLine& mine, const BorderLine& theirs) {
        if (theirs.style != BorderStyle::None) mine = theirs;
    };
    side(style.borders.left, cf.borders.left);
    side(style.borders.right, cf.borders.right);
    side(style.borders.top, cf.borders.top);
    side(style.borders.bottom, cf.borders.bottom);
}

// Patterns are drawn as the blend of a quarter foreground and three quarters background.
std::optional<gui::Rgba> fill_color(const orlith_model::workbook::Workbook& book,
                                    const orlith_model::style::Fill& fill) noexcept {
    if (fill.pattern == PatternType::None) return std::nullopt;
    if (fill.pattern == PatternType::Solid) {
        if (fill.fg.kind() == Color::Kind::Auto) return std::nullopt;
        return opaque(resolve_or(book, fill.fg, {}));
    }
    RgbTriple fg = resolve_or(book, fill.fg, {0, 0, 0});
    RgbTriple bg = resolve_or(book, fill.bg, {255, 255, 255});
    auto blend = [](std::uint8_t f, std::uint8_t b) { return static_cast<std::uint8_t>((f + 3 * b) / 4); };
    return gui::Rgba{blend(fg.r, bg.r), blend(fg.g, bg.g), blend(fg.b, bg.b), 255};
}

}  // namespace

gui::Rgba resolve_color(const orlith_model::workbook::Workbook& book, Color color) noexcept {
    return opaque(resolve_or(book, color, {0, 0, 0}));
}

std::pair<Look, std::optional<orlith_engine::cf::CfLook>> look(const orlith_model::workbook::Workbook& book,
                                                              std::size_t sheet_index,
                                                              const orlith_model::sheet::Sheet& sheet,
                                                              std::uint32_t row, std::uint32_t col,
                                                              orlith_engine::cf::CfCache& cf_cache) {
    Look result{book.styles.get(sheet.style_id(row, col)), std::nullopt, {}};
    if (const auto* table = sheet.table_at(row, col))
        result.style = orlith_engine::tables::table_cell_style(book, sheet_index, *table, row, col);
    auto cf = cf_cache.look(book, static_cast<std::uint32_t>(sheet_index), row, col);
    if (cf && cf->style) lay_over(result.style, *cf->style);
    result.fill = fill_color(book, result.style.fill);
    if (cf && cf->fill) result.fill = opaque(*cf->fill);
    result.font_color = resolve_color(book, result.style.font.color);
    return {std::move(result), std::move(cf)};
}

}  // namespace orlith_ui::grid
