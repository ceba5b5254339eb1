/*
 * Cuts an array down to leading or trailing rows and columns, picks lines by position, or enlarges
 * it with padding. Each function reads its array through array_arg, which gives a full, non-empty
 * grid, then checks its counts and builds a new value. Cutting and choosing leave the copying to
 * pick_lines, and choosing columns is done as choosing rows of the transposed array.
 */
#include "orlith_functions/dynamic/cutting.h"

#include <cstdint>
#include <numeric>
#include <vector>

#include "orlith_core/num.h"
#include "orlith_functions/dynamic/helpers.h"

namespace orlith_functions::dynamic {
namespace {

struct Span {
    std::size_t begin;
    std::size_t end;
};

// The part of [0, size) that TAKE or DROP keeps for count k.
ErrorOr<Span> kept(std::int64_t k, std::size_t size, bool take) {
    // Negating in unsigned arithmetic is defined even for the smallest int64, where a signed
    // negation would overflow.
    const std::uint64_t magnitude = k < 0 ? 0 - static_cast<std::uint64_t>(k) : static_cast<std::uint64_t>(k);
    // A count beyond the size is cut to the size, so TAKE then keeps the whole axis and DROP has
    // nothing left.
    const std::size_t m = static_cast<std::size_t>(std::min<std::uint64_t>(magnitude, size));
    Span s{0, size};
    if (take) {
        if (k == 0) return CellError::Calc;
        // With size 5 and k = -2, TAKE keeps [3, 5) and DROP, below, keeps [0, 3).
        s = k > 0 ? Span{0, m} : Span{size - m, size};
    } else {
        s = k >= 0 ? Span{m, size} : Span{0, size - m};
    }
    if (s.begin == s.end) return CellError::Calc;
    return s;
}

}  // namespace

ErrorOr<Value> take_drop(std::span<const Arg> args, bool take) {
    const ErrorOr<Source> input = array_arg(args, 0);
    if (!input) return input.error();
    // This refers into the Source, so input must stay alive until the result is built.
    const Array& a = *input.value();
    Span rows{0, a.rows};
    Span cols{0, a.cols};
    const ErrorOr<std::optional<std::int64_t>> row_count = opt_count(args, 1);
    if (!row_count) return row_count.error();
    // A count that is not given leaves its axis whole, which differs from a count of 0: TAKE
    // answers that with #CALC!.
    if (row_count.value()) {
        const ErrorOr<Span> s = kept(*row_count.value(), a.rows, take);
        if (!s) return s.error();
        rows = s.value();
    }
    const ErrorOr<std::optional<std::int64_t>> col_count = opt_count(args, 2);
    if (!col_count) return col_count.error();
    if (col_count.value()) {
        const ErrorOr<Span> s = kept(*col_count.value(), a.cols, take);
        if (!s) return s.error();
        cols = s.value();
    }
    std::vector<std::size_t> lines(rows.end - rows.begin);
    // Lists the kept row numbers so that pick_lines can trim rows and columns in one copy.
    std::iota(lines.begin(), lines.end(), rows.begin);
    return pick_lines(a, lines, cols.begin, cols.end);
}

ErrorOr<Value> choose_lines(std::span<const Arg> args, bool rows) {
    ErrorOr<Source> input = array_arg(args, 0);
    if (!input) return input.error();
    // For columns the transposed copy is owned by working, and the result is transposed back at
    // the end.
    const Source working = rows ? std::move(input).value() : Source(input.value()->transpose());
    const Array& a = *working;
    const auto lines = static_cast<std::int64_t>(a.rows);

    std::vector<std::size_t> picked;
    for (std::size_t p = 1; p < args.size(); ++p) {
        const ErrorOr<std::vector<std::int64_t>> positions = int_list(args[p]);
        if (!positions) return positions.error();
        for (const std::int64_t k : positions.value()) {
            // Positions count from 1, or from the end when negative: with 4 lines, -1 becomes
            // index 3. Zero and anything past either end is #VALUE!. Repeats are allowed and copy
            // the line again.
            if (k >= 1 && k <= lines) picked.push_back(static_cast<std::size_t>(k - 1));
            else if (k <= -1 && k >= -lines) picked.push_back(static_cast<std::size_t>(lines + k));
            else return CellError::Value;
            // Tested while collecting, so a long list stops early. Dividing the limit avoids an
            // overflowing product, and a.cols is not 0 because array_arg never yields an empty
            // array.
            if (picked.size() > util::MAX_ARRAY_CELLS / a.cols) return CellError::Num;
        }
    }
    ErrorOr<Value> result = pick_lines(a, picked);
    return rows ? result : transposed(std::move(result));
}

ErrorOr<Value> expand(std::span<const Arg> args) {
    const ErrorOr<Source> input = array_arg(args, 0);
    if (!input) return input.error();
    const Array& a = *input.value();
    // Counts are at most 1e15, so their product cannot overflow once each is in range.
    const ErrorOr<std::optional<std::int64_t>> row_count = opt_count(args, 1);
    if (!row_count) return row_count.error();
    const std::int64_t h = row_count.value().value_or(static_cast<std::int64_t>(a.rows));
    const ErrorOr<std::optional<std::int64_t>> col_count = opt_count(args, 2);
    if (!col_count) return col_count.error();
    const std::int64_t w = col_count.value().value_or(static_cast<std::int64_t>(a.cols));
    // Growing is allowed but shrinking is not. Since the input has at least one row and column,
    // this also makes h and w positive for the casts to size_t.
    if (w < static_cast<std::int64_t>(a.cols) || h < static_cast<std::int64_t>(a.rows)) return CellError::Value;
    if (h > static_cast<std::int64_t>(MAX_ROWS) || w > static_cast<std::int64_t>(MAX_COLS) ||
        h * w > static_cast<std::int64_t>(util::MAX_ARRAY_CELLS))
        return CellError::Num;

    // Without a pad argument the new cells hold #N/A. A reference to a blank cell counts as given.
    const Value pad = args.size() >= 4 && given(args, 3) ? args[3].value.scalar() : Value::error(CellError::NA);
    std::vector<Value> data;
    const auto rows = static_cast<std::size_t>(h);
    const auto cols = static_cast<std::size_t>(w);
    data.reserve(rows * cols);
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c) data.push_back(r < a.rows && c < a.cols ? a.data[r * a.cols + c] : pad);
    return util::array_val(rows, cols, std::move(data));
}

}  // namespace orlith_functions::dynamic
