#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engineering/rows.h"
#include "orlith_core/num.h"
#include "orlith_functions/special.h"

namespace orlith_functions::engineering {
namespace {

using orlith_core::value::CellError;

constexpr double PI = 3.141592653589793;
constexpr double TWO_PI = 6.283185307179586;
constexpr double TWO_OVER_PI = 0.6366197723675814;
constexpr double FOUR_OVER_PI = 1.2732395447351628;
constexpr double EULER_GAMMA = 0.5772156649015329;
constexpr double MAX_ORDER = 100'000;
constexpr double MAX_TRAPEZOID_POINTS = 4'000'000;
constexpr double MILLER_LIMIT = 25;

struct Args {
    double x;
    int n;
};

// x keeps its fraction; the order is truncated and checked before the cast.
ErrorOr<Args> read(std::span<const Arg> args) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return x.error();
    const ErrorOr<double> n = util::num(args, 1);
    if (!n) return n.error();
    const double order = std::trunc(n.value());
    if (!(order >= 0 && order <= MAX_ORDER)) return CellError::Num;
    return Args{x.value(), orlith_core::num::saturating_cast<int>(order)};
}

// The two sums of the large-argument expansion, stopped where the terms start
// to grow, fall below 1e-17, or after 200 terms.
struct Hankel {
    double p = 0;
    double q = 0;
};

Hankel hankel(double big_x, double mu) {
    Hankel s;
    double r = 1;
    for (int k = 0; k < 200; ++k) {
        if (k > 0) {
            const double next = r * (mu - (2.0 * k - 1) * (2.0 * k - 1)) / ((8.0 * k) * big_x);
            if (std::fabs(next) > std::fabs(r)) break;
            r = next;
        }
        const double term = k % 4 < 2 ? r : -r;
        (k % 2 == 0 ? s.p : s.q) += term;
        if (std::fabs(r) < 1e-17) break;
    }
    return s;
}

// cos and sin of x − mπ/4, the phase of the large-argument expansion: the
// difference itself would round away the fraction of a turn that x's last
// digits carry once x is large, while the C library reduces x itself exactly.
struct Phase {
    double cos;
    double sin;
};

Phase phase(double x, int m) {
    constexpr double R = 0.7071067811865476;
    constexpr double COS_EIGHTHS[] = {1, R, 0, -R, -1, -R, 0, R};
    const int k = m % 8;
    const double ca = COS_EIGHTHS[k];
    const double sa = COS_EIGHTHS[(k + 6) % 8];  // sin θ = cos(θ − π/2)
    const double cx = std::cos(x);
    const double sx = std::sin(x);
    return {cx * ca + sx * sa, sx * ca - cx * sa};
}

// J_n(x) for |x| past the trapezoid's reach.
ErrorOr<double> j_asymptotic(double x, int n) {
    const double big_x = std::fabs(x);
    const Hankel s = hankel(big_x, 4.0 * n * n);
    const Phase chi = phase(big_x, 2 * n + 1);
    const double c = std::sqrt(2 / (big_x * PI));
    const double j = c * (s.p * chi.cos - s.q * chi.sin);
    const double y = c * (s.p * chi.sin + s.q * chi.cos);
    if (!std::isfinite(j) || !std::isfinite(y)) return CellError::Num;
    return x < 0 && n % 2 == 1 ? -j : j;
}

// J_n(x) by its power series, the sum of (−x²/4)^k / (k! (n + k)!) times
// (x/2)^n / n!, while x²/4 < n + 1 (or |x| ≤ 2): its terms then shrink from
// the first, so the sum keeps its relative accuracy where J is tiny.
bool series_converges_well(double x, int n) { return x * x / 4 < n + 1 || std::fabs(x) <= 2; }

double j_series(double x, int n) {
    const double half = x / 2;
    double lead = 1;  // (x/2)^n / n!, factor by factor: |x/2| < √(n+1) keeps it finite
    for (int k = 1; k <= n; ++k) lead *= half / k;
    const double minus_quarter_x2 = -half * half;
    double term = 1;
    double sum = 1;
    for (int k = 1; k < 500; ++k) {
        term *= minus_quarter_x2 / (double(k) * double(n + k));
        sum += term;
        if (std::fabs(term) <= std::fabs(sum) * 1e-17) break;
    }
    return lead * sum;
}

// J_n(x) for |x| < n by Miller's backward recurrence from far above n,
// normalised by J_0 + 2(J_2 + J_4 + …) = 1: downwards the recurrence is
// stable and keeps the relative accuracy the trapezoid's absolute 1e-17 lacks.
double j_miller(double x, int n) {
    const double ax = std::fabs(x);
    const int top = 2 * ((n + static_cast<int>(std::sqrt(160.0 * n)) + 20) / 2);
    double above = 0, here = 1, sum = 0, wanted = 0;
    for (int j = top; j > 0; --j) {
        const double below = (2.0 * j / ax) * here - above;
        above = here;
        here = below;
        if (std::fabs(here) > 1e250) {
            here *= 1e-250;
            above *= 1e-250;
            sum *= 1e-250;
            wanted *= 1e-250;
        }
        if ((j - 1) % 2 == 0 && j - 1 > 0) sum += here;  // J_(j−1) of even order
        if (j - 1 == n) wanted = here;
    }
    const double j = wanted / (here + 2 * sum);
    return x < 0 && n % 2 == 1 ? -j : j;
}

ErrorOr<double> j_n(double x, int n) {
    if (series_converges_well(x, n)) return j_series(x, n);
    if (std::fabs(x) < n) return j_miller(x, n);
    const double points = std::ceil(2 * (std::fabs(x) + n) + 64);
    if (!(points <= MAX_TRAPEZOID_POINTS)) return j_asymptotic(x, n);
    // The trapezoid rule over one period of Bessel's integral, with the signed x.
    const int m = orlith_core::num::saturating_cast<int>(points);
    const double h = TWO_PI / points;
    double sum = 0;
    for (int i = 0; i < m; ++i) {
        const double theta = i * h;
        sum += std::cos(theta * n - x * std::sin(theta));
    }
    return sum / points;
}

struct Pair {
    double order0;
    double order1;
};

ErrorOr<Pair> y01_asymptotic(double x) {
    const double c = std::sqrt(2 / (PI * x));
    double y[2];
    for (int order = 0; order < 2; ++order) {
        const Hankel s = hankel(x, order == 0 ? 0 : 4);
        const Phase chi = phase(x, 2 * order + 1);
        const double j = c * (s.p * chi.cos - s.q * chi.sin);
        y[order] = c * (s.p * chi.sin + s.q * chi.cos);
        if (!std::isfinite(j) || !std::isfinite(y[order])) return CellError::Num;
    }
    return Pair{y[0], y[1]};
}

// Y_0 and Y_1 from J_0 … J_(N+1) by Miller's backward recurrence and the
// Neumann series.
ErrorOr<Pair> y01_miller(double x) {
    int big_n = static_cast<int>(std::floor(std::sqrt(40 * std::max(x, 1.0)))) + static_cast<int>(std::ceil(x)) + 30;
    if (big_n % 2 == 1) ++big_n;
    const auto size = static_cast<std::size_t>(big_n) + 2;
    std::vector<double> v(size);
    v[size - 1] = 0;
    v[size - 2] = 1e-30;
    for (std::size_t k = size - 2; k >= 1; --k) {
        v[k - 1] = (2.0 * static_cast<double>(k) / x) * v[k] - v[k + 1];
        if (std::fabs(v[k - 1]) > 1e250) {
            for (std::size_t i = k - 1; i < size; ++i) v[i] *= 1e-250;
        }
    }
    double even = 0;
    for (std::size_t k = 2; k + 1 < size; k += 2) even += v[k];
    const double s = v[0] + 2 * even;
    if (s != 0) {
        for (double& value : v) value /= s;
    }
    const double l = std::log(0.5 * x) + EULER_GAMMA;
    double a = 0;
    double b = 0;
    for (std::size_t k = 1; 2 * k + 1 < size; ++k) {
        const double sign = k % 2 == 0 ? 1 : -1;
        const double kd = static_cast<double>(k);
        a += sign * v[2 * k] / kd;
        b += sign * (v[2 * k - 1] - v[2 * k + 1]) / kd;
    }
    a *= FOUR_OVER_PI;
    b *= TWO_OVER_PI;
    const double y0 = TWO_OVER_PI * l * v[0] - a;
    const double y1 = b + (v[0] / x - l * v[1]) * -TWO_OVER_PI;
    if (!std::isfinite(y0) || !std::isfinite(y1)) return CellError::Num;
    return Pair{y0, y1};
}

// Order n from orders 0 and 1 by F_(k+1) = (2k/x)·F_k + sign·F_(k−1); the
// first value that is not finite is #NUM!.
ErrorOr<double> forward(Pair start, double x, int n, double sign) {
    if (n == 0) return start.order0;
    double before = start.order0;
    double current = start.order1;
    for (int k = 1; k < n; ++k) {
        const double next = (2.0 * k / x) * current + sign * before;
        if (!std::isfinite(next)) return CellError::Num;
        before = current;
        current = next;
    }
    return current;
}

ErrorOr<double> y_n(double x, int n) {
    if (!(x > 0)) return CellError::Num;
    const ErrorOr<Pair> start = x > MILLER_LIMIT ? y01_asymptotic(x) : y01_miller(x);
    if (!start) return start.error();
    return forward(start.value(), x, n, -1);
}

ErrorOr<double> i_n(double x, int n) {
    if (x == 0) return n == 0 ? 1 : 0;
    const double g = n * std::log(std::fabs(x) * 0.5) - special::ln_gamma(n + 1.0);
    const double r = x * x * 0.25;
    double t = 1;
    double u = 1;
    for (int v = 1; v <= 1'000'000; ++v) {
        u = u * r / ((v + static_cast<double>(n)) * v);
        t = t + u;
        if (!std::isfinite(t)) return CellError::Num;
        if (u < t * 1e-17) break;
    }
    const double result = std::exp(std::log(t) + g);
    if (!std::isfinite(result)) return CellError::Num;
    return x < 0 && n % 2 == 1 ? -result : result;
}

// ∫₀^∞ e^(−x·cosh t)·cosh(νt) dt by the trapezoid rule with step 0.02; each
// term is written so that cosh(νt) cannot overflow before the exponential.
double k_integral(double x, double nu) {
    constexpr double STEP = 0.02;
    double sum = std::exp(-x) * 0.5;
    double t = STEP;
    for (;;) {
        const double a = std::fabs(nu * t);
        const double cosh_t = std::cosh(t);
        const double term = std::exp(a + std::log1p(std::exp(-2 * a)) - std::numbers::ln2 - x * cosh_t);
        sum += term;
        const double next = t + STEP;
        if (next >= 800 || (term < sum * 1e-18 && x * cosh_t > 50)) break;
        t = next;
    }
    return sum * STEP;
}

ErrorOr<double> k_n(double x, int n) {
    if (!(x > 0)) return CellError::Num;
    const double k0 = k_integral(x, 0);
    const double k1 = n >= 1 ? k_integral(x, 1) : 0;
    return forward({k0, k1}, x, n, 1);
}

template <ErrorOr<double> (*F)(double, int)>
Value bessel(std::span<const Arg> args) {
    const ErrorOr<Args> a = read(args);
    if (!a) return util::finish(a.error());
    const ErrorOr<double> r = F(a.value().x, a.value().n);
    if (!r) return util::finish(r.error());
    return util::finish(Value::number(r.value()));
}

}  // namespace

Value bessel_j(std::span<const Arg> args, Ctx&) { return bessel<j_n>(args); }
Value bessel_y(std::span<const Arg> args, Ctx&) { return bessel<y_n>(args); }
Value bessel_i(std::span<const Arg> args, Ctx&) { return bessel<i_n>(args); }
Value bessel_k(std::span<const Arg> args, Ctx&) { return bessel<k_n>(args); }

}  // namespace orlith_functions::engineering
