/*
 * Fits a linear model of k variables to ys and derives its summary statistics; predict then
 * evaluates such a fit at one point. regress checks the shape, transposes the rows for
 * math::least_squares, and builds the sums of squares, standard errors, r2 and F from what that
 * returns.
 */
#include <cmath>
#include <limits>

#include "orlith_functions/math/least_squares.h"
#include "orlith_functions/stat/regression.h"
#include "rows.h"

namespace orlith_functions::stat {

using orlith_core::value::CellError;

// x needs at least as many entries as there are coefficients, in the same order.
double predict(const Fit& fit, std::span<const double> x) {
    double sum = 0;
    for (std::size_t j = 0; j < fit.coefs.size(); ++j) sum += fit.coefs[j] * x[j];
    return sum + fit.intercept;
}

ErrorOr<Fit> regress(std::span<const double> ys, std::span<const double> rows, std::size_t k, bool constant) {
    const std::size_t n = ys.size();
    // k is tested before it divides, and dividing rows.size() avoids a product n * k that could
    // overflow.
    if (n == 0 || k == 0 || rows.size() % k != 0 || rows.size() / k != n) return CellError::Value;
    if (k > MAX_VARIABLES) return CellError::Num;
    const double count = static_cast<double>(n);

    // Column by column, the layout the factorisation walks.
    std::vector<double> columns(n * k);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < k; ++j) columns[j * n + i] = rows[i * k + j];
    const math::LeastSquares ls = math::least_squares(ys, columns, k, constant);

    Fit fit;
    fit.coefs = ls.coefs;
    fit.intercept = ls.intercept;
    fit.ss_resid = ls.residual_ss;
    // Around the mean with the constant, around zero without it.
    const double total = squared_deviations(over(ys), ls.y_mean);
    fit.ss_reg = total - fit.ss_resid;

    const double m = static_cast<double>(ls.rank);
    // Rank counts instead of k, so dependent columns cost no freedom: 10 rows, rank 2 and a
    // constant leave 7.
    fit.df = count - m - (constant ? 1 : 0);
    // Without freedom left, NaN flows into the kept columns' errors; dropped columns stay at 0.
    const double s2 = fit.df > 0 ? fit.ss_resid / fit.df : std::numeric_limits<double>::quiet_NaN();
    fit.std_errs.assign(k, 0.0);
    for (std::size_t j = 0; j < k; ++j)
        if (ls.kept[j]) fit.std_errs[j] = std::sqrt(ls.unit_variances[j] * s2);
    if (constant) fit.intercept_std_err = std::sqrt(s2 * ls.intercept_unit_variance);

    fit.r2 = total == 0 ? ErrorOr<double>(CellError::Num) : ErrorOr<double>(fit.ss_reg / total);
    if (fit.df > 0) fit.std_err_y = std::sqrt(fit.ss_resid / fit.df);
    else fit.std_err_y = CellError::Num;
    const double resid_mean = fit.df > 0 ? fit.ss_resid / fit.df : 0;
    // A perfect fit has no residual to divide by and yields #NUM! instead.
    if (fit.df > 0 && m > 0 && resid_mean > 0) fit.f_stat = (fit.ss_reg / m) / resid_mean;
    else fit.f_stat = CellError::Num;
    return fit;
}

}  // namespace orlith_functions::stat
