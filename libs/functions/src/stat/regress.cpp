#include <algorithm>
#include <cmath>
#include <limits>

#include "orlith_functions/stat/regression.h"
#include "rows.h"

namespace orlith_functions::stat {

using orlith_core::value::CellError;

Inverse sym_inverse(std::vector<double> a, std::size_t k) {
    Inverse out{std::vector<double>(k * k, 0.0), std::vector<bool>(k, false), 0};
    std::vector<double> start(k);
    for (std::size_t j = 0; j < k; ++j) {
        start[j] = std::fabs(a[j * k + j]);
        out.inverse[j * k + j] = 1;
    }
    for (std::size_t j = 0; j < k; ++j) {
        double* a_j = a.data() + j * k;
        double* inv_j = out.inverse.data() + j * k;
        const double p = a_j[j];
        if (std::fabs(p) < 1e-300 || std::fabs(p) <= 1e-12 * start[j]) {
            // Nothing beyond the earlier variables: it leaves the fit.
            for (std::size_t r = 0; r < k; ++r) a[r * k + j] = 0;
            std::fill(a_j, a_j + k, 0.0);
            std::fill(inv_j, inv_j + k, 0.0);
            continue;
        }
        // Row j of A is zero left of j and the inverse's zero right of j, so
        // only the other columns change; the zeros skipped stay zero, and A's
        // columns up to j are never read again.
        for (std::size_t c = j; c < k; ++c) a_j[c] /= p;
        for (std::size_t c = 0; c <= j; ++c) inv_j[c] /= p;
        for (std::size_t r = 0; r < k; ++r) {
            if (r == j) continue;
            double* a_r = a.data() + r * k;
            double* inv_r = out.inverse.data() + r * k;
            const double f = a_r[j];
            if (f == 0) continue;
            for (std::size_t c = j; c < k; ++c) a_r[c] -= f * a_j[c];
            for (std::size_t c = 0; c <= j; ++c) inv_r[c] -= f * inv_j[c];
        }
        out.kept[j] = true;
        ++out.kept_count;
    }
    return out;
}

double predict(const Fit& fit, std::span<const double> x) {
    double sum = 0;
    for (std::size_t j = 0; j < fit.coefs.size(); ++j) sum += fit.coefs[j] * x[j];
    return sum + fit.intercept;
}

ErrorOr<Fit> regress(std::span<const double> ys, std::span<const double> rows, std::size_t k, bool constant) {
    const std::size_t n = ys.size();
    if (n == 0 || k == 0 || rows.size() % k != 0 || rows.size() / k != n) return CellError::Value;
    if (k > MAX_VARIABLES) return CellError::Num;
    const double count = static_cast<double>(n);

    // Centred on the means when the constant is fitted, else on zero.
    std::vector<double> mean_x(k, 0.0);
    double mean_y = 0;
    if (constant) {
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < k; ++j) mean_x[j] += rows[i * k + j];
        for (double& m : mean_x) m /= count;
        mean_y = sum_of(over(ys)) / count;
    }

    // The cross products of deviations, every entry of the square accumulated
    // over the observations in order. Four observations go into each entry in
    // one pass, added one after another, so A is read and written a quarter
    // as often and every sum is the same.
    std::vector<double> a(k * k, 0.0);
    std::vector<double> g(k, 0.0);
    std::vector<double> d(4 * k);
    for (std::size_t i = 0; i < n; i += 4) {
        const std::size_t batch = std::min<std::size_t>(4, n - i);
        for (std::size_t b = 0; b < batch; ++b) {
            for (std::size_t j = 0; j < k; ++j) d[b * k + j] = rows[(i + b) * k + j] - mean_x[j];
            const double dy = ys[i + b] - mean_y;
            for (std::size_t r = 0; r < k; ++r) g[r] += d[b * k + r] * dy;
        }
        const double* d0 = d.data();
        const double* d1 = d0 + k;
        const double* d2 = d1 + k;
        const double* d3 = d2 + k;
        for (std::size_t r = 0; r < k; ++r) {
            double* a_r = a.data() + r * k;
            if (batch == 4) {
                const double e0 = d0[r], e1 = d1[r], e2 = d2[r], e3 = d3[r];
                for (std::size_t c = 0; c < k; ++c)
                    a_r[c] = a_r[c] + e0 * d0[c] + e1 * d1[c] + e2 * d2[c] + e3 * d3[c];
            } else {
                for (std::size_t b = 0; b < batch; ++b) {
                    const double* d_b = d0 + b * k;
                    for (std::size_t c = 0; c < k; ++c) a_r[c] += d_b[r] * d_b[c];
                }
            }
        }
    }
    const Inverse inv = sym_inverse(std::move(a), k);
    const std::vector<double>& ai = inv.inverse;

    Fit fit;
    fit.coefs.assign(k, 0.0);
    for (std::size_t j = 0; j < k; ++j) {
        if (!inv.kept[j]) continue;
        double beta = 0;
        for (std::size_t c = 0; c < k; ++c) beta += ai[j * k + c] * g[c];
        fit.coefs[j] = beta;
    }
    if (constant) {
        double shift = 0;
        for (std::size_t j = 0; j < k; ++j) shift += fit.coefs[j] * mean_x[j];
        fit.intercept = mean_y - shift;
    }

    for (std::size_t i = 0; i < n; ++i) {
        const double e = ys[i] - predict(fit, rows.subspan(i * k, k));
        fit.ss_resid += e * e;
    }
    // Around the mean with the constant, around zero without it.
    const double total = squared_deviations(over(ys), mean_y);
    fit.ss_reg = total - fit.ss_resid;

    const double m = static_cast<double>(inv.kept_count);
    fit.df = count - m - (constant ? 1 : 0);
    const double s2 = fit.df > 0 ? fit.ss_resid / fit.df : std::numeric_limits<double>::quiet_NaN();
    fit.std_errs.assign(k, 0.0);
    for (std::size_t j = 0; j < k; ++j)
        if (inv.kept[j]) fit.std_errs[j] = std::sqrt(ai[j * k + j] * s2);
    if (constant) {
        double q = 0;
        for (std::size_t r = 0; r < k; ++r) {
            double row = 0;
            for (std::size_t c = 0; c < k; ++c) row += ai[r * k + c] * mean_x[c];
            q += mean_x[r] * row;
        }
        fit.intercept_std_err = std::sqrt(s2 * (1 / count + q));
    }

    fit.r2 = total == 0 ? ErrorOr<double>(CellError::Num) : ErrorOr<double>(fit.ss_reg / total);
    if (fit.df > 0) fit.std_err_y = std::sqrt(fit.ss_resid / fit.df);
    else fit.std_err_y = CellError::Num;
    const double resid_mean = fit.df > 0 ? fit.ss_resid / fit.df : 0;
    if (fit.df > 0 && m > 0 && resid_mean > 0) fit.f_stat = (fit.ss_reg / m) / resid_mean;
    else fit.f_stat = CellError::Num;
    return fit;
}

}  // namespace orlith_functions::stat
