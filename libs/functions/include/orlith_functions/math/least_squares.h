#pragma once

#include <cstddef>
#include <span>
#include <vector>

// Linear least squares by Householder QR with column pivoting, never through
// the normal equations. Each column is first scaled to a largest magnitude of
// 1, so the rank decision (a pivot at most RANK_TOLERANCE of the first) never
// depends on the units of a column. The solution is then refined as one of
// the augmented system of residuals and coefficients, whose own residuals
// are taken from the original data in twice the working precision, so
// neither the rounding of the centred columns nor large residuals limit the
// coefficients.
namespace orlith_functions::math {

inline constexpr double RANK_TOLERANCE = 1e-13;

struct LeastSquares {
    std::vector<double> coefs;  // per column; 0 for a dropped one
    std::vector<bool> kept;
    std::size_t rank = 0;
    double intercept = 0;       // the constant when centred, else 0
    double y_mean = 0;          // 0 when not centred
    double residual_ss = 0;
    // Variances per unit residual variance: the diagonal of (X'X)^-1 of the
    // centred columns (0 for a dropped one) and, when centred, the constant's.
    std::vector<double> unit_variances;
    double intercept_unit_variance = 0;
};

// y on the k columns of x, stored column by column (column j at
// [j * n, (j + 1) * n)). With `centre` the columns and y are taken about
// their means first, which fits a constant. A column with no spread left is
// dropped, as is one the earlier-chosen columns explain to rounding.
LeastSquares least_squares(std::span<const double> y, std::span<const double> x, std::size_t k, bool centre);

}  // namespace orlith_functions::math
