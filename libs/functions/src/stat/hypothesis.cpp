#include "orlith_functions/stat/hypothesis.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "../math/rows.h"
#include "orlith_functions/math/accurate_mean.h"
#include "orlith_functions/special.h"
#include "orlith_functions/stat/descriptive.h"
#include "orlith_functions/stat/paired.h"
#include "orlith_functions/stat/sampling.h"
#include "rows.h"
#include "scalars.h"

namespace orlith_functions::stat {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::Value;

double mean_of(std::span<const double> list) { return math::accurate_mean(list).value(); }

// Both data arguments' numbers, the first's first.
struct Samples {
    std::vector<double> first;
    std::vector<double> second;
};
ErrorOr<Samples> samples(std::span<const Arg> args) {
    ErrorOr<std::vector<double>> a = util::array_numbers(math::arg_value(args, 0));
    if (!a) return a.error();
    ErrorOr<std::vector<double>> b = util::array_numbers(math::arg_value(args, 1));
    if (!b) return b.error();
    return Samples{std::move(a).value(), std::move(b).value()};
}

// A t statistic and its degrees of freedom.
struct TStat {
    double t;
    double nu;
};

// Checks: no pairs, one pair, no spread in the differences.
ErrorOr<TStat> paired_t(std::span<const Arg> args) {
    const ErrorOr<Pairs> pairs = arg_pairs(args, 0, 1);
    if (!pairs) return pairs.error();
    const std::vector<double>& x1 = pairs.value().first;
    const std::vector<double>& x2 = pairs.value().second;
    if (x1.empty()) return CellError::Div0;
    std::vector<double> d(x1.size());
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = x1[i] - x2[i];
    if (d.size() == 1) return CellError::Div0;
    const double n = static_cast<double>(d.size());
    const double mean = mean_of(d);
    const double s2 = squared_deviations(over(d), mean) / (n - 1);
    if (s2 == 0) return CellError::Div0;
    return TStat{mean / (std::sqrt(s2) / std::sqrt(n)), n - 1};
}

// Checks: fewer than two numbers in either sample (the first's variance first),
// a zero standard error.
ErrorOr<TStat> two_sample_t(std::span<const Arg> args, bool equal_variances) {
    const ErrorOr<Samples> s = samples(args);
    if (!s) return s.error();
    const std::vector<double>& x1 = s.value().first;
    const std::vector<double>& x2 = s.value().second;
    const ErrorOr<double> v1 = var_s(x1);
    if (!v1) return v1.error();
    const ErrorOr<double> v2 = var_s(x2);
    if (!v2) return v2.error();
    const double n1 = static_cast<double>(x1.size());
    const double n2 = static_cast<double>(x2.size());
    double se2 = 0;
    double nu = 0;
    if (equal_variances) {
        nu = n1 + n2 - 2;
        const double pooled = ((n2 - 1) * v2.value() + (n1 - 1) * v1.value()) / nu;
        se2 = (1 / n2 + 1 / n1) * pooled;
    } else {
        const double a = v1.value() / n1;
        const double b = v2.value() / n2;
        se2 = a + b;
        nu = se2 * se2 / (a * a / (n1 - 1) + b * b / (n2 - 1));  // Welch's, not rounded
    }
    if (se2 == 0) return CellError::Div0;
    return TStat{(mean_of(x1) - mean_of(x2)) / std::sqrt(se2), nu};
}

// Reads alpha, sigma, size. Checks: alpha outside (0, 1), sigma <= 0, trunc(size) < 1.
struct Confidence {
    double alpha;
    double sigma;
    double n;
};
ErrorOr<Confidence> confidence_args(std::span<const Arg> args) {
    const auto a = scalars<3>(args);
    if (!a) return a.error();
    const auto [alpha, sigma, size] = a.value();
    const double n = std::trunc(size);
    if (!(alpha > 0 && alpha < 1) || sigma <= 0 || n < 1) return CellError::Num;
    return Confidence{alpha, sigma, n};
}

}  // namespace

// Reads tails and type (both truncated) before either array. Checks: tails not
// 1 or 2, type outside 1..3; then the chosen test's.
ErrorOr<double> t_test(std::span<const Arg> args) {
    const auto a = scalars<2>(args, 2);
    if (!a) return a.error();
    const double tails = std::trunc(a.value()[0]);
    const double type = std::trunc(a.value()[1]);
    if ((tails != 1 && tails != 2) || type < 1 || type > 3) return CellError::Num;
    const ErrorOr<TStat> s = type == 1 ? paired_t(args) : two_sample_t(args, type == 2);
    if (!s) return s.error();
    return tails * t_two_tail(s.value().t, s.value().nu) / 2;
}

