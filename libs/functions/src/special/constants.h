#pragma once

namespace orlith_functions::special {

inline constexpr double SQRT_2PI = 2.5066282746310002;
inline constexpr double LN_SQRT_2PI = 0.9189385332046727;

}  // namespace orlith_functions::special
