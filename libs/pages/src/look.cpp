/*
 * Resolves what a cell looks like when drawn: its style, its flat background colour and any
 * conditional formatting. cell_look starts from the table's style or the cell's own, lays the
 * conditional style over it, and only then works out the fill, so that a fill brought in by the
 * condition is the one resolved. Theme colours are resolved against the workbook along the way.
 */
#include "orlith_pages/look.h"

#include "orlith_pages/cell_source.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_pages {

using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::PatternType;
using orlith_model::style::RgbTriple;
using orlith_model::style::Style;

const Style& plain_style(const orlith_model::workbook::Workbook& workbook, const orlith_model::sheet::Sheet& sheet,
                         std::uint32_t row, std::uint32_t col) noexcept {
    return workbook.styles.get(sheet.style_id(row, col));
}

// Copies over only what the differential sets. Bold, italic and strike can be switched on but not
// off, and a side without a border leaves the existing line alone.
void merge_differential(Style& style, const Style& differential) noexcept {
    const Style& d = differential;
    if (d.fill.pattern != PatternType::None) style.fill = d.fill;
    if (d.font.color.kind() != Color::Kind::Auto) style.font.color = d.font.color;
    style.font.bold = style.font.bold || d.font.bold;
    style.font.italic = style.font.italic || d.font.italic;
    style.font.strike = style.font.strike || d.font.strike;
    if (d.font.underline != orlith_model::style::Underline::None) style.font.underline = d.font.underline;
    auto side = [](BorderLine& mine, const BorderLine& theirs) {
        if (theirs.style != BorderStyle::None) mine = theirs;
    };
    side(style.borders.left, d.borders.left);
    side(style.borders.right, d.borders.right);
    side(style.borders.top, d.borders.top);
    side(style.borders.bottom, d.borders.bottom);
}

std::optional<RgbTriple> flat_fill(const orlith_model::workbook::Workbook& workbook,
                                   const orlith_model::style::Fill& fill) noexcept {
    if (fill.pattern == PatternType::None) return std::nullopt;
    // A solid fill whose colour does not resolve counts as no fill, whereas the patterns below
    // fall back to black on white.
    if (fill.pattern == PatternType::Solid) return fill.fg.resolve(workbook.theme);
    const RgbTriple fg = fill.fg.resolve(workbook.theme).value_or(RgbTriple{0, 0, 0});
    const RgbTriple bg = fill.bg.resolve(workbook.theme).value_or(RgbTriple{255, 255, 255});
    // A pattern becomes one part foreground to three parts background: black on white gives (0 + 3
    // * 255) / 4 = 191. The sum is done in int, so it does not overflow a byte.
    auto blend = [](std::uint8_t f, std::uint8_t b) { return static_cast<std::uint8_t>((f + 3 * b) / 4); };
    return RgbTriple{blend(fg.r, bg.r), blend(fg.g, bg.g), blend(fg.b, bg.b)};
}

orlith_pdf::Rgb ink(const orlith_model::workbook::Workbook& workbook, Color color) noexcept {
    return to_pdf(color.resolve(workbook.theme).value_or(RgbTriple{0, 0, 0}));
}

Look cell_look(const CellSource& cells, const orlith_model::workbook::Workbook& workbook, std::size_t sheet_index,
               const orlith_model::sheet::Sheet& sheet, std::uint32_t row, std::uint32_t col, CondLooks* cf) {
    const auto* table = sheet.table_at(row, col);
    Look look{table ? cells.table_cell_style(workbook, sheet_index, *table, row, col)
                    : plain_style(workbook, sheet, row, col),
              std::nullopt, std::nullopt};
    // Without a CondLooks, the cell is drawn from its table or own style alone.
    if (cf) look.cf = cf->look(workbook, static_cast<std::uint32_t>(sheet_index), row, col);
    if (look.cf && look.cf->style) merge_differential(look.style, *look.cf->style);
    if (const auto fill = flat_fill(workbook, look.style.fill)) look.fill = to_pdf(*fill);
    // A fill carried by the conditional look itself comes last and replaces whatever the merged
    // style gave.
    if (look.cf && look.cf->fill) look.fill = to_pdf(*look.cf->fill);
    return look;
}

}  // namespace orlith_pages
