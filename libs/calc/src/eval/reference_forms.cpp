// The forms that look at a reference rather than its values: ROW, COLUMN, ROWS,
// COLUMNS, ISFORMULA, FORMULATEXT, SHEET and SHEETS; and TEXT.
#include <string>
#include <vector>

#include "orlith_calc/eval/evaluator.h"
#include "orlith_calc/eval/operators.h"
#include "orlith_numfmt/text_function.h"

namespace orlith_calc::eval {

// Yields one-based line numbers: a single number when the area covers one line, otherwise an array
// running the same way as the lines. Zero-based rows 1 to 3 give the column {2;3;4}. Without an
// argument it answers for the formula's own cell, and of several areas only the first counts.
Ev Evaluator::row_or_column(std::span<const Expr> args, bool row) {
    if (args.empty() || args[0].is(Expr::Kind::Missing))
        return Value::number(static_cast<double>(row ? cell.row : cell.col) + 1);
    const Ev r = eval(args[0]);
    if (r.is_lambda()) return CellError::Value;
    // A plain value has no position, so it becomes CellError::Value, but an error passes through
    // as it is.
    if (r.is_value()) return r.is_error() ? r : Ev(CellError::Value);
    if (r.as_areas().empty()) return CellError::Ref;
    const Area a = trim_lines(r.as_areas()[0]);
    const std::uint32_t first = row ? a.range.start.row : a.range.start.col;
    const std::uint32_t last = row ? a.range.end.row : a.range.end.col;
    if (first == last) return Value::number(static_cast<double>(first) + 1);
    std::vector<Value> numbers;
    numbers.reserve(last - first + 1);
    for (std::uint32_t i = first; i <= last; ++i) numbers.push_back(Value::number(static_cast<double>(i) + 1));
    return Value::from(row ? Array::column(std::move(numbers)) : Array::row(std::move(numbers)));
}

// A reference's own size, unclipped: ROWS(A:A) is 1048576.
Ev Evaluator::rows_or_columns(std::span<const Expr> args, bool rows) {
    if (args.size() != 1) return CellError::Value;
    const Ev r = eval(args[0]);
    if (r.is_lambda()) return CellError::Value;
    if (r.is_ref()) {
        // A reference made of several areas has no one size, hence CellError::Ref.
        const Area* a = r.single_area();
        if (!a) return CellError::Ref;
        return Value::number(static_cast<double>(rows ? a->rows() : a->cols()));
    }
    const Value& v = r.as_value();
    if (v.is_error()) return r;
    // A lone value counts as one row by one column.
    if (!v.is_array()) return Value::number(1);
    return Value::number(static_cast<double>(rows ? v.as_array().rows : v.as_array().cols));
}

// Formats a value by a format code. When either argument is an array, zip2 applies the same step
// to paired elements, so one bad element yields an error in its own place only.
Ev Evaluator::text(std::span<const Expr> args) {
    if (args.size() != 2) return CellError::Value;
    const Value v = value(args[0]);
    const Value f = value(args[1]);
    const DateSystem system = date_system();
    const auto one = [system](const Value& x, const Value& format) {
        // The value's own error wins over one from the format, which is not even converted to text
        // in that case.
        if (x.is_error()) return x;
        const auto code = format.to_text();
        if (!code) return Value::error(code.error());
        auto shown = orlith_numfmt::text_function(x, code.value(), system);
        if (!shown) return Value::error(shown.error());
        return Value::from(shown.value());
    };
    if (!v.is_array() && !f.is_array()) return one(v, f);
    return zip2(v, f, one);
}

// Looks only at the top-left cell of the first area. Anything that is not a reference gives
// CellError::NA in both modes.
Ev Evaluator::formula_of(std::span<const Expr> args, bool as_text) {
    if (args.empty()) return CellError::NA;
    const Ev r = eval(args[0]);
    if (!r.is_ref() || r.as_areas().empty()) return CellError::NA;
    const Area& a = r.as_areas()[0];
    const auto* s = host.workbook().sheet(a.sheet);
    // Either the sheet or the cell may be absent; both end as a null c, which reads as having no
    // formula.
    const auto* c = s ? s->cells.get(a.range.start.row, a.range.start.col) : nullptr;
    const bool has_formula = c && c->formula;
    if (!as_text) return Value::boolean(has_formula);
    if (!has_formula) return CellError::NA;
    return Value::from("=" + c->formula.text());
}

// With count set it tells how many sheets a reference covers, otherwise the one-based number of a
// sheet. Without an argument these are the workbook's sheet count and the formula's own sheet.
Ev Evaluator::sheet_number(std::span<const Expr> args, bool count) {
    const auto& book = host.workbook();
    if (args.empty()) return Value::number(static_cast<double>(count ? book.sheets.size() : std::size_t{sheet} + 1));
    const Ev r = eval(args[0]);
    if (r.is_ref() && (count || !r.as_areas().empty())) {
        const Areas& areas = r.as_areas();
        if (!count) return Value::number(static_cast<double>(areas[0].sheet) + 1);
        // Runs of areas on one sheet count once.
        std::size_t sheets = 0;
        // Adds one wherever the sheet differs from the area before: sheets 0, 0, 1 add 1, 0 and 1,
        // giving 2. The i == 0 test comes first so that areas[i - 1] is not read before the start.
        for (std::size_t i = 0; i < areas.size(); ++i) sheets += i == 0 || areas[i].sheet != areas[i - 1].sheet;
        return Value::number(static_cast<double>(sheets));
    }
    // Text is taken as a sheet name only when asking for a number; an unknown name falls through
    // to CellError::NA.
    if (!count && r.is_value() && r.as_value().is_text()) {
        const auto index = book.sheet_index(r.as_value().as_text().view());
        if (index) return Value::number(static_cast<double>(*index) + 1);
    }
    return CellError::NA;
}

}  // namespace orlith_calc::eval
