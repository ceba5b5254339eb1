/*
 * Fits y by least squares on a set of columns and derives the fitted values, sums of squares,
 * degrees of freedom and standard errors a regression report needs.
 */
#include <cmath>
#include <cstddef>

#include "orlith_engine/cmd/analysis/tools.h"
#include "orlith_functions/math/least_squares.h"

namespace orlith_engine::cmd::analysis {

std::optional<Fit> ols(std::span<const double> y, const std::vector<std::vector<double>>& columns, bool constant_zero) {
    const std::size_t n = y.size();
    const std::size_t k = columns.size();
    std::vector<double> x;
    x.reserve(n * k);
    // The columns are laid end to end in one array, each expected to hold n values.
    for (const std::vector<double>& column : columns) x.insert(x.end(), column.begin(), column.end());
    const orlith_functions::math::LeastSquares ls = orlith_functions::math::least_squares(y, x, k, !constant_zero);
    // A rank below k means some column depends linearly on the others, so no single set of
    // coefficients exists.
    if (ls.rank < k) return std::nullopt;

    Fit fit;
    fit.coefficients.push_back(ls.intercept);
    fit.coefficients.insert(fit.coefficients.end(), ls.coefs.begin(), ls.coefs.end());
    fit.fitted.assign(n, ls.intercept);
    for (std::size_t a = 0; a < k; ++a)
        for (std::size_t i = 0; i < n; ++i) fit.fitted[i] += ls.coefs[a] * columns[a][i];
    // Both sums of squares from the factorisation's side, not from the
    // fitted values, whose terms may cancel.
    double total = 0;
    for (const double v : y) total += (v - ls.y_mean) * (v - ls.y_mean);
    fit.sse = ls.residual_ss;
    fit.ssr = total - fit.sse;
    const auto count = static_cast<double>(n);
    fit.df_r = static_cast<double>(k);
    // Leaving out the intercept frees one degree. With n = 10 and k = 2, df_e is 7 and df_t 9, or
    // 8 and 10 without it; df_r + df_e equals df_t either way.
    fit.df_e = constant_zero ? count - fit.df_r : count - fit.df_r - 1;
    fit.df_t = constant_zero ? count : count - 1;
    const double mse = fit.sse / fit.df_e;

    // The NaN fills the intercept's slot so that errors and coefficients share indexes.
    fit.standard_errors.push_back(constant_zero ? std::nan("") : std::sqrt(mse * ls.intercept_unit_variance));
    for (std::size_t a = 0; a < k; ++a) fit.standard_errors.push_back(std::sqrt(mse * ls.unit_variances[a]));
    return fit;
}

}  // namespace orlith_engine::cmd::analysis
