#pragma once

#include <cstddef>
#include <span>

namespace orlith_functions::ets {

struct Line {
    double slope = 0;
    double intercept = 0;
};

// The least-squares line through (first_x + i, y_i), sums taken in order; a flat
// slope when the x values do not spread.
inline Line least_squares(std::span<const double> y, double first_x) {
    const double n = static_cast<double>(y.size());
    double sx = 0;
    double sy = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        sx += first_x + static_cast<double>(i);
        sy += y[i];
    }
    const double mx = sx / n;
    const double my = sy / n;
    double sxy = 0;
    double sxx = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double dx = first_x + static_cast<double>(i) - mx;
        sxy += dx * (y[i] - my);
        sxx += dx * dx;
    }
    Line line;
    line.slope = sxx > 0 ? sxy / sxx : 0;
    line.intercept = my - mx * line.slope;
    return line;
}

}  // namespace orlith_functions::ets
