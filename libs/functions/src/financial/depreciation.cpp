/*
 * Computes the depreciation of an asset for a period by straight-line, sum-of-years,
 * declining-balance and rate-based methods. The functions read their arguments in order, return
 * the first read error, test the ranges and only then compute. db and amordegrc step through the
 * periods and vdb adds up a schedule, so those three cap the period count, while the others use
 * closed formulas. amorlinc and amordegrc share one reader and prorate their first period by
 * dates.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "financial/rows.h"
#include "orlith_functions/financial.h"
#include "orlith_functions/util.h"

namespace orlith_functions::financial::rows {

using orlith_core::value::CellError;

namespace {

// Bounds the loop in db, which runs once for each period up to the one asked for.
constexpr double MAX_DB_PERIODS = 10'000'000;
constexpr double MAX_VDB_PERIODS = 10'000'000;
constexpr double MAX_AMORDEGRC_PERIODS = 1'000'000;

// AMORDEGRC's rounding to whole units: x moved by just under a half toward its sign,
// then truncated, as the amounts are defined (not std::round).
double whole(double x) { return std::trunc(x + std::copysign(0.49999999999999994, x)); }

// The arguments AMORLINC and AMORDEGRC share.
struct Amor {
    double cost = 0;
    double purchased = 0;
    // The date serial that closes period 0, which runs from purchased to here.
    double first_period = 0;
    double salvage = 0;
    // Kept as read; both callers truncate it to a whole period.
    double period = 0;
    double rate = 0;
    unsigned basis = 0;
};

ErrorOr<Amor> amor_args(Args args, Ctx& ctx) {
    Amor a;
    const ErrorOr<double> cost = util::num(args, 0);
    if (!cost) return cost.error();
    a.cost = cost.value();
    const ErrorOr<std::int64_t> bought = date_arg(args, 1, ctx);
    if (!bought) return bought.error();
    a.purchased = static_cast<double>(bought.value());
    const ErrorOr<std::int64_t> first = date_arg(args, 2, ctx);
    if (!first) return first.error();
    a.first_period = static_cast<double>(first.value());
    // The three plain numbers are read in argument order, so the leftmost bad one decides the
    // error.
    for (auto [i, out] : {std::pair{3, &a.salvage}, std::pair{4, &a.period}, std::pair{5, &a.rate}}) {
        const ErrorOr<double> x = util::num(args, static_cast<std::size_t>(i));
        if (!x) return x.error();
        *out = x.value();
    }
    const ErrorOr<unsigned> basis = basis_arg(args, 6);
    if (!basis) return basis.error();
    a.basis = basis.value();
    return a;
}

}  // namespace

Result sln(Args args, Ctx&) {
    const ErrorOr<double> cost = util::num(args, 0);
    if (!cost) return cost;
    const ErrorOr<double> salvage = util::num(args, 1);
    if (!salvage) return salvage;
    const ErrorOr<double> life = util::num(args, 2);
    if (!life) return life;
    // Only a zero life is refused; a negative one goes through and flips the sign of the result.
    if (life.value() == 0) return CellError::Div0;
    return (cost.value() - salvage.value()) / life.value();
}

Result syd(Args args, Ctx&) {
    double x[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const ErrorOr<double> v = util::num(args, i);
        if (!v) return v;
        x[i] = v.value();
    }
    const auto [cost, salvage, life, per] = x;
    if (salvage < 0 || per > life || life <= 0 || per <= 0) return CellError::Num;
    // Period per weighs life - per + 1 out of the sum 1 + 2 + ... + life. For cost 1000, salvage
    // 100, life 5 and period 1 this is 5 * 900 * 2 / 30 = 300.
    return (life - per + 1) * (cost - salvage) * 2 / ((1 + life) * life);
}

Result db(Args args, Ctx&) {
    double x[5];
    for (std::size_t i = 0; i < 5; ++i) {
        const ErrorOr<double> v = i < 4 ? util::num(args, i) : util::opt_num(args, i, 12);
        if (!v) return v;
        x[i] = v.value();
    }
    const auto [cost, salvage, life, period, month] = x;
    if (cost < 0 || salvage < 0 || life <= 0) return CellError::Num;
    const double p = std::trunc(period);
    // Truncation comes first, so a period of 0.5 becomes 0 and fails; the negated test also
    // refuses NaN.
    if (!(p > 0)) return CellError::Num;
    const double m = std::trunc(month);
    if (!(m >= 1 && m <= 12)) return CellError::Num;
    if (p > MAX_DB_PERIODS) return CellError::Num;
    // A first year of fewer than 12 months pushes the remaining months into one more period: life
    // 5 from month count 7 has periods 1 to 6.
    const double years = std::trunc(life) + (m == 12 ? 0 : 1);
    // A life below 1 truncates to 0 years, yet period 1 must still be accepted.
    if (p > std::max(years, 1.0)) return CellError::Num;
    // Has to come before the rate, which divides by cost.
    if (cost == 0) return 0.0;
    // The rate is rounded to three decimals before use. Cost 1000, salvage 100 and life 5 give
    // 0.369, so with 12 months the first two amounts are 369 and 631 * 0.369 = 232.839.
    const double rate = util::round_half_away(3, 1 - std::pow(salvage / cost, 1 / life));
    const double last_year = std::trunc(life) + 1;
    double total = cost * rate * m / 12;
    double amount = total;
    for (double k = 2; k <= p; ++k) {
        amount = (cost - total) * rate;
        // The extra last period gets the months the first one left out, 5 / 12 when m is 7. With m
        // at 12 the loop ends before reaching it.
        if (k == last_year) amount *= (12 - m) / 12;
        total += amount;
    }
    return amount;
}

Result ddb(Args args, Ctx&) {
    double x[5];
    for (std::size_t i = 0; i < 5; ++i) {
        const ErrorOr<double> v = i < 4 ? util::num(args, i) : util::opt_num(args, i, 2);
        if (!v) return v;
        x[i] = v.value();
    }
    const auto [cost, salvage, life, period, factor] = x;
    if (period > life) return CellError::Num;
    if (cost < 0 || salvage < 0 || life <= 0 || period <= 0) return CellError::Num;
    if (factor <= 0) return CellError::Num;
    const double r = factor / life;
    double start = 0, end = 0;
    // A rate of 1 or more writes off the whole cost in period 1; the power formula below would
    // take a zero or negative base.
    if (r >= 1) {
        start = period == 1 ? cost : 0;
    } else {
        start = cost * std::pow(1 - r, period - 1);
        end = cost * std::pow(1 - r, period);
    }
    // The amount is the fall in book value, stopped at salvage. With cost 1000, salvage 100, life
    // 5 and factor 2, period 5 runs from 129.6 to 77.76 but yields only 29.6.
    return std::max(start - std::max(salvage, end), 0.0);
}

Result vdb(Args args, Ctx&) {
    double x[6];
    for (std::size_t i = 0; i < 6; ++i) {
        const ErrorOr<double> v = i < 5 ? util::num(args, i) : util::opt_num(args, i, 2);
        if (!v) return v;
        x[i] = v.value();
    }
    const ErrorOr<bool> no_switch = util::opt_bool(args, 6, false);
    if (!no_switch) return no_switch.error();
    const auto [cost, salvage, life, start, end, factor] = x;
    if (end > life || cost < 0 || salvage < 0 || life <= 0 || start < 0 || start > end || factor <= 0)
        return CellError::Num;
    // A part period at the end needs its whole schedule entry, so an end of 2.5 asks for 3
    // periods.
    const double periods = std::ceil(end);
    // The negated test also refuses NaN, which must not reach the integer cast below.
    if (!(periods <= MAX_VDB_PERIODS)) return CellError::Num;
    // Each amount is weighted as it comes, so no schedule is kept.
    double total = 0;
    vdb_schedule(no_switch.value(), static_cast<std::int64_t>(periods), cost, salvage, life, factor,
                 [&total, start = start, end = end](std::int64_t i, double d) {
                     const double from = static_cast<double>(i);
                     // Weights the amount by how much of i to i + 1 lies between start and end:
                     // for 0.5 to 2.25 the weights are 0.5, 1 and 0.25.
                     total += std::max(0.0, std::min(from + 1, end) - std::max(start, from)) * d;
                 });
    return total;
}

Result amorlinc(Args args, Ctx& ctx) {
    const ErrorOr<Amor> read = amor_args(args, ctx);
    if (!read) return read.error();
    const Amor& a = read.value();
    const double p = std::trunc(a.period);
    if (a.purchased > a.first_period || a.cost < a.salvage || a.cost < 0 || a.salvage < 0 || p < 0 || a.rate <= 0)
        return CellError::Num;
    const ErrorOr<double> y = year_frac(a.purchased, a.first_period, a.basis);
    if (!y) return y;
    const double full = a.cost * a.rate;
    const double first = std::min(y.value() * full, a.cost - a.salvage);
    if (p == 0) return first;
    // Later periods take the full charge until the depreciable amount runs out. With cost 1000,
    // salvage 100, rate 0.3 and half a year in period 0, the charges are 150, 300, 300, 150 and
    // then 0.
    return std::min(full, std::max(a.cost - a.salvage - first - (p - 1) * full, 0.0));
}

Result amordegrc(Args args, Ctx& ctx) {
    const ErrorOr<Amor> read = amor_args(args, ctx);
    if (!read) return read.error();
    const Amor& a = read.value();
    const double p = std::trunc(a.period);
    if (!(p <= MAX_AMORDEGRC_PERIODS) || a.purchased > a.first_period || a.salvage > a.cost || a.cost < 0 ||
        a.salvage < 0 || p < 0 || a.rate <= 0)
        return CellError::Num;
    const double life = 1 / a.rate;
    // The shorter the life, the smaller the boost to the rate: a rate of 0.2 means a life of 5 and
    // coefficient 2, so v is 0.4.
    const double coefficient = life < 3 ? 1 : life < 5 ? 1.5 : life <= 6 ? 2 : 2.5;
    const double v = a.rate * coefficient;
    const ErrorOr<double> y = year_frac(a.purchased, a.first_period, a.basis);
    if (!y) return y;
    const double first = whole(y.value() * v * a.cost);
    if (p == 0) return first;
    double value = a.cost - first;
    // value is the cost not yet written off and sets each charge; rest is the part of it above
    // salvage and decides when to stop. Both fall by the same d.
    double rest = value - a.salvage;
    double d = 0;
    for (double e = 1; e <= p; ++e) {
        d = whole(v * value);
        rest -= d;
        // The charge that would pass salvage is replaced by half the remaining value, for this
        // period and the next. With value 152, rest 52 and v = 0.375 the charge of 57 overshoots,
        // so these two periods give 76 each and later ones 0.
        if (rest < 0) return p - e <= 1 ? whole(value / 2) : 0.0;
        value -= d;
    }
    return d;
}

}  // namespace orlith_functions::financial::rows
