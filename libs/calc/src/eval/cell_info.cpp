// CELL: one property of one cell, read from the workbook.
#include <cmath>
#include <string>

#include "orlith_calc/eval/cell_format.h"
#include "orlith_calc/eval/evaluator.h"
#include "orlith_core/utf8.h"

namespace orlith_calc::eval {

namespace {

using orlith_model::sheet::Sheet;

// Characters that fit a column; 8.43 on a sheet that does not exist, 0 when hidden.
double width_in_characters(const Sheet* sheet, std::uint32_t col) {
    if (!sheet) return 8.43;
    const auto line = sheet->cols->find(col);
    const bool known = line != sheet->cols->end();
    if (known && line->second.hidden) return 0;
    const double w = known && line->second.size ? *line->second.size : sheet->default_col_width;
    // The two formulas meet at a size of 12, where both give 1. Below it the result is a plain
    // fraction, so 6 gives 0.5. Above it, 64 gives 59 / 7 + 0.005 = 8.4336, cut to 8.43.
    if (w <= 12) return std::round(w / 12 * 100) / 100;
    return std::trunc(((w - 5) / 7 + 0.005) * 100) / 100;
}

}  // namespace

// The property name is matched without regard to ASCII case. The reference is resolved before the
// name is looked at, so a bad reference gives its error even when the name is unknown too.
Ev Evaluator::cell_info(std::span<const Expr> args) {
    if (args.empty()) return CellError::Value;
    auto info = value(args[0]).scalar().to_text();
    if (!info) return info.error();
    const std::string type = orlith_core::utf8::ascii_lowercase(info.value());

    std::uint32_t target_sheet = sheet;
    CellRef target = cell;
    // With the reference left out or blank, the evaluator's own sheet and cell stay the target.
    if (args.size() > 1 && !args[1].is(Expr::Kind::Missing)) {
        const Ev r = eval(args[1]);
        if (!r.is_ref()) return CellError::Value;
        if (r.as_areas().empty()) return CellError::Ref;
        // The first area's top left cell stands for the whole reference: B2:D9 reads B2.
        const Area& a = r.as_areas()[0];
        target_sheet = a.sheet;
        target = a.range.start;
    }
    const auto& book = host.workbook();
    const Sheet* s = book.sheet(target_sheet);

    if (type == "address") {
        // Rows are stored from zero, so row 4 prints as 5; widening first keeps the addition from
        // wrapping.
        const std::string row = std::to_string(std::uint64_t{target.row} + 1);
        return Value::from("$" + orlith_core::addr::col_to_letters(target.col) + "$" + row);
    }
    if (type == "row") return Value::number(static_cast<double>(target.row) + 1);
    if (type == "col") return Value::number(static_cast<double>(target.col) + 1);
    if (type == "contents") return host.cell_value(target_sheet, target.row, target.col);
    if (type == "type") {
        const Value v = host.cell_value(target_sheet, target.row, target.col);
        // Errors, numbers and booleans all fall under "v".
        return Value::from(v.is_empty() ? "b" : v.is_text() ? "l" : "v");
    }
    if (type == "format") {
        if (!s) return Value::from(cell_format_code(""));
        return Value::from(cell_format_code(book.styles.get(s->style_id(target.row, target.col)).num_fmt.code()));
    }
    if (type == "width") {
        // Rounded a second time, to whole characters: 8.43 answers 8.
        const double chars = std::round(width_in_characters(s, target.col));
        if (!std::isfinite(chars)) return CellError::Num;
        return Value::number(chars);
    }
    if (type == "protect") {
        // A sheet that does not exist counts as unlocked.
        const bool locked = s && book.styles.get(s->style_id(target.row, target.col)).protection.locked;
        return Value::number(locked ? 1 : 0);
    }
    if (type == "sheetname") return s ? Value::from(s->name) : Value::from("");
    if (type == "filename" || type == "prefix") return Value::from("");
    if (type == "color" || type == "parentheses") return Value::number(0);
    return CellError::Value;
}

}  // namespace orlith_calc::eval
