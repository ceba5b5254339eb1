/*
 * Reduces a list of values to quartiles, mean, whisker ends and outliers. The input must be
 * ascending and not empty: quantile reads by rank and its size() - 1 would wrap at zero, and the
 * loop finds the whisker ends by order alone.
 */
#include "orlith_chart/box_stats.h"

namespace orlith_chart::render {
namespace {

// The quantile at p: linear between the closest ranks (the inclusive method).
double quantile(std::span<const double> x, double p) {
    // For 1, 2, 3, 4 and p = 0.25, h is 0.75 and k is 0, giving 1 + (2 - 1) * 0.75 = 1.75.
    const double h = p * static_cast<double>(x.size() - 1);
    const auto k = static_cast<std::size_t>(h);
    const double next = k + 1 < x.size() ? x[k + 1] : x[k];
    return x[k] + (next - x[k]) * (h - static_cast<double>(k));
}

}  // namespace

BoxStats box_stats(std::span<const double> x) {
    BoxStats s;
    s.q1 = quantile(x, 0.25);
    s.median = quantile(x, 0.5);
    s.q3 = quantile(x, 0.75);
    const double iqr = s.q3 - s.q1;
    const double lower_fence = s.q1 - 1.5 * iqr;
    const double upper_fence = s.q3 + 1.5 * iqr;
    s.low = s.q1;
    s.high = s.q3;
    bool inside_seen = false;
    double sum = 0;
    for (double v : x) {
        sum += v;
        if (v < lower_fence || v > upper_fence) {
            // Outliers past the cap are not listed but still count in the mean.
            if (s.outliers.size() < MAX_OUTLIERS) s.outliers.push_back(v);
            continue;
        }
        // In ascending order the first value within the fences is the low end and the last one the
        // high end.
        if (!inside_seen) s.low = v;
        inside_seen = true;
        s.high = v;
    }
    s.mean = sum / static_cast<double>(x.size());
    return s;
}

}  // namespace orlith_chart::render
