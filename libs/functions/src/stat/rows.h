#pragma once

#include <cstddef>
#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/util.h"

// What the family's rows share. An `each` is a walk over numbers in collection
// order: each(f) calls f(x) for every one, so the same sums serve lists and the
// values SUBTOTAL hands over without copying them into a list.
namespace orlith_functions::stat {

using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

using util::finish_number;

// A row that computes one number from scalar arguments.
template <ErrorOr<double> (*F)(std::span<const Arg>)>
Value scalar_row(std::span<const Arg> args, Ctx&) {
    return finish_number(F(args));
}

inline auto over(std::span<const double> list) {
    return [list](auto&& f) {
        for (double x : list) f(x);
    };
}

// Sum from 0, one term at a time in order.
template <typename Each>
double sum_of(Each&& each) {
    double total = 0;
    each([&](double x) { total += x; });
    return total;
}

// The second pass: the sum of (x - mean)^2 in order.
template <typename Each>
double squared_deviations(Each&& each, double mean) {
    double total = 0;
    each([&](double x) {
        const double d = x - mean;
        total += d * d;
    });
    return total;
}

}  // namespace orlith_functions::stat
