/*
 * Computes the accrued interest of a security with periodic coupons, and gathers the arguments
 * that the coupon-date functions share. accrint validates its inputs, anchors a Schedule at the
 * first interest date, finds the period holding the start date and walks forward to settlement,
 * summing fractions of periods. coup_args does not use the Schedule; it takes its dates from
 * coupons.
 */
#include <algorithm>
#include <cmath>

#include "orlith_functions/financial.h"
#include "orlith_functions/util.h"
#include "financial/readers.h"

namespace orlith_functions::financial {

using orlith_core::value::CellError;

namespace {

// Keeps the first estimate inside the range of the integer cast; the search then steps on from the
// clamped value.
constexpr std::int64_t ESTIMATE_LIMIT = 200'000;
// The budget belongs to one Schedule, so the two searches accrint may make draw on the same count.
constexpr int MAX_EVALUATIONS = 400'001;
constexpr int MAX_PERIODS = 100'001;

// Coupon dates stepped from first_interest; counts its evaluations for the period search.
struct Schedule {
    DateTime anchor;
    double anchor_serial = 0;
    bool eom = false;
    std::int64_t step = 0;
    double frequency = 0;
    int evaluations = 0;

    // A negative j gives dates before the anchor, which are needed when the issue date precedes
    // the first interest date.
    ErrorOr<double> date(std::int64_t j) const { return shift_months(anchor, j * step, eom); }

    // The j with date j <= x < date j + 1.
    ErrorOr<std::int64_t> period(double x) {
        // Only a starting point, based on an average year. For x 400 days after the anchor at
        // frequency 2 it gives floor(2.19) = 2, and the loops below correct any miss.
        const double estimate = std::floor((x - anchor_serial) / 365.25 * frequency);
        auto j = static_cast<std::int64_t>(std::clamp(estimate, -double(ESTIMATE_LIMIT), double(ESTIMATE_LIMIT)));
        auto counted = [&](std::int64_t k) -> ErrorOr<double> {
            if (++evaluations > MAX_EVALUATIONS) return CellError::Num;
            return date(k);
        };
        // Steps back until date j is not after x. The next loop relies on this and only has to
        // move forward.
        for (;;) {
            const ErrorOr<double> d = counted(j);
            if (!d) return d.error();
            if (d.value() <= x) break;
            --j;
        }
        for (;;) {
            const ErrorOr<double> d = counted(j + 1);
            if (!d) return d.error();
            if (d.value() > x) return j;
            ++j;
        }
    }
};

}  // namespace

// The result is the coupon for one period times the number of periods accrued. A par of 1000, a
// rate of 0.1, frequency 2 and a total of 1.5 periods give 1000 * 0.1 / 2 * 1.5 = 75.
ErrorOr<double> accrint(std::span<const Arg> args, Ctx& ctx) {
    const ErrorOr<std::int64_t> issue = date_arg(args, 0, ctx);
    if (!issue) return issue.error();
    const ErrorOr<std::int64_t> first = date_arg(args, 1, ctx);
    if (!first) return first.error();
    const ErrorOr<std::int64_t> settle = date_arg(args, 2, ctx);
    if (!settle) return settle.error();
    const ErrorOr<double> rate = util::num(args, 3);
    if (!rate) return rate.error();
    const ErrorOr<double> par = par_arg(args, 4);
    if (!par) return par.error();
    const ErrorOr<double> freq = freq_arg(args, 5);
    if (!freq) return freq.error();
    const ErrorOr<unsigned> basis = basis_arg(args, 6);
    if (!basis) return basis.error();
    const ErrorOr<bool> calc_method = util::opt_bool(args, 7, true);
    if (!calc_method) return calc_method.error();

    const double settlement = static_cast<double>(settle.value());
    if (static_cast<double>(issue.value()) >= settlement || rate.value() <= 0 || par.value() <= 0)
        return CellError::Num;

    const ErrorOr<DateTime> anchor = ymd(static_cast<double>(first.value()));
    if (!anchor) return anchor.error();
    Schedule schedule{anchor.value(), static_cast<double>(first.value()),
                      anchor.value().day == month_days(anchor.value().year, anchor.value().month),
                      static_cast<std::int64_t>(12 / freq.value()), freq.value()};

    double start = static_cast<double>(issue.value());
    // With calc_method false and the first interest date already past, interest runs only from the
    // latest coupon date up to settlement. If settlement is itself a coupon date, start equals
    // settlement and the total stays 0.
    if (!calc_method.value() && first.value() < settle.value()) {
        const ErrorOr<std::int64_t> j = schedule.period(settlement);
        if (!j) return j.error();
        const ErrorOr<double> d = schedule.date(j.value());
        if (!d) return d.error();
        start = d.value();
    }
    ErrorOr<std::int64_t> j = schedule.period(start);
    if (!j) return j.error();
    double total = 0;
    for (int periods = 1;; ++periods) {
        if (periods > MAX_PERIODS) return CellError::Num;
        const ErrorOr<double> a = schedule.date(j.value());
        if (!a) return a.error();
        // Leaves before asking for the next date, so no date beyond the period holding settlement
        // is computed.
        if (a.value() >= settlement) break;
        const ErrorOr<double> b = schedule.date(j.value() + 1);
        if (!b) return b.error();
        // Clips the period at both ends: the first one may begin before start, the last one may
        // end after settlement.
        const double lo = std::max(a.value(), start), hi = std::min(b.value(), settlement);
        if (hi > lo) {
            const ErrorOr<double> days = day_count(lo, hi, basis.value());
            if (!days) return days.error();
            // Basis 1 measures against the period's actual days; the others use a nominal year
            // split by the frequency, such as 182.5 days for basis 3 at frequency 2.
            const double length = basis.value() == 1   ? b.value() - a.value()
                                  : basis.value() == 3 ? 365 / freq.value()
                                                       : 360 / freq.value();
            total += days.value() / length;
        }
        j = j.value() + 1;
    }
    return par.value() * rate.value() / freq.value() * total;
}

ErrorOr<CoupArgs> coup_args(std::span<const Arg> args, Ctx& ctx) {
    const ErrorOr<std::int64_t> settle = date_arg(args, 0, ctx);
    if (!settle) return settle.error();
    const ErrorOr<std::int64_t> mature = date_arg(args, 1, ctx);
    if (!mature) return mature.error();
    const ErrorOr<double> freq = freq_arg(args, 2);
    if (!freq) return freq.error();
    const ErrorOr<unsigned> basis = basis_arg(args, 3);
    if (!basis) return basis.error();
    // The coupon dates start empty and are filled once the other fields are known, because coupons
    // works from them.
    CoupArgs out{static_cast<double>(settle.value()), static_cast<double>(mature.value()), freq.value(),
                 basis.value(), {}};
    const ErrorOr<Coupons> dates = coupons(out.settlement, out.maturity, out.frequency);
    if (!dates) return dates.error();
    out.dates = dates.value();
    return out;
}

}  // namespace orlith_functions::financial
