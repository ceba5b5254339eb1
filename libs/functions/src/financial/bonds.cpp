/*
 * Prices coupon bonds, solves for their yields and measures their durations. The row functions
 * read their arguments, have bond() reduce the dates to a coupon count and day counts, and then
 * work from those terms alone. Price evaluates bond_price directly, while yield inverts it, in
 * closed form for one remaining coupon and by bisection on bond_excess otherwise. Both durations
 * share duration_calc, which runs its own discounting sum.
 */
#include <cmath>

#include "financial/periods.h"
#include "financial/readers.h"
#include "financial/rows.h"
#include "financial/small_rates.h"
#include "orlith_functions/math/accurate_mean.h"
#include "orlith_functions/financial.h"
#include "orlith_functions/util.h"

namespace orlith_functions::financial {

using orlith_core::value::CellError;

namespace {

// Lets the upper bound of the yield search grow from 1 to at most 2^60.
constexpr int DOUBLINGS = 60;
// From a bracket as wide as 2^60, 200 halvings would reach about 2^-140, far finer than a double
// near 1 can show, so the loop needs no tolerance test.
constexpr int YIELD_HALVINGS = 200;
constexpr double LOWEST_YIELD = -0.999999;  // per period, so 1 + yield / frequency stays positive

// PRICE's and YIELD's arguments: the third to fifth are read as given.
struct BondArgs {
    BondTerms terms;
    double rate = 0;
    // The yield when price reads the arguments, the price when yield does.
    double fourth = 0;
    double redemption = 0;
};

// Reads the seven arguments; `bad` tests rate, the fourth argument and redemption
// before the coupon dates are worked out.
template <typename Bad>
ErrorOr<BondArgs> bond_args(std::span<const Arg> args, Ctx& ctx, Bad bad) {
    // Arguments are read from left to right and the first failure returns, so the leftmost bad
    // argument decides the error.
    const ErrorOr<double> settlement = day_arg(args, 0, ctx);
    if (!settlement) return settlement.error();
    const ErrorOr<double> maturity = day_arg(args, 1, ctx);
    if (!maturity) return maturity.error();
    double x[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const ErrorOr<double> v = util::num(args, i + 2);
        if (!v) return v.error();
        x[i] = v.value();
    }
    const ErrorOr<double> frequency = freq_arg(args, 5);
    if (!frequency) return frequency.error();
    const ErrorOr<unsigned> basis = basis_arg(args, 6);
    if (!basis) return basis.error();
    if (bad(x[0], x[1], x[2])) return CellError::Num;
    const ErrorOr<BondTerms> terms = bond(settlement.value(), maturity.value(), frequency.value(), basis.value());
    if (!terms) return terms.error();
    return BondArgs{terms.value(), x[0], x[1], x[2]};
}

}  // namespace

ErrorOr<BondTerms> bond(double settlement, double maturity, double frequency, unsigned basis) {
    const ErrorOr<Coupons> c = coupons(settlement, maturity, frequency);
    if (!c) return c.error();
    const Coupons& dates = c.value();
    BondTerms t;
    t.n = dates.count;
    t.frequency = frequency;
    t.e = period_length(basis, dates.previous, dates.next, frequency);
    const ErrorOr<double> a = day_count(dates.previous, settlement, basis);
    if (!a) return a.error();
    t.a = a.value();
    // Under bases 0 and 4 the days to the next coupon are what is left of a 360-day year's period:
    // with two coupons a year and a = 45, dsc is 180 - 45 = 135. Other bases count the actual
    // days.
    t.dsc = basis == 0 || basis == 4 ? 360 / frequency - t.a : dates.next - settlement;
    // The price and duration formulas divide by e, so a period of no length has to stop here.
    if (t.e <= 0) return CellError::Num;
    return t;
}

// Gives the price per 100 of face value without accrued interest. Payment k falls k - 1 + s
// periods after settlement, where s is the part of the current period still to run.
double bond_price(const BondTerms& t, double rate, double yld, double redemption) noexcept {
    const double c = 100 * rate / t.frequency;
    const double s = t.dsc / t.e;
    const double accrued = c * t.a / t.e;
    // With one coupon left the discounting is simple, not compound. For c = 3, redemption 100,
    // yield 0.04, frequency 2 and s = 0.5 this is 103 / 1.01 - 1.5, about 100.48.
    if (t.n == 1) return (redemption + c) / (1 + yld * s / t.frequency) - accrued;
    const double b = 1 + yld / t.frequency;
    double price = redemption / std::pow(b, t.n - 1 + s);
    for (double k = 1; k <= t.n; ++k) price += c / std::pow(b, k - 1 + s);
    return price - accrued;
}

namespace {

// The price less pr. At a yield near 0 the price is its value at 0, summed
// exactly from the coupon's two parts, plus each payment's change, so that the
// difference keeps the digits a yield of 1e-9 has.
double bond_excess(const BondTerms& t, double rate, double yld, double redemption, double pr) noexcept {
    // The split sum is only for compound discounting at tiny yields; the negated test also sends a
    // NaN yield to the plain formula.
    if (t.n == 1 || !(std::fabs(yld / t.frequency) < SMALL_RATE)) return bond_price(t, rate, yld, redemption) - pr;
    const double c = 100 * rate / t.frequency;
    // The fused multiply-add recovers what rounding dropped from 100 * rate, so c and c_lo
    // together carry the full coupon.
    const double c_lo = std::fma(100, rate, -100 * rate) / t.frequency;  // the frequency is 1, 2 or 4
    const double s = t.dsc / t.e;
    const double ln_growth = std::log1p(yld / t.frequency);
    const double coupons = c * t.n;
    math::CompensatedSum at_zero;
    at_zero.add(coupons);
    // Adds the rounding error of c * n and the low part of all n coupons.
    at_zero.add(std::fma(c, t.n, -coupons) + c_lo * t.n);
    at_zero.add(redemption);
    at_zero.add(-(c * t.a / t.e));
    at_zero.add(-pr);
    math::CompensatedSum change;
    // expm1(-m * ln_growth) is the discount factor less 1, found without subtracting two nearly
    // equal numbers. At a yearly yield of 1e-9 a payment 10 periods away changes by about -1e-8 of
    // itself.
    change.add(redemption * std::expm1(-(t.n - 1 + s) * ln_growth));
    for (double k = 1; k <= t.n; ++k) change.add(c * std::expm1(-(k - 1 + s) * ln_growth));
    return at_zero.value() + change.value();
}

}  // namespace

// Expects an excess that falls as the yield rises: a positive value means the yield tried is too
// low.
ErrorOr<double> bisect_yield(RateFn excess, double frequency) {
    // Scaling by the frequency leaves 1 + yield / frequency at 0.000001 at this end.
    double lo = LOWEST_YIELD * frequency;
    double hi = 1;
    // For a root at 5 the upper bound goes 1, 2, 4, 8 and stops there.
    for (int i = 0; i < DOUBLINGS && excess(hi) > 0; ++i) hi *= 2;
    // Without a change of sign between the ends there is no root to close in on.
    if (excess(lo) < 0 || excess(hi) > 0) return CellError::Num;
    for (int i = 0; i < YIELD_HALVINGS; ++i) {
        const double mid = (lo + hi) / 2;
        if (excess(mid) > 0)
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) / 2;
}

// Finds the mean time to payment, weighted by present value. The yield and frequency go back with
// it because mduration needs them.
ErrorOr<Duration> duration_calc(std::span<const Arg> args, Ctx& ctx) {
    const ErrorOr<double> settlement = day_arg(args, 0, ctx);
    if (!settlement) return settlement.error();
    const ErrorOr<double> maturity = day_arg(args, 1, ctx);
    if (!maturity) return maturity.error();
    const ErrorOr<double> coupon = util::num(args, 2);
    if (!coupon) return coupon.error();
    const ErrorOr<double> yld = util::num(args, 3);
    if (!yld) return yld.error();
    const ErrorOr<double> frequency = freq_arg(args, 4);
    if (!frequency) return frequency.error();
    const ErrorOr<unsigned> basis = basis_arg(args, 5);
    if (!basis) return basis.error();
    if (coupon.value() < 0 || yld.value() < 0) return CellError::Num;
    const ErrorOr<BondTerms> terms = bond(settlement.value(), maturity.value(), frequency.value(), basis.value());
    if (!terms) return terms.error();
    const BondTerms& t = terms.value();
    const double s = t.dsc / t.e;
    const double b = 1 + yld.value() / t.frequency;
    const double c = 100 * coupon.value() / t.frequency;
    double values = 0, timed = 0;
    for (double k = 1; k <= t.n; ++k) {
        const double time = k - 1 + s;
        // The last payment carries the redemption, which is 100 here and not an argument.
        const double v = (k == t.n ? c + 100 : c) / std::pow(b, time);
        values += v;
        timed += time * v;
    }
    // A huge yield can underflow each discounted payment to zero, leaving no weight to divide by.
    if (values == 0) return CellError::Num;
    // The times are in coupon periods, so a mean of 4 periods at two coupons a year becomes 2
    // years.
    return Duration{timed / values / t.frequency, yld.value(), t.frequency};
}

namespace rows {

Result price(Args args, Ctx& ctx) {
    const ErrorOr<BondArgs> a = bond_args(args, ctx, [](double rate, double yld, double redemption) {
        return rate < 0 || yld < 0 || redemption <= 0;
    });
    if (!a) return a.error();
    return bond_price(a.value().terms, a.value().rate, a.value().fourth, a.value().redemption);
}

Result yield(Args args, Ctx& ctx) {
    const ErrorOr<BondArgs> read = bond_args(args, ctx, [](double rate, double pr, double redemption) {
        return rate < 0 || pr <= 0 || redemption <= 0;
    });
    if (!read) return read.error();
    const BondArgs& a = read.value();
    const BondTerms& t = a.terms;
    const double pr = a.fourth;
    if (t.n == 1) {
        // In the last period the price is simple interest, solved directly.
        const double x = a.redemption / 100 + a.rate / t.frequency;
        // Per unit of face value, x is what maturity pays and y is the price plus accrued
        // interest. With redemption 100, rate 0.06, frequency 2, price 99 and a = dsc = 90 of 180
        // days, x = 1.03, y = 1.005 and the yield is about 0.0995.
        const double y = pr / 100 + (t.a / t.e) * a.rate / t.frequency;
        return (x - y) / y * t.frequency * t.e / t.dsc;
    }
    const auto at = [&](double yld) { return bond_excess(t, a.rate, yld, a.redemption, pr); };
    return bisect_yield(RateFn(at), t.frequency);
}

Result duration(Args args, Ctx& ctx) {
    const ErrorOr<Duration> d = duration_calc(args, ctx);
    if (!d) return d.error();
    return d.value().years;
}

Result mduration(Args args, Ctx& ctx) {
    const ErrorOr<Duration> d = duration_calc(args, ctx);
    if (!d) return d.error();
    // Dividing by one period's growth gives the modified duration: 2 years at a yield of 0.04 paid
    // twice yearly becomes 2 / 1.02, about 1.961.
    return d.value().years / (1 + d.value().yld / d.value().frequency);
}

}  // namespace rows

}  // namespace orlith_functions::financial
