#include "orlith_functions/math/least_squares.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "orlith_functions/math/accurate_mean.h"

namespace orlith_functions::math {
namespace {

// The refinement steps: each gains about as many digits as the first solve.
constexpr int REFINEMENTS = 2;

// Sum of a[i] b[i] over [from, to) in four interleaved partial sums, so the
// additions do not wait on one another; the order is fixed, so are the bits.
double dot(const double* a, const double* b, std::size_t from, std::size_t to) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    std::size_t i = from;
    for (; i + 4 <= to; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < to; ++i) s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

// c -= f v over [from, to).
void subtract(double* c, const double* v, double f, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) c[i] -= f * v[i];
}

// c -= f v over [from, to), giving the sum of the new c[i]^2 in the same walk.
double subtract_and_square(double* c, const double* v, double f, std::size_t from, std::size_t to) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    std::size_t i = from;
    for (; i + 4 <= to; i += 4) {
        c[i] -= f * v[i];
        c[i + 1] -= f * v[i + 1];
        c[i + 2] -= f * v[i + 2];
        c[i + 3] -= f * v[i + 3];
        s0 += c[i] * c[i];
        s1 += c[i + 1] * c[i + 1];
        s2 += c[i + 2] * c[i + 2];
        s3 += c[i + 3] * c[i + 3];
    }
    for (; i < to; ++i) {
        c[i] -= f * v[i];
        s0 += c[i] * c[i];
    }
    return (s0 + s1) + (s2 + s3);
}

// The factored design: R on and above the diagonal of `a` (column-major,
// columns scaled and in pivot order), each reflection's vector below it with
// its first entry in `heads` and 2 / v'v in `weights`.
struct Factored {
    std::size_t n = 0;
    std::size_t k = 0;
    std::size_t rank = 0;
    std::vector<double> a;
    std::vector<double> heads;
    std::vector<double> weights;
    std::vector<std::size_t> order;  // pivot position to column
    std::vector<double> scale;       // per column; 0 for one with nothing in it

    double r(std::size_t i, std::size_t j) const { return a[j * n + i]; }

    void apply_qt(std::vector<double>& b) const {
        for (std::size_t p = 0; p < rank; ++p) {
            const double* col = a.data() + p * n;
            const double f = weights[p] * (heads[p] * b[p] + dot(col, b.data(), p + 1, n));
            b[p] -= f * heads[p];
            subtract(b.data(), col, f, p + 1, n);
        }
    }

    // The coefficients, per column in its own units, that fit b best.
    std::vector<double> solve(std::vector<double> b) const {
        apply_qt(b);
        std::vector<double> z(rank);
        for (std::size_t i = rank; i-- > 0;) {
            double s = b[i];
            for (std::size_t j = i + 1; j < rank; ++j) s -= r(i, j) * z[j];
            z[i] = s / r(i, i);
        }
        std::vector<double> out(k, 0.0);
        for (std::size_t p = 0; p < rank; ++p) out[order[p]] = z[p] / scale[order[p]];
        return out;
    }
};

// Householder QR with column pivoting of the prepared (centred, scaled) columns.
Factored factor(std::vector<double> a, std::size_t n, std::size_t k, std::vector<double> scale) {
    Factored f{n, k, 0, std::move(a), std::vector<double>(k, 0.0), std::vector<double>(k, 0.0), {}, std::move(scale)};
    f.order.resize(k);
    std::vector<double> norm2(k, 0.0);  // of each column's rows below the pivots
    for (std::size_t j = 0; j < k; ++j) {
        f.order[j] = j;
        norm2[j] = dot(f.a.data() + j * n, f.a.data() + j * n, 0, n);
    }
    const std::size_t steps = std::min(n, k);
    double first = 0;
    std::size_t r = 0;
    for (; r < steps; ++r) {
        // The column with the most left unexplained; the earlier wins a tie.
        std::size_t best = r;
        for (std::size_t j = r + 1; j < k; ++j)
            if (norm2[j] > norm2[best]) best = j;
        const double size = std::sqrt(norm2[best]);
        if (r == 0) first = size;
        if (!(size > 0) || size <= RANK_TOLERANCE * first) break;
        if (best != r) {
            const auto at = [&](std::size_t j) { return f.a.begin() + static_cast<std::ptrdiff_t>(j * n); };
            std::swap_ranges(at(r), at(r + 1), at(best));
            std::swap(f.order[r], f.order[best]);
            std::swap(norm2[r], norm2[best]);
        }
        // The reflection mapping column r's rows from r onto row r.
        double* col = f.a.data() + r * n;
        const double length = std::sqrt(dot(col, col, r, n));
        const double alpha = col[r] >= 0 ? -length : length;
        f.heads[r] = col[r] - alpha;
        f.weights[r] = 1 / (length * (length + std::fabs(col[r])));
        col[r] = alpha;
        for (std::size_t j = r + 1; j < k; ++j) {
            double* c = f.a.data() + j * n;
            const double g = f.weights[r] * (f.heads[r] * c[r] + dot(col, c, r + 1, n));
            c[r] -= g * f.heads[r];
            norm2[j] = subtract_and_square(c, col, g, r + 1, n);
        }
    }
    f.rank = r;
    return f;
}

