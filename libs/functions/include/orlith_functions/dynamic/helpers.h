#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"
#include "orlith_functions/util.h"

// What every function of the family shares: the "given" rule, reading counts
// and position lists, and building results from lines. A line is one row of
// the array a function works on; functions that work on columns transpose.
namespace orlith_functions::dynamic {

using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

using Line = std::vector<Value>;

// The most rows and columns a result may have where a size is asked for.
inline constexpr std::size_t MAX_ROWS = 1'048'576;
inline constexpr std::size_t MAX_COLS = 16'384;

// Argument i is given when present and either not blank or read from cells: a
// reference to an empty cell is given, an omitted argument is not.
bool given(std::span<const Arg> args, std::size_t i) noexcept;

// A rectangular array from lines of any lengths, short ones padded at their
// end: #CALC! for no lines or no columns, #NUM! beyond the cell limit.
ErrorOr<Value> from_rows(std::vector<Line> rows, const Value& pad);

// Copies of an array's rows.
std::vector<Line> rows_of(const Array& array);

// The whole numbers of an argument in row order, truncated: text that is no
// number, or a number not finite or beyond 1e15, is #VALUE!; an error is itself.
ErrorOr<std::vector<std::int64_t>> int_list(const Arg& arg);

// An optional whole-number argument: none when not given, #NUM! when not
// finite or beyond 1e15, else truncated.
ErrorOr<std::optional<std::int64_t>> opt_count(std::span<const Arg> args, std::size_t i);

// An argument as a rectangular array: borrowed when it is one, else a copy
// (a scalar as 1 x 1; an array read from a document with cells missing gets
// blanks there), so every line can be read whole.
class Source {
public:
    explicit Source(const Value& value);
    explicit Source(Array array) : owned_(std::move(array)) {}
    const Array& operator*() const noexcept { return owned_ ? *owned_ : *borrowed_; }
    const Array* operator->() const noexcept { return &**this; }

private:
    const Array* borrowed_ = nullptr;
    std::optional<Array> owned_;
};

// An optional array argument: none when not given; an error value is the result.
ErrorOr<std::optional<Source>> opt_arr(std::span<const Arg> args, std::size_t i);

// Argument i as an array: #VALUE! when absent, its error when it holds one.
ErrorOr<Source> array_arg(std::span<const Arg> args, std::size_t i);

// Copies of the given lines of an array, columns [col_begin, col_end) of each,
// as an array: #CALC! for none, #NUM! beyond the cell limit, checked before
// anything is copied.
ErrorOr<Value> pick_lines(const Array& array, std::span<const std::size_t> lines, std::size_t col_begin,
                          std::size_t col_end);
inline ErrorOr<Value> pick_lines(const Array& array, std::span<const std::size_t> lines) {
    return pick_lines(array, lines, 0, array.cols);
}

// An array result with rows and columns swapped; anything else as it is.
ErrorOr<Value> transposed(ErrorOr<Value> result);

// Line r of an array: its elements in column order.
inline std::span<const Value> line(const Array& array, std::size_t r) noexcept {
    return std::span<const Value>(array.data).subspan(r * array.cols, array.cols);
}

}  // namespace orlith_functions::dynamic
