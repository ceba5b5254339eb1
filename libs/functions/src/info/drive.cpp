/*
 * Runs a function body over arguments that may be arrays, calling it once for plain arguments or
 * once per cell of a broadcast grid. drive picks the mode with the lift test, sizes the grid from
 * the array arguments and collects the answers row by row. An error from one cell stays in that
 * cell, while a grid that is too large fails the whole call.
 */
#include <algorithm>
#include <vector>

#include "orlith_core/num.h"
#include "orlith_functions/info.h"
#include "orlith_functions/util.h"

namespace orlith_functions::info {
namespace {

using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

// Element (r, c) of an array argument as one call of the body sees it.
Value element(const Array& a, std::size_t r, std::size_t c) {
    // A dimension of 1 repeats across the grid and a larger one does not, so a 2 x 1 array beside
    // a 3 x 1 array gives #N/A in the third row.
    const std::size_t row = a.rows == 1 ? 0 : r;
    const std::size_t col = a.cols == 1 ? 0 : c;
    if (row >= a.rows || col >= a.cols) return Value::error(CellError::NA);
    const Value* v = a.at(row, col);
    return v ? *v : Value();
}

ErrorOr<Value> run_scalar(std::span<const Arg> args, Body body) {
    std::vector<Value> values;
    values.reserve(args.size());
    for (const Arg& a : args) values.push_back(a.value);
    ErrorOr<Value> result = body(values);
    // A blank answer becomes 0 here; the array path in drive has no such step of its own.
    if (result && result.value().is_empty()) return Value::number(0);
    return result;
}

}  // namespace

ErrorOr<Value> drive(std::span<const Arg> args, LiftTest lifted, Body body) {
    bool array_mode = false;
    // One array in a lifted position is enough to switch modes. From then on the other array
    // arguments are split into elements too, lifted or not.
    for (std::size_t i = 0; i < args.size() && !array_mode; ++i) array_mode = lifted(i) && args[i].value.is_array();
    if (!array_mode) return run_scalar(args, body);

    std::size_t rows = 1;
    std::size_t cols = 1;
    for (const Arg& a : args) {
        if (!a.value.is_array()) continue;
        rows = std::max(rows, a.value.as_array().rows);
        cols = std::max(cols, a.value.as_array().cols);
    }
    // Checked before anything is reserved, so neither an overflowing product nor a huge grid
    // reaches the allocation.
    const auto cells = orlith_core::num::checked_mul(rows, cols);
    if (!cells || *cells > util::MAX_ARRAY_CELLS) return CellError::Num;

    std::vector<Value> values;
    values.reserve(args.size());
    for (const Arg& a : args) values.push_back(a.value);
    std::vector<Value> results;
    results.reserve(*cells);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            // Only array positions are refilled for each cell; the other slots keep the values
            // copied in above.
            for (std::size_t i = 0; i < args.size(); ++i)
                if (args[i].value.is_array()) values[i] = element(args[i].value.as_array(), r, c);
            ErrorOr<Value> result = body(values);
            if (!result) {
                results.push_back(Value::error(result.error()));
                continue;
            }
            Value v = std::move(result).value();
            results.push_back(v.is_array() ? v.scalar() : std::move(v));
        }
    }
    return util::array_val(rows, cols, std::move(results));
}

}  // namespace orlith_functions::info
