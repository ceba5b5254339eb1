#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_chart/data.h"
#include "orlith_model/features/series.h"

namespace orlith_chart::trend {

// A data point of a series: (x, y).
using XY = std::pair<double, double>;

// A fitted trendline: a polynomial in X (ln x for logarithmic and power fits) giving Y
// (ln y for exponential and power fits).
struct TrendFit {
    std::optional<double> r2;     // on the transformed data; none when undefined
    std::vector<double> coefs;    // in X, constant first: what the equation shows
    std::vector<double> scaled;   // in z = (X - center) / scale, constant first: what evaluation uses
    orlith_model::features::TrendlineKind kind;
    double center = 0;
    double scale = 1;

    // The fitted y at x in the data's units; none outside the curve's domain or when not finite.
    std::optional<double> value_at(double x) const;
    // "y = 0.5x² + 2x - 3" and the like.
    std::string equation() const;
    // "R² = 0.9876", or "R² = #N/A" without a value.
    std::string r_squared() const;
};

// Least squares on the points that suit the kind; none when the fit is undefined or
// ill-conditioned. Moving averages are never fitted.
std::optional<TrendFit> fit_trendline(const TrendlineData& trendline, std::span<const XY> points);

// The mean of every window of n consecutive finite points, at the x of the window's last point.
std::vector<XY> moving_average(std::span<const XY> points, std::uint32_t n);

// The name a trendline without its own shows in the legend: "Linear (Sales)".
std::string auto_name(const orlith_model::features::TrendlineKind& kind, std::string_view series_name);

// The right-hand side of an equation from (coefficient, suffix) terms, with "y = " before it.
std::string terms(std::span<const std::pair<double, std::string_view>> list);
// One coefficient as labels show it: four decimals, or scientific outside 1e-4 … 1e11.
std::string num_text(double v);
// Drops the trailing zeros of a decimal text, and then its point.
std::string trim_zeros(std::string s);

}  // namespace orlith_chart::trend
