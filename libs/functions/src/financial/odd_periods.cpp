/*
 * Prices and yields securities whose first or last coupon period has an odd length. The row
 * functions at the end read their arguments through odd_read, have odd_first or odd_last turn the
 * dates into fractions of quasi-coupon periods, and put those fractions into a price formula. The
 * odd-last yield inverts its formula directly, while the odd-first yield is searched for by
 * bisection over oddf_price. Failures travel back as ErrorOr values, so a result is tested before
 * its value is used.
 */
#include <algorithm>
#include <cmath>

#include "financial/periods.h"
#include "financial/readers.h"
#include "financial/rows.h"
#include "orlith_functions/financial.h"
#include "orlith_functions/util.h"

namespace orlith_functions::financial {

using orlith_core::value::CellError;

namespace {

// Bounds both walks over quasi-coupon periods, so dates too far apart end in a Num error and not
// in a very long loop. At frequency 4 it still spans 10,000 years.
constexpr int MAX_QUASI_PERIODS = 40'000;

// Days from a to b under the basis when b is later, else 0.
ErrorOr<double> days_after(double a, double b, unsigned basis) {
    // The negated test also sends NaN to 0. Callers rely on the 0 for periods that lie wholly on
    // the other side of settlement, where the end comes before the start.
    if (!(b > a)) return 0.0;
    return day_count(a, b, basis);
}

// Quasi-coupon dates laid out from an anchor date in steps of the coupon period.
struct QuasiDates {
    DateTime anchor;
    bool eom = false;
    std::int64_t step = 0;

