#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "orlith_chart/data.h"
#include "orlith_chart/render.h"
#include "orlith_chart/trend.h"

// Line series, markers and trendlines: what keeps long series cheap to paint.
namespace orlith_chart::render {

// At most four points per pixel column (the first, the lowest, the highest and the last),
// thinned further above 4 × limit; a list of at most `limit` points comes back as it is.
std::vector<Point> decimate(std::vector<Point> points, std::size_t limit);

// A run of more points than this is decimated before it is drawn.
inline constexpr std::size_t MAX_RUN_POINTS = 2000;

// One run without gaps as `draw_runs` draws it.
void draw_run(Ctx& ctx, std::vector<Point> run, Rgba color, const std::optional<Box>& bound, float width);

// One polyline per run between gaps, decimated; with a bound, a Catmull-Rom curve kept inside it.
void draw_runs(Ctx& ctx, std::span<const std::optional<Point>> points, Rgba color, std::optional<Box> bound,
               float width);

// A circle per point, skipping points on a 2 × 2 cell already marked, up to 5,000.
void draw_markers(Ctx& ctx, std::span<const Point> points, Rgba color);

// Data (x, y) to unit plot coordinates (u, v), the visible plot being the unit square.
using ToUnit = std::function<std::pair<double, double>(double x, double y)>;
// Unit plot coordinates to canvas points.
using ToPx = std::function<Point(double u, double v)>;

// The first 16 trendlines of a series clipped to the plot; their equation and R² lines
// are appended to `labels`.
void draw_trendlines(Ctx& ctx, std::span<const TrendlineData> trendlines, std::span<const trend::XY> points,
                     const ToUnit& to_unit, const ToPx& to_px, std::vector<std::string>& labels);

// The collected label lines, right-aligned at the plot's top-right corner, as many as fit.
void draw_trend_labels(Ctx& ctx, Box plot, std::span<const std::string> labels);

}  // namespace orlith_chart::render
