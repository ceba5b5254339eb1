#pragma once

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

}  // namespace orlith_functions::financial
