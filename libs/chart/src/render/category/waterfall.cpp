/*
 * Draws the first series as a waterfall: each bar starts at the level the bars before it reached,
 * and the last one shows the total from zero. Labels and values are built with equal length,
 * bars_of turns the values into start and end levels, and those levels set the axis range and then
 * the bars. A total is appended when the last label does not name one, so bars_of can treat the
 * final entry as the total in either case.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "orlith_chart/category_plots.h"
#include "render/category/value_line.h"

namespace orlith_chart::render {
namespace {

// Applied before a total is appended, so one bar more than this can be drawn.
constexpr std::size_t MAX_BARS = 20'000;
constexpr std::size_t MAX_CONNECTED = 500;
constexpr Rgba CONNECTOR{0xBF, 0xBF, 0xBF, 255};

enum class BarKind { Total, Increase, Decrease };

struct Bar {
    double start = 0;
    double end = 0;
    BarKind kind = BarKind::Total;
};

// Only ASCII letters change case, which is all "total" needs to be found.
bool names_a_total(const std::string& label) {
    std::string lower = label;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower.find("total") != std::string::npos;
}

// With a total appended, 5, -2, 4, 0 becomes 0 to 5, 5 to 3, 3 to 7 and a total from 0 to 7.
std::vector<Bar> bars_of(std::span<const double> values, bool own_total) {
    std::vector<Bar> bars;
    bars.reserve(values.size());
    double r = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        Bar b;
        if (i + 1 == values.size()) {
            // The data's own total is used unless it is 0, which is also what a missing value
            // arrives as; then the running sum stands in.
            b.end = own_total && v != 0 ? v : r;
        } else {
            const double sum = r + v;
            b.start = r;
            // The level is kept finite and bounded, since the next bar starts from it; a sum that
            // is not finite restarts at 0.
            b.end = std::isfinite(sum) ? std::clamp(sum, -MAX_MAGNITUDE, MAX_MAGNITUDE) : 0.0;
            b.kind = v < 0 ? BarKind::Decrease : BarKind::Increase;
        }
        r = b.end;
        bars.push_back(b);
    }
    return bars;
}

Rgba color_of(BarKind kind, Rgba total) {
    switch (kind) {
    case BarKind::Increase: return INCREASE_COLOR;
    case BarKind::Decrease: return DECREASE_COLOR;
    case BarKind::Total: break;
    }
    return total;
}

}  // namespace

void waterfall(Ctx& ctx, bool data_labels, bool gridlines, const ChartData& data, Box area) {
    if (data.series.empty()) return;
    const SeriesData& s = data.series.front();
    const std::size_t n = std::min(std::max(data.categories.size(), s.values.size()), MAX_BARS);
    if (n == 0) return;

    std::vector<std::string> labels;
    std::vector<double> values;
    labels.reserve(n + 1);
    values.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        labels.push_back(cat_label(data, i));
        // A missing value becomes 0, which keeps values in step with labels and leaves the level
        // unchanged.
        values.push_back(i < s.values.size() && s.values[i] ? *s.values[i] : 0.0);
    }
    const bool own_total = names_a_total(labels.back());
    if (!own_total) {
        labels.emplace_back("Total");
        values.push_back(0);
    }
    const std::vector<Bar> bars = bars_of(values, own_total);

    Extent range;
    for (const Bar& b : bars) {
        // Both ends count, and the first bar starts at 0, so the range includes zero.
        range.take(b.start);
        range.take(b.end);
    }
    const axis::Fmt fmt = axis::Fmt::make(s.number_format);
    const ValAxis y_axis{fmt, axis::nice_scale(range.lo, range.hi, true)};
    const Box plot = frame(ctx, area, XAxis::Cats{labels}, y_axis, std::nullopt, false, gridlines);
    if (!drawable(plot)) return;

    const ValueLine at{plot, y_axis.scale};
    const std::size_t count = bars.size();
    const float band = plot.w / static_cast<float>(count);
    // A band of 30 gives a bar of 20 and a gap of 10.
    const float bw = band / 1.5f;
    ctx.prims.reserve(ctx.prims.size() + 3 * count);  // a bar, a connector and a label each at most
    for (std::size_t i = 0; i < count; ++i) {
        const Bar& b = bars[i];
        const float x = plot.x + (static_cast<float>(i) + 0.5f) * band - bw / 2;
        const float y0 = at.y(b.start);
        const float y1 = at.y(b.end);
        const float top = std::min(y0, y1);
        ctx.prims.emplace_back(Prim::Rect{std::nullopt, x, top, bw, std::max(std::abs(y0 - y1), 0.5f), 0,
                                          color_of(b.kind, s.color)});
        // The connector crosses the gap at this bar's end level, where the next step starts. The
        // last bar has no neighbour to reach.
        if (count <= MAX_CONNECTED && i + 1 < count) {
            ctx.prims.emplace_back(Prim::Polyline{{{x + bw, y1}, {x + band, y1}}, CONNECTOR, LINE_WIDTH, true});
        }
        if (data_labels && count <= MAX_LABELLED) {
            // Steps show their signed change and the total its level, so a bar from 5 to 3 is
            // labelled with -2.
            const double shown = b.kind == BarKind::Total ? b.end : b.end - b.start;
            ctx.text(fmt.format(shown, std::nullopt), LABEL_COLOR, 1, 2, x + bw / 2, top - 2, LABEL_SIZE);
        }
    }
}

}  // namespace orlith_chart::render
