#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "orlith_model/features/table.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_model/style/style.h"

// What a table's style name lays over the cells of the table.
namespace orlith_engine::tables {

using orlith_model::style::Color;

struct StyleName {
    std::string_view family;  // "Light", "Medium" or "Dark"
    std::uint32_t number = 2;  // at least 1
};

// "TableStyleMedium9" → Medium 9; the prefix is optional, and anything
// unreadable is Medium 2.
StyleName parse_style_name(std::string_view name);

// The colours of a table style.
struct TableLook {
    Color header_font;  // for header cells whose own font colour is automatic
    std::optional<Color> header_fill;
    std::optional<Color> band1;  // the first stripe
    std::optional<Color> band2;  // the second stripe, and every body cell without striping
    std::optional<Color> line;   // thin, under the header (and under the last row of Light styles)
    std::optional<Color> total_line;  // double, above the totals row
    bool header_bold = true;
};

TableLook look(std::string_view style_name);

// The cell's effective style with the table's formatting laid over it; the
// table's range holds the cell. Interns nothing.
orlith_model::style::Style table_cell_style(const orlith_model::workbook::Workbook& wb, std::size_t sheet,
                                            const orlith_model::features::Table& table, std::uint32_t row,
                                            std::uint32_t col);

}  // namespace orlith_engine::tables
