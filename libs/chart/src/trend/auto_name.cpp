/*
 * Builds the default name of a trendline: a short label for its kind, then the series name in
 * parentheses. The label overloads cover the alternatives of the kind variant, and auto_name
 * selects one through std::visit.
 */
#include <algorithm>
#include <string>

#include "orlith_chart/trend.h"

namespace orlith_chart::trend {
namespace {

using orlith_model::features::TrendlineKind;

std::string label(const TrendlineKind::Linear&) { return "Linear"; }
std::string label(const TrendlineKind::Exponential&) { return "Expon."; }
std::string label(const TrendlineKind::Logarithmic&) { return "Log."; }
std::string label(const TrendlineKind::Polynomial&) { return "Poly."; }
std::string label(const TrendlineKind::Power&) { return "Power"; }
// The printed period is held to 2 through 255, so a stored 0 reads "2 per. Mov. Avg.".
std::string label(const TrendlineKind::MovingAverage& m) {
    return std::to_string(std::clamp<std::uint32_t>(m.period, 2, 255)) + " per. Mov. Avg.";
}

}  // namespace

std::string auto_name(const TrendlineKind& kind, std::string_view series_name) {
    std::string out =
        std::visit([](const auto& k) { return label(k); }, static_cast<const TrendlineKind::variant&>(kind));
    out += " (";
    out += series_name;
    out += ')';
    return out;
}

}  // namespace orlith_chart::trend
