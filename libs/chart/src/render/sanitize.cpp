#include <algorithm>
#include <cmath>

#include "orlith_chart/chart.h"
#include "orlith_chart/render.h"

namespace orlith_chart::render {
namespace {

constexpr std::size_t MAX_ITEMS = 100'000;

template <typename T>
std::vector<T> first(const std::vector<T>& list, std::size_t n) {
    return std::vector<T>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), n)));
}

std::vector<std::optional<double>> numbers(const std::vector<std::optional<double>>& list) {
    std::vector<std::optional<double>> out = first(list, MAX_ITEMS);
    for (auto& v : out) {
        if (!v || (*v >= -MAX_MAGNITUDE && *v <= MAX_MAGNITUDE)) continue;
        if (std::isfinite(*v)) {
            *v = std::clamp(*v, -MAX_MAGNITUDE, MAX_MAGNITUDE);
        } else {
            v.reset();
        }
    }
    return out;
}

std::optional<std::vector<std::optional<double>>> numbers(
    const std::optional<std::vector<std::optional<double>>>& list) {
    if (!list) return std::nullopt;
    return numbers(*list);
}

bool numbers_within(const std::vector<std::optional<double>>& list) {
    if (list.size() > MAX_ITEMS) return false;
    for (const auto& v : list) {
        if (v && !(*v >= -MAX_MAGNITUDE && *v <= MAX_MAGNITUDE)) return false;
    }
    return true;
}

bool numbers_within(const std::optional<std::vector<std::optional<double>>>& list) {
    return !list || numbers_within(*list);
}

}  // namespace

bool within_bounds(const ChartData& data) {
    if (data.categories.size() > MAX_ITEMS || data.point_colors.size() > MAX_ITEMS ||
        data.point_fills.size() > MAX_ITEMS)
        return false;
    if (data.series.size() > MAX_SERIES) return false;
    return std::all_of(data.series.begin(), data.series.end(), [](const SeriesData& s) {
        return s.trendlines.size() <= MAX_TRENDLINES && numbers_within(s.values) && numbers_within(s.x_values) &&
               numbers_within(s.bubble_sizes);
    });
}

ChartData sanitize(const ChartData& data) {
    ChartData out;
    out.categories = first(data.categories, MAX_ITEMS);
    out.point_colors = first(data.point_colors, MAX_ITEMS);
    out.point_fills = first(data.point_fills, MAX_ITEMS);
    out.plot_fill = data.plot_fill;
    out.plot_outline = data.plot_outline;
    out.chart_fill = data.chart_fill;
    out.chart_outline = data.chart_outline;
    out.chart_no_line = data.chart_no_line;
    out.series.reserve(std::min(data.series.size(), MAX_SERIES));
    for (const SeriesData& s : data.series) {
        if (out.series.size() == MAX_SERIES) break;
        SeriesData copy;
        copy.name = s.name;
        copy.values = numbers(s.values);
        copy.x_values = numbers(s.x_values);
        copy.bubble_sizes = numbers(s.bubble_sizes);
        copy.color = s.color;
        copy.kind = s.kind;
        copy.secondary = s.secondary;
        copy.smooth = s.smooth;
        copy.number_format = s.number_format;
        copy.trendlines = first(s.trendlines, MAX_TRENDLINES);
        out.series.push_back(std::move(copy));
    }
    return out;
}

}  // namespace orlith_chart::render
