#include "read_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "orlith_xlsx/drawing/dml_color.h"

namespace orlith_xlsx::chart {
namespace {

using orlith_model::features::AxisScale;
using orlith_model::features::BlanksAs;
using orlith_model::features::Chart;
using orlith_model::features::PointColor;

constexpr double MIN_LOG_BASE = 2;
constexpr double MAX_LOG_BASE = 1000;

std::optional<double> number_of(const xml::El* owner, std::string_view child) {
    const auto* element = owner ? owner->child(child) : nullptr;
    return element ? element->attr_f64("val") : std::nullopt;
}

std::optional<std::int32_t> whole_of(const xml::El& owner, std::string_view child, std::int32_t lo, std::int32_t hi) {
    const auto* element = owner.child(child);
    const auto value = element ? element->attr_i64("val") : std::nullopt;
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(*value, lo, hi));
}

bool is_group(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

AxisScale read_axis_scale(const xml::El* axis) {
    AxisScale scale;
    if (!axis) return scale;
    const auto* scaling = axis->child("scaling");
    scale.min = number_of(scaling, "min");
    scale.max = number_of(scaling, "max");
    if (const auto base = number_of(scaling, "logBase"); base && *base >= MIN_LOG_BASE && *base <= MAX_LOG_BASE)
        scale.log_base = base;
    const auto* orientation = scaling ? scaling->child("orientation") : nullptr;
    scale.reversed = orientation && orientation->attr("val") == "maxMin";
    if (const auto unit = number_of(axis, "majorUnit"); unit && *unit > 0) scale.major_unit = unit;
    const auto* format = axis->child("numFmt");
    const auto code = format ? format->attr("formatCode") : std::nullopt;
    if (code && !code->empty() && !format->attr_bool("sourceLinked").value_or(false)) scale.number_format = std::string(*code);
    return scale;
}

void read_group_settings(const xml::El& plot_area, Chart& chart) {
    for (const auto& group : plot_area.children) {
        if (is_group(group.name, {"barChart", "bar3DChart"}) && !chart.gap_width) {
            chart.gap_width = whole_of(group, "gapWidth", 0, 500);
            chart.overlap = whole_of(group, "overlap", -100, 100);
        }
        if (is_group(group.name, {"pieChart", "pie3DChart", "doughnutChart", "ofPieChart"}) && !chart.first_slice_angle)
            chart.first_slice_angle = whole_of(group, "firstSliceAng", 0, 360);
        if (group.name == "doughnutChart" && !chart.hole_size) chart.hole_size = whole_of(group, "holeSize", 1, 90);
    }
}

BlanksAs read_blanks(const xml::El& chart) {
    const auto* blanks = chart.child("dispBlanksAs");
    const auto val = blanks ? blanks->attr("val") : std::nullopt;
    if (val == "zero") return BlanksAs::Zero;
    if (val == "span") return BlanksAs::Span;
    return BlanksAs::Gap;
}

std::vector<PointColor> read_point_colors(const xml::El& series, const orlith_model::style::Theme& theme) {
    std::vector<PointColor> points;
    for (const auto& point : series.kids("dPt")) {
        const auto* idx = point.child("idx");
        const auto index = idx ? idx->attr_u32("val") : std::nullopt;
        const auto* fill = point.path({"spPr", "solidFill"});
        const auto color = fill ? drawing::dml_color(*fill, theme) : std::nullopt;
        if (index && color) points.push_back({*index, *color});
    }
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    return points;
}

bool reads_no_outline(const xml::El& series) { return series.path({"spPr", "ln", "noFill"}) != nullptr; }

}  // namespace orlith_xlsx::chart
