#pragma once

#include <optional>
#include <vector>

#include "orlith_chart/cartesian.h"

// What the cartesian plot's passes share about series: kinds, families and stacked points.
namespace orlith_chart::render {

// The chart's kind, or for a combo the series' own kind (a combo series draws as a line).
orlith_model::features::ChartKind effective_kind(const orlith_model::features::Chart& chart, const SeriesData& s);

inline bool is_line(Fam f) { return f == Fam::Line || f == Fam::StackedLine; }
inline bool is_area(Fam f) { return f == Fam::Area || f == Fam::StackedArea; }
inline bool is_bar(Fam f) { return f == Fam::Bar || f == Fam::StackedBar || f == Fam::PercentBar; }
inline bool is_stacked(Fam f) {
    return f == Fam::StackedBar || f == Fam::PercentBar || f == Fam::StackedLine || f == Fam::StackedArea;
}

// The series' own value at position k; none past its end.
inline std::optional<double> value_at(const SeriesData& s, std::size_t k) {
    return k < s.values.size() ? s.values[k] : std::nullopt;
}

// Every series' (base, top) at the first m positions, stacked per (side, family).
std::vector<SeriesPoints> build_points(const orlith_model::features::Chart& chart, const ChartData& data,
                                       std::size_t m, bool horizontal);

}  // namespace orlith_chart::render
