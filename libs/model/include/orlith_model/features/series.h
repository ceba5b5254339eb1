#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "orlith_model/style/color.h"
#include "orlith_model/style/color_mods.h"
#include "orlith_model/features/chart_kind.h"

namespace orlith_model::features {

// The fitted curves; TrendlineKind names them as its members.
namespace trendline_kind {

struct Linear {
    bool operator==(const Linear&) const = default;
};
struct Exponential {
    bool operator==(const Exponential&) const = default;
};
struct Logarithmic {
    bool operator==(const Logarithmic&) const = default;
};
struct Polynomial {
    std::uint8_t order = 0;  // users clamp it to 2..6
    bool operator==(const Polynomial&) const = default;
};
struct Power {
    bool operator==(const Power&) const = default;
};
struct MovingAverage {
    std::uint32_t period = 0;  // users clamp it to 2..255
    bool operator==(const MovingAverage&) const = default;
};

}  // namespace trendline_kind

// The fitted curve of a trendline.
struct TrendlineKind : std::variant<trendline_kind::Linear, trendline_kind::Exponential, trendline_kind::Logarithmic,
                                    trendline_kind::Polynomial, trendline_kind::Power, trendline_kind::MovingAverage> {
    using Linear = trendline_kind::Linear;
    using Exponential = trendline_kind::Exponential;
    using Logarithmic = trendline_kind::Logarithmic;
    using Polynomial = trendline_kind::Polynomial;
    using Power = trendline_kind::Power;
    using MovingAverage = trendline_kind::MovingAverage;

    using variant::variant;

    bool operator==(const TrendlineKind&) const = default;
};

// The kinds' names in member order; the document writes them as tags.
inline constexpr std::string_view TRENDLINE_KIND_NAMES[] = {"Linear",     "Exponential", "Logarithmic",
                                                            "Polynomial", "Power",       "MovingAverage"};
static_assert(std::size(TRENDLINE_KIND_NAMES) == std::variant_size_v<TrendlineKind::variant>);

// The kind's name, with an order or period in parentheses: "Polynomial(3)".
std::string debug_text(const TrendlineKind& kind);

// DrawingML's preset dashes.
enum class LineDash : std::uint8_t {
    Solid,
    Dot,
    Dash,
    LgDash,
    DashDot,
    LgDashDot,
    LgDashDotDot,
    SysDash,
    SysDot,
    SysDashDot,
    SysDashDotDot,
};

struct Trendline {
    TrendlineKind kind;
    std::optional<std::string> name;
    double forward = 0.0;             // extension past the last point in X units; finite, 0 or more
    double backward = 0.0;            // extension before the first point
    std::optional<double> intercept;  // forced value at X = 0
    bool display_equation = false;
    bool display_r_squared = false;
    std::optional<style::Color> color;
    std::optional<float> width;  // points
    std::optional<LineDash> dash;

    bool operator==(const Trendline&) const = default;
};

// The own fill of one data point, by its index in the series.
struct PointColor {
    std::uint32_t index = 0;
    style::Color color;

    bool operator==(const PointColor&) const = default;
};

// One data series; its texts are references or formulas without a leading "=".
struct Series {
    std::optional<std::string> name;
    std::optional<std::string> categories;  // X values of scatter and bubble series
    std::string values;
    std::optional<std::string> bubble_sizes;
    std::optional<style::Color> color;
    std::vector<style::ColorMod> color_mods;  // DrawingML modifiers after `color`, in file order
    bool secondary = false;
    std::optional<ChartKind> kind;  // absent or Combo: the chart's own kind
    bool smooth = false;
    std::vector<Trendline> trendlines;
    std::vector<PointColor> point_colors;  // in index order
    bool no_outline = false;               // drawn without a line around its bars or slices

    bool operator==(const Series&) const = default;
};

}  // namespace orlith_model::features
