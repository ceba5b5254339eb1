#pragma once

// The length in days of a coupon or quasi-coupon period from lo to hi: its actual days
// under basis 1, a 365- or 360-day year split by the frequency otherwise.
namespace orlith_functions::financial {

inline double period_length(unsigned basis, double lo, double hi, double frequency) noexcept {
    if (basis == 1) return hi - lo;
    return (basis == 3 ? 365 : 360) / frequency;
}

}  // namespace orlith_functions::financial
