/*
 * Builds arrays from a size and a few numbers: evenly stepped values or random ones. Both
 * generators have dims check the size first, so a bad size is reported before any other argument
 * is read. They then read their optional numbers with defaults and fill the cells row by row,
 * turning an overflowing cell into an error without failing the rest.
 */
#include "orlith_functions/dynamic/generators.h"

#include <cmath>
#include <vector>

#include "orlith_core/num.h"
#include "orlith_functions/dynamic/helpers.h"

namespace orlith_functions::dynamic {
namespace {

// A size argument, truncated; 1 when not given.
ErrorOr<double> size_at(std::span<const Arg> args, std::size_t i) {
    if (!given(args, i)) return 1.0;
    const ErrorOr<double> x = util::num(args, i);
    if (!x) return x.error();
    return std::trunc(x.value());
}

// Argument i as a number when it is given, else the fallback.
ErrorOr<double> given_num(std::span<const Arg> args, std::size_t i, double fallback) {
    return given(args, i) ? util::num(args, i) : ErrorOr<double>(fallback);
}

// An element that overflows is #NUM! on its own; -0 becomes 0.
Value element(double x) {
    if (!std::isfinite(x)) return Value::error(CellError::Num);
    return Value::number(x == 0 ? 0.0 : x);
}

}  // namespace

// The checks run on doubles, so huge sizes are turned away before the casts to size_t, which are
// valid only for values in range.
ErrorOr<Dims> dims(std::span<const Arg> args) {
    const ErrorOr<double> rows = size_at(args, 0);
    if (!rows) return rows.error();
    const ErrorOr<double> cols = size_at(args, 1);
    if (!cols) return cols.error();
    for (const double n : {rows.value(), cols.value()})
        if (!std::isfinite(n) || n < 0) return CellError::Value;
    // Comes after the test for negatives: -0.5 truncates to -0, which is not below 0, and so ends
    // here as #CALC!.
    if (rows.value() == 0 || cols.value() == 0) return CellError::Calc;
    if (rows.value() > static_cast<double>(MAX_ROWS) || cols.value() > static_cast<double>(MAX_COLS) ||
        rows.value() * cols.value() > static_cast<double>(util::MAX_ARRAY_CELLS))
        return CellError::Num;
    return Dims{static_cast<std::size_t>(rows.value()), static_cast<std::size_t>(cols.value())};
}

ErrorOr<Value> sequence(std::span<const Arg> args) {
    const ErrorOr<Dims> size = dims(args);
    if (!size) return size.error();
    const ErrorOr<double> start = given_num(args, 2, 1.0);
    if (!start) return start.error();
    const ErrorOr<double> step = given_num(args, 3, 1.0);
    if (!step) return step.error();
    const std::size_t n = size.value().rows * size.value().cols;
    std::vector<Value> data;
    data.reserve(n);
    // Each value is computed from its index and not from the one before, so rounding errors do not
    // add up. Two rows by three columns from 10 in steps of 5 give 10, 15, 20 and then 25, 30, 35.
    for (std::size_t i = 0; i < n; ++i) data.push_back(element(static_cast<double>(i) * step.value() + start.value()));
    return util::array_val(size.value().rows, size.value().cols, std::move(data));
}

ErrorOr<Value> randarray(std::span<const Arg> args, Ctx& ctx) {
    const ErrorOr<Dims> size = dims(args);
    if (!size) return size.error();
    const ErrorOr<double> min = given_num(args, 2, 0.0);
    if (!min) return min.error();
    const ErrorOr<double> max = given_num(args, 3, 1.0);
    if (!max) return max.error();
    const ErrorOr<bool> whole = given(args, 4) ? util::boolean(args, 4) : ErrorOr<bool>(false);
    if (!whole) return whole.error();
    if (min.value() > max.value()) return CellError::Value;
    // Whole numbers must lie inside the bounds, so they are rounded inwards: 1.2 to 3.8 allows 2
    // and 3. For 1.2 to 1.8 this gives lo = 2 and hi = 1, and the test below returns #VALUE!.
    const double lo = std::ceil(min.value());
    const double hi = std::floor(max.value());
    if (whole.value() && lo > hi) return CellError::Value;

    const std::size_t n = size.value().rows * size.value().cols;
    std::vector<Value> data;
    data.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // One number is drawn per cell, in row order.
        const double r = ctx.random();
        // With lo = 1, hi = 6 and r = 0.5 this gives floor(3) + 1 = 4. The + 1 gives hi a share
        // equal to the others, and min holds the result at hi should the product round up to hi -
        // lo + 1.
        const double x = whole.value() ? std::min(std::floor(r * (hi - lo + 1)) + lo, hi)
                                       : r * (max.value() - min.value()) + min.value();
        data.push_back(element(x));
    }
    return util::array_val(size.value().rows, size.value().cols, std::move(data));
}

}  // namespace orlith_functions::dynamic
