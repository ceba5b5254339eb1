/*
 * Fits trendlines by least squares, evaluates them, and computes moving averages by a separate
 * route. fit_trendline takes logarithms where the kind needs them, shifts and scales X to z,
 * solves for the coefficients of z, then expands them into coefficients of X. The scaled set
 * serves value_at and R², while the expanded set feeds the equation text. All passes over the
 * points go through each_fitted, so they see the same points in the same order and their indexes
 * agree.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <variant>

#include "orlith_chart/trend.h"
#include "orlith_functions/math/least_squares.h"

namespace orlith_chart::trend {
namespace {

using orlith_model::features::TrendlineKind;

constexpr std::size_t MAX_TERMS = 7;  // degree 6 and its constant

// Logs turn the curved kinds into straight lines: exponential fits ln y against x, logarithmic
// fits y against ln x, and power fits ln y against ln x.
bool log_x(const TrendlineKind& k) {
    return std::holds_alternative<TrendlineKind::Logarithmic>(k) || std::holds_alternative<TrendlineKind::Power>(k);
}
bool log_y(const TrendlineKind& k) {
    return std::holds_alternative<TrendlineKind::Exponential>(k) || std::holds_alternative<TrendlineKind::Power>(k);
}

// The clamp keeps the coefficient count within MAX_TERMS, which sizes the shift table in expand. A
// stored order of 1 is fitted as 2, and 9 as 6.
std::size_t degree(const TrendlineKind& k) {
    if (const auto* p = std::get_if<TrendlineKind::Polynomial>(&k)) return std::clamp<std::size_t>(p->order, 2, 6);
    return 1;
}

// The fixed constant term in Y, when the trendline sets one its kind honours.
std::optional<double> fixed_intercept(const TrendlineData& t) {
    if (!t.intercept) return std::nullopt;
    const double b = *t.intercept;
    if (std::holds_alternative<TrendlineKind::Linear>(t.kind) || std::holds_alternative<TrendlineKind::Polynomial>(t.kind)) {
        return std::isfinite(b) ? std::optional(b) : std::nullopt;
    }
    // The intercept is given in y but the fit runs in ln y, so 1 becomes 0. Zero or a negative
    // value has no logarithm, and the constant is then left free.
    if (std::holds_alternative<TrendlineKind::Exponential>(t.kind) && b > 0 && std::isfinite(std::log(b))) {
        return std::log(b);
    }
    return std::nullopt;
}

// Calls f(X, Y) for each point the kind can fit, transformed, in order.
template <typename F>
void each_fitted(const TrendlineKind& kind, std::span<const XY> points, F&& f) {
    const bool lx = log_x(kind);
    const bool ly = log_y(kind);
    for (const auto& [x, y] : points) {
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        // A point without a logarithm is dropped instead of failing the whole fit.
        if ((lx && x <= 0) || (ly && y <= 0)) continue;
        f(lx ? std::log(x) : x, ly ? std::log(y) : y);
    }
}

// Coefficients run from the constant upwards: {1, 2, 3} at z = 2 goes 3, 8, 17. An empty span
// gives 0.
double horner(std::span<const double> c, double z) {
    double v = 0;
    for (std::size_t i = c.size(); i-- > 0;) v = v * z + c[i];
    return v;
}

// The polynomial in z expanded back to X = center + scale·z.
std::vector<double> expand(std::span<const double> scaled, double center, double scale) {
    // Each term a·(X - center)^p is spread over the powers 0 to p by the binomial theorem. For
    // scaled {0, 0, 4}, center 1 and scale 2, a is 4 / 4 = 1 and the result is {1, -2, 1}.
    std::vector<double> coefs(scaled.size(), 0.0);
    std::array<double, MAX_TERMS> shift{};  // (-center)^i
    shift[0] = 1;
    for (std::size_t i = 1; i < scaled.size(); ++i) shift[i] = shift[i - 1] * -center;
    double scale_power = 1;
    for (std::size_t p = 0; p < scaled.size(); ++p) {
        const double a = scaled[p] / scale_power;
        double binomial = 1;  // C(p, q)
        for (std::size_t q = 0; q <= p; ++q) {
            coefs[q] += a * binomial * shift[p - q];
            binomial = binomial * double(p - q) / double(q + 1);
        }
        scale_power *= scale;
    }
    return coefs;
}

}  // namespace

std::optional<TrendFit> fit_trendline(const TrendlineData& trendline, std::span<const XY> points) {
    const TrendlineKind& kind = trendline.kind;
    if (std::holds_alternative<TrendlineKind::MovingAverage>(kind)) return std::nullopt;
    const std::size_t d = degree(kind);

    std::size_t n = 0;
    double sum_x = 0, sum_y = 0;
    each_fitted(kind, points, [&](double x, double y) {
        ++n;
        sum_x += x;
        sum_y += y;
    });
    // A polynomial of degree d has d + 1 coefficients, so a cubic needs at least four usable
    // points.
    if (n < 2 || n <= d) return std::nullopt;

    const std::optional<double> fixed = fixed_intercept(trendline);
    const double b = fixed.value_or(0.0);
    // A fixed constant is the value at X = 0, so z must also be 0 there; centering on the mean
    // would move the constant elsewhere.
    const double center = fixed ? 0.0 : sum_x / double(n);
    double scale = 0;
    each_fitted(kind, points, [&](double x, double) {
        const double spread = std::abs(x - center);
        if (spread > scale) scale = spread;
    });
    // A zero scale means that no X differs from the center, which leaves no slope to find and
    // would divide by zero below.
    if (!std::isfinite(scale) || scale <= 0) return std::nullopt;

    // Powers of z column by column, fitted by the shared least-squares core:
    // about their means for a free constant, as they are for a fixed one.
    std::vector<double> ys;
    std::vector<double> zs;
    each_fitted(kind, points, [&](double x, double y) {
        // Taking a fixed constant out of Y leaves a model with no constant term; b is 0 when the
        // constant is free.
        ys.push_back(y - b);
        zs.push_back((x - center) / scale);
    });
    std::vector<double> columns(n * d);
    for (std::size_t i = 0; i < n; ++i) {
        double power = 1;
        // Column p holds z to the power p + 1 for all n points in a row; z = 0.5 contributes 0.5,
        // 0.25, 0.125.
        for (std::size_t p = 0; p < d; ++p) columns[p * n + i] = power *= zs[i];
    }
    const orlith_functions::math::LeastSquares ls = orlith_functions::math::least_squares(ys, columns, d, !fixed);
    // Repeated X values can leave the columns dependent even when there are enough points, and the
    // coefficients are then not unique.
    if (ls.rank < d) return std::nullopt;

    TrendFit fit;
    fit.kind = kind;
    fit.center = center;
    fit.scale = scale;
    fit.scaled.push_back(fixed ? b : ls.intercept);
    fit.scaled.insert(fit.scaled.end(), ls.coefs.begin(), ls.coefs.end());
    fit.coefs = expand(fit.scaled, center, scale);
    // Dividing by powers of a tiny scale can overflow, so a fit that cannot be written out in X is
    // rejected.
    for (const double c : fit.coefs) {
        if (!std::isfinite(c)) return std::nullopt;
    }

    // With a fixed constant the total is measured from that constant, not from the mean. For
    // exponential and power fits both sums are in ln y.
    const double reference = fixed ? b : sum_y / double(n);
    double ss_res = 0, ss_tot = 0;
    each_fitted(kind, points, [&](double x, double y) {
        const double residual = y - horner(fit.scaled, (x - center) / scale);
        ss_res += residual * residual;
        ss_tot += (y - reference) * (y - reference);
    });
    // Points that all equal the reference give a zero total and no ratio, so r2 is not assigned.
    if (std::isfinite(ss_res) && std::isfinite(ss_tot) && ss_tot > 0) fit.r2 = 1 - ss_res / ss_tot;
    return fit;
}

std::optional<double> TrendFit::value_at(double x) const {
    double big_x = x;
    if (log_x(kind)) {
        // Written as a negation so that NaN is refused along with zero and negatives.
        if (!(x > 0)) return std::nullopt;
        big_x = std::log(x);
    }
    // Evaluating in z avoids the cancellation between large terms that plain coefficients suffer
    // when X lies far from zero.
    double v = horner(scaled, (big_x - center) / scale);
    if (log_y(kind)) v = std::exp(v);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::vector<XY> moving_average(std::span<const XY> points, std::uint32_t n) {
    std::vector<XY> finite;
    for (const XY& p : points) {
        // Bad points go before the windows are formed, so a window holds n usable points and may
        // bridge a gap.
        if (std::isfinite(p.first) && std::isfinite(p.second)) finite.push_back(p);
    }
    std::vector<XY> out;
    // The size check also keeps the unsigned subtraction below from wrapping around.
    if (n == 0 || finite.size() < n) return out;
    out.reserve(finite.size() - n + 1);
    for (std::size_t end = n; end <= finite.size(); ++end) {
        double sum = 0;
        for (std::size_t i = end - n; i < end; ++i) sum += finite[i].second;
        // The average sits at the x of the window's last point: y values 1, 2, 3, 4 with n = 2
        // give 1.5, 2.5, 3.5 from the second x on.
        out.emplace_back(finite[end - 1].first, sum / double(n));
    }
    return out;
}

}  // namespace orlith_chart::trend
