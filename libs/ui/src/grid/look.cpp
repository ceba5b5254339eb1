#include "orlith_ui/grid/look.h"

#include "orlith_pages/look.h"
#include "orlith_engine/tables/table_style.h"

namespace orlith_ui::grid {

namespace {

using orlith_model::style::Color;
using orlith_model::style::RgbTriple;

gui::Rgba opaque(RgbTriple c) noexcept { return {c.r, c.g, c.b, 255}; }

RgbTriple resolve_or(const orlith_model::workbook::Workbook& book, Color color, RgbTriple automatic) noexcept {
    return color.resolve(book.theme).value_or(automatic);
}

std::optional<gui::Rgba> fill_color(const orlith_model::workbook::Workbook& book,
                                    const orlith_model::style::Fill& fill) noexcept {
    const auto flat = orlith_pages::flat_fill(book, fill);
    if (!flat) return std::nullopt;
    return opaque(*flat);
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
    if (cf && cf->style) orlith_pages::merge_differential(result.style, *cf->style);
    result.fill = fill_color(book, result.style.fill);
    if (cf && cf->fill) result.fill = opaque(*cf->fill);
    result.font_color = resolve_color(book, result.style.font.color);
    return {std::move(result), std::move(cf)};
}

}  // namespace orlith_ui::grid
