/*
 * Calls a function once per element when arrays arrive in positions its spec marks as lifted, and
 * once directly when none do. The lifted arrays are broadcast to a common grid, while arrays in
 * other positions are passed whole to each call.
 */
#include "orlith_functions/lift.h"

#include <algorithm>
#include <vector>

#include "orlith_core/num.h"
#include "orlith_functions/util.h"

namespace orlith_functions::lift {
namespace {

using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::Value;

struct Lifted {
    std::size_t position;
    // Points into the caller's arguments, not into call_args, whose values are overwritten for
    // each cell.
    const Array* array;
};

// Element (r, c) of a lifted array as the call sees it.
Value element(const Array& a, std::size_t r, std::size_t c) {
    // A single row or column repeats; past the end of a longer one the call receives #N/A as its
    // argument.
    const std::size_t row = a.rows == 1 ? 0 : r;
    const std::size_t col = a.cols == 1 ? 0 : c;
    if (row >= a.rows || col >= a.cols) return Value::error(CellError::NA);
    const Value* v = a.at(row, col);
    return v ? v->scalar() : Value();
}

}  // namespace

Value call_lifted(const FnSpec& spec, std::span<const Arg> args, Ctx& ctx) {
    std::vector<Lifted> lifted;
    std::size_t rows = 0;
    std::size_t cols = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (spec.kind(i) != LIFTED || !args[i].value.is_array()) continue;
        const Array& a = args[i].value.as_array();
        lifted.push_back({i, &a});
        rows = std::max(rows, a.rows);
        cols = std::max(cols, a.cols);
    }
    if (lifted.empty()) return spec.func(args, ctx);

    const auto cells = orlith_core::num::checked_mul(rows, cols);
    if (!cells || *cells > util::MAX_ARRAY_CELLS) return Value::error(CellError::Num);

    std::vector<Arg> call_args(args.begin(), args.end());
    std::vector<Value> results;
    results.reserve(*cells);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            // Only the value is replaced, so the argument's other fields, such as from_ref, stay
            // as the caller set them.
            for (const Lifted& l : lifted) call_args[l.position].value = element(*l.array, r, c);
            Value result = spec.func(call_args, ctx);
            results.push_back(result.is_array() ? result.scalar() : std::move(result));
        }
    }
    // A 1 x 1 grid gives back a plain value instead of an array.
    if (rows == 1 && cols == 1) return std::move(results.front());
    return util::finish(util::array_val(rows, cols, std::move(results)));
}

}  // namespace orlith_functions::lift
