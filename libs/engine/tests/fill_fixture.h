#pragma once

// Sheets for fill tests: cells written as typed-looking texts, read back as one line.

#include <charconv>
#include <string>
#include <string_view>

#include "orlith_core/date.h"
#include "orlith_model/sheet/workbook.h"
#include "sheet_fixture.h"

namespace orlith_engine::testing {

inline double ymd(int y, int m, int d) {
    return *orlith_core::date::serial_from_ymd(orlith_core::date::DateSystem::D1900, y, m, d);
}

inline orlith_model::style::StyleId format_style(orlith_model::workbook::Workbook& wb, std::string_view code) {
    orlith_model::style::Style style = wb.styles.get(0);
    style.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr(code));
    return wb.styles.intern(std::move(style));
}

// "=B1" a formula, "'x" or any other non-number a text, "" nothing, else a number.
inline orlith_model::cell::Cell cell_of(std::string_view text, orlith_model::style::StyleId style = 0) {
    using orlith_model::cell::Cell;
    if (!text.empty() && text.front() == '=') {
        return Cell{{}, orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(text)), style};
    }
    double x = 0;
    const std::string owned(text);
    std::size_t used = 0;
    try {
        x = std::stod(owned, &used);
    } catch (...) {
        used = 0;
    }
    if (used == owned.size() && used > 0) return Cell{Value::number(x), {}, style};
    return Cell{Value::from(text.substr(!text.empty() && text.front() == '\'' ? 1 : 0)), {}, style};
}

inline void put(orlith_model::sheet::Sheet& sheet, std::string_view a1, std::string_view text,
                orlith_model::style::StyleId style = 0) {
    const CellRef at = cell(a1);
    sheet.set_cell(at.row, at.col, cell_of(text, style));
}

// The cells of a range in row-major order, "|" between: formulas as "=text",
// numbers in shortest round-trip form, texts as they are, nothing for no cell.
inline std::string shown(const orlith_model::sheet::Sheet& sheet, std::string_view a1) {
    std::string out;
    bool first = true;
    for (const CellRef at : range(a1).iter()) {
        if (!first) out += '|';
        first = false;
        const orlith_model::cell::Cell* c = sheet.cells.get(at.row, at.col);
        if (c == nullptr) continue;
        if (c->formula) {
            out += "=" + c->formula.text();
        } else if (c->value.is_number()) {
            char buf[32];
            out.append(buf, std::to_chars(buf, buf + sizeof buf, c->value.as_number()).ptr);
        } else if (c->value.is_text()) {
            out += std::string(c->value.as_text().view());
        } else if (c->value.is_error()) {
            out += c->value.display();
        }
    }
    return out;
}

}  // namespace orlith_engine::testing
