/*
 * Flattens, wraps and joins arrays for the dynamic array functions. Arguments become shared arrays
 * through array_arg, and the first error met is returned as the result. wrap, vstack and hstack
 * build a list of lines, which from_rows turns into the final value; wrap can then turn that value
 * on its side. The two stacking functions share stack_inputs, which limits the cells of the inputs
 * taken together.
 */
#include "orlith_functions/dynamic/stacking.h"

#include <algorithm>
#include <cmath>

#include "orlith_core/num.h"
#include "orlith_functions/dynamic/helpers.h"

namespace orlith_functions::dynamic {
namespace {

constexpr std::int64_t SKIP_BLANKS = 1;
constexpr std::int64_t SKIP_ERRORS = 2;

// The arrays of VSTACK and HSTACK, in order: the first error argument is the
// result, and so is #NUM! once they hold more than the cell limit together.
ErrorOr<std::vector<Source>> stack_inputs(std::span<const Arg> args) {
    if (args.empty()) return CellError::Calc;
    std::vector<Source> arrays;
    std::size_t total = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        ErrorOr<Source> a = array_arg(args, i);
        if (!a) return a.error();
        total += a.value()->data.size();
        if (total > util::MAX_ARRAY_CELLS) return CellError::Num;
        arrays.push_back(std::move(a).value());
    }
    return arrays;
}

}  // namespace

// The options are checked before the array is copied or moved. If every cell is dropped, the
// result is an empty vector rather than an error, so the caller must handle that case.
ErrorOr<std::vector<Value>> flat_filtered(std::span<const Arg> args) {
    ErrorOr<Source> input = array_arg(args, 0);
    if (!input) return input.error();
    std::int64_t ignore = 0;
    if (given(args, 1)) {
        const ErrorOr<double> x = util::num(args, 1);
        if (!x) return x.error();
        ignore = orlith_core::num::saturating_cast<std::int64_t>(x.value());
        // The two flags combine as bits, so the accepted values are 0 to 3, and 3 drops both
        // blanks and errors.
        if (ignore < 0 || ignore > (SKIP_BLANKS | SKIP_ERRORS)) return CellError::Value;
    }
    const ErrorOr<bool> by_column = util::opt_bool(args, 2, false);
    if (!by_column) return by_column.error();
    // Transposing first lets the single loop below read the original column by column.
    const Source working = by_column.value() ? Source(input.value()->transpose()) : std::move(input).value();

    std::vector<Value> kept;
    kept.reserve(working->data.size());
    for (const Value& v : working->data) {
        if (v.is_empty() && (ignore & SKIP_BLANKS)) continue;
        if (v.is_error() && (ignore & SKIP_ERRORS)) continue;
        kept.push_back(v);
    }
    return kept;
}

ErrorOr<Value> wrap(std::span<const Arg> args, bool rows) {
    const ErrorOr<Source> input = array_arg(args, 0);
    if (!input) return input.error();
    const Array& a = *input.value();
    // Only a single row or a single column can be wrapped; this is tested before the count is
    // read, so a bad shape wins over a bad count.
    if (a.rows != 1 && a.cols != 1) return CellError::Value;
    const ErrorOr<double> count = util::num(args, 1);
    if (!count) return count.error();
    if (!std::isfinite(count.value()) || count.value() < 1) return CellError::Num;
    const Value pad = args.size() >= 3 && given(args, 2) ? args[2].value.scalar() : Value::error(CellError::NA);

    const std::size_t n = a.data.size();
    // The count is capped at the number of cells, so a huge count gives one line without padding
    // and cannot overflow the sum below.
    const std::size_t m = std::min(orlith_core::num::saturating_cast<std::size_t>(count.value()), n);
    std::vector<Line> lines;
    // Division rounded up: 7 cells in lines of 3 give (7 + 3 - 1) / 3 = 3 lines, of 3, 3 and 1
    // cells.
    lines.reserve((n + m - 1) / m);
    for (std::size_t at = 0; at < n; at += m) {
        const auto begin = a.data.begin() + static_cast<std::ptrdiff_t>(at);
        lines.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(std::min(m, n - at)));
    }
    ErrorOr<Value> result = from_rows(std::move(lines), pad);
    return rows ? result : transposed(std::move(result));
}

ErrorOr<Value> vstack(std::span<const Arg> args) {
    const ErrorOr<std::vector<Source>> arrays = stack_inputs(args);
    if (!arrays) return arrays.error();
    std::vector<Line> lines;
    for (const Source& a : arrays.value()) {
        std::vector<Line> rows = rows_of(*a);
        std::move(rows.begin(), rows.end(), std::back_inserter(lines));
    }
    return from_rows(std::move(lines), Value::error(CellError::NA));
}

ErrorOr<Value> hstack(std::span<const Arg> args) {
    const ErrorOr<std::vector<Source>> arrays = stack_inputs(args);
    if (!arrays) return arrays.error();
    std::size_t height = 0;
    std::size_t width = 0;
    for (const Source& a : arrays.value()) {
        height = std::max(height, a->rows);
        width += a->cols;
    }
    std::size_t cells = 0;
    // The inputs can fit the limit while their result does not: a 1000 by 1 array beside a 1 by
    // 1000 one holds 2000 cells but needs 1000 by 1001.
    if (__builtin_mul_overflow(height, width, &cells) || cells > util::MAX_ARRAY_CELLS) return CellError::Num;
    std::vector<Line> lines(height);
    for (std::size_t r = 0; r < height; ++r) {
        lines[r].reserve(width);
        for (const Source& a : arrays.value()) {
            if (r < a->rows) {
                const std::span<const Value> row = line(*a, r);
                lines[r].insert(lines[r].end(), row.begin(), row.end());
            } else {
                // A shorter array still fills its full width, which keeps the arrays to its right
                // in their own columns.
                lines[r].insert(lines[r].end(), a->cols, Value::error(CellError::NA));
            }
        }
    }
    return from_rows(std::move(lines), Value::error(CellError::NA));
}

}  // namespace orlith_functions::dynamic
