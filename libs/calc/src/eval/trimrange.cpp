// Trimmed references: the trim operators, TRIMRANGE, and whole lines clipped to
// the used part of their sheet.
#include <cmath>
#include <optional>
#include <vector>

#include "orlith_calc/eval/evaluator.h"

namespace orlith_calc::eval {

using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_formula::ast::TrimMode;

namespace {

// Zero-based, inclusive rows and columns of a row-major block.
struct Bounds {
    std::size_t first_row, last_row, first_col, last_col;
};

// The rows and columns that bound every non-blank value; none when all are blank.
// Each edge stops at its first non-blank line, and the column scans only look
// inside the rows already found.
std::optional<Bounds> non_blank_bounds(const std::vector<Value>& values, std::size_t rows, std::size_t cols) {
    const auto blank = [&](std::size_t r, std::size_t c) { return values[r * cols + c].is_empty(); };
    const auto row_blank = [&](std::size_t r) {
        for (std::size_t c = 0; c < cols; ++c)
            if (!blank(r, c)) return false;
        return true;
    };
    // With zero rows, rows - 1 wraps around, but the check after the first loop returns before
    // last_row is read.
    Bounds b{0, rows - 1, 0, cols - 1};
    while (b.first_row < rows && row_blank(b.first_row)) ++b.first_row;
    // Past this check some value is known to be non-blank, which is what lets the remaining edge
    // loops run without a bounds test.
    if (b.first_row == rows) return std::nullopt;
    while (row_blank(b.last_row)) --b.last_row;
    const auto col_blank = [&](std::size_t c) {
        for (std::size_t r = b.first_row; r <= b.last_row; ++r)
            if (!blank(r, c)) return false;
        return true;
    };
    while (col_blank(b.first_col)) ++b.first_col;
    while (col_blank(b.last_col)) --b.last_col;
    return b;
}

}  // namespace

// Clips just those areas that span the full height or width of the sheet; a bounded range such as
// A1:B20 comes back as written, even where it reaches past the used cells.
Area Evaluator::trim_lines(const Area& area) {
    const RangeRef& r = area.range;
    const bool all_rows = r.start.row == 0 && r.end.row == MAX_ROW;
    const bool all_cols = r.start.col == 0 && r.end.col == MAX_COL;
    if (!all_rows && !all_cols) return area;
    return clip_to_used(area);
}

// Trims a reference to a smaller reference and an array to a smaller array, so a trimmed reference
// can still be used as one. A lambda or a reference of several areas gives a value error, and
// input with nothing but blanks gives #CALC! once a side is to be trimmed.
Ev Evaluator::trim_ev(const Ev& e, const TrimFlags& flags) {
    const bool any = flags.leading_rows || flags.trailing_rows || flags.leading_cols || flags.trailing_cols;
    if (e.is_lambda()) return CellError::Value;
    if (e.is_ref()) {
        const Area* area = e.single_area();
        if (!area) return CellError::Value;
        if (!any) return *area;
        // Clipping comes before the size check and the read, so a whole-column reference is
        // measured by its used part.
        const Area a = clip_to_used(*area);
        if (a.cells() > MAX_AREA_CELLS) return CellError::Num;
        const auto values = host.range_values(a.sheet, a.range);
        if (values.size() != a.cells()) return CellError::Value;
        const auto b = non_blank_bounds(values, a.rows(), a.cols());
        if (!b) return CellError::Calc;
        // Sides without a flag keep the clipped edge rather than the one first written.
        Area out = a;
        const RangeRef& r = a.range;
        if (flags.leading_rows) out.range.start.row = r.start.row + static_cast<std::uint32_t>(b->first_row);
        // last_row counts from the top of the block, so the new end is also built from the start:
        // a block starting at row 4 with last_row 5 ends at row 9.
        if (flags.trailing_rows) out.range.end.row = r.start.row + static_cast<std::uint32_t>(b->last_row);
        if (flags.leading_cols) out.range.start.col = r.start.col + static_cast<std::uint32_t>(b->first_col);
        if (flags.trailing_cols) out.range.end.col = r.start.col + static_cast<std::uint32_t>(b->last_col);
        return out;
    }
    const Value& v = e.as_value();
    if (v.is_empty()) return any ? Ev(CellError::Calc) : e;
    if (!v.is_array() || !any) return e;
    const Array& array = v.as_array();
    const auto b = non_blank_bounds(array.data, array.rows, array.cols);
    if (!b) return CellError::Calc;
    const std::size_t top = flags.leading_rows ? b->first_row : 0;
    const std::size_t bottom = flags.trailing_rows ? b->last_row : array.rows - 1;
    const std::size_t left = flags.leading_cols ? b->first_col : 0;
    const std::size_t right = flags.trailing_cols ? b->last_col : array.cols - 1;
    std::vector<Value> kept;
    kept.reserve((bottom - top + 1) * (right - left + 1));
    for (std::size_t r = top; r <= bottom; ++r)
        for (std::size_t c = left; c <= right; ++c) kept.push_back(array.data[r * array.cols + c]);
    auto out = Array::make(bottom - top + 1, right - left + 1, std::move(kept));
    if (!out) return CellError::Value;
    return Value::from(std::move(*out));
}

Ev Evaluator::trim_ref(const Expr& operand, TrimMode mode) {
    const bool leading = mode != TrimMode::Trailing;
    const bool trailing = mode != TrimMode::Leading;
    return trim_ev(eval(operand), TrimFlags{leading, trailing, leading, trailing});
}

orlith_core::value::ErrorOr<Evaluator::TrimPair> Evaluator::trim_mode(std::span<const Expr> args,
                                                                      std::size_t position) {
    const Value code = arg_num(args, position, 3);
    if (code.is_error()) return code.as_error();
    // Fractions are dropped first, so 3.9 is read as 3 and -0.5 as zero.
    const double x = std::trunc(code.as_number());
    // Written as a negated range test so that a NaN fails it too and does not reach the cast.
    if (!(x >= 0 && x <= 3)) return CellError::Value;
    const int n = static_cast<int>(x);
    // The code works as two bits: 1 trims the leading side, 2 the trailing side, 3 both and 0
    // neither.
    return TrimPair{n == 1 || n == 3, n == 2 || n == 3};
}

// Both modes are read before the range is evaluated, so a bad mode returns its error without that
// work, and the row mode's error wins over the column mode's.
Ev Evaluator::trim_range(std::span<const Expr> args) {
    if (args.empty() || args.size() > 3) return CellError::Value;
    const auto rows = trim_mode(args, 1);
    if (!rows) return rows.error();
    const auto cols = trim_mode(args, 2);
    if (!cols) return cols.error();
    const TrimPair& r = rows.value();
    const TrimPair& c = cols.value();
    return trim_ev(eval(args[0]), TrimFlags{r.leading, r.trailing, c.leading, c.trailing});
}

}  // namespace orlith_calc::eval
