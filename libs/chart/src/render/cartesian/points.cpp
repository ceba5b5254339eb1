/*
 * Turns each series into (base, top) spans per position and finds the value range those spans
 * cover. build_points settles every series' family and side first, then sums the percent totals,
 * and stacks last, because each pass reads what the one before it stored. Stacking runs in series
 * order, so a series sits on the earlier ones that share its side and family. value_range then
 * reads the finished spans, one side per call.
 */
#include "render/cartesian/points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace orlith_chart::render {
namespace {

using orlith_model::features::Chart;
using orlith_model::features::ChartKind;

// Stride of the stack index in build_points, so it must stay larger than the highest Fam value or
// two groups would share a stack.
constexpr std::size_t FAMILIES = 7;

// Positive and negative running sums of one (side, family) stack group.
struct Stack {
    std::vector<double> pos;
    std::vector<double> neg;
};

}  // namespace

std::vector<SeriesPoints> build_points(const Chart& chart, const ChartData& data, std::size_t m, bool horizontal) {
    // When every series is marked secondary there is no primary side to set them against, so all
    // of them are plotted as primary. Horizontal charts ignore the mark as well.
    const bool any_primary = std::any_of(data.series.begin(), data.series.end(), [](const SeriesData& s) {
        return !s.secondary;
    });
    std::vector<SeriesPoints> out(data.series.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].fam = fam_of(effective_kind(chart, data.series[i]));
        out[i].secondary = data.series[i].secondary && !horizontal && any_primary;
    }
    std::array<std::vector<double>, 2> totals;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i].fam != Fam::PercentBar) continue;
        auto& total = totals[out[i].secondary];
        total.resize(m, 0.0);
        // Absolute values keep mixed signs from cancelling: 30 and -10 total 40 and become shares
        // of 0.75 and -0.25.
        for (std::size_t k = 0; k < m; ++k) total[k] += std::fabs(value_at(data.series[i], k).value_or(0));
    }
    std::array<Stack, 2 * FAMILIES> stacks;
    for (std::size_t i = 0; i < out.size(); ++i) {
        SeriesPoints& sp = out[i];
        const SeriesData& s = data.series[i];
        sp.points.resize(m);
        Stack& stack = stacks[std::size_t(sp.secondary) * FAMILIES + std::size_t(sp.fam)];
        if (is_stacked(sp.fam) && stack.pos.empty()) {
            stack.pos.assign(m, 0.0);
            stack.neg.assign(m, 0.0);
        }
        for (std::size_t k = 0; k < m; ++k) {
            const std::optional<double> v = value_at(s, k);
            switch (sp.fam) {
            case Fam::Bar:
            case Fam::Line:
            case Fam::Area:
                if (v) sp.points[k] = Span{0, *v};
                break;
            case Fam::StackedLine:
            case Fam::StackedArea: {
                // Lines and areas share one running sum for both signs, so 5 then -2 gives spans
                // (0, 5) and (5, 3). A missing value counts as 0 and repeats the level below it. A
                // sum that is not finite restarts the stack at 0.
                double& acc = stack.pos[k];
                const double next = acc + v.value_or(0);
                const double kept = std::isfinite(next) ? std::clamp(next, -MAX_MAGNITUDE, MAX_MAGNITUDE) : 0.0;
                sp.points[k] = Span{acc, kept};
                acc = kept;
                break;
            }
            case Fam::StackedBar:
            case Fam::PercentBar: {
                // A missing bar leaves the point empty and the running sums untouched.
                if (!v) break;
                double x = *v;
                if (sp.fam == Fam::PercentBar) {
                    const double total = totals[sp.secondary][k];
                    x = total > 0 ? x / total : 0.0;
                }
                // Bars stack away from zero on both sides: 5, -2, 3 gives (0, 5), (0, -2) and (5,
                // 8).
                double& acc = x >= 0 ? stack.pos[k] : stack.neg[k];
                sp.points[k] = Span{acc, acc + x};
                acc += x;
                break;
            }
            }
        }
    }
    return out;
}

ChartKind effective_kind(const Chart& chart, const SeriesData& s) {
    if (chart.kind != ChartKind::Combo) return chart.kind;
    return s.kind == ChartKind::Combo ? ChartKind::Line : s.kind;
}


Fam fam_of(ChartKind kind) {
    switch (kind) {
    case ChartKind::ColumnStacked:
    case ChartKind::BarStacked: return Fam::StackedBar;
    case ChartKind::ColumnStacked100:
    case ChartKind::BarStacked100: return Fam::PercentBar;
    case ChartKind::Line:
    case ChartKind::LineMarkers:
    case ChartKind::Scatter:
    case ChartKind::ScatterLines:
    case ChartKind::Radar:
    case ChartKind::BoxWhisker: return Fam::Line;
    case ChartKind::LineStacked: return Fam::StackedLine;
    case ChartKind::Area: return Fam::Area;
    case ChartKind::AreaStacked: return Fam::StackedArea;
    default: return Fam::Bar;
    }
}

std::pair<double, double> value_range(std::span<const SeriesPoints> series, bool secondary) {
    // Reversed infinities make lo <= hi true only after a value was taken; otherwise the result is
    // (0, 0).
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    const auto take = [&](double v) {
        if (std::isnan(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (const SeriesPoints& s : series) {
        if (s.secondary != secondary) continue;
        // A line's base is not part of its range, so a line between 90 and 100 is not stretched
        // down to 0.
        const bool tops_only = is_line(s.fam);
        for (const std::optional<Span>& p : s.points) {
            if (!p) continue;
            take(p->top);
            if (!tops_only) take(p->base);
        }
    }
    return lo <= hi ? std::pair{lo, hi} : std::pair{0.0, 0.0};
}

}  // namespace orlith_chart::render
