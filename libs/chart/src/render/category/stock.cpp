/*
 * Draws a stock chart: per category a line from high to low and, depending on the prices present,
 * a body from open to close, a tick or a dot at the close. roles_of assigns the prices by series
 * position, and at reads them by category, giving none for an absent series or one that is too
 * short. The value range is gathered first because the axis, the frame and the mapping to the
 * canvas build on it.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "orlith_chart/category_plots.h"
#include "render/category/value_line.h"

namespace orlith_chart::render {
namespace {

constexpr std::size_t MAX_CATEGORIES = 20'000;
constexpr Rgba INK{0x40, 0x40, 0x40, 255};
constexpr Rgba RISING{255, 255, 255, 255};
constexpr float HIGH_LOW_WIDTH = 1.25f;
constexpr float DOT_RADIUS = 2.5f;

// Which series holds each price; none when the series count gives that role to no series.
struct Roles {
    const SeriesData* open = nullptr;
    const SeriesData* high = nullptr;
    const SeriesData* low = nullptr;
    const SeriesData* close = nullptr;
};

// Position alone decides the role, not the series name. Series past the fourth are not drawn,
// though their values still widen the axis range in stock. The pointers refer into s, which must
// outlive the result.
Roles roles_of(std::span<const SeriesData> s) {
    switch (s.size()) {
    case 0: return {};
    case 1: return {nullptr, nullptr, nullptr, &s[0]};
    case 2: return {nullptr, &s[0], &s[1], nullptr};
    case 3: return {nullptr, &s[0], &s[1], &s[2]};
    default: return {&s[0], &s[1], &s[2], &s[3]};
    }
}

// A reference, not a copy: copies of the optional stalled each category on the stack.
const std::optional<double>& at(const SeriesData* s, std::size_t i) {
    // Static, so the returned reference stays valid after the call.
    static constexpr std::optional<double> NONE;
    if (!s || i >= s->values.size()) return NONE;
    return s->values[i];
}

}  // namespace

void stock(Ctx& ctx, bool gridlines, const ChartData& data, Box area) {
    std::size_t longest = 0;
    Extent range;
    for (const SeriesData& s : data.series) {
        longest = std::max(longest, s.values.size());
        for (const auto& v : s.values) {
            if (v) range.take(*v);
        }
    }
    // The longer side wins, so 3 categories with 5 values make 5 slots.
    const std::size_t n = std::min(std::max(data.categories.size(), longest), MAX_CATEGORIES);
    if (n == 0 || range.empty()) return;
    std::vector<std::string> labels;
    labels.reserve(n);
    for (std::size_t i = 0; i < n; ++i) labels.push_back(cat_label(data, i));

    const axis::Fmt fmt = axis::Fmt::make(data.series.front().number_format);
    const ValAxis y_axis{fmt, axis::nice_scale(range.lo, range.hi, false)};
    const Box plot = frame(ctx, area, XAxis::Cats{labels}, y_axis, std::nullopt, false, gridlines);
    if (!drawable(plot)) return;

    const ValueLine line_at{plot, y_axis.scale};
    const Roles r = roles_of(data.series);
    const float band = plot.w / static_cast<float>(n);
    // A band of 20 gives a tick of 5 and a body of 10; the lower bound of 1 keeps both visible
    // when bands get very narrow.
    const float tick = std::max(0.25f * band, 1.0f);
    const float body = std::max(0.5f * band, 1.0f);
    ctx.prims.reserve(ctx.prims.size() + 2 * n);  // a line and a body or tick per category at most
    for (std::size_t i = 0; i < n; ++i) {
        const float cx = plot.x + (static_cast<float>(i) + 0.5f) * band;
        const auto& high = at(r.high, i);
        const auto& low = at(r.low, i);
        const auto& open = at(r.open, i);
        const auto& close = at(r.close, i);
        if (high && low) ctx.prims.push_back(line({cx, line_at.y(*high)}, {cx, line_at.y(*low)}, INK, HIGH_LOW_WIDTH));
        if (open) {
            // An open without a close draws no body, and the high-low line stands alone.
            if (!close) continue;
            const float yo = line_at.y(*open);
            const float yc = line_at.y(*close);
            // The smaller y is the higher price, hence the top of the body. An unchanged price
            // counts as rising and still gets a body 0.75 high.
            ctx.prims.emplace_back(Prim::Rect{Stroke{INK, 1.0f}, cx - body / 2, std::min(yo, yc), body,
                                              std::max(std::abs(yo - yc), 0.75f), 0,
                                              *close >= *open ? RISING : INK});
        } else if (close) {
            const float yc = line_at.y(*close);
            // This asks whether the chart has a high series, not whether this category has a high.
            // With a lone close series there is no line for a tick to sit on, so a dot marks the
            // price.
            if (r.high) {
                ctx.prims.push_back(line({cx, yc}, {cx + tick, yc}, INK, HIGH_LOW_WIDTH));
            } else {
                ctx.prims.emplace_back(Prim::Circle{std::nullopt, cx, yc, DOT_RADIUS, INK});
            }
        }
    }
}

}  // namespace orlith_chart::render
