#include "orlith_functions/stat/discrete.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "orlith_core/num.h"
#include "orlith_functions/special.h"
#include "orlith_functions/stat/paired.h"
#include "scalars.h"

namespace orlith_functions::stat {
namespace {

using orlith_core::value::CellError;
using special::ln_gamma;

constexpr double DIRECT_TRIALS = 10'000;      // binomial sums up to here
constexpr double DIRECT_RANGE = 10'000;       // BINOM.DIST.RANGE spans s2 - s up to here
constexpr double RANGE_MAX_TRIALS = 1e15;
constexpr double DIRECT_POISSON = 1'000;      // Poisson sums up to this count
constexpr double HYPGEOM_MAX_SPAN = 1'000'000;

bool is_probability(double p) { return p >= 0 && p <= 1; }

// The binomial term of j, with p = 0 and p = 1 exact.
double binom_term(double j, double n, double p) {
    if (p == 0) return j == 0 ? 1 : 0;
    if (p == 1) return j == n ? 1 : 0;
    if (n > special::SADDLE_SIZE) return special::binomial_mass(j, n, p, 1 - p);
    return std::exp(ln_gamma(n + 1) - ln_gamma(j + 1) - ln_gamma(n - j + 1) + j * std::log(p) +
                    (n - j) * std::log(1 - p));
}

// f(j) summed for j = from, from + 1, ..., to in that order, counted so that no
// step can stall where from + 1 rounds back to from. The span is bounded by the
// caller.
template <typename F>
double sum_from(double from, double to, F&& f) {
    const auto steps = orlith_core::num::saturating_cast<std::int64_t>(to - from);
    double total = 0;
    for (std::int64_t i = 0; i <= steps; ++i) total += f(from + static_cast<double>(i));
    return total;
}

double poisson_term(double j, double mean) {
    if (std::max(j, mean) > special::SADDLE_SIZE) return special::poisson_mass(j, mean);
    return std::exp(j * std::log(mean) - mean - ln_gamma(j + 1));
}

// The hypergeometric mass exp(ln C(K, j) + ln C(N - K, n - j) - ln C(N, n)),
// with the terms that do not depend on j taken once: the same operations in
// the same order, so the same bits, at four ln Gamma calls a count instead of nine.
// In a large population, three binomial masses at p = n/N instead, whose
// saddle-point forms keep the digits the differences of ln Gamma lose.
class HypgeomMass {
public:
    HypgeomMass(double n, double big_k, double big_n)
        : n_(n), big_k_(big_k), rest_(big_n - big_k), ln_k_(ln_gamma(big_k + 1)),
          ln_rest_(ln_gamma(big_n - big_k + 1)), ln_all_(ln_comb(big_n, n)), p_(n / big_n),
          q_((big_n - n) / big_n), all_(special::binomial_mass(n, big_n, p_, q_)),
          saddle_(big_n > special::SADDLE_SIZE) {}
    double operator()(double j) const {
        const double m = n_ - j;
        if (saddle_)
            return special::binomial_mass(j, big_k_, p_, q_) * special::binomial_mass(m, rest_, p_, q_) / all_;
        const double ln_chosen = ln_k_ - ln_gamma(j + 1) - ln_gamma(big_k_ - j + 1);
        const double ln_others = ln_rest_ - ln_gamma(m + 1) - ln_gamma(rest_ - m + 1);
        return std::exp(ln_chosen + ln_others - ln_all_);
    }

private:
    double n_, big_k_, rest_;
    double ln_k_, ln_rest_, ln_all_;
    double p_, q_, all_;
    bool saddle_;
};

}  // namespace

double ln_comb(double n, double k) noexcept { return ln_gamma(n + 1) - ln_gamma(k + 1) - ln_gamma(n - k + 1); }

double binom_pmf(double k, double n, double p) noexcept {
    if (k < 0 || k > n) return 0;
    return binom_term(k, n, p);
}

double binom_cdf(double k, double n, double p) noexcept {
    if (k < 0) return 0;
    if (k >= n) return 1;
    if (n > DIRECT_TRIALS) {
        if (p == 0) return 1;
        if (p == 1) return 0;
        return special::reg_inc_beta_pair(1 - p, p, n - k, k + 1);
    }
    return std::min(sum_from(0, k, [&](double j) { return binom_term(j, n, p); }), 1.0);
}

double binom_inv(double n, double p, double alpha) noexcept {
    if (binom_cdf(0, n, p) >= alpha) return 0;
    double lo = 0;
    double hi = n;
    while (hi - lo > 1) {
        const double mid = std::floor((lo + hi) / 2);
        // Above 2^53 neighbouring counts are more than 1 apart and the midpoint
        // can round onto an end: the search has gone as far as doubles go.
        if (mid <= lo || mid >= hi) break;
        if (binom_cdf(mid, n, p) >= alpha) hi = mid;
        else lo = mid;
    }
    return hi;
}

// Reads s, n, p, cum. Checks: s < 0, s > n, p outside [0, 1].
ErrorOr<double> binom_dist(std::span<const Arg> args) {
    const auto a = scalars<3>(args);
    if (!a) return a.error();
    const ErrorOr<bool> cum = util::boolean(args, 3);
    if (!cum) return cum.error();
    const double s = std::trunc(a.value()[0]);
    const double n = std::trunc(a.value()[1]);
    const double p = a.value()[2];
    if (s < 0 || s > n || !is_probability(p)) return CellError::Num;
    return cum.value() ? binom_cdf(s, n, p) : binom_pmf(s, n, p);
}

// Reads n, p, s, then s2 when given. Checks (all #NUM!): n < 0, n > 1e15,
// s > n, s2 > n, p outside [0, 1], s < 0, s2 < s.
ErrorOr<double> binom_dist_range(std::span<const Arg> args) {
    const auto a = scalars<3>(args);
    if (!a) return a.error();
    const double n = std::trunc(a.value()[0]);
    const double p = a.value()[1];
    const double s = std::trunc(a.value()[2]);
    double s2 = s;
    if (given(args, 3)) {
        const ErrorOr<double> x = util::num(args, 3);
        if (!x) return x.error();
        s2 = std::trunc(x.value());
    }
    if (n < 0 || n > RANGE_MAX_TRIALS || s > n || s2 > n || !is_probability(p) || s < 0 || s2 < s)
        return CellError::Num;
    if (s2 - s > DIRECT_RANGE) return binom_cdf(s2, n, p) - binom_cdf(s - 1, n, p);
    return sum_from(s, s2, [&](double j) { return binom_term(j, n, p); });
}

// Reads n, p, alpha. Checks: n < 0, p or alpha outside [0, 1].
ErrorOr<double> binom_inv(std::span<const Arg> args) {
    const auto a = scalars<3>(args);
    if (!a) return a.error();
    const double n = std::trunc(a.value()[0]);
    const double p = a.value()[1];
    const double alpha = a.value()[2];
    if (n < 0 || !is_probability(p) || !is_probability(alpha)) return CellError::Num;
    return binom_inv(n, p, alpha);
}

// Reads x, mean, cum. Checks: trunc(x) < 0, mean < 0.
ErrorOr<double> poisson_dist(std::span<const Arg> args) {
    const auto a = scalars<2>(args);
    if (!a) return a.error();
    const ErrorOr<bool> cum = util::boolean(args, 2);
    if (!cum) return cum.error();
    const double k = std::trunc(a.value()[0]);
    const double mean = a.value()[1];
    if (k < 0 || mean < 0) return CellError::Num;
    if (cum.value()) {
        if (mean == 0) return 1.0;
        if (k > DIRECT_POISSON) return special::reg_gamma_q(k + 1, mean);
        return std::min(sum_from(0, k, [&](double j) { return poisson_term(j, mean); }), 1.0);
    }
    if (mean == 0) return k == 0 ? 1.0 : 0.0;
    return poisson_term(k, mean);
}

// Reads k, n, K, N, then cum with five arguments. Checks: k > min(n, K), K > N,
// n > N, k < 0, n <= 0, K <= 0, N <= 0, k below max(0, n - N + K); when
// cumulative, a span over 1,000,000 counts or a lowest count where lo + 1 == lo.
ErrorOr<double> hypgeom_dist(std::span<const Arg> args) {
    const auto a = scalars<4>(args);
    if (!a) return a.error();
    bool cumulative = false;
    if (args.size() == 5) {
        const ErrorOr<bool> cum = util::boolean(args, 4);
        if (!cum) return cum.error();
        cumulative = cum.value();
    }
    const double k = std::trunc(a.value()[0]);
    const double n = std::trunc(a.value()[1]);
    const double big_k = std::trunc(a.value()[2]);
    const double big_n = std::trunc(a.value()[3]);
    if (k > std::min(n, big_k) || big_k > big_n || n > big_n || k < 0 || n <= 0 || big_k <= 0 || big_n <= 0)
        return CellError::Num;
    const double lo = std::max(0.0, n - big_n + big_k);
    if (k < lo) return CellError::Num;
    const HypgeomMass mass(n, big_k, big_n);
    if (!cumulative) return mass(k);
    if (k - lo > HYPGEOM_MAX_SPAN || lo + 1 == lo) return CellError::Num;
    return std::min(sum_from(lo, k, mass), 1.0);
}

// Reads f, s, p, then cum with four arguments. Checks: k < 0, r < 1, p outside [0, 1].
ErrorOr<double> negbinom_dist(std::span<const Arg> args) {
    const auto a = scalars<3>(args);
    if (!a) return a.error();
    bool cumulative = false;
    if (args.size() == 4) {
        const ErrorOr<bool> cum = util::boolean(args, 3);
        if (!cum) return cum.error();
        cumulative = cum.value();
    }
    const double k = std::trunc(a.value()[0]);
    const double r = std::trunc(a.value()[1]);
    const double p = a.value()[2];
    if (k < 0 || r < 1 || !is_probability(p)) return CellError::Num;
    if (p == 0) return 0.0;
    if (cumulative) return special::reg_inc_beta_pair(p, 1 - p, r, k + 1);
    if (p == 1) return k == 0 ? 1.0 : 0.0;
    // C(k + r − 1, k) p^r q^k is r/(k + r) times the binomial mass of r in k + r trials.
    if (k + r > special::SADDLE_SIZE) return special::binomial_mass(r, k + r, p, 1 - p) * (r / (k + r));
    return std::exp(ln_comb(k + r - 1, r - 1) + r * std::log(p) + k * std::log(1 - p));
}

// Pairs the tables, then reads lower and upper when given. Checks: no pairs, a
// probability <= 0 or > 1 in pair order, a total more than 1e-7 from 1.
ErrorOr<double> prob(std::span<const Arg> args) {
    const ErrorOr<Pairs> pairs = arg_pairs(args, 0, 1);
    if (!pairs) return pairs.error();
    const ErrorOr<double> lower = util::num(args, 2);
    if (!lower) return lower.error();
    double upper = lower.value();
    if (given(args, 3)) {
        const ErrorOr<double> x = util::num(args, 3);
        if (!x) return x.error();
        upper = x.value();
    }
    const std::vector<double>& xs = pairs.value().first;
    const std::vector<double>& ps = pairs.value().second;
    if (ps.empty()) return CellError::Num;
    double total = 0;
    for (double p : ps) {
        if (p <= 0 || p > 1) return CellError::Num;
        total += p;
    }
    if (std::fabs(total - 1) > 1e-7) return CellError::Num;
    double within = 0;
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (lower.value() <= xs[i] && xs[i] <= upper) within += ps[i];
    return within;
}

}  // namespace orlith_functions::stat
