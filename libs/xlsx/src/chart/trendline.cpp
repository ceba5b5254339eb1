#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "orlith_xlsx/chart/read.h"
#include "orlith_xlsx/drawing/dml_color.h"
#include "trendline_line.h"

namespace orlith_xlsx::chart {
namespace {

using orlith_model::features::LineDash;
using orlith_model::features::Trendline;
using orlith_model::features::TrendlineKind;

std::optional<std::uint32_t> child_u32(const xml::El& parent, std::string_view name) noexcept {
    const auto* el = parent.child(name);
    return el ? el->attr_u32("val") : std::nullopt;
}

std::optional<double> child_f64(const xml::El& parent, std::string_view name) noexcept {
    const auto* el = parent.child(name);
    return el ? el->attr_f64("val") : std::nullopt;
}

// Present and not read as false: a missing or unreadable val shows it.
bool flag(const xml::El& parent, std::string_view name) noexcept {
    const auto* el = parent.child(name);
    return el && el->attr_bool("val").value_or(true);
}

std::optional<TrendlineKind> kind(const xml::El& trendline) noexcept {
    const auto* type = trendline.child("trendlineType");
    const std::string_view name = type ? type->attr("val").value_or("linear") : "linear";
    if (name == "linear") return TrendlineKind::Linear{};
    if (name == "exp") return TrendlineKind::Exponential{};
    if (name == "log") return TrendlineKind::Logarithmic{};
    if (name == "power") return TrendlineKind::Power{};
    if (name == "poly") {
        const auto order = child_u32(trendline, "order");
        const auto clamped = order && *order <= 255 ? std::clamp<std::uint32_t>(*order, 2, 6) : 2;
        return TrendlineKind::Polynomial{static_cast<std::uint8_t>(clamped)};
    }
    if (name == "movingAvg") {
        return TrendlineKind::MovingAverage{std::clamp<std::uint32_t>(child_u32(trendline, "period").value_or(2), 2, 255)};
    }
    return std::nullopt;
}

std::optional<LineDash> dash(const xml::El& line) noexcept {
    const auto* preset = line.child("prstDash");
    const auto val = preset ? preset->attr("val") : std::nullopt;
    if (!val) return std::nullopt;
    for (std::size_t i = 0; i < std::size(DASH_NAMES); ++i) {
        if (DASH_NAMES[i] == *val) return static_cast<LineDash>(i);
    }
    return std::nullopt;
}

void read_line(const xml::El& line, const orlith_model::style::Theme& theme, Trendline& out) {
    if (const auto* fill = line.child("solidFill")) out.color = drawing::dml_color(*fill, theme);
    out.width = line_width(line);
    out.dash = dash(line);
}

}  // namespace

std::optional<Trendline> read_trendline(const xml::El& trendline, const orlith_model::style::Theme& theme) {
    auto curve = kind(trendline);
    if (!curve) return std::nullopt;
    Trendline out;
    out.kind = std::move(*curve);
    if (const auto* name = trendline.child("name")) out.name = name->text;
    out.forward = std::max(0.0, child_f64(trendline, "forward").value_or(0.0));
    out.backward = std::max(0.0, child_f64(trendline, "backward").value_or(0.0));
    out.intercept = child_f64(trendline, "intercept");
    out.display_equation = flag(trendline, "dispEq");
    out.display_r_squared = flag(trendline, "dispRSqr");
    if (const auto* line = trendline.path({"spPr", "ln"})) read_line(*line, theme, out);
    return out;
}

std::optional<float> line_width(const xml::El& line) noexcept {
    const auto emu = line.attr_f64("w");
    if (!emu) return std::nullopt;
    // Checked before narrowing: a double past the float range has no float value.
    const double points = *emu / EMU_PER_POINT;
    if (points < 0 || points > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(points);
}

}  // namespace orlith_xlsx::chart
