/*
 * Computes prices, yields and rates for securities without periodic coupons: discounted ones,
 * bills, and those paying all their interest at maturity. Three readers, one for each family,
 * check the arguments and reduce the dates to day counts or year fractions, and the row functions
 * then apply a formula to the result. The fields named by position change meaning with the calling
 * function, so a price in one is a discount rate in another. The readers refuse dates that are out
 * of order.
 */
#include <cmath>

#include "financial/readers.h"
#include "financial/rows.h"
#include "orlith_functions/financial.h"
#include "orlith_functions/util.h"

namespace orlith_functions::financial {

using orlith_core::value::CellError;

namespace {

// The fraction of a year from settlement to maturity of the discount functions.
double years(const DiscArgs& a) { return a.days / a.year_days; }

}  // namespace

ErrorOr<DiscArgs> disc_args(std::span<const Arg> args, Ctx& ctx) {
    DiscArgs a;
    const ErrorOr<double> settlement = day_arg(args, 0, ctx);
    if (!settlement) return settlement.error();
    const ErrorOr<double> maturity = day_arg(args, 1, ctx);
    if (!maturity) return maturity.error();
    const ErrorOr<double> third = util::num(args, 2);
    if (!third) return third.error();
    const ErrorOr<double> fourth = util::num(args, 3);
    if (!fourth) return fourth.error();
    const ErrorOr<unsigned> basis = basis_arg(args, 4);
    if (!basis) return basis.error();
    // The two day fields stay 0 until the checks below have passed.
    a = {settlement.value(), maturity.value(), third.value(), fourth.value(), basis.value(), 0, 0};
    // Requiring both numbers to be positive here lets the row functions divide by either without
    // testing again.
    if (a.settlement >= a.maturity || a.third <= 0 || a.fourth <= 0) return CellError::Num;
    const ErrorOr<double> days = day_count(a.settlement, a.maturity, a.basis);
    if (!days) return days.error();
    a.days = days.value();
    // Bases 0, 2 and 4 keep 360; basis 1 is replaced below by the real length of a year.
    a.year_days = a.basis == 3 ? 365 : 360;
    if (a.basis == 1) {
        // The settlement's year decides, even when maturity falls in the next one.
        const ErrorOr<DateTime> s = ymd(a.settlement);
        if (!s) return s.error();
        // A settlement in December 2023 uses 365 even if maturity is after 29 February 2024.
        a.year_days = month_days(s.value().year, 2) == 29 ? 366 : 365;
    }
    return a;
}

ErrorOr<TbillArgs> tbill_args(std::span<const Arg> args, Ctx& ctx) {
    const ErrorOr<double> settlement = day_arg(args, 0, ctx);
    if (!settlement) return settlement.error();
    const ErrorOr<double> maturity = day_arg(args, 1, ctx);
    if (!maturity) return maturity.error();
    const ErrorOr<double> third = util::num(args, 2);
    if (!third) return third.error();
    if (settlement.value() >= maturity.value() || third.value() <= 0) return CellError::Num;
    // A bill runs at most a year: to the same day of the month a year on, or that month's last.
    const ErrorOr<DateTime> s = ymd(settlement.value());
    if (!s) return s.error();
    // With eom false the day is only cut to fit, so a bill settled on 29 February 2024 may run to
    // 28 February 2025.
    const ErrorOr<double> latest = shift_months(s.value(), 12, false);
    if (!latest) return latest.error();
    if (maturity.value() > latest.value()) return CellError::Num;
    // Bills take no basis argument: the days are the plain difference of the serials.
    return TbillArgs{maturity.value() - settlement.value(), third.value()};
}

// Reduces three dates to year fractions: dim from issue to maturity, dsm from settlement to
// maturity, and a from issue to settlement. Each is worked out by itself because under some bases
// the last two need not add up to the first.
ErrorOr<MatTerms> mat_terms(std::span<const Arg> args, Ctx& ctx) {
    double dates[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const ErrorOr<double> d = day_arg(args, i, ctx);
        if (!d) return d.error();
        dates[i] = d.value();
    }
    const auto [settlement, maturity, issue] = dates;
    const ErrorOr<double> rate = util::num(args, 3);
    if (!rate) return rate.error();
    const ErrorOr<double> fifth = util::num(args, 4);
    if (!fifth) return fifth.error();
    const ErrorOr<unsigned> basis = basis_arg(args, 5);
    if (!basis) return basis.error();
    // The order must be issue, settlement, maturity with no two equal. A zero rate or fifth
    // argument passes, so yieldmat tests its price again.
    if (settlement >= maturity || issue >= settlement || rate.value() < 0 || fifth.value() < 0) return CellError::Num;
    const ErrorOr<double> dim = year_frac(issue, maturity, basis.value());
    if (!dim) return dim.error();
    const ErrorOr<double> dsm = year_frac(settlement, maturity, basis.value());
    if (!dsm) return dsm.error();
    const ErrorOr<double> a = year_frac(issue, settlement, basis.value());
    if (!a) return a.error();
    return MatTerms{dim.value(), dsm.value(), a.value(), rate.value(), fifth.value()};
}

namespace rows {

Result disc(Args args, Ctx& ctx) {
    const ErrorOr<DiscArgs> a = disc_args(args, ctx);
    if (!a) return a.error();
    // The discount is measured against the redemption: price 98, redemption 100 and half a year
    // give 0.02 / 0.5 = 0.04.
    return (1 - a.value().third / a.value().fourth) / years(a.value());
}

Result pricedisc(Args args, Ctx& ctx) {
    const ErrorOr<DiscArgs> a = disc_args(args, ctx);
    if (!a) return a.error();
    const double redemption = a.value().fourth;
    return redemption - a.value().third * redemption * years(a.value());
}

Result yielddisc(Args args, Ctx& ctx) {
    const ErrorOr<DiscArgs> a = disc_args(args, ctx);
    if (!a) return a.error();
    // The same gain is measured against the price here: 100 / 98 - 1 over half a year is about
    // 0.0408.
    return (a.value().fourth / a.value().third - 1) / years(a.value());
}

Result intrate(Args args, Ctx& ctx) {
    const ErrorOr<DiscArgs> a = disc_args(args, ctx);
    if (!a) return a.error();
    const double investment = a.value().third;
    return (a.value().fourth - investment) / investment / years(a.value());
}

Result received(Args args, Ctx& ctx) {
    const ErrorOr<DiscArgs> a = disc_args(args, ctx);
    if (!a) return a.error();
    // The share of the redemption that is paid at the start. At a discount of 0.04 for half a year
    // it is 0.98, so an investment of 98 receives 100.
    const double h = 1 - a.value().fourth * years(a.value());
    // A large discount over a long time leaves nothing to pay, and the division would give an
    // infinite or negative amount.
    if (h <= 0) return CellError::Num;
    return a.value().third / h;
}

Result tbillprice(Args args, Ctx& ctx) {
    const ErrorOr<TbillArgs> a = tbill_args(args, ctx);
    if (!a) return a.error();
    // Discounts on a 360-day year: 90 days at 0.08 gives 100 * (1 - 0.02) = 98.
    const double price = 100 * (1 - a.value().third * a.value().days / 360);
    if (price <= 0) return CellError::Num;
    return price;
}

Result tbillyield(Args args, Ctx& ctx) {
    const ErrorOr<TbillArgs> a = tbill_args(args, ctx);
    if (!a) return a.error();
    const double pr = a.value().third;
    return (100 - pr) / pr * 360 / a.value().days;
}

Result tbilleq(Args args, Ctx& ctx) {
    const ErrorOr<TbillArgs> a = tbill_args(args, ctx);
    if (!a) return a.error();
    const double discount = a.value().third, days = a.value().days;
    // Up to 182 days simple interest is enough: 90 days at 0.08 gives 29.2 / 352.8, about 0.0828.
    if (days <= 182) return 365 * discount / (360 - discount * days);
    // Past half a year the bill is compared with a bond paying one coupon.
    const double price = 100 * (1 - discount * days / 360);
    if (price <= 0) return CellError::Num;
    const double c = days / 365;
    // The yield y solves price * (1 + y / 2) * (1 + y * (c - 0.5)) = 100, with interest added once
    // at half a year. That is a quadratic in y, and d is the part under its root.
    const double d = c * c - (1 - 100 / price) * (2 * c - 1);
    if (d < 0) return CellError::Num;
    // At 183 days c is about 0.5014, so the divisor is small but above zero.
    return (std::sqrt(d) - c) / (c - 0.5);
}

Result pricemat(Args args, Ctx& ctx) {
    const ErrorOr<MatTerms> t = mat_terms(args, ctx);
    if (!t) return t.error();
    const auto& [dim, dsm, a, rate, yld] = t.value();
    // Face value and interest since issue are discounted to settlement, then the accrued part is
    // taken off. With dim 1, dsm and a 0.5, rate 0.06 and yield 0.04 this is 106 / 1.02 - 3, about
    // 100.92.
    return (100 + dim * rate * 100) / (1 + dsm * yld) - a * rate * 100;
}

Result yieldmat(Args args, Ctx& ctx) {
    const ErrorOr<MatTerms> t = mat_terms(args, ctx);
    if (!t) return t.error();
    const auto& [dim, dsm, a, rate, pr] = t.value();
    // dsm can be 0 even though settlement is before maturity, since a 30/360 basis counts no days
    // from the 30th to the 31st.
    if (dsm == 0 || pr <= 0) return CellError::Num;
    // What the buyer pays per unit of face value, accrued interest included; the yield is the gain
    // over it per year.
    const double e = a * rate + pr / 100;
    return ((1 + dim * rate) - e) / e / dsm;
}

}  // namespace rows

}  // namespace orlith_functions::financial
