/*
 * Works out the interest part of level loan payments, for one period or, in cumulative, summed
 * over a run of periods where the principal part can be chosen instead. Both functions take the
 * balance before a period in closed form and charge one period's interest on it. In cumulative,
 * repayments come out negative.
 */
#include <cmath>

#include "financial/small_rates.h"
#include "orlith_functions/financial.h"
#include "orlith_functions/util.h"

namespace orlith_functions::financial {

using orlith_core::value::CellError;

double ipmt_calc(double r, double per, double n, double pv, double fv, double t) noexcept {
    if (t == 1 && per == 1) return 0;
    // The formula below divides by r, so a zero rate must leave before it.
    if (r == 0) return 0;
    const auto [g, gain] = growth(r, n);
    const auto [h, h_gain] = growth(r, per - 1);
    const double k = 1 + r * t;
    const double a = (pv * g + fv) * r / (gain * k);
    const double interest = -r * (pv * h - h_gain * a * k / r);
    return t == 1 ? interest / (1 + r) : interest;
}

ErrorOr<double> cumulative(std::span<const Arg> args, bool principal) {
    double x[6];
    for (std::size_t i = 0; i < 6; ++i) {
        const ErrorOr<double> v = util::num(args, i);
        if (!v) return v.error();
        x[i] = v.value();
    }
    const double r = x[0], pv = x[2], type = x[5];
    const double e = std::trunc(x[4]), m = std::trunc(x[1]);
    if (e > m) return CellError::Num;
    if (r <= 0 || m <= 0 || pv <= 0) return CellError::Num;
    const double s = std::trunc(x[3]);
    if (s < 1 || s > e) return CellError::Num;
    if (type != 0 && type != 1) return CellError::Num;
    if (m > 1e15 || e - s > 10'000'000) return CellError::Num;
    const double big_g = std::pow(1 + r, m);
    const double p = -pv * big_g * r / ((big_g - 1) * (1 + r * type));
    // Bounded above: at most 10,000,001 periods, all below 2^53.
    const auto first = static_cast<std::int64_t>(s);
    const auto last = static_cast<std::int64_t>(e);
    double total = 0;
    for (std::int64_t j = first; j <= last; ++j) {
        const double grown = std::pow(1 + r, static_cast<double>(j - 1));
        // With r 0.1, m 2, pv 1000 and type 0, p is about -576.19. The balances are 1000 and
        // 523.81, giving interest of -100 and about -52.38.
        const double balance = pv * grown + p * (1 + r * type) * (grown - 1) / r;
        double interest = -balance * r;
        // A payment at the start of period 1 comes before any interest has built up.
        if (type == 1) interest = j == 1 ? 0 : interest / (1 + r);
        total += principal ? p - interest : interest;
    }
    return total;
}

}  // namespace orlith_functions::financial
