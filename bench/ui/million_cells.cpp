/*
 * Writes the benchmark workbook cell by cell in row order, with each style interned once up front
 * so that the loops pass only its id.
 */
#include "million_cells.h"

#include <string>

#include "orlith_model/style/style.h"

namespace orlith_bench {

void fill_million_cells(orlith_model::workbook::Workbook& book) {
    using namespace orlith_model;
    using orlith_core::value::Value;
    style::Style filled;
    filled.fill = {style::PatternType::Solid, style::Color::Rgb(0xFFF2CC), {}};
    style::Style boxed;
    boxed.borders.bottom = {style::BorderStyle::Thin, {}};
    const auto fill_id = book.styles.intern(filled);
    const auto border_id = book.styles.intern(boxed);
    auto& sheet = *book.sheet_mut(0);
    for (std::uint32_t r = 0; r < 100000; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) {
            sheet.set_value(r, c, c % 2 ? Value::from("item " + std::to_string(r)) : Value::number(r * 10.0 + c));
            if (r % 7 == 0) sheet.set_style(r, c, fill_id);
            // Row 77 is divisible by both 7 and 11, so its cells get both calls, the border id
            // last.
            if (r % 11 == 0) sheet.set_style(r, c, border_id);
        }
}

}  // namespace orlith_bench