// y - intercept - x coefs for every observation, each summed in twice the
// working precision (products split by fma, sums by two-sum) and then rounded.
std::vector<double> residuals(std::span<const double> y, std::span<const double> x, std::size_t k,
                              std::span<const double> coefs, double intercept) {
    const std::size_t n = y.size();
    std::vector<double> hi(y.begin(), y.end());
    std::vector<double> lo(n, 0.0);
    auto take = [&](std::size_t i, double c, double v) {
        const double p = -c * v;
        const double product_error = std::fma(-c, v, -p);
        const double s = hi[i] + p;
        const double t = s - hi[i];
        lo[i] += ((hi[i] - (s - t)) + (p - t)) + product_error;
        hi[i] = s;
    };
    for (std::size_t j = 0; j < k; ++j) {
        if (coefs[j] == 0) continue;
        const double* col = x.data() + j * n;
        for (std::size_t i = 0; i < n; ++i) take(i, coefs[j], col[i]);
    }
    if (intercept != 0)
        for (std::size_t i = 0; i < n; ++i) take(i, intercept, 1);
    for (std::size_t i = 0; i < n; ++i) hi[i] += lo[i];
    return hi;
}

}  // namespace

LeastSquares least_squares(std::span<const double> y, std::span<const double> x, std::size_t k, bool centre) {
    const std::size_t n = y.size();
    LeastSquares out;
    out.kept.assign(k, false);
    out.unit_variances.assign(k, 0.0);

    // Centred on two-part means, then each column scaled to a largest |entry| of 1.
    std::vector<double> a(x.begin(), x.end());
    std::vector<double> means(k, 0.0);
    std::vector<double> scale(k, 0.0);
    for (std::size_t j = 0; j < k; ++j) {
        double* col = a.data() + j * n;
        if (centre) {
            const AccurateMean m = accurate_mean(std::span<const double>(col, n));
            means[j] = m.value();
            for (std::size_t i = 0; i < n; ++i) col[i] = m.deviation(col[i]);
        }
        double largest = 0;
        for (std::size_t i = 0; i < n; ++i) largest = std::max(largest, std::fabs(col[i]));
        if (!(largest > 0) || !std::isfinite(largest)) {
            std::fill(col, col + n, 0.0);  // nothing to fit with: never chosen
            continue;
        }
        // By the largest itself, not a power of two near it, so a column in
        // other units scales to the same numbers.
        scale[j] = largest;
        for (std::size_t i = 0; i < n; ++i) col[i] /= largest;
    }
    const Factored f = factor(std::move(a), n, k, std::move(scale));
    out.rank = f.rank;

    // The right side about its two-part mean, like the columns.
    auto centred = [&](std::vector<double> v) {
        if (!centre) return std::pair{std::move(v), 0.0};
        const AccurateMean m = accurate_mean(v);
        for (double& e : v) e = m.deviation(e);
        return std::pair{std::move(v), m.value()};
    };
    auto [b, y_mean] = centred(std::vector<double>(y.begin(), y.end()));
    out.y_mean = y_mean;
    out.coefs = f.solve(std::move(b));
    auto shift = [&](std::span<const double> coefs) {
        double s = 0;
        for (std::size_t j = 0; j < k; ++j) s += coefs[j] * means[j];
        return s;
    };
    if (centre) out.intercept = y_mean - shift(out.coefs);

    std::vector<double> e = residuals(y, x, k, out.coefs, out.intercept);
    for (int step = 0; step < REFINEMENTS && f.rank > 0; ++step) {
        auto [rc, r_mean] = centred(e);
        const std::vector<double> delta = f.solve(std::move(rc));
        for (std::size_t j = 0; j < k; ++j) out.coefs[j] += delta[j];
        if (centre) out.intercept += r_mean - shift(delta);
        e = residuals(y, x, k, out.coefs, out.intercept);
    }
    for (const double v : e) out.residual_ss += v * v;

    // R^-1, upper triangular; a row's squares give a coefficient's variance.
    const std::size_t r = f.rank;
    std::vector<double> inv(r * r, 0.0);
    for (std::size_t j = 0; j < r; ++j) {
        inv[j * r + j] = 1 / f.r(j, j);
        for (std::size_t i = j; i-- > 0;) {
            double s = 0;
            for (std::size_t m = i + 1; m <= j; ++m) s += f.r(i, m) * inv[m * r + j];
            inv[i * r + j] = -s / f.r(i, i);
        }
    }
    for (std::size_t p = 0; p < r; ++p) {
        const std::size_t j = f.order[p];
        out.kept[j] = true;
        double s = 0;
        for (std::size_t m = p; m < r; ++m) s += inv[p * r + m] * inv[p * r + m];
        out.unit_variances[j] = s / (f.scale[j] * f.scale[j]);
    }
    // The constant's: 1/n + |R^-T m|^2, with m the means in the scaled columns'
    // units, solved rather than multiplied out of (X'X)^-1, whose terms cancel.
    if (centre) {
        std::vector<double> w(r);
        double squares = 0;
        for (std::size_t p = 0; p < r; ++p) {
            double s = means[f.order[p]] / f.scale[f.order[p]];
            for (std::size_t m = 0; m < p; ++m) s -= f.r(m, p) * w[m];
            w[p] = s / f.r(p, p);
            squares += w[p] * w[p];
        }
        out.intercept_unit_variance = 1 / static_cast<double>(n) + squares;
    }
    return out;
}

}  // namespace orlith_functions::math
