#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "orlith_core/date.h"
#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

namespace orlith_functions::financial {

using orlith_core::date::DateTime;
using orlith_core::value::ErrorOr;

// The financial family's descriptors, in table order.
std::span<const FnSpec> specs();

// Date argument i: a whole day of the 1900 system from 0 to 31 December 9999, else
// #NUM!. Text is read in the workbook's date system so a typed date and a date cell
// agree; numbers are 1900 serials whatever the workbook.
ErrorOr<std::int64_t> date_arg(std::span<const Arg> args, std::size_t i, Ctx& ctx);
// Coupon frequency i: 1, 2 or 4 after truncation, else #NUM!.
ErrorOr<double> freq_arg(std::span<const Arg> args, std::size_t i);
// Day-count basis i, 0 when absent: 0..4 after truncation, else #NUM!.
ErrorOr<unsigned> basis_arg(std::span<const Arg> args, std::size_t i);
// Year, month and day of a truncated 1900 serial; day 0 reads as day 1.
ErrorOr<DateTime> ymd(double serial);
// Days of a month by the Gregorian rule: February 1900 has 28.
int month_days(std::int64_t year, int month) noexcept;

// The interest part of payment `per`; t is the timing flag (0 or 1).
double ipmt_calc(double r, double per, double n, double pv, double fv, double t) noexcept;
// CUMIPMT (principal false) or CUMPRINC (principal true) of six arguments.
ErrorOr<double> cumulative(std::span<const Arg> args, bool principal);

// A cash-flow function of the rate, evaluated without allocating.
class RateFn {
public:
    template <typename F>
    explicit RateFn(const F& f) noexcept
        : object_(&f), call_([](const void* o, double r) { return (*static_cast<const F*>(o))(r); }) {}
    double operator()(double r) const { return call_(object_, r); }

private:
    const void* object_;
    double (*call_)(const void*, double);
};

// A rate with f(rate) close to 0: Newton from ten starts, then bisection on a grid.
ErrorOr<double> solve_rate(RateFn f, double guess);

struct DatedFlows {
    std::vector<double> values;
    std::vector<double> dates;
};
// Values and whole-day dates of XNPV and XIRR, walked in row order in pairs.
ErrorOr<DatedFlows> dated_flows(const Arg& values, const Arg& dates, Ctx& ctx);

// US 30/360 days from start to end.
ErrorOr<double> days360(double start, double end);
// Days from start to end under a basis (negative when end is earlier).
ErrorOr<double> day_count(double start, double end, unsigned basis);
// The fraction of a year between two dates, in either order.
ErrorOr<double> year_frac(double a, double b, unsigned basis);
// The serial `months` months from a year, month and day; the month's last day when eom.
ErrorOr<double> shift_months(const DateTime& ymd, std::int64_t months, bool eom);

struct Coupons {
    double previous = 0;
    double next = 0;
    double count = 0;
};
// The coupon dates around settlement of a schedule stepped back from maturity.
ErrorOr<Coupons> coupons(double settlement, double maturity, double frequency);

struct CoupArgs {
    double settlement = 0;
    double maturity = 0;
    double frequency = 0;
    unsigned basis = 0;
    Coupons dates;
};
// The four arguments of the COUP functions and their coupon dates.
ErrorOr<CoupArgs> coup_args(std::span<const Arg> args, Ctx& ctx);

// ACCRINT of its arguments.
ErrorOr<double> accrint(std::span<const Arg> args, Ctx& ctx);

// Depreciation, fractional dollars and euro conversion.

// VDB's schedule: take(i, amount) for each period i = 0 .. periods - 1 in turn, so a
// caller sums what it needs without storing the amounts.
template <typename F>
void vdb_schedule(bool no_switch, std::int64_t periods, double cost, double salvage, double life, double factor,
                  F&& take) {
    double book = cost;
    bool switched = false;
    double straight = 0;
    for (std::int64_t i = 0; i < periods; ++i) {
        const double left = std::max(book - salvage, 0.0);
        double d = std::min(factor * book / life, left);
        if (switched) {
            d = std::min(straight, left);
        } else if (!no_switch) {
            const double remaining = life - static_cast<double>(i);
            const double s = remaining > 0 ? (book - salvage) / std::max(remaining, 1.0) : 0;
            if (s > d) {
                switched = true;
                straight = s;
                d = std::min(straight, left);
            }
        }
        book -= d;
        take(i, d);
    }
}

struct Currency {
    const char* code;
    double per_euro;
    int decimals;
};
// The euro table's entry named by argument i, matched trimmed and ignoring ASCII case.
ErrorOr<const Currency*> euro_currency(std::span<const Arg> args, std::size_t i);

// Discount securities and Treasury bills.

struct DiscArgs {
    double settlement = 0;
    double maturity = 0;
    double third = 0;
    double fourth = 0;
    unsigned basis = 0;
    double days = 0;       // settlement to maturity under the basis
    double year_days = 0;  // 366 in a leap settlement year under basis 1
};
ErrorOr<DiscArgs> disc_args(std::span<const Arg> args, Ctx& ctx);

struct TbillArgs {
    double days = 0;
    double third = 0;
};
ErrorOr<TbillArgs> tbill_args(std::span<const Arg> args, Ctx& ctx);

// Year fractions of a security paying at maturity: issue to maturity, settlement to
// maturity and issue to settlement.
struct MatTerms {
    double dim = 0;
    double dsm = 0;
    double a = 0;
    double rate = 0;
    double fifth = 0;
};
ErrorOr<MatTerms> mat_terms(std::span<const Arg> args, Ctx& ctx);

// Bonds with periodic coupons.

struct BondTerms {
    double n = 0;    // coupons from settlement to maturity
    double e = 0;    // days of the coupon period holding settlement
    double a = 0;    // days from its start to settlement
    double dsc = 0;  // days from settlement to its end
    double frequency = 0;
};
ErrorOr<BondTerms> bond(double settlement, double maturity, double frequency, unsigned basis);
// The clean price per 100; not finite values are left to the caller.
double bond_price(const BondTerms& terms, double rate, double yld, double redemption) noexcept;
// The yield at which excess(yield), the price less the price paid, is 0: the
// upper end doubled from 1 at most 60 times, then 200 halvings down from
// -0.999999 * frequency.
ErrorOr<double> bisect_yield(RateFn excess, double frequency);

struct Duration {
    double years = 0;
    double yld = 0;
    double frequency = 0;
};
// Macaulay duration of DURATION's and MDURATION's arguments.
ErrorOr<Duration> duration_calc(std::span<const Arg> args, Ctx& ctx);

// Securities with an odd first or last period.

struct OddFirst {
    double n = 0;   // regular coupons after the first
    double nq = 0;  // quasi period holding settlement, counted back from the first coupon
    double s = 0;   // its days from settlement to its end over its length
    double dc = 0;
    double a = 0;
    double frequency = 0;
};
ErrorOr<OddFirst> odd_first(unsigned basis, double settlement, double maturity, double issue, double first_coupon,
                            double frequency);

struct OddLast {
    double dc = 0;
    double a = 0;
    double dsc = 0;
    double frequency = 0;
};
ErrorOr<OddLast> odd_last(unsigned basis, double settlement, double maturity, double last_interest, double frequency);

// The terms with the rate, the yield or price and the redemption.
template <typename Terms>
struct OddArgs {
    Terms terms;
    double rate = 0;
    double third = 0;
    double redemption = 0;
};
ErrorOr<OddArgs<OddFirst>> odd_first_args(std::span<const Arg> args, Ctx& ctx);
ErrorOr<OddArgs<OddLast>> odd_last_args(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::financial