// Gathers the array, then reads x. Checks: no numbers; without sigma one number
// or no spread; sigma (read only when given) <= 0.
ErrorOr<double> z_test(std::span<const Arg> args) {
    const ErrorOr<std::vector<double>> list = util::array_numbers(math::arg_value(args, 0));
    if (!list) return list.error();
    const ErrorOr<double> x = util::num(args, 1);
    if (!x) return x.error();
    const std::vector<double>& xs = list.value();
    if (xs.empty()) return CellError::NA;
    const double n = static_cast<double>(xs.size());
    const double mean = mean_of(xs);
    double sigma = 0;
    if (given(args, 2)) {
        const ErrorOr<double> s = util::num(args, 2);
        if (!s) return s.error();
        sigma = s.value();
        if (sigma <= 0) return CellError::Num;
    } else {
        if (xs.size() == 1) return CellError::Div0;
        sigma = std::sqrt(squared_deviations(over(xs), mean) / (n - 1));
        if (sigma == 0) return CellError::Div0;
    }
    // The mean's distance from x to the digits its compensated sum has, and
    // the upper tail taken directly rather than as 1 less the lower.
    const double gap = -math::accurate_mean(xs).deviation(x.value());
    return special::norm_cdf(-gap / (sigma / std::sqrt(n)));
}

// Gathers both arrays. Checks: fewer than two numbers in the first, then the
// second; a zero variance in the first, then the second. Two-tailed, capped at 1.
ErrorOr<double> f_test(std::span<const Arg> args) {
    const ErrorOr<Samples> s = samples(args);
    if (!s) return s.error();
    const std::vector<double>& x1 = s.value().first;
    const std::vector<double>& x2 = s.value().second;
    if (x1.size() < 2 || x2.size() < 2) return CellError::Div0;
    const double v1 = var_s(x1).value();
    if (v1 == 0) return CellError::Div0;
    const double v2 = var_s(x2).value();
    if (v2 == 0) return CellError::Div0;
    const double f = v1 / v2;
    const double nu1 = static_cast<double>(x1.size()) - 1;
    const double nu2 = static_cast<double>(x2.size()) - 1;
    const double c = f <= 0 ? 0 : special::reg_inc_beta(f * nu1 / (f * nu1 + nu2), nu1 / 2, nu2 / 2);
    return std::min(2 * std::min(c, 1 - c), 1.0);
}

// Checks: shapes differ; walking row-major, an error in actual then in
// expected, an expected 0 opposite a number; no degrees of freedom. A single
// row or column counts every cell towards them, numeric or not.
ErrorOr<double> chisq_test(std::span<const Arg> args) {
    const util::ArrayArg actual = util::as_array(math::arg_value(args, 0));
    const util::ArrayArg expected = util::as_array(math::arg_value(args, 1));
    if (actual->rows != expected->rows || actual->cols != expected->cols) return CellError::NA;
    // Past both arrays' data every position is two blanks and is skipped.
    const std::size_t walked =
        std::min(math::cell_count(*actual), std::max(actual->data.size(), expected->data.size()));
    double chi2 = 0;
    for (std::size_t k = 0; k < walked; ++k) {
        const Value& a = math::element(*actual, k);
        const Value& e = math::element(*expected, k);
        if (a.is_error()) return a.as_error();
        if (e.is_error()) return e.as_error();
        if (a.kind() != Value::Kind::Number || e.kind() != Value::Kind::Number) continue;
        if (e.as_number() == 0) return CellError::Div0;
        const double d = a.as_number() - e.as_number();
        chi2 += d * d / e.as_number();
    }
    const double rows = static_cast<double>(actual->rows);
    const double cols = static_cast<double>(actual->cols);
    const double nu = rows >= 2 && cols >= 2 ? (rows - 1) * (cols - 1) : rows * cols - 1;
    if (nu == 0) return CellError::NA;
    return special::reg_gamma_q(nu / 2, chi2 / 2);
}

ErrorOr<double> confidence_norm(std::span<const Arg> args) {
    const ErrorOr<Confidence> c = confidence_args(args);
    if (!c) return c.error();
    const auto [alpha, sigma, n] = c.value();
    return -sigma * special::norm_inv(alpha / 2) / std::sqrt(n);  // the lower tail keeps a small alpha's digits
}

// confidence_norm's checks, then a size of 1.
ErrorOr<double> confidence_t(std::span<const Arg> args) {
    const ErrorOr<Confidence> c = confidence_args(args);
    if (!c) return c.error();
    const auto [alpha, sigma, n] = c.value();
    if (n == 1) return CellError::Div0;
    return sigma * t_inv_upper(alpha / 2, n - 1) / std::sqrt(n);
}

}  // namespace orlith_functions::stat
