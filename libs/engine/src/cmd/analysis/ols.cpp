#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "orlith_engine/cmd/analysis/tools.h"

namespace orlith_engine::cmd::analysis {

namespace {

// A NaN outranks every number, so a broken matrix stops at its pivot.
bool at_least_as_large(double a, double b) {
    if (std::isnan(a)) return true;
    if (std::isnan(b)) return false;
    return std::abs(a) >= std::abs(b);
}

double mean_of(std::span<const double> xs) {
    double sum = 0;
    for (const double x : xs) sum += x;
    return sum / static_cast<double>(xs.size());
}

}  // namespace

std::optional<Square> invert(Square a) {
    const std::size_t k = a.size();
    double largest = 0;
    for (std::size_t i = 0; i < k; ++i)
        if (!std::isnan(a[i][i])) largest = std::max(largest, std::abs(a[i][i]));
    const double tol = std::max(largest, std::numeric_limits<double>::min()) * 1e-12;

    Square b(k, std::vector<double>(k, 0.0));
    for (std::size_t i = 0; i < k; ++i) b[i][i] = 1;
    for (std::size_t p = 0; p < k; ++p) {
        std::size_t best = p;
        for (std::size_t r = p + 1; r < k; ++r)
            if (at_least_as_large(a[r][p], a[best][p])) best = r;
        const double pivot = a[best][p];
        if (std::isnan(pivot) || std::abs(pivot) <= tol) return std::nullopt;
        std::swap(a[best], a[p]);
        std::swap(b[best], b[p]);
        for (std::size_t j = 0; j < k; ++j) {
            a[p][j] /= pivot;
            b[p][j] /= pivot;
        }
        for (std::size_t t = 0; t < k; ++t) {
            const double f = a[t][p];
            if (t == p || f == 0) continue;
            for (std::size_t j = 0; j < k; ++j) {
                a[t][j] -= f * a[p][j];
                b[t][j] -= f * b[p][j];
            }
        }
    }
    return b;
}

std::optional<Fit> ols(std::span<const double> y, const std::vector<std::vector<double>>& columns, bool constant_zero) {
    const std::size_t n = y.size();
    const std::size_t k = columns.size();
    const double y_mean = constant_zero ? 0 : mean_of(y);
    std::vector<double> x_mean(k, 0.0);
    Square centred(k);
    for (std::size_t a = 0; a < k; ++a) {
        if (!constant_zero) x_mean[a] = mean_of(columns[a]);
        centred[a].resize(n);
        for (std::size_t i = 0; i < n; ++i) centred[a][i] = columns[a][i] - x_mean[a];
    }
    std::vector<double> y_centred(n);
    for (std::size_t i = 0; i < n; ++i) y_centred[i] = y[i] - y_mean;

    Square cross(k, std::vector<double>(k, 0.0));
    std::vector<double> c(k, 0.0);
    for (std::size_t a = 0; a < k; ++a) {
        for (std::size_t b = a; b < k; ++b) {
            double sum = 0;
            for (std::size_t i = 0; i < n; ++i) sum += centred[a][i] * centred[b][i];
            cross[a][b] = cross[b][a] = sum;
        }
        for (std::size_t i = 0; i < n; ++i) c[a] += y_centred[i] * centred[a][i];
    }
    const auto inverse = invert(cross);
    if (!inverse) return std::nullopt;
    const Square& b = *inverse;

    Fit fit;
    std::vector<double> beta(k, 0.0);
    double shift = 0;
    for (std::size_t a = 0; a < k; ++a) {
        for (std::size_t j = 0; j < k; ++j) beta[a] += b[a][j] * c[j];
        shift += beta[a] * x_mean[a];
    }
    const double intercept = constant_zero ? 0 : y_mean - shift;
    fit.coefficients.push_back(intercept);
    fit.coefficients.insert(fit.coefficients.end(), beta.begin(), beta.end());

    fit.fitted.assign(n, intercept);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t a = 0; a < k; ++a) fit.fitted[i] += beta[a] * columns[a][i];
    for (std::size_t i = 0; i < n; ++i) {
        fit.sse += (y[i] - fit.fitted[i]) * (y[i] - fit.fitted[i]);
        fit.ssr += (fit.fitted[i] - y_mean) * (fit.fitted[i] - y_mean);
    }
    const auto count = static_cast<double>(n);
    fit.df_r = static_cast<double>(k);
    fit.df_e = constant_zero ? count - fit.df_r : count - fit.df_r - 1;
    fit.df_t = constant_zero ? count : count - 1;
    const double mse = fit.sse / fit.df_e;

    double spread = 0;
    for (std::size_t a = 0; a < k; ++a)
        for (std::size_t j = 0; j < k; ++j) spread += x_mean[a] * b[a][j] * x_mean[j];
    fit.standard_errors.push_back(constant_zero ? std::nan("") : std::sqrt(mse * (1 / count + spread)));
    for (std::size_t a = 0; a < k; ++a) fit.standard_errors.push_back(std::sqrt(mse * b[a][a]));
    return fit;
}

}  // namespace orlith_engine::cmd::analysis
