/*
 * Computes the statistics of two matched lists: correlation and its square, the least-squares line
 * with its error and forecast, and covariance. Each of them starts from arg_pairs, which turns two
 * arguments into equally long lists of numbers, and moments, which reduces those lists to means
 * and sums of deviation products. paired_moments adds the minimum pair count and line_moments the
 * demand for a spread in x, so the formulas below can divide without checks of their own. Errors
 * travel back unchanged through ErrorOr.
 */
#include "orlith_functions/stat/paired.h"

#include <algorithm>
#include <cmath>

#include "../math/rows.h"
#include "orlith_functions/math/accurate_mean.h"
#include "orlith_functions/util.h"
#include "rows.h"

namespace orlith_functions::stat {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::Value;

// The means of both lists and the sums of products of deviations from them;
// y is the first list and x the second.
struct Moments {
    double n = 0;
    double mean_x = 0;
    double mean_y = 0;
    double sxx = 0;
    double syy = 0;
    double sxy = 0;
};

// Two passes: the means first, then the deviations from them. For y = {1, 2, 3} and x = {2, 4, 6}
// the means are 2 and 4, sxx = 8, syy = 2 and sxy = 4, hence a slope of 4 / 8 = 0.5.
Moments moments(const Pairs& p) {
    Moments m;
    m.n = static_cast<double>(p.first.size());
    const math::AccurateMean my = math::accurate_mean(p.first);
    const math::AccurateMean mx = math::accurate_mean(p.second);
    m.mean_y = my.value();
    m.mean_x = mx.value();
    for (std::size_t i = 0; i < p.first.size(); ++i) {
        const double dy = my.deviation(p.first[i]);
        const double dx = mx.deviation(p.second[i]);
        m.sxx += dx * dx;
        m.syy += dy * dy;
        m.sxy += dx * dy;
    }
    return m;
}

// The moments of the pairs of arguments i and j, with at least `least` pairs
// (else #DIV/0!).
ErrorOr<Moments> paired_moments(std::span<const Arg> args, std::size_t i, std::size_t j, std::size_t least) {
    const ErrorOr<Pairs> pairs = arg_pairs(args, i, j);
    if (!pairs) return pairs.error();
    // The floor of 1 keeps an empty list away from moments even if a caller passes 0 as least.
    if (pairs.value().first.size() < std::max<std::size_t>(least, 1)) return CellError::Div0;
    return moments(pairs.value());
}

// The moments of y (argument 0) on x (argument 1) with a spread in x.
ErrorOr<Moments> line_moments(std::span<const Arg> args, std::size_t y, std::size_t least) {
    const ErrorOr<Moments> m = paired_moments(args, y, y + 1, least);
    // Equal x values leave sxx at 0, and the slope sxy / sxx has no value.
    if (m && m.value().sxx == 0) return CellError::Div0;
    return m;
}

}  // namespace

ErrorOr<Pairs> arg_pairs(std::span<const Arg> args, std::size_t i, std::size_t j) {
    if (i >= args.size() || j >= args.size()) return CellError::Value;
    const util::ArrayArg a = util::as_array(args[i].value);
    const util::ArrayArg b = util::as_array(args[j].value);
    // Only the number of cells has to agree; the shapes are not compared here.
    const std::size_t count = math::cell_count(*a);
    if (count != math::cell_count(*b)) return CellError::NA;
    // Past both arrays' data every pair is two blanks.
    const std::size_t walked = std::min(count, std::max(a->data.size(), b->data.size()));
    Pairs out;
    out.first.reserve(walked);
    out.second.reserve(walked);
    for (std::size_t k = 0; k < walked; ++k) {
        const Value& x = math::element(*a, k);
        const Value& y = math::element(*b, k);
        // Errors surface in position order, and at the same position the first list's wins.
        if (x.is_error()) return x.as_error();
        if (y.is_error()) return y.as_error();
        // A pair is kept or dropped whole, which keeps both lists aligned: {1, "a", 3} against {4,
        // 5, 6} leaves {1, 3} and {4, 6}.
        if (x.is_number() && y.is_number()) {
            out.first.push_back(x.as_number());
            out.second.push_back(y.as_number());
        }
    }
    return out;
}

ErrorOr<double> correl(std::span<const Arg> args) {
    const ErrorOr<Moments> m = paired_moments(args, 0, 1, 2);
    if (!m) return m.error();
    const Moments& s = m.value();
    // Either list being constant makes the denominator 0, so both spreads are tested, not just
    // that of x.
    if (s.sxx == 0 || s.syy == 0) return CellError::Div0;
    return s.sxy / std::sqrt(s.sxx * s.syy);
}

ErrorOr<double> rsq(std::span<const Arg> args) {
    const ErrorOr<double> r = correl(args);
    if (!r) return r;
    return r.value() * r.value();
}

ErrorOr<double> slope(std::span<const Arg> args) {
    const ErrorOr<Moments> m = line_moments(args, 0, 1);
    if (!m) return m.error();
    return m.value().sxy / m.value().sxx;
}

ErrorOr<double> intercept(std::span<const Arg> args) {
    const ErrorOr<Moments> m = line_moments(args, 0, 1);
    if (!m) return m.error();
    const Moments& s = m.value();
    // The fitted line passes through the point of means, which fixes its height once the slope is
    // known.
    return s.mean_y - (s.sxy / s.sxx) * s.mean_x;
}

ErrorOr<double> steyx(std::span<const Arg> args) {
    const ErrorOr<Moments> m = line_moments(args, 0, 3);
    if (!m) return m.error();
    const Moments& s = m.value();
    // The part of syy the line does not explain, over n - 2 because slope and intercept are both
    // estimated; the minimum of 3 pairs keeps that divisor at 1 or more. For y = {1, 2, 4} and x =
    // {1, 2, 3}: (4.667 - 9 / 2) / 1 = 0.167, whose root is 0.408.
    double v = (s.syy - s.sxy * s.sxy / s.sxx) / (s.n - 2);
    // Collinear points can leave a rounding error below zero.
    if (!(v >= 0)) v = 0;
    return std::sqrt(v);
}

ErrorOr<double> forecast(std::span<const Arg> args) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return x;
    // Argument 0 is the point to predict at, so the y list moves to 1 and the x list to 2.
    const ErrorOr<Moments> m = line_moments(args, 1, 1);
    if (!m) return m.error();
    const Moments& s = m.value();
    const double b = s.sxy / s.sxx;
    return x.value() * b + (s.mean_y - b * s.mean_x);
}

ErrorOr<double> covariance(std::span<const Arg> args, bool sample) {
    // A sample divides by n - 1 and so needs two pairs, while a population is content with one.
    const ErrorOr<Moments> m = paired_moments(args, 0, 1, sample ? 2 : 1);
    if (!m) return m.error();
    return m.value().sxy / (sample ? m.value().n - 1 : m.value().n);
}

ErrorOr<double> covariance_p(std::span<const Arg> args) { return covariance(args, false); }

ErrorOr<double> covariance_s(std::span<const Arg> args) { return covariance(args, true); }

}  // namespace orlith_functions::stat
