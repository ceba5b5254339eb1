#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "orlith_core/shared_str.h"
#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

// How every function reads its arguments and returns its result. Text read as a
// number is trimmed and read like typed input in the 1900 date system.
namespace orlith_functions::util {

using orlith_core::SharedStr;
using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

// The most cells an array result may hold.
inline constexpr std::size_t MAX_ARRAY_CELLS = 10'000'000;

// An array's first element, followed through nested arrays; a blank for an array
// without elements. Any other value is itself.
const Value& top_left(const Value& value) noexcept;

// Argument i. An absent one is #VALUE!; an array stands for its top-left value.
ErrorOr<double> num(std::span<const Arg> args, std::size_t i);
// Whole numbers: not finite or beyond 2^53 in magnitude is #NUM!, else truncated.
ErrorOr<std::int64_t> int_(std::span<const Arg> args, std::size_t i);
ErrorOr<bool> boolean(std::span<const Arg> args, std::size_t i);
// A Text argument is shared as it is; other kinds are converted.
ErrorOr<SharedStr> text(std::span<const Arg> args, std::size_t i);

// The same, with `fallback` when argument i is absent (a present blank is not absent).
ErrorOr<double> opt_num(std::span<const Arg> args, std::size_t i, double fallback);
ErrorOr<std::int64_t> opt_int(std::span<const Arg> args, std::size_t i, std::int64_t fallback);
ErrorOr<bool> opt_bool(std::span<const Arg> args, std::size_t i, bool fallback);

// The numbers of an aggregate, in argument and row order; the first error met is
// the result. Text and booleans from cells and inside arrays are skipped by
// `numbers` and read as 0 (text) or 1/0 (booleans) by `numbers_a`.
ErrorOr<std::vector<double>> numbers(std::span<const Arg> args);
ErrorOr<std::vector<double>> numbers_a(std::span<const Arg> args);
// Calls f(x) for every number `numbers` (`numbers_a`) collects, in the same
// order, without building the list: the count of numbers, or the first error met.
template <typename F>
ErrorOr<std::size_t> each_number(std::span<const Arg> args, F&& f);
template <typename F>
ErrorOr<std::size_t> each_number_a(std::span<const Arg> args, F&& f);
// The numbers of one value: an array gives its number elements (the first error
// element is the result), a blank nothing, a scalar itself read as a number.
ErrorOr<std::vector<double>> array_numbers(const Value& value);

// Every argument, an array contributing its elements in row order (one level).
std::vector<Value> flatten(std::span<const Arg> args);

// An array argument as it is, or any other value as a new 1 x 1 array.
class ArrayArg {
public:
    explicit ArrayArg(const Value& value);
    const Array& operator*() const noexcept { return owned_ ? *owned_ : *borrowed_; }
    const Array* operator->() const noexcept { return &**this; }

private:
    const Array* borrowed_ = nullptr;
    std::optional<Array> owned_;
};
ArrayArg as_array(const Value& value);

// An array value: #NUM! beyond MAX_ARRAY_CELLS, #CALC! for a shape Array::make refuses.
ErrorOr<Value> array_val(std::size_t rows, std::size_t cols, std::vector<Value> values);

// Every function's result passes through here: an error becomes its value, a
// number that is not finite #NUM!, -0 becomes 0, and a text over 32,767
// characters #VALUE!. Arrays pass unchanged.
Value finish(ErrorOr<Value> result);
// A numeric outcome as a row's result, through `finish`.
Value finish_number(const ErrorOr<double>& result);

// x to `digits` decimal places (clamped to +-400), halves away from zero, on the
// shortest decimal digits of x: 2.675 gives 2.68.
double round_half_away(std::int32_t digits, double x) noexcept;
// x to n significant digits (1 to 31; 0 counts as 1), rounding the exact binary
// value to nearest, ties to even: 1.005 to 3 digits gives 1.00.
double to_sig_digits(std::uint32_t n, double x) noexcept;

namespace detail {

// What `numbers` (ALL false) or `numbers_a` (ALL true) takes from one element of
// an array; false for an error element, which is the result.
template <bool ALL, typename F>
bool each_element_number(const Value& e, F& f) {
    switch (e.kind()) {
    case Value::Kind::Number: f(e.as_number()); return true;
    case Value::Kind::Error: return false;
    case Value::Kind::Text:
        if constexpr (ALL) f(0.0);
        return true;
    case Value::Kind::Bool:
        if constexpr (ALL) f(e.as_bool() ? 1.0 : 0.0);
        return true;
    case Value::Kind::Empty:
    case Value::Kind::Array: return true;
    }
    return true;
}

// The walk behind `numbers` and `numbers_a`: text and booleans written in the
// formula are read as numbers; from cells they are skipped unless ALL.
template <bool ALL, typename F>
ErrorOr<std::size_t> each_argument_number(std::span<const Arg> args, F& f) {
    std::size_t count = 0;
    auto take = [&](double x) {
        ++count;
        f(x);
    };
    for (const Arg& arg : args) {
        const Value& v = arg.value;
        switch (v.kind()) {
        case Value::Kind::Empty: break;
        case Value::Kind::Number: take(v.as_number()); break;
        case Value::Kind::Error: return v.as_error();
        case Value::Kind::Text:
            if (!arg.from_ref) {
                const ErrorOr<double> n = v.to_number();
                if (!n) return n.error();
                take(n.value());
            } else if constexpr (ALL) {
                take(0.0);
            }
            break;
        case Value::Kind::Bool:
            if (!arg.from_ref || ALL) take(v.as_bool() ? 1.0 : 0.0);
            break;
        case Value::Kind::Array:
            for (const Value& e : v.as_array().data)
                if (!each_element_number<ALL>(e, take)) return e.as_error();
            break;
        }
    }
    return count;
}

}  // namespace detail

template <typename F>
ErrorOr<std::size_t> each_number(std::span<const Arg> args, F&& f) {
    return detail::each_argument_number<false>(args, f);
}

// The same walk over what `numbers_a` collects.
template <typename F>
ErrorOr<std::size_t> each_number_a(std::span<const Arg> args, F&& f) {
    return detail::each_argument_number<true>(args, f);
}

}  // namespace orlith_functions::util