    // Counts from the anchor and not from the neighbouring date, so a day adjusted in a short
    // month does not carry over into later dates.
    ErrorOr<double> at(std::int64_t periods) const { return shift_months(anchor, periods * step, eom); }
};

ErrorOr<QuasiDates> quasi_dates(double anchor, double frequency) {
    const ErrorOr<DateTime> d = ymd(anchor);
    if (!d) return d.error();
    const DateTime& a = d.value();
    // An anchor on the last day of its month sets eom. Frequencies 1, 2 and 4 give steps of 12, 6
    // and 3 months.
    return QuasiDates{a, a.day == month_days(a.year, a.month), static_cast<std::int64_t>(12 / frequency)};
}

// The arguments both odd-period groups read: dates first, then rate, the yield or
// price, redemption, frequency and basis.
template <std::size_t DATES>
struct OddRead {
    double dates[DATES];
    double rate = 0;
    double third = 0;
    double redemption = 0;
    double frequency = 0;
    unsigned basis = 0;
};

template <std::size_t DATES>
ErrorOr<OddRead<DATES>> odd_read(std::span<const Arg> args, Ctx& ctx) {
    // Arguments are read in position order, so the leftmost bad one decides the error. With four
    // dates the rate is argument 4, the frequency 7 and the basis 8; with three dates each sits
    // one place earlier.
    OddRead<DATES> r;
    for (std::size_t i = 0; i < DATES; ++i) {
        const ErrorOr<double> d = day_arg(args, i, ctx);
        if (!d) return d.error();
        r.dates[i] = d.value();
    }
    double* numbers[] = {&r.rate, &r.third, &r.redemption};
    for (std::size_t i = 0; i < 3; ++i) {
        const ErrorOr<double> x = util::num(args, DATES + i);
        if (!x) return x.error();
        *numbers[i] = x.value();
    }
    const ErrorOr<double> frequency = freq_arg(args, DATES + 3);
    if (!frequency) return frequency.error();
    r.frequency = frequency.value();
    const ErrorOr<unsigned> basis = basis_arg(args, DATES + 4);
    if (!basis) return basis.error();
    r.basis = basis.value();
    // The third number is left unchecked here because its limit differs by row: a yield may be 0,
    // a price to solve from may not.
    if (r.rate < 0 || r.redemption <= 0) return CellError::Num;
    return r;
}

// Discounts the redemption, the odd first coupon and the n regular coupons to settlement, then
// takes off the accrued interest c * a. The exponent p is the distance from settlement to the
// first coupon in periods. A rate of 0.06 at frequency 2 makes c equal to 3 per 100 of face value.
double oddf_price(const OddFirst& t, double rate, double yld, double redemption) {
    const double b = 1 + yld / t.frequency;
    const double c = 100 * rate / t.frequency;
    const double p = t.nq + t.s;
    double price = redemption / std::pow(b, t.n + p) + c * t.dc / std::pow(b, p);
    for (double m = 1; m <= t.n; ++m) price += c / std::pow(b, p + m);
    return price - c * t.a;
}

}  // namespace

// Walks back from the first coupon until a quasi-coupon date reaches the issue date. Take
// frequency 2, basis 0, issue 15 October, settlement 1 December and first coupon 1 July: the
// period from January gives dc 180/180, the one before it adds 76/180, a becomes 46/180, s 30/180
// and nq 1.
ErrorOr<OddFirst> odd_first(unsigned basis, double settlement, double maturity, double issue, double first_coupon,
                            double frequency) {
    // All four dates must be in strict order; the walk and the search for the settlement period
    // depend on it.
    if (!(issue < settlement && settlement < first_coupon && first_coupon < maturity)) return CellError::Num;
    const ErrorOr<QuasiDates> quasi = quasi_dates(first_coupon, frequency);
    if (!quasi) return quasi.error();
    OddFirst t;
    t.frequency = frequency;
    double hi = first_coupon;
    for (std::int64_t k = 0;; ++k) {
        if (k == MAX_QUASI_PERIODS) return CellError::Num;
        const ErrorOr<double> next = quasi.value().at(-(k + 1));
        if (!next) return next.error();
        const double lo = next.value();
        const double length = period_length(basis, lo, hi, frequency);
        if (length <= 0) return CellError::Num;
        // Cuts the oldest period at the issue date, since interest starts there.
        const double from = std::max(lo, issue);
        const ErrorOr<double> dc = days_after(from, hi, basis);
        if (!dc) return dc.error();
        const ErrorOr<double> a = days_after(from, std::min(settlement, hi), basis);
        if (!a) return a.error();
        t.dc += dc.value() / length;
        t.a += a.value() / length;
        // The half-open test gives a settlement on a quasi-coupon date to the later period, so one
        // period alone sets s and nq.
        if (lo <= settlement && settlement < hi) {
            const ErrorOr<double> dsc = day_count(settlement, hi, basis);
            if (!dsc) return dsc.error();
            t.s = dsc.value() / length;
            t.nq = static_cast<double>(k);
        }
        // Tested after the sums, so the period that holds the issue date is still counted.
        if (lo <= issue) break;
        hi = lo;
    }
    // Counting from the first coupon date leaves that coupon out of n; oddf_price adds it
    // separately through dc.
    const ErrorOr<Coupons> regular = coupons(first_coupon, maturity, frequency);
    if (!regular) return regular.error();
    t.n = regular.value().count;
    return t;
}

// Walks forward from the last interest date until a quasi-coupon date reaches maturity. With
// frequency 2, basis 0, last interest 1 January, settlement 1 March and maturity 1 October, dc is
// 1 + 90/180, a is 60/180 and dsc is 120/180 + 90/180.
ErrorOr<OddLast> odd_last(unsigned basis, double settlement, double maturity, double last_interest,
                          double frequency) {
    if (!(last_interest < settlement && settlement < maturity)) return CellError::Num;
    const ErrorOr<QuasiDates> quasi = quasi_dates(last_interest, frequency);
    if (!quasi) return quasi.error();
    OddLast t;
    t.frequency = frequency;
    double lo = last_interest;
    for (std::int64_t j = 1;; ++j) {
        if (j > MAX_QUASI_PERIODS) return CellError::Num;
        const ErrorOr<double> next = quasi.value().at(j);
        if (!next) return next.error();
        const double hi = next.value();
        const double length = period_length(basis, lo, hi, frequency);
        if (length <= 0) return CellError::Num;
        const double end = std::min(hi, maturity);
        const ErrorOr<double> dc = days_after(lo, end, basis);
        if (!dc) return dc.error();
        const ErrorOr<double> a = days_after(lo, std::min(settlement, end), basis);
        if (!a) return a.error();
        // Periods before settlement give 0 here, the one holding it gives its remainder, and later
        // ones count in full.
        const ErrorOr<double> dsc = days_after(std::max(settlement, lo), end, basis);
        if (!dsc) return dsc.error();
        t.dc += dc.value() / length;
        t.a += a.value() / length;
        t.dsc += dsc.value() / length;
        if (hi >= maturity) break;
        lo = hi;
    }
    return t;
}

ErrorOr<OddArgs<OddFirst>> odd_first_args(std::span<const Arg> args, Ctx& ctx) {
    const ErrorOr<OddRead<4>> r = odd_read<4>(args, ctx);
    if (!r) return r.error();
    const auto& [settlement, maturity, issue, first_coupon] = r.value().dates;
    const ErrorOr<OddFirst> t =
        odd_first(r.value().basis, settlement, maturity, issue, first_coupon, r.value().frequency);
    if (!t) return t.error();
    return OddArgs<OddFirst>{t.value(), r.value().rate, r.value().third, r.value().redemption};
}

ErrorOr<OddArgs<OddLast>> odd_last_args(std::span<const Arg> args, Ctx& ctx) {
    const ErrorOr<OddRead<3>> r = odd_read<3>(args, ctx);
    if (!r) return r.error();
    const auto& [settlement, maturity, last_interest] = r.value().dates;
    const ErrorOr<OddLast> t = odd_last(r.value().basis, settlement, maturity, last_interest, r.value().frequency);
    if (!t) return t.error();
    return OddArgs<OddLast>{t.value(), r.value().rate, r.value().third, r.value().redemption};
}

namespace rows {

Result oddfprice(Args args, Ctx& ctx) {
    const ErrorOr<OddArgs<OddFirst>> a = odd_first_args(args, ctx);
    if (!a) return a.error();
    if (a.value().third < 0) return CellError::Num;
    return oddf_price(a.value().terms, a.value().rate, a.value().third, a.value().redemption);
}

Result oddfyield(Args args, Ctx& ctx) {
    const ErrorOr<OddArgs<OddFirst>> read = odd_first_args(args, ctx);
    if (!read) return read.error();
    const OddArgs<OddFirst>& a = read.value();
    if (a.third <= 0) return CellError::Num;
    // The root of this difference is the yield at which the formula returns the given price.
    const auto at = [&](double yld) { return oddf_price(a.terms, a.rate, yld, a.redemption) - a.third; };
    return bisect_yield(RateFn(at), a.terms.frequency);
}

Result oddlprice(Args args, Ctx& ctx) {
    const ErrorOr<OddArgs<OddLast>> read = odd_last_args(args, ctx);
    if (!read) return read.error();
    const OddArgs<OddLast>& a = read.value();
    if (a.third < 0) return CellError::Num;
    const OddLast& t = a.terms;
    const double c = 100 * a.rate / t.frequency;
    // Simple interest over dsc periods, without compounding: the last coupon and the redemption
    // are divided by one growth factor, then the accrued part is removed.
    return (t.dc * c + a.redemption) / (1 + a.third * t.dsc / t.frequency) - c * t.a;
}

Result oddlyield(Args args, Ctx& ctx) {
    const ErrorOr<OddArgs<OddLast>> read = odd_last_args(args, ctx);
    if (!read) return read.error();
    const OddArgs<OddLast>& a = read.value();
    const OddLast& t = a.terms;
    // The result is divided by dsc, so a zero distance to maturity is refused along with a price
    // that is not positive.
    if (a.third <= 0 || t.dsc <= 0) return CellError::Num;
    const double c = 100 * a.rate / t.frequency;
    const double paid = a.third + t.a * c;
    if (paid <= 0) return CellError::Num;
    // The oddlprice formula solved for the yield, with paid standing for the price plus accrued
    // interest.
    return t.frequency * ((c * t.dc + a.redemption - paid) / paid) / t.dsc;
}

}  // namespace rows

}  // namespace orlith_functions::financial
