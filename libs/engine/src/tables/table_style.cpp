/*
 * Works out how a cell inside a table looks when the table's named style is laid over the cell's
 * own formatting. The style name is split into a family and a number, look() turns those into a
 * few theme colours, and table_cell_style() applies them by the cell's place: header, totals or
 * body. A fill or font colour set on the cell itself wins, while a border the table sets replaces
 * the cell's. Names that can't be read fall back to Medium 2 instead of failing.
 */
#include "orlith_engine/tables/table_style.h"

#include <algorithm>
#include <charconv>

namespace orlith_engine::tables {
namespace {

using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;
using orlith_model::style::Fill;
using orlith_model::style::PatternType;
using orlith_model::style::Style;

constexpr std::string_view PREFIX = "TableStyle";
constexpr std::uint32_t DEFAULT_NUMBER = 2;

// The whole rest must be a number. "+7" gives 7 and "0" is raised to 1, while "", "+", "7x" and a
// value too large for 32 bits give 2. The result is at least 1, which look() needs for number - 1.
std::uint32_t style_number(std::string_view rest) {
    if (rest.starts_with('+')) rest.remove_prefix(1);
    else if (rest.empty()) return DEFAULT_NUMBER;
    std::uint32_t n = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (rest.empty() || ec != std::errc{} || end != rest.data() + rest.size()) return DEFAULT_NUMBER;
    return std::max<std::uint32_t>(n, 1);
}

Fill solid(Color color) {
    Fill fill;
    fill.pattern = PatternType::Solid;
    fill.fg = color;
    return fill;
}

}  // namespace

StyleName parse_style_name(std::string_view name) {
    if (name.starts_with(PREFIX)) name.remove_prefix(PREFIX.size());
    // Matching is case-sensitive and the prefix is optional: "Dark3" gives Dark 3, but "dark3"
    // gives Medium 2.
    for (const std::string_view family : {"Light", "Medium", "Dark"})
        if (name.starts_with(family)) return StyleName{family, style_number(name.substr(family.size()))};
    return StyleName{"Medium", DEFAULT_NUMBER};
}

TableLook look(std::string_view style_name) {
    const StyleName name = parse_style_name(style_name);
    // Colours repeat every seven numbers. Number 2 gives k = 1 and c = 4, number 7 gives c = 9,
    // and numbers 1, 8 and 15 give k = 0, so c = 1.
    const std::uint32_t k = (name.number - 1) % 7;
    const auto c = static_cast<std::uint8_t>(k == 0 ? 1 : k + 3);
    const Color band1 = k == 0 ? Color::Theme(0, -33) : Color::Theme(c, 800);
    TableLook out;
    if (name.family == "Light") {
        out.header_font = name.number <= 7 ? Color::Theme(c, -250) : Color::Auto();
        out.band1 = band1;
        out.line = Color::Theme(c, 0);
        out.total_line = Color::Theme(c, 0);
    } else if (name.family == "Dark") {
        out.header_font = Color::Theme(0, 0);
        out.header_fill = Color::Theme(1, 0);
        out.band1 = Color::Theme(c, -250);
        out.band2 = Color::Theme(c, 0);
        out.total_line = Color::Theme(0, 0);
    } else {
        out.header_font = Color::Theme(0, 0);
        out.header_fill = Color::Theme(c, 0);
        out.band1 = band1;
        if (name.number >= 8) out.line = Color::Theme(c, 400);
        out.total_line = Color::Theme(c, 0);
    }
    return out;
}

Style table_cell_style(const orlith_model::workbook::Workbook& wb, std::size_t sheet_index,
                       const orlith_model::features::Table& table, std::uint32_t row, std::uint32_t col) {
    const auto* sheet = wb.sheet(sheet_index);
    const Style& base = sheet ? wb.styles.get(sheet->style_id(row, col)) : orlith_model::style::default_style();
    // The tests below read base, not this copy, so a fill or colour set here never counts as the
    // cell's own.
    Style out = base;
    const TableLook table_look = look(table.style);
    const auto& r = table.range;
    const bool header = table.header_row && row == r.start.row;
    const bool auto_font = base.font.color == Color::Auto();
    if (header) {
        if (base.fill.pattern == PatternType::None && table_look.header_fill) out.fill = solid(*table_look.header_fill);
        if (auto_font) out.font.color = table_look.header_font;
        out.font.bold = base.font.bold || table_look.header_bold;
        if (table_look.line) out.borders.bottom = BorderLine{BorderStyle::Thin, *table_look.line};
    } else if (table.totals_row && row == r.end.row) {
        out.font.bold = true;
        if (table_look.total_line) out.borders.top = BorderLine{BorderStyle::Double, *table_look.total_line};
    } else {
        const std::uint32_t first_body = r.start.row + (table.header_row ? 1 : 0);
        // Stripes count from the first body row: with a header in row 0, row 1 has i = 0 and can
        // take band1, and row 2 has i = 1.
        const std::uint32_t i = row > first_body ? row - first_body : 0;
        const std::uint32_t j = col - r.start.col;
        if (base.fill.pattern == PatternType::None) {
            std::optional<Color> stripe;
            if (table.banded_rows && i % 2 == 0) stripe = table_look.band1;
            else if (table.banded_cols) stripe = j % 2 == 0 ? table_look.band1 : table_look.band2;
            else stripe = table_look.band2;
            if (stripe) out.fill = solid(*stripe);
        }
        if (table_look.line && table.style.find("Light") != std::string::npos && row == r.end.row)
            out.borders.bottom = BorderLine{BorderStyle::Thin, *table_look.line};
    }
    if ((table.first_col && col == r.start.col) || (table.last_col && col == r.end.col)) out.font.bold = true;
    if (table.style.starts_with("TableStyleDark") && !header && auto_font) out.font.color = Color::Theme(0, 0);
    return out;
}

}  // namespace orlith_engine::tables
