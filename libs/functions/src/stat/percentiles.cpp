/*
 * Finds the value at a given fraction of a data set, and conversely the fraction at which a given
 * value stands. The list-taking functions check the fraction, turn it into a fractional position
 * and let interpolate read it through select_at, without a full sort. percentrank_impl goes the
 * other way and does sort, because it searches the list by value. The overloads taking Ctx at the
 * end read the arguments through percentile_row, or call percentrank_impl, and wrap the result as
 * a Value.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "orlith_core/num.h"
#include "orlith_functions/stat/collect.h"
#include "orlith_functions/stat/order.h"
#include "rows.h"
#include "select.h"

namespace orlith_functions::stat {
namespace {

using orlith_core::value::CellError;
using Percentile = ErrorOr<double> (*)(std::vector<double>, double);

// The value at 0-based fractional position h (0 <= h <= n - 1) of the sorted list.
double interpolate(std::vector<double>& list, double h) {
    const double floor_h = std::floor(h);
    const double f = h - floor_h;
    const auto i = orlith_core::num::saturating_cast<std::size_t>(floor_h);
    // Has to run before after_selected, which relies on the larger elements already standing
    // behind i. The list is left reordered.
    const double low = select_at(list, i);
    // For {10, 20, 30, 40} and h = 0.75, i is 0 and the result is 0.75 * (20 - 10) + 10 = 17.5. A
    // whole h skips the search for the neighbour.
    if (f > 0 && i + 1 < list.size()) return f * (after_selected(list, i) - low) + low;
    return low;
}

// 10^d for d >= 1 by repeated squaring; infinity once it overflows.
double power_of_ten(std::uint32_t d) {
    double result = 1;
    double base = 10;
    for (; d != 0; d >>= 1) {
        if (d & 1) result *= base;
        base *= base;
    }
    return result;
}

// The data argument, then the scalar parameter after it.
template <Percentile F>
Value percentile_row(std::span<const Arg> args) {
    // The data is read before the parameter, so an error in it wins.
    ErrorOr<std::vector<double>> data = util::array_numbers(args[0].value);
    if (!data) return util::finish(data.error());
    const ErrorOr<double> p = util::num(args, 1);
    if (!p) return util::finish(p.error());
    return finish_number(F(std::move(data).value(), p.value()));
}

}  // namespace

ErrorOr<double> percentile_inc(std::vector<double> list, double p) {
    // Written as a negation so that a NaN p is refused too. The list is tested here because size()
    // - 1 would wrap around on an empty one.
    if (list.empty() || !(p >= 0 && p <= 1)) return CellError::Num;
    return interpolate(list, p * static_cast<double>(list.size() - 1));
}

ErrorOr<double> percentile_exc(std::vector<double> list, double p) {
    if (!(p > 0 && p < 1) || list.empty()) return CellError::Num;
    const auto n = static_cast<double>(list.size());
    // Positions count from 1 over n + 1 gaps: four values and p = 0.25 give h = 1.25, a quarter of
    // the way from the first to the second. With p = 0.1, h = 0.5 falls before the first value and
    // is refused.
    const double h = p * (n + 1);
    if (h < 1 || h > n) return CellError::Num;
    return interpolate(list, h - 1);
}

ErrorOr<double> quartile_inc(std::vector<double> list, double quart) {
    // Truncation comes before the range check, so 2.9 asks for the median and -0.5 counts as 0.
    const double q = std::trunc(quart);
    if (!(q >= 0 && q <= 4)) return CellError::Num;
    return percentile_inc(std::move(list), q * 0.25);
}

ErrorOr<double> quartile_exc(std::vector<double> list, double quart) {
    const double q = std::trunc(quart);
    if (!(q >= 1 && q <= 3)) return CellError::Num;
    return percentile_exc(std::move(list), q * 0.25);
}

ErrorOr<double> percentrank_impl(std::span<const Arg> args, bool exclusive) {
    const ErrorOr<std::vector<double>> data = util::array_numbers(args[0].value);
    if (!data) return data.error();
    const std::vector<double> s = sorted(data.value());
    const ErrorOr<double> read_x = util::num(args, 1);
    if (!read_x) return read_x.error();
    const ErrorOr<double> significance = util::opt_num(args, 2, 3);
    if (!significance) return significance.error();
    const double digits = std::trunc(significance.value());
    // Must precede the range check below, since front() and back() need a non-empty list.
    if (!(digits >= 1) || s.empty()) return CellError::Num;
    const double x = read_x.value();
    if (!(x >= s.front() && x <= s.back())) return CellError::NA;

    const auto n = static_cast<double>(s.size());
    // Standing of the value whose first place in the sorted list is r.
    auto standing = [&](std::size_t r) {
        // For {1, 2, 3, 4} the value 2 has r = 1 and stands at 2 / 5 here, but at 1 / 3 in the
        // inclusive form, where a lone value gets 1 to avoid 0 / 0.
        if (exclusive) return (static_cast<double>(r) + 1) / (n + 1);
        return s.size() <= 1 ? 1.0 : static_cast<double>(r) / (n - 1);
    };
    auto first_place = [&](double v) { return static_cast<std::size_t>(std::lower_bound(s.begin(), s.end(), v) - s.begin()); };
    const std::size_t r = first_place(x);
    double c = 0;
    if (s[r] == x) {
        c = standing(r);
    } else {
        // s[r - 1] < x < s[r]: x lies strictly inside the data.
        const double lo = s[r - 1];
        const double hi = s[r];
        // With ties lo's first place can lie before r - 1. In {1, 2, 2, 4}, x = 3 has r = 3 but lo
        // = 2 stands at place 1, so the inclusive result is 1/3 + 2/3 * 0.5 = 2/3.
        const double at_lo = standing(first_place(lo));
        c = at_lo + (standing(r) - at_lo) * ((x - lo) / (hi - lo));
    }
    const double scale = power_of_ten(orlith_core::num::saturating_cast<std::uint32_t>(std::min(digits, double{INT32_MAX})));
    // Cuts digits off instead of rounding, so 2/3 at three digits is 0.666. The small addend
    // rescues products that land just under a whole number, such as 0.29 * 100.
    return std::floor(c * scale + 1e-9) / scale;
}

// The template parameter's type, Percentile, selects the list-taking overload from the functions
// sharing this name.
Value percentile_inc(std::span<const Arg> args, Ctx&) { return percentile_row<percentile_inc>(args); }
Value percentile_exc(std::span<const Arg> args, Ctx&) { return percentile_row<percentile_exc>(args); }
Value quartile_inc(std::span<const Arg> args, Ctx&) { return percentile_row<quartile_inc>(args); }
Value quartile_exc(std::span<const Arg> args, Ctx&) { return percentile_row<quartile_exc>(args); }
Value percentrank_inc(std::span<const Arg> args, Ctx&) { return finish_number(percentrank_impl(args, false)); }
Value percentrank_exc(std::span<const Arg> args, Ctx&) { return finish_number(percentrank_impl(args, true)); }

}  // namespace orlith_functions::stat
