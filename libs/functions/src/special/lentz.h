#pragma once

#include <cmath>

// Shared by the continued fractions of the incomplete gamma and beta functions.
namespace orlith_functions::special {

// Keeps the modified Lentz method from dividing by zero.
inline constexpr double FPMIN = 1e-300;

// v, or FPMIN when v is smaller in magnitude.
inline double away_from_zero(double v) noexcept { return std::fabs(v) < FPMIN ? FPMIN : v; }

}  // namespace orlith_functions::special
