/*
 * Gathers arguments into flat lists and moves between single values and arrays. The number
 * collectors return an error instead of a partial list, while `flatten` copies values as they are,
 * errors included. `ArrayArg` lets callers treat a single value as a 1 by 1 array, and `array_val`
 * builds a checked array value from a list of cells.
 */
#include "orlith_core/num.h"
#include "orlith_functions/util.h"

namespace orlith_functions::util {
namespace {

template <bool ALL>
ErrorOr<std::vector<double>> collect(std::span<const Arg> args) {
    std::vector<double> out;
    auto push = [&](double x) { out.push_back(x); };
    const ErrorOr<std::size_t> walked = detail::each_argument_number<ALL>(args, push);
    if (!walked) return walked.error();
    return out;
}

}  // namespace

ErrorOr<std::vector<double>> numbers(std::span<const Arg> args) { return collect<false>(args); }

ErrorOr<std::vector<double>> numbers_a(std::span<const Arg> args) { return collect<true>(args); }

ErrorOr<std::vector<double>> array_numbers(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Empty: return std::vector<double>();
    case Value::Kind::Array: {
        std::vector<double> out;
        out.reserve(value.as_array().data.size());
        auto push = [&](double x) { out.push_back(x); };
        // A false return is taken to mean that `e` holds an error, which is read from it without a
        // further check.
        for (const Value& e : value.as_array().data)
            if (!detail::each_element_number<false>(e, push)) return e.as_error();
        return out;
    }
    default: {
        const ErrorOr<double> n = value.to_number();
        if (!n) return n.error();
        return std::vector<double>{n.value()};
    }
    }
}

std::vector<Value> flatten(std::span<const Arg> args) {
    std::vector<Value> out;
    for (const Arg& arg : args) {
        if (arg.value.is_array()) {
            const std::vector<Value>& data = arg.value.as_array().data;
            // Only one level is opened: an array inside an array is copied as an element.
            out.insert(out.end(), data.begin(), data.end());
        } else {
            out.push_back(arg.value);
        }
    }
    return out;
}

ArrayArg::ArrayArg(const Value& value) {
    // An array is borrowed, not copied, so `value` must outlive this object.
    if (value.is_array()) borrowed_ = &value.as_array();
    else owned_ = Array{1, 1, {value}};
}

ArrayArg as_array(const Value& value) { return ArrayArg(value); }

ErrorOr<Value> array_val(std::size_t rows, std::size_t cols, std::vector<Value> values) {
    // Overflow is ruled out before the comparison, since a wrapped product could pass the limit.
    const auto cells = orlith_core::num::checked_mul(rows, cols);
    if (!cells || *cells > MAX_ARRAY_CELLS) return CellError::Num;
    std::optional<Array> array = Array::make(rows, cols, std::move(values));
    if (!array) return CellError::Calc;
    return Value::from(std::move(*array));
}

}  // namespace orlith_functions::util
