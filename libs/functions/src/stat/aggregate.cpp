/*
 * Evaluates one of the aggregate functions numbered 1 to 19 over a span of values, with an operand
 * k for 14 to 19. A first walk looks for errors and gathers the count, a plain sum and a
 * compensated one; the switch then answers from these or goes over the values again. That first
 * walk must come first, because the later ones through numbers_of drop their result and rely on no
 * error being left.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "orlith_functions/math/accurate_mean.h"
#include "orlith_functions/stat/aggregate.h"
#include "orlith_functions/stat/descriptive.h"
#include "orlith_functions/stat/order.h"
#include "orlith_functions/util.h"
#include "rows.h"

namespace orlith_functions::stat {
namespace {

using orlith_core::value::CellError;

// One value's share: a number goes to f, text and booleans count as filled, a
// blank is skipped; false for an error.
template <typename F>
bool visit(const Value& v, std::size_t& filled, F& f) {
    switch (v.kind()) {
    case Value::Kind::Empty: return true;
    case Value::Kind::Number: f(v.as_number()); break;
    case Value::Kind::Error: return false;
    case Value::Kind::Text:
    case Value::Kind::Bool:
    // An array inside an array is not descended into; it counts as one filled value.
    case Value::Kind::Array: break;
    }
    ++filled;
    return true;
}

// Calls f(x) for every number among the values, arrays by their elements in
// row order: the count of non-empty values, or the first error met.
template <typename F>
ErrorOr<std::size_t> walk(std::span<const Value> values, F&& f) {
    std::size_t filled = 0;
    for (const Value& v : values) {
        if (!v.is_array()) {
            // visit is false only for an error value, so as_error is read from the right kind.
            if (!visit(v, filled, f)) return v.as_error();
            continue;
        }
        for (const Value& e : v.as_array().data)
            if (!visit(e, filled, f)) return e.as_error();
    }
    return filled;
}

// A walk over values already known to hold no error.
auto numbers_of(std::span<const Value> values) {
    // Captures the span, not the values, so the values must outlive the callable.
    return [values](auto&& f) { (void)walk(values, f); };
}

// Functions 7, 8, 10 and 11: sample (n - 1) or population (n), standard deviation or variance.
ErrorOr<double> deviation(std::span<const Value> values, std::size_t n, double sum, bool sample, bool root) {
    // A sample needs two numbers because its divisor is n - 1, which would be 0 for one number and
    // wrap around for none.
    if (n < (sample ? 2u : 1u)) return CellError::Div0;
    // The mean is known only after a full walk, hence this second one. For 2, 4, 6 it is 4 and the
    // squares total 8: the sample variance is 8 / 2 = 4, the population variance 8 / 3.
    const double squares = squared_deviations(numbers_of(values), sum / static_cast<double>(n));
    const double v = squares / static_cast<double>(sample ? n - 1 : n);
    return root ? std::sqrt(v) : v;
}

std::vector<double> collect(std::span<const Value> values, std::size_t n) {
    std::vector<double> out;
    out.reserve(n);
    numbers_of(values)([&](double x) { out.push_back(x); });
    return out;
}

ErrorOr<double> mode_of(std::span<const double> list) {
    const std::vector<double> found = modes(list);
    if (found.empty()) return CellError::NA;
    return found.front();
}

}  // namespace

ErrorOr<Value> aggregate_impl(std::uint32_t function, std::span<const Value> values, const Value* k) {
    // 109 becomes 9 and runs the same code; 112 and above are not folded and end in #VALUE!.
    if (function >= 101 && function <= 111) function -= 100;
    std::size_t n = 0;
    double sum = 0;
    math::CompensatedSum total;  // for function 1, which is AVERAGE's mean
    const ErrorOr<std::size_t> filled = walk(values, [&](double x) {
        ++n;
        sum += x;
        total.add(x);
    });
    // Errors among the values win over a bad k and over an unknown function number, both of which
    // are checked later.
    if (!filled) return filled.error();

    double kv = 0;
    if (function >= 14 && function <= 19) {
        // Only these functions look at k, so a null pointer is fine for the others.
        if (!k) return CellError::Value;
        const ErrorOr<double> read = k->to_number();
        if (!read) return read.error();
        kv = read.value();
    }
    auto number = [](const ErrorOr<double>& r) -> ErrorOr<Value> {
        if (!r) return r.error();
        return Value::number(r.value());
    };
    switch (function) {
    case 1:
        // Also keeps .value() below from being reached with no numbers.
        if (n == 0) return CellError::Div0;
        return Value::number(math::compensated_mean(total, n).value());
    case 2: return Value::number(static_cast<double>(n));
    // Text and booleans are included here but not in function 2: 5, "a", TRUE and a blank give 3
    // here and 1 there.
    case 3: return Value::number(static_cast<double>(filled.value()));
    case 4:
    case 5: {
        // Without this the infinity that seeds the search would be the answer.
        if (n == 0) return Value::number(0);
        const bool least = function == 5;
        double best = least ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
        numbers_of(values)([&](double x) { best = least ? std::min(best, x) : std::max(best, x); });
        return Value::number(best);
    }
    case 6: {
        // No numbers give 0, not the 1 that the empty product starts from.
        if (n == 0) return Value::number(0);
        double product = 1;
        numbers_of(values)([&](double x) { product *= x; });
        return Value::number(product);
    }
    // The flags are sample, then root: 7 and 8 are standard deviations, 10 and 11 the matching
    // variances.
    case 7: return number(deviation(values, n, sum, true, true));
    case 8: return number(deviation(values, n, sum, false, true));
    case 9: return Value::number(sum);
    case 10: return number(deviation(values, n, sum, true, false));
    case 11: return number(deviation(values, n, sum, false, false));
    case 12: return number(median(collect(values, n)));
    case 13: return number(mode_of(collect(values, n)));
    case 14: return number(kth(collect(values, n), true, kv));
    case 15: return number(kth(collect(values, n), false, kv));
    case 16: return number(percentile_inc(collect(values, n), kv));
    case 17: return number(quartile_inc(collect(values, n), kv));
    case 18: return number(percentile_exc(collect(values, n), kv));
    case 19: return number(quartile_exc(collect(values, n), kv));
    default: return CellError::Value;
    }
}

Value aggregate_values(std::uint32_t function, std::span<const Value> values) {
    // Without a k, functions 14 to 19 come back as #VALUE! unless the values hold an error.
    return util::finish(aggregate_impl(function, values, nullptr));
}

Value aggregate_values_k(std::uint32_t function, std::span<const Value> values, const Value& k) {
    return util::finish(aggregate_impl(function, values, &k));
}

}  // namespace orlith_functions::stat
