#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace orlith_chart::render {

// What a box-and-whisker plot shows of one series.
struct BoxStats {
    double q1 = 0, median = 0, q3 = 0;  // inclusive quartiles
    double low = 0, high = 0;           // whisker ends: the extremes inside the fences
    double mean = 0;
    std::vector<double> outliers;  // ascending, at most MAX_OUTLIERS
};

inline constexpr std::size_t MAX_OUTLIERS = 5000;

// The statistics of ascending, finite values; not for an empty list.
BoxStats box_stats(std::span<const double> ascending);

}  // namespace orlith_chart::render
