/*
 * Implements the time-value, cash-flow and coupon functions and lists them, with the rows defined
 * elsewhere, in one table. A body reads its arguments, returns the first error it meets through
 * finish_number, checks the domain and then computes. The annuity functions share one balance, in
 * which present value, payments and future value, all grown to the end, sum to 0; they differ in
 * the term they solve for. rate, irr and xirr have no closed form here and hand a residual
 * function to solve_rate. Rates near 0 take separate branches to keep their digits.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "financial/readers.h"
#include "financial/rows.h"
#include "financial/small_rates.h"
#include "orlith_functions/financial.h"
#include "orlith_functions/util.h"
#include "util/finished.h"

namespace orlith_functions::financial {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::Value;

using Args = std::span<const Arg>;

using util::finish_number;

// Arguments first..first+N-1 as numbers, the optional ones taking `fallbacks` when absent.
template <std::size_t N>
ErrorOr<std::array<double, N>> read(Args args, std::size_t required, std::array<double, N> fallbacks) {
    // Arguments are read from left to right, and the first failure ends the read. Fallbacks at
    // positions below `required` go unused, which is why callers whose arguments are all required
    // pass an empty list.
    std::array<double, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const ErrorOr<double> x = i < required ? util::num(args, i) : util::opt_num(args, i, fallbacks[i]);
        if (!x) return x.error();
        out[i] = x.value();
    }
    return out;
}

// Any type other than 0 means payment at the start of the period, so a type of 2 acts like 1.
double timing(double type) { return type != 0 ? 1 : 0; }

// x to a whole power by repeated squaring.
double powi(double x, std::uint64_t k) {
    // For k = 5 the bits are 101: result takes x, then skips x^2, then takes x^4, which gives x^5
    // in three rounds. A k of 0 gives 1 for every x.
    double result = 1;
    while (k > 0) {
        if (k & 1) result *= x;
        x *= x;
        k >>= 1;
    }
    return result;
}

// Solves pv * g + payment * (1 + r * t) * gain / r + fv = 0 for the payment. The caller must have
// ruled out n = 0.
double payment(double r, double n, double pv, double fv, double t) {
    // At rate 0 the gain is 0 and the general formula would divide by it. Here 1000 borrowed over
    // 10 periods gives -100.
    if (r == 0) return -(pv + fv) / n;
    const auto [g, gain] = growth(r, n);
    return -(pv * g + fv) * r / (gain * (1 + r * t));
}

// Time value of money.

Value pmt(Args args, Ctx&) {
    const auto x = read<5>(args, 3, {0, 0, 0, 0, 0});
    if (!x) return finish_number(x.error());
    const auto [r, n, pv, fv, type] = x.value();
    // Both branches of payment fail to give a number for zero periods, so this is refused first.
    if (n == 0) return finish_number(CellError::Num);
    return finish_number(payment(r, n, pv, fv, timing(type)));
}

// The interest (principal false) or principal part of one payment.
Value payment_part(Args args, bool principal) {
    const auto x = read<6>(args, 4, {0, 0, 0, 0, 0, 0});
    if (!x) return finish_number(x.error());
    const auto [r, per, n, pv, fv, type] = x.value();
    // The period is counted from 1, so both ends of 1 to n are valid.
    if (n == 0 || per < 1 || per > n) return finish_number(CellError::Num);
    const double t = timing(type);
    const double interest = ipmt_calc(r, per, n, pv, fv, t);
    // Principal is what remains of the payment after interest, so the two parts add up to what PMT
    // gives for the same arguments.
    return finish_number(principal ? payment(r, n, pv, fv, t) - interest : interest);
}

Value ipmt(Args args, Ctx&) { return payment_part(args, false); }
Value ppmt(Args args, Ctx&) { return payment_part(args, true); }

Value pv(Args args, Ctx&) {
    const auto x = read<5>(args, 3, {0, 0, 0, 0, 0});
    if (!x) return finish_number(x.error());
    const auto [r, n, pmt_, fv, type] = x.value();
    // Without interest the amounts simply add up; the general form would compute 0 / 0.
    if (r == 0) return finish_number(-(n * pmt_ + fv));
    const auto [g, gain] = growth(r, n);
    // The bracket is the value of the payments and fv at the end of the term. Dividing by g brings
    // it back to the start, and the minus sign balances the flows.
    return finish_number(-(fv + gain * pmt_ * (1 + r * timing(type)) / r) / g);
}

Value fv(Args args, Ctx&) {
    const auto x = read<5>(args, 3, {0, 0, 0, 0, 0});
    if (!x) return finish_number(x.error());
    const auto [r, n, pmt_, pv_, type] = x.value();
    if (r == 0) return finish_number(-(n * pmt_ + pv_));
    const auto [g, gain] = growth(r, n);
    // At a rate of 0.1 over 2 periods with payments of -100 at period end and no present value,
    // the gain is 0.21 and the result is 210.
    return finish_number(-(gain * pmt_ * (1 + r * timing(type)) / r + pv_ * g));
}

Value nper(Args args, Ctx&) {
    const auto x = read<5>(args, 3, {0, 0, 0, 0, 0});
    if (!x) return finish_number(x.error());
    const auto [r, pmt_, pv_, fv_, type] = x.value();
    // Without interest the count is linear in the payment, and a payment of 0 leaves no number of
    // periods to find.
    if (r == 0) {
        if (pmt_ == 0) return finish_number(CellError::Num);
        return finish_number(-(pv_ + fv_) / pmt_);
    }
    // c is the payment carried to the end of its period: unchanged for type 0, one period's
    // interest larger otherwise.
    const double c = pmt_ * (1 + r * timing(type));
    const double d = pv_ * r + c;
    // d is a divisor, and a rate of -1 or lower has no logarithm of 1 + r.
    if (d == 0 || r <= -1) return finish_number(CellError::Num);
    // The ratio is (1 + r)^n, found by solving the annuity balance for the growth factor; the
    // logarithms below then give n. It must be positive for them.
    const double ratio = (c - fv_ * r) / d;
    if (ratio <= 0) return finish_number(CellError::Num);
    // The ratio less 1 is −r(pv + fv)/d, kept whole where the ratio is near 1.
    if (std::fabs(r) < SMALL_RATE) return finish_number(std::log1p(-r * (pv_ + fv_) / d) / std::log1p(r));
    return finish_number(std::log(ratio) / std::log(1 + r));
}

// The flag picks the part to add up: false for interest, true for principal.
Value cumipmt(Args args, Ctx&) { return finish_number(cumulative(args, false)); }
Value cumprinc(Args args, Ctx&) { return finish_number(cumulative(args, true)); }

Value ispmt(Args args, Ctx&) {
    const auto x = read<4>(args, 4, {});
    if (!x) return finish_number(x.error());
    const auto [r, per, n, pv_] = x.value();
    if (n == 0) return finish_number(CellError::Div0);
    // Interest on the balance left after `per` equal principal payments. At a rate of 0.1 with
    // 1000 over 4 periods, period 1 gives (0.25 - 1) * 100 = -75, and period 4 gives 0.
    return finish_number((per / n - 1) * (r * pv_));
}

Value pduration(Args args, Ctx&) {
    const auto x = read<3>(args, 3, {});
    if (!x) return finish_number(x.error());
    const auto [r, pv_, fv_] = x.value();
    // Positive amounts keep both logarithms defined, and a positive rate keeps the divisor above
    // 0.
    if (r <= 0 || pv_ <= 0 || fv_ <= 0) return finish_number(CellError::Num);
    return finish_number((std::log(fv_) - std::log(pv_)) / std::log1p(r));
}

Value rri(Args args, Ctx&) {
    const auto x = read<3>(args, 3, {});
    if (!x) return finish_number(x.error());
    const auto [n, pv_, fv_] = x.value();
    // n is a divisor in the exponent and pv a divisor in the ratio, so neither may be 0.
    if (n <= 0 || pv_ == 0) return finish_number(CellError::Num);
    // (fv/pv)^(1/n) − 1 with the ratio's excess over 1 formed exactly first.
    return finish_number(std::expm1(std::log1p((fv_ - pv_) / pv_) / n));
}

Value effect(Args args, Ctx&) {
    const auto x = read<2>(args, 2, {});
    if (!x) return finish_number(x.error());
    const auto [nominal, npery] = x.value();
    if (nominal <= 0) return finish_number(CellError::Num);
    const double k = std::trunc(npery);
    // Written as a negated test so that NaN is refused as well. A count of 0.9 truncates to 0 and
    // fails too.
    if (!(k >= 1)) return finish_number(CellError::Num);
    // Computes (1 + nominal / k)^k - 1. A nominal rate of 0.12 with 12 periods grows by 1.01
    // twelve times and gives about 0.1268.
    return finish_number(std::expm1(k * std::log1p(nominal / k)));
}

Value nominal(Args args, Ctx&) {
    const auto x = read<2>(args, 2, {});
    if (!x) return finish_number(x.error());
    const auto [effective, npery] = x.value();
    if (effective <= 0) return finish_number(CellError::Num);
    const double k = std::trunc(npery);
    if (!(k >= 1)) return finish_number(CellError::Num);
    // The inverse of EFFECT: takes the k-th root of the yearly growth, then multiplies the rate
    // for one period by k.
    return finish_number(std::expm1(std::log1p(effective) / k) * k);
}

Value fvschedule(Args args, Ctx&) {
    const ErrorOr<double> principal = util::num(args, 0);
    if (!principal) return finish_number(principal);
    double total = principal.value();
    // Walks the schedule argument alone. 100 with rates of 0.1 and 0.2 becomes 100 * 1.1 * 1.2 =
    // 132.
    for (const Value& v : util::flatten(args.subspan(1, 1))) {
        switch (v.kind()) {
        // An empty cell acts as a rate of 0 and leaves the total as it is, whereas text and other
        // kinds are refused below.
        case Value::Kind::Empty: break;
        case Value::Kind::Number: total *= 1 + v.as_number(); break;
        case Value::Kind::Error: return finish_number(v.as_error());
        default: return finish_number(CellError::Value);
        }
    }
    return finish_number(total);
}

// Cash-flow rates.

Value rate(Args args, Ctx&) {
    // Only the guess has a fallback other than 0: the search starts at 0.1 when none is given.
    const auto x = read<6>(args, 3, {0, 0, 0, 0, 0, 0.1});
    if (!x) return finish_number(x.error());
    const auto [n, pmt_, pv_, fv_, type, guess] = x.value();
    if (n <= 0) return finish_number(CellError::Num);
    const double t = timing(type);
    // The annuity balance as a function of the rate; its root is the answer. Init-captures copy
    // the structured bindings into the lambda.
    const auto f = [n = n, pmt_ = pmt_, pv_ = pv_, fv_ = fv_, t](double r) {
        // The limit of the formula at rate 0, where the payment term would be 0 / 0. The search
        // can land here, since 0 is one of the solver's grid points.
        if (r == 0) return pv_ + pmt_ * n + fv_;
        if (std::fabs(r) < SMALL_RATE) {
            const double grown = grown_minus_one(r, n);
            // pv and fv are added to each other first because they often nearly cancel; adding the
            // small growth term separately keeps its digits.
            return pv_ * grown + (pv_ + fv_) + pmt_ * (1 + r * t) * (grown / r);
        }
        const double g = std::pow(1 + r, n);
        return pv_ * g + pmt_ * (1 + r * t) * (g - 1) / r + fv_;
    };
    return finish_number(solve_rate(RateFn(f), guess));
}

Value npv(Args args, Ctx&) {
    const ErrorOr<double> r = util::num(args, 0);
    if (!r) return finish_number(r);
    // At a rate of -1 the first factor would be 0 and the division below would fail.
    if (r.value() == -1) return finish_number(CellError::Div0);
    double factor = 1, total = 0;
    std::vector<double> values;
    const bool small = std::fabs(r.value()) < SMALL_RATE;
    const ErrorOr<std::size_t> count = util::each_number(args.subspan(1), [&](double v) {
        // The factor grows before the division, so the first value is already discounted by one
        // period: 110 at a rate of 0.1 counts as 100.
        factor *= 1 + r.value();
        total += v / factor;
        // Values are stored only when the small-rate sum below needs them.
        if (small) values.push_back(v);
    });
    // The count itself is not used; it only tells whether reading the values failed.
    if (!count) return finish_number(count.error());
    // Replaces the running total with the compensated sum. Periods start at 1 here, to match the
    // discounting in the loop above.
    if (small) {
        std::vector<double> periods(values.size());
        for (std::size_t i = 0; i < periods.size(); ++i) periods[i] = static_cast<double>(i + 1);
        return finish_number(discounted_sum(values, periods, r.value()));
    }
    return finish_number(total);
}

// Zeros count for neither sign, and an empty list gives false. irr and xirr test this first,
// because at rates above -1 flows of a single sign never sum to 0.
bool has_both_signs(const std::vector<double>& values) {
    bool positive = false, negative = false;
    for (double v : values) {
        positive = positive || v > 0;
        negative = negative || v < 0;
    }
    return positive && negative;
}

Value xnpv(Args args, Ctx& ctx) {
    const ErrorOr<double> r = util::num(args, 0);
    if (!r) return finish_number(r);
    // Year fractions are generally not whole, so 1 + r has to be positive for the power to be
    // defined.
    if (r.value() <= -1) return finish_number(CellError::Num);
    const ErrorOr<DatedFlows> flows = dated_flows(args[1], args[2], ctx);
    if (!flows) return finish_number(flows.error());
    const DatedFlows& fl = flows.value();
    double total = 0;
    // Exponents are years of 365 days since the first date, so the first flow is not discounted.
    // dated_flows has made sure that none of them is negative.
    for (std::size_t i = 0; i < fl.values.size(); ++i)
        total += fl.values[i] / std::pow(1 + r.value(), (fl.dates[i] - fl.dates[0]) / 365);
    return finish_number(total);
}

Value irr(Args args, Ctx&) {
    const ErrorOr<std::vector<double>> values = util::array_numbers(args[0].value);
    if (!values) return finish_number(values.error());
    const ErrorOr<double> guess = util::opt_num(args, 1, 0.1);
    if (!guess) return finish_number(guess);
    const std::vector<double>& vs = values.value();
    // The solver could only fail on flows of one sign, so they end in Num before the search
    // starts.
    if (vs.empty() || !has_both_signs(vs)) return finish_number(CellError::Num);
    std::vector<double> periods(vs.size());
    // Periods start at 0, so unlike NPV the first value counts in full.
    for (std::size_t i = 0; i < periods.size(); ++i) periods[i] = static_cast<double>(i);
    const auto f = [&](double r) {
        // Near 0 the flows almost cancel, and the compensated sum keeps the residual accurate
        // enough for the solver's convergence test.
        if (std::fabs(r) < SMALL_RATE) return discounted_sum(vs, periods, r);
        double factor = 1, total = 0;
        for (double v : vs) {
            // Adding before the factor grows leaves the first value undiscounted, as in the
            // periods list used for small rates.
            total += v / factor;
            factor *= 1 + r;
        }
        return total;
    };
    return finish_number(solve_rate(RateFn(f), guess.value()));
}

Value xirr(Args args, Ctx& ctx) {
    // The flows are read before the guess, so an error in them wins over an error in the guess.
    const ErrorOr<DatedFlows> flows = dated_flows(args[0], args[1], ctx);
    if (!flows) return finish_number(flows.error());
    const ErrorOr<double> guess = util::opt_num(args, 2, 0.1);
    if (!guess) return finish_number(guess);
    const DatedFlows& fl = flows.value();
    if (!has_both_signs(fl.values)) return finish_number(CellError::Num);
    std::vector<double> years(fl.values.size());
    // The same exponents as in the pow branch below, laid out as a list because discounted_sum
    // takes a span of times.
    for (std::size_t i = 0; i < years.size(); ++i) years[i] = (fl.dates[i] - fl.dates[0]) / 365;
    const auto f = [&](double r) {
        if (std::fabs(r) < SMALL_RATE) return discounted_sum(fl.values, years, r);
        double total = 0;
        for (std::size_t i = 0; i < fl.values.size(); ++i)
            total += fl.values[i] / std::pow(1 + r, (fl.dates[i] - fl.dates[0]) / 365);
        return total;
    };
    return finish_number(solve_rate(RateFn(f), guess.value()));
}

Value mirr(Args args, Ctx&) {
    const ErrorOr<std::vector<double>> values = util::array_numbers(args[0].value);
    if (!values) return finish_number(values.error());
    const ErrorOr<double> finance = util::num(args, 1);
    if (!finance) return finish_number(finance);
    const ErrorOr<double> reinvest = util::num(args, 2);
    if (!reinvest) return finish_number(reinvest);
    const std::vector<double>& vs = values.value();
    // One value leaves zero periods, and the root below divides by that number.
    if (vs.size() < 2) return finish_number(CellError::Div0);
    double gains = 0, costs = 0;
    for (std::size_t i = 0; i < vs.size(); ++i) {
        // Gains are discounted at the reinvestment rate and costs at the finance rate, both back
        // to the first value; zeros enter neither sum.
        if (vs[i] > 0) gains += vs[i] / powi(1 + reinvest.value(), i);
        if (vs[i] < 0) costs += vs[i] / powi(1 + finance.value(), i);
    }
    // Without a negative value there is nothing to measure the gains against, and the ratio would
    // divide by 0.
    if (costs == 0) return finish_number(CellError::Div0);
    const double periods = static_cast<double>(vs.size() - 1);
    // Carries the gains forward to the last period and takes the root of their ratio to the costs.
    // For -100, 60 and 70 with both rates 0.1, the gains reach 66 + 70 = 136, and the square root
    // of 1.36 less 1 is about 0.166. costs is negative, so the minus sign makes the ratio
    // positive.
    return finish_number(std::pow(powi(1 + reinvest.value(), vs.size() - 1) * -gains / costs, 1 / periods) - 1);
}

// Coupons and accrued interest.

Value coupdaybs(Args args, Ctx& ctx) {
    const ErrorOr<CoupArgs> c = coup_args(args, ctx);
    if (!c) return finish_number(c.error());
    return finish_number(day_count(c.value().dates.previous, c.value().settlement, c.value().basis));
}

Value coupdays(Args args, Ctx& ctx) {
    const ErrorOr<CoupArgs> c = coup_args(args, ctx);
    if (!c) return finish_number(c.error());
    const CoupArgs& a = c.value();
    // Basis 1 takes the real distance between the two coupon dates. The others depend on the
    // frequency alone, such as 90 days for basis 0 at frequency 4.
    if (a.basis == 1) return finish_number(a.dates.next - a.dates.previous);
    return finish_number((a.basis == 3 ? 365 : 360) / a.frequency);
}

Value coupdaysnc(Args args, Ctx& ctx) {
    const ErrorOr<CoupArgs> c = coup_args(args, ctx);
    if (!c) return finish_number(c.error());
    const CoupArgs& a = c.value();
    // On the 30/360 bases the remaining days are the nominal period less the days already passed,
    // so COUPDAYBS and COUPDAYSNC add up to COUPDAYS. With 50 days gone at frequency 2, 130
    // remain.
    if (a.basis == 0 || a.basis == 4) {
        const ErrorOr<double> before = day_count(a.dates.previous, a.settlement, a.basis);
        if (!before) return finish_number(before);
        return finish_number(360 / a.frequency - before.value());
    }
    // The other bases count calendar days, so under bases 2 and 3 this need not add up to the
    // nominal period length.
    return finish_number(a.dates.next - a.settlement);
}

Value coupncd(Args args, Ctx& ctx) {
    const ErrorOr<CoupArgs> c = coup_args(args, ctx);
    if (!c) return finish_number(c.error());
    return finish_number(c.value().dates.next);
}

Value couppcd(Args args, Ctx& ctx) {
    const ErrorOr<CoupArgs> c = coup_args(args, ctx);
    if (!c) return finish_number(c.error());
    return finish_number(c.value().dates.previous);
}

Value coupnum(Args args, Ctx& ctx) {
    const ErrorOr<CoupArgs> c = coup_args(args, ctx);
    if (!c) return finish_number(c.error());
    return finish_number(c.value().dates.count);
}

// accrint returns a number or an error, and this gives it the signature and finishing that the
// table needs.
Value accrint_row(Args args, Ctx& ctx) { return finish_number(accrint(args, ctx)); }

Value accrintm(Args args, Ctx& ctx) {
    const ErrorOr<std::int64_t> issue = date_arg(args, 0, ctx);
    if (!issue) return finish_number(issue.error());
    const ErrorOr<std::int64_t> settle = date_arg(args, 1, ctx);
    if (!settle) return finish_number(settle.error());
    const ErrorOr<double> r = util::num(args, 2);
    if (!r) return finish_number(r);
    // A missing par and an empty literal both mean 1000, but par_arg handles only the second, so a
    // short argument list is caught here.
    const ErrorOr<double> par = args.size() < 4 ? ErrorOr<double>(1000.0) : par_arg(args, 3);
    if (!par) return finish_number(par);
    const ErrorOr<unsigned> basis = basis_arg(args, 4);
    if (!basis) return finish_number(basis.error());
    // Issue must come strictly before settlement, and rate and par must be positive, as in
    // accrint.
    if (issue.value() >= settle.value() || r.value() <= 0 || par.value() <= 0) return finish_number(CellError::Num);
    const ErrorOr<double> years =
        year_frac(static_cast<double>(issue.value()), static_cast<double>(settle.value()), basis.value());
    if (!years) return finish_number(years);
    // Simple interest over the year fraction: a rate of 0.1 on a par of 1000 for half a year gives
    // 50.
    return finish_number(r.value() * par.value() * years.value());
}

// These lists describe arguments by position and must follow the order in which a body reads them.
// IRR, for example, takes its values as WHOLE and its guess as LIFTED.
constexpr std::uint8_t K1[] = {LIFTED};
constexpr std::uint8_t RATE_THEN_WHOLE[] = {LIFTED, WHOLE};
constexpr std::uint8_t RATE_THEN_TWO_WHOLE[] = {LIFTED, WHOLE, WHOLE};
constexpr std::uint8_t WHOLE_THEN_RATE[] = {WHOLE, LIFTED};
constexpr std::uint8_t TWO_WHOLE_THEN_RATE[] = {WHOLE, WHOLE, LIFTED};
constexpr std::uint8_t WHOLE_THEN_RATES[] = {WHOLE, LIFTED, LIFTED};

constexpr Category FIN = Category::Financial;
// Serves as the upper argument count of NPV, which accepts an open-ended list of values.
constexpr std::uint64_t ANY = UINT64_MAX;

// An entry holds the name, argument kinds, signature, description, least and greatest argument
// counts, body and category. The counts must agree with the body: xnpv, xirr, irr and mirr index
// args directly, relying on the minimum given here. Bodies from this file are named as they are,
// while those in the rows namespace need util::finished to become table functions. EUROCONVERT
// alone is filed under another category.
constexpr FnSpec SPECS[] = {
    {"PMT", K1, "PMT(rate, nper, pv, [fv], [type])",
     "Periodic payment for a loan or annuity with constant payments and rate.", 3, 5, pmt, FIN},
    {"IPMT", K1, "IPMT(rate, per, nper, pv, [fv], [type])", "Interest part of a given period's payment.", 4, 6, ipmt,
     FIN},
    {"PPMT", K1, "PPMT(rate, per, nper, pv, [fv], [type])", "Principal part of a given period's payment.", 4, 6, ppmt,
     FIN},
    {"PV", K1, "PV(rate, nper, pmt, [fv], [type])", "Present value of a series of equal future payments.", 3, 5, pv,
     FIN},
    {"FV", K1, "FV(rate, nper, pmt, [pv], [type])", "Future value of an investment with constant payments and rate.", 3,
     5, fv, FIN},
    {"NPER", K1, "NPER(rate, pmt, pv, [fv], [type])", "Number of periods needed to pay off or accumulate an amount.", 3,
     5, nper, FIN},
    {"RATE", K1, "RATE(nper, pmt, pv, [fv], [type], [guess])",
     "Interest rate per period of an annuity, found iteratively.", 3, 6, rate, FIN},
    {"CUMIPMT", K1, "CUMIPMT(rate, nper, pv, start_period, end_period, type)", "Total interest paid between two periods.",
     6, 6, cumipmt, FIN},
    {"CUMPRINC", K1, "CUMPRINC(rate, nper, pv, start_period, end_period, type)",
     "Total principal repaid between two periods.", 6, 6, cumprinc, FIN},
    {"NPV", RATE_THEN_WHOLE, "NPV(rate, value1, [value2], ...)",
     "Net present value of periodic cash flows at a discount rate.", 2, ANY, npv, FIN},
    {"XNPV", RATE_THEN_TWO_WHOLE, "XNPV(rate, values, dates)", "Net present value of cash flows on specific dates.", 3,
     3, xnpv, FIN},
    {"IRR", WHOLE_THEN_RATE, "IRR(values, [guess])", "Internal rate of return of periodic cash flows.", 1, 2, irr, FIN},
    {"XIRR", TWO_WHOLE_THEN_RATE, "XIRR(values, dates, [guess])",
     "Internal rate of return of cash flows on specific dates.", 2, 3, xirr, FIN},
    {"MIRR", WHOLE_THEN_RATES, "MIRR(values, finance_rate, reinvest_rate)",
     "Modified internal rate of return using separate borrow and reinvest rates.", 3, 3, mirr, FIN},
    {"FVSCHEDULE", RATE_THEN_WHOLE, "FVSCHEDULE(principal, schedule)",
     "Future value of a principal after a series of compound rates.", 2, 2, fvschedule, FIN},
    {"EFFECT", K1, "EFFECT(nominal_rate, npery)",
     "Effective annual rate from a nominal rate and compounding periods.", 2, 2, effect, FIN},
    {"NOMINAL", K1, "NOMINAL(effect_rate, npery)",
     "Nominal annual rate from an effective rate and compounding periods.", 2, 2, nominal, FIN},
    {"ISPMT", K1, "ISPMT(rate, per, nper, pv)", "Interest paid in a period of a loan with even principal payments.", 4,
     4, ispmt, FIN},
    {"PDURATION", K1, "PDURATION(rate, pv, fv)", "Periods needed for an investment to grow to a target value.", 3, 3,
     pduration, FIN},
    {"RRI", K1, "RRI(nper, pv, fv)", "Equivalent interest rate for the growth of an investment.", 3, 3, rri, FIN},
    {"DOLLARDE", K1, "DOLLARDE(fractional_dollar, fraction)",
     "Converts a fractional price notation to a decimal number.", 2, 2, util::finished<rows::dollarde>, FIN},
    {"DOLLARFR", K1, "DOLLARFR(decimal_dollar, fraction)", "Converts a decimal price to fractional notation.", 2, 2,
     util::finished<rows::dollarfr>, FIN},
    {"SLN", K1, "SLN(cost, salvage, life)", "Straight-line depreciation for one period.", 3, 3, util::finished<rows::sln>, FIN},
    {"SYD", K1, "SYD(cost, salvage, life, per)", "Sum-of-years'-digits depreciation for a period.", 4, 4,
     util::finished<rows::syd>, FIN},
    {"DB", K1, "DB(cost, salvage, life, period, [month])", "Fixed-declining-balance depreciation for a period.", 4, 5,
     util::finished<rows::db>, FIN},
    {"DDB", K1, "DDB(cost, salvage, life, period, [factor])",
     "Double-declining-balance (or other factor) depreciation for a period.", 4, 5, util::finished<rows::ddb>, FIN},
    {"VDB", K1, "VDB(cost, salvage, life, start_period, end_period, [factor], [no_switch])",
     "Declining-balance depreciation over any span of periods, switching to straight line.", 5, 7, util::finished<rows::vdb>,
     FIN},
    {"AMORLINC", K1, "AMORLINC(cost, date_purchased, first_period, salvage, period, rate, [basis])",
     "French linear depreciation prorated for the first period.", 6, 7, util::finished<rows::amorlinc>, FIN},
    {"AMORDEGRC", K1, "AMORDEGRC(cost, date_purchased, first_period, salvage, period, rate, [basis])",
     "French degressive depreciation with a life-based coefficient.", 6, 7, util::finished<rows::amordegrc>, FIN},
    {"ACCRINT", K1, "ACCRINT(issue, first_interest, settlement, rate, par, frequency, [basis], [calc_method])",
     "Accrued interest of a security paying periodic interest.", 6, 8, accrint_row, FIN},
    {"ACCRINTM", K1, "ACCRINTM(issue, settlement, rate, [par], [basis])",
     "Accrued interest of a security paying interest at maturity.", 3, 5, accrintm, FIN},
    {"COUPDAYBS", K1, "COUPDAYBS(settlement, maturity, frequency, [basis])",
     "Days from the start of the coupon period to settlement.", 3, 4, coupdaybs, FIN},
    {"COUPDAYS", K1, "COUPDAYS(settlement, maturity, frequency, [basis])",
     "Days in the coupon period that contains settlement.", 3, 4, coupdays, FIN},
    {"COUPDAYSNC", K1, "COUPDAYSNC(settlement, maturity, frequency, [basis])",
     "Days from settlement to the next coupon date.", 3, 4, coupdaysnc, FIN},
    {"COUPNCD", K1, "COUPNCD(settlement, maturity, frequency, [basis])", "Next coupon date after settlement.", 3, 4,
     coupncd, FIN},
    {"COUPPCD", K1, "COUPPCD(settlement, maturity, frequency, [basis])", "Previous coupon date on or before settlement.",
     3, 4, couppcd, FIN},
    {"COUPNUM", K1, "COUPNUM(settlement, maturity, frequency, [basis])",
     "Number of coupons payable between settlement and maturity.", 3, 4, coupnum, FIN},
    {"DISC", K1, "DISC(settlement, maturity, pr, redemption, [basis])", "Discount rate of a security.", 4, 5,
     util::finished<rows::disc>, FIN},
    {"PRICEDISC", K1, "PRICEDISC(settlement, maturity, discount, redemption, [basis])",
     "Price per 100 face value of a discounted security.", 4, 5, util::finished<rows::pricedisc>, FIN},
    {"YIELDDISC", K1, "YIELDDISC(settlement, maturity, pr, redemption, [basis])",
     "Annual yield of a discounted security.", 4, 5, util::finished<rows::yielddisc>, FIN},
    {"INTRATE", K1, "INTRATE(settlement, maturity, investment, redemption, [basis])",
     "Interest rate of a fully invested security.", 4, 5, util::finished<rows::intrate>, FIN},
    {"RECEIVED", K1, "RECEIVED(settlement, maturity, investment, discount, [basis])",
     "Amount received at maturity for a fully invested security.", 4, 5, util::finished<rows::received>, FIN},
    {"TBILLPRICE", K1, "TBILLPRICE(settlement, maturity, discount)", "Price per 100 face value of a Treasury bill.", 3,
     3, util::finished<rows::tbillprice>, FIN},
    {"TBILLYIELD", K1, "TBILLYIELD(settlement, maturity, pr)", "Yield of a Treasury bill.", 3, 3,
     util::finished<rows::tbillyield>, FIN},
    {"TBILLEQ", K1, "TBILLEQ(settlement, maturity, discount)", "Bond-equivalent yield of a Treasury bill.", 3, 3,
     util::finished<rows::tbilleq>, FIN},
    {"PRICEMAT", K1, "PRICEMAT(settlement, maturity, issue, rate, yld, [basis])",
     "Price per 100 face value of a security paying interest at maturity.", 5, 6, util::finished<rows::pricemat>, FIN},
    {"YIELDMAT", K1, "YIELDMAT(settlement, maturity, issue, rate, pr, [basis])",
     "Annual yield of a security paying interest at maturity.", 5, 6, util::finished<rows::yieldmat>, FIN},
    {"PRICE", K1, "PRICE(settlement, maturity, rate, yld, redemption, frequency, [basis])",
     "Price per 100 face value of a security paying periodic interest.", 6, 7, util::finished<rows::price>, FIN},
    {"YIELD", K1, "YIELD(settlement, maturity, rate, pr, redemption, frequency, [basis])",
     "Yield of a security paying periodic interest.", 6, 7, util::finished<rows::yield>, FIN},
    {"DURATION", K1, "DURATION(settlement, maturity, coupon, yld, frequency, [basis])",
     "Macaulay duration of a security with periodic interest.", 5, 6, util::finished<rows::duration>, FIN},
    {"MDURATION", K1, "MDURATION(settlement, maturity, coupon, yld, frequency, [basis])",
     "Modified duration of a security with periodic interest.", 5, 6, util::finished<rows::mduration>, FIN},
    {"ODDFPRICE", K1,
     "ODDFPRICE(settlement, maturity, issue, first_coupon, rate, yld, redemption, frequency, [basis])",
     "Price per 100 face value of a security with an odd first period.", 8, 9, util::finished<rows::oddfprice>, FIN},
    {"ODDFYIELD", K1, "ODDFYIELD(settlement, maturity, issue, first_coupon, rate, pr, redemption, frequency, [basis])",
     "Yield of a security with an odd first period.", 8, 9, util::finished<rows::oddfyield>, FIN},
    {"ODDLPRICE", K1, "ODDLPRICE(settlement, maturity, last_interest, rate, yld, redemption, frequency, [basis])",
     "Price per 100 face value of a security with an odd last period.", 7, 8, util::finished<rows::oddlprice>, FIN},
    {"ODDLYIELD", K1, "ODDLYIELD(settlement, maturity, last_interest, rate, pr, redemption, frequency, [basis])",
     "Yield of a security with an odd last period.", 7, 8, util::finished<rows::oddlyield>, FIN},
    {"EUROCONVERT", K1, "EUROCONVERT(number, source, target, [full_precision], [triangulation_precision])",
     "Converts between the euro and the former euro member currencies at the fixed rates.", 3, 5,
     util::finished<rows::euroconvert>, Category::AddIn},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run and the caller owns
// nothing.
std::span<const FnSpec> specs() { return SPECS; }

}  // namespace orlith_functions::financial
