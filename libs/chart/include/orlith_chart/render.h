#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "orlith_chart/axis.h"
#include "orlith_chart/data.h"
#include "orlith_chart/prim.h"
#include "orlith_model/features/chart.h"

namespace orlith_chart::render {

// The fixed look of axes and labels. A chart's area is white in both interface
// themes, so its texts take the light theme's text colour.
inline constexpr Rgba LABEL_COLOR{36, 36, 36, 255};
inline constexpr Rgba GRID_COLOR{217, 217, 217, 255};
inline constexpr Rgba AXIS_COLOR{191, 191, 191, 255};
inline constexpr float LINE_WIDTH = 0.75f;
// A waterfall's rising and falling bars, and their legend swatches.
inline constexpr Rgba INCREASE_COLOR{62, 155, 95, 255};
inline constexpr Rgba DECREASE_COLOR{214, 79, 69, 255};
inline constexpr float LABEL_SIZE = 9;
inline constexpr float LABEL_LINE = 12.6f;
// Values beyond ±this are clamped to it, so sums and scales stay finite.
inline constexpr double MAX_MAGNITUDE = 1e300;
// Only this many labels are measured when sizing for the widest.
inline constexpr std::size_t MAX_MEASURED = 2000;
// A series of more points than this draws no data labels.
inline constexpr std::size_t MAX_LABELLED = 200;

// A rectangle in canvas units: top-left corner, width and height.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Box&) const = default;
};

// Whether the plot the frame gave has room to draw in.
inline bool drawable(Box plot) { return std::isfinite(plot.w) && std::isfinite(plot.h) && plot.w > 4 && plot.h > 4; }

// The drawing context of one render: the list being built and the painter's measure.
struct Ctx {
    std::vector<Prim> prims;
    const Measure& measure;

    explicit Ctx(const Measure& m) : measure(m) {}

    // The measured width; 0 when the painter gives a negative or non-finite one.
    float width(std::string_view text, float size) const;
    // The longest form of `text` that fits `max`, shortened with "…"; may be empty.
    std::string fit(std::string_view text, float size, float max) const;
    // Appends a regular, unrotated text; nothing for an empty one.
    void text(std::string text, Rgba color, std::uint8_t halign, std::uint8_t valign, float x, float y, float size);
};

// Where v lies along the scale's axis, 0 at its start and 1 at its end (min and max, the
// other way round reversed), not clamped; a logarithmic scale places logarithms, and a
// value of 0 or less at min. Not finite for a value or span that is not.
inline double axis_unit(double v, const axis::Scale& s) {
    double lo = s.min;
    double hi = s.max;
    if (s.log_base > 1 && lo > 0) {
        v = std::log(std::max(v, lo));
        lo = std::log(lo);
        hi = std::log(hi);
    }
    const double span = hi - lo;
    if (!(span > 0)) return std::nan("");
    const double u = (v - lo) / span;
    return s.reversed ? 1 - u : u;
}

// axis_unit kept within −0.5 … 1.5; 0 when it is not finite.
inline float frac(double v, const axis::Scale& s) {
    const double u = axis_unit(v, s);
    if (!std::isfinite(u)) return 0;
    return static_cast<float>(std::clamp(u, -0.5, 1.5));
}

// A value axis as the frame draws it; it does not own its format.
struct ValAxis {
    const axis::Fmt& fmt;
    axis::Scale scale;

    // Each tick with its label.
    std::vector<std::pair<double, std::string>> labels() const;
};

namespace x_axis {
struct Cats {
    std::span<const std::string> labels;
};
}  // namespace x_axis

// What the frame draws along the category direction.
struct XAxis : std::variant<x_axis::Cats, ValAxis> {
    using Cats = x_axis::Cats;
    using Val = ValAxis;
    using variant::variant;
};

// Lays out gridlines, axis labels and lines around the plot and gives the plot
// rectangle; nothing is drawn when the plot would be 4 or less wide or high.
Box frame(Ctx& ctx, Box area, const XAxis& x_axis, const ValAxis& y, const std::optional<ValAxis>& y2,
          bool horizontal, bool gridlines);

// The category text of position i, or its number counted from 1 past the list.
std::string cat_label(const ChartData& data, std::size_t i);

// The default colour of point or series i under the default theme.
Rgba point_color(std::size_t i);

enum class Swatch : std::uint8_t { Square, Line, LineMarker, Marker };

struct LegendEntry {
    std::string text;
    Rgba color;
    Swatch swatch = Swatch::Square;
    bool operator==(const LegendEntry&) const = default;
};

std::vector<LegendEntry> legend_entries(const orlith_model::features::Chart& chart, const ChartData& data);

// One legend symbol, its left end at x and its vertical centre at y.
void draw_swatch(Ctx& ctx, Swatch swatch, Rgba color, float x, float y);

}  // namespace orlith_chart::render
