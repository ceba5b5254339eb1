/*
 * Groups the defined values of the first series into bins of equal width and draws one bar per
 * count; further series are ignored. count chooses the bins and fills them, and histogram then
 * builds the labels and the axis from the result before it draws. Bars are as wide as their slots,
 * so neighbours touch.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "orlith_chart/category_plots.h"
#include "render/category/value_line.h"

namespace orlith_chart::render {
namespace {

constexpr std::size_t MAX_BINS = 100;
constexpr Stroke BIN_EDGE{{255, 255, 255, 255}, 0.75f};

struct Bins {
    std::vector<double> upper;  // each bin's upper edge, the last one the largest value
    std::vector<std::uint64_t> counts;
    double min = 0;
    double width = 1;
};

// The number of bins is the square root of the number of values, rounded up and capped: 10 values
// give 4 bins. When the span is zero or not finite there is nothing to divide, so everything goes
// into one bin of nominal width 1.
Bins count(const std::vector<double>& values) {
    Extent e;
    for (double v : values) e.take(v);
    const double span = e.hi - e.lo;
    const bool spread = std::isfinite(span) && span > 0;
    std::size_t m = 1;
    if (spread) {
        const auto root = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(values.size()))));
        m = std::clamp<std::size_t>(root, 1, MAX_BINS);
    }
    Bins b;
    b.min = e.lo;
    b.width = spread ? span / static_cast<double>(m) : 1.0;
    for (std::size_t j = 0; j + 1 < m; ++j) b.upper.push_back(e.lo + static_cast<double>(j + 1) * b.width);
    // The last edge is the largest value itself, not a computed sum, so rounding cannot leave the
    // maximum above it.
    b.upper.push_back(e.hi);
    b.counts.assign(m, 0);
    for (double v : values) {
        // The search finds the first edge not below v, so a value on an edge belongs to the bin
        // that ends there: with edges 2, 4, 6 the value 4 lands in bin 1. The min keeps the index
        // inside counts.
        const auto found = std::lower_bound(b.upper.begin(), b.upper.end(), v) - b.upper.begin();
        ++b.counts[std::min(static_cast<std::size_t>(found), m - 1)];
    }
    return b;
}

}  // namespace

void histogram(Ctx& ctx, bool data_labels, bool gridlines, std::span<const SeriesData> series, Box area) {
    if (series.empty()) return;
    const SeriesData& s = series.front();
    std::vector<double> values;
    values.reserve(s.values.size());
    for (const auto& v : s.values) {
        if (v) values.push_back(*v);
    }
    if (values.empty()) return;
    const Bins bins = count(values);
    const std::size_t m = bins.counts.size();

    const axis::Fmt edge_fmt = axis::Fmt::make(s.number_format);
    const double step = bins.width / 10;
    std::vector<std::string> labels;
    labels.reserve(m);
    std::uint64_t largest = 0;
    for (std::size_t j = 0; j < m; ++j) {
        const double lower = bins.min + static_cast<double>(j) * bins.width;
        // Only the first bin includes its lower edge, which matches the search in count: from 0
        // with width 2 the labels read [0, 2], (2, 4].
        labels.push_back((j == 0 ? "[" : "(") + edge_fmt.format(lower, step) + ", " +
                         edge_fmt.format(bins.upper[j], step) + "]");
        largest = std::max(largest, bins.counts[j]);
    }
    const axis::Fmt count_fmt = axis::Fmt::make("General");
    // The range starts at 0 because the bars rise from the bottom of the plot.
    const ValAxis y_axis{count_fmt, axis::nice_scale(0, static_cast<double>(largest), true)};
    const Box plot = frame(ctx, area, XAxis::Cats{labels}, y_axis, std::nullopt, false, gridlines);
    if (!drawable(plot)) return;

    const float bw = plot.w / static_cast<float>(m);
    for (std::size_t j = 0; j < m; ++j) {
        const float h = frac(static_cast<double>(bins.counts[j]), y_axis.scale) * plot.h;
        const float x = plot.x + static_cast<float>(j) * bw;
        const float top = plot.y + plot.h - h;
        ctx.prims.emplace_back(Prim::Rect{BIN_EDGE, x, top, bw, h, 0, s.color});
        if (data_labels) ctx.text(std::to_string(bins.counts[j]), LABEL_COLOR, 1, 2, x + bw / 2, top - 2, LABEL_SIZE);
    }
}

}  // namespace orlith_chart::render
