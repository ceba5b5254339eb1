#include "orlith_functions/math/least_squares.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "orlith_functions/math/accurate_mean.h"

namespace orlith_functions::math {
namespace {

// The refinement steps after the plain solve: each gains about as many
// digits as the plain solve had.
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

// Twice the working precision: products split by fma, sums by two-sum.
struct TwoPart {
    double hi = 0;
    double lo = 0;
    void add(double v) {
        const double s = hi + v;
        const double t = s - hi;
        lo += (hi - (s - t)) + (v - t);
        hi = s;
    }
    void add_product(double a, double b) {
        const double p = a * b;
        add(p);
        lo += std::fma(a, b, -p);
    }
    double value() const { return hi + lo; }
};

// The columns as the factorisation takes them: centred on two-part means when
// a constant is fitted, then each scaled to a largest |entry| of 1.
struct Prepared {
    std::vector<double> a;      // column-major, n × k
    std::vector<double> means;  // 0 when not centred
    std::vector<double> scale;  // per column; 0 for one with nothing in it
};

Prepared prepare_columns(std::span<const double> x, std::size_t n, std::size_t k, bool centre) {
    Prepared p{{x.begin(), x.end()}, std::vector<double>(k, 0.0), std::vector<double>(k, 0.0)};
    for (std::size_t j = 0; j < k; ++j) {
        double* col = p.a.data() + j * n;
        if (centre) {
            const AccurateMean m = accurate_mean(std::span<const double>(col, n));
            p.means[j] = m.value();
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
        p.scale[j] = largest;
        for (std::size_t i = 0; i < n; ++i) col[i] /= largest;
    }
    return p;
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

    double r(std::size_t i, std::size_t j) const { return a[j * n + i]; }

    void reflect(std::size_t p, std::vector<double>& b) const {
        const double* col = a.data() + p * n;
        const double f = weights[p] * (heads[p] * b[p] + dot(col, b.data(), p + 1, n));
        b[p] -= f * heads[p];
        subtract(b.data(), col, f, p + 1, n);
    }
    void apply_qt(std::vector<double>& b) const {
        for (std::size_t p = 0; p < rank; ++p) reflect(p, b);
    }
    // z with R z = b, over the first `rank` entries of b.
    std::vector<double> solve_r(std::span<const double> b) const {
        std::vector<double> z(rank);
        for (std::size_t i = rank; i-- > 0;) {
            double s = b[i];
            for (std::size_t j = i + 1; j < rank; ++j) s -= r(i, j) * z[j];
            z[i] = s / r(i, i);
        }
        return z;
    }
    // h with R' h = g.
    std::vector<double> solve_rt(std::span<const double> g) const {
        std::vector<double> h(rank);
        for (std::size_t i = 0; i < rank; ++i) {
            double s = g[i];
            for (std::size_t m = 0; m < i; ++m) s -= r(m, i) * h[m];
            h[i] = s / r(i, i);
        }
        return h;
    }
};

// Householder QR with column pivoting of the prepared columns.
Factored factor(std::vector<double> a, std::size_t n, std::size_t k) {
    Factored f{n, k, 0, std::move(a), std::vector<double>(k, 0.0), std::vector<double>(k, 0.0), {}};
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

// y - intercept - x coefs for every observation, summed in twice the working
// precision: the rounded residuals and what their rounding left out.
struct Residuals {
    std::vector<double> rounded;
    std::vector<double> left_out;
};

Residuals residuals(std::span<const double> y, std::span<const double> x, std::size_t k,
                    std::span<const double> coefs, double intercept) {
    const std::size_t n = y.size();
    std::vector<TwoPart> sums(n);
    for (std::size_t i = 0; i < n; ++i) sums[i].hi = y[i];
    for (std::size_t j = 0; j < k; ++j) {
        if (coefs[j] == 0) continue;
        const double* col = x.data() + j * n;
        for (std::size_t i = 0; i < n; ++i) sums[i].add_product(-coefs[j], col[i]);
    }
    Residuals out{std::vector<double>(n), std::vector<double>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        if (intercept != 0) sums[i].add(-intercept);
        out.rounded[i] = sums[i].value();
        out.left_out[i] = (sums[i].hi - out.rounded[i]) + sums[i].lo;
    }
    return out;
}

// The fit being refined: the coefficients in the columns' own units and the constant.
struct Estimate {
    std::vector<double> coefs;
    double intercept = 0;
};

// One step of Björck's refinement of the augmented system r + X b = y,
// X' r = 0, where X holds the constant's column of ones when centred: with
// r the residuals of the estimate, the system's residuals y - r - X b (what
// rounding r left out) and -X' r are taken from the original data in twice
// the working precision and the correction solved with the factors, so a fit
// with large residuals converges as one without: refining b alone against
// y - X b stalls at about cond(X)² times the residuals' size. The first
// step, from r = 0, is the plain solve.
void refine(const Factored& f, const Prepared& p, std::span<const double> y, std::span<const double> x,
            bool centre, bool first, Estimate& est) {
    const std::size_t n = y.size();
    const std::size_t rank = f.rank;
    Residuals e = residuals(y, x, f.k, est.coefs, est.intercept);
    std::vector<double> r = first ? std::vector<double>(n, 0.0) : std::move(e.rounded);
    std::vector<double> d = first ? std::move(e.rounded) : std::move(e.left_out);
    TwoPart residual_sum;
    for (const double v : r) residual_sum.add(v);
    // -X' r for the kept columns, in pivot order and the scaled units.
    std::vector<double> g(rank);
    for (std::size_t q = 0; q < rank && !first; ++q) {
        const std::size_t j = f.order[q];
        TwoPart s;
        const double* col = x.data() + j * n;
        for (std::size_t i = 0; i < n; ++i) s.add_product(col[i], r[i]);
        s.add_product(-p.means[j], residual_sum.value());
        g[q] = -s.value() / p.scale[j];
    }
    // The constant's column of ones is √n times a unit vector orthogonal to the centred ones.
    const double root_n = std::sqrt(static_cast<double>(n));
    double along_ones = 0;  // of the system's residual
    if (centre) {
        TwoPart s;
        for (const double v : d) s.add(v);
        along_ones = s.value() / root_n;
    }
    const double ones_h = -residual_sum.value() / root_n;
    const std::vector<double> h = f.solve_rt(g);
    f.apply_qt(d);
    std::vector<double> right(rank);
    for (std::size_t q = 0; q < rank; ++q) right[q] = d[q] - h[q];
    const std::vector<double> dz = f.solve_r(right);
    double shift = 0;
    for (std::size_t q = 0; q < rank; ++q) {
        const std::size_t j = f.order[q];
        const double step = dz[q] / p.scale[j];
        est.coefs[j] += step;
        shift += p.means[j] * step;
    }
    if (centre) est.intercept += (along_ones - ones_h) / root_n - shift;
}

// The refinement takes a term the data does not hold only to ever smaller
// values, never to zero: one whose whole part in the fit lies below the
// square of a rounding of y's size is none.
void drop_noise(const Prepared& p, std::span<const double> y, Estimate& est) {
    double largest = 0;
    for (const double v : y) largest = std::max(largest, std::fabs(v));
    const double eps = std::numeric_limits<double>::epsilon();
    const double floor = eps * eps * largest;
    for (std::size_t j = 0; j < est.coefs.size(); ++j)
        if (std::fabs(est.coefs[j]) * p.scale[j] < floor) est.coefs[j] = 0;
    if (std::fabs(est.intercept) < floor) est.intercept = 0;
}

// R^-1, upper triangular, row-major rank × rank.
std::vector<double> r_inverse(const Factored& f) {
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
    return inv;
}

// The variances per unit residual variance: a row of R^-1's squares for each
// coefficient and, when centred, the constant's 1/n + |R^-T m|^2 with m the
// means in the scaled columns' units, solved rather than multiplied out of
// (X'X)^-1, whose terms cancel.
void unit_variances(const Factored& f, const Prepared& p, bool centre, LeastSquares& out) {
    const std::size_t r = f.rank;
    const std::vector<double> inv = r_inverse(f);
    for (std::size_t q = 0; q < r; ++q) {
        const std::size_t j = f.order[q];
        out.kept[j] = true;
        double s = 0;
        for (std::size_t m = q; m < r; ++m) s += inv[q * r + m] * inv[q * r + m];
        out.unit_variances[j] = s / (p.scale[j] * p.scale[j]);
    }
    if (!centre) return;
    std::vector<double> m(r);
    for (std::size_t q = 0; q < r; ++q) m[q] = p.means[f.order[q]] / p.scale[f.order[q]];
    double squares = 0;
    for (const double w : f.solve_rt(m)) squares += w * w;
    out.intercept_unit_variance = 1 / static_cast<double>(f.n) + squares;
}

}  // namespace

LeastSquares least_squares(std::span<const double> y, std::span<const double> x, std::size_t k, bool centre) {
    const std::size_t n = y.size();
    LeastSquares out;
    out.kept.assign(k, false);
    out.unit_variances.assign(k, 0.0);

    Prepared prepared = prepare_columns(x, n, k, centre);
    const Factored f = factor(std::move(prepared.a), n, k);
    out.rank = f.rank;
    if (centre) out.y_mean = accurate_mean(y).value();

    Estimate est{std::vector<double>(k, 0.0), out.y_mean};
    for (int step = 0; step <= REFINEMENTS; ++step) refine(f, prepared, y, x, centre, step == 0, est);
    drop_noise(prepared, y, est);
    out.coefs = std::move(est.coefs);
    out.intercept = centre ? est.intercept : 0;
    for (const double v : residuals(y, x, k, out.coefs, out.intercept).rounded) out.residual_ss += v * v;
    unit_variances(f, prepared, centre, out);
    return out;
}

}  // namespace orlith_functions::math
