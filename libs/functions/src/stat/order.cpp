/*
 * Picks the k-th largest or smallest number of a list and ranks a number within one. The worksheet
 * functions are thin: a template flag or a bool chooses the direction or the tie rule, and the
 * shared code reads the arguments in order, so the earliest faulty one decides the error.
 */
#include <cmath>

#include "orlith_core/num.h"
#include "orlith_functions/stat/order.h"
#include "rows.h"
#include "select.h"

namespace orlith_functions::stat {
namespace {

using orlith_core::value::CellError;

// The data argument, then the scalar parameter after it.
template <bool LARGEST>
Value kth_row(std::span<const Arg> args) {
    ErrorOr<std::vector<double>> data = util::array_numbers(args[0].value);
    if (!data) return util::finish(data.error());
    const ErrorOr<double> k = util::num(args, 1);
    if (!k) return util::finish(k.error());
    return finish_number(kth(std::move(data).value(), LARGEST, k.value()));
}

Value rank_row(std::span<const Arg> args, bool average) { return finish_number(rank_impl(args, average)); }

}  // namespace

ErrorOr<double> kth(std::vector<double> list, bool largest, double k) {
    // A fractional k is rounded up, so 2.3 means the third. The check below, done before the cast,
    // rejects NaN, and an empty list fails it for every k.
    const double whole = std::ceil(k);
    const auto n = static_cast<double>(list.size());
    if (!(whole >= 1 && whole <= n)) return CellError::Num;
    const auto at = orlith_core::num::saturating_cast<std::size_t>(whole);
    // Positions count from 0 in ascending order. Of 5 numbers with k = 2, the second largest is at
    // index 3 and the second smallest at index 1.
    return select_at(list, largest ? list.size() - at : at - 1);
}

ErrorOr<double> rank_impl(std::span<const Arg> args, bool average) {
    const ErrorOr<double> number = util::num(args, 0);
    if (!number) return number.error();
    const ErrorOr<std::vector<double>> list = util::array_numbers(args[1].value);
    if (!list) return list.error();
    const ErrorOr<double> order = util::opt_num(args, 2, 0);
    if (!order) return order.error();
    const double x = number.value();
    std::size_t equal = 0;
    std::size_t before = 0;
    for (double v : list.value()) {
        equal += v == x;
        // Order 0 ranks from the largest down, so larger values come before x; other orders count
        // the smaller ones.
        before += order.value() == 0 ? v > x : v < x;
    }
    // A number that is not in the list has no rank. Leaving here also keeps equal - 1 below from
    // wrapping around.
    if (equal == 0) return CellError::NA;
    const double rank = static_cast<double>(before) + 1;
    // Ties fill consecutive ranks, and the average is their midpoint. For 7 in {9, 7, 7, 3},
    // before is 1 and equal is 2, giving rank 2, or 2.5 averaged.
    return average ? rank + static_cast<double>(equal - 1) * 0.5 : rank;
}

Value large(std::span<const Arg> args, Ctx&) { return kth_row<true>(args); }
Value small(std::span<const Arg> args, Ctx&) { return kth_row<false>(args); }
Value rank_eq(std::span<const Arg> args, Ctx&) { return rank_row(args, false); }
Value rank_avg(std::span<const Arg> args, Ctx&) { return rank_row(args, true); }

}  // namespace orlith_functions::stat
