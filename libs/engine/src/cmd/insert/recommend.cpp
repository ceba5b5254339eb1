/*
 * Suggests chart types for a chart source and passes recommended charts on to insert_chart.
 * recommend scans the cells behind the series for numbers, then picks a fixed list by the number
 * of series, the number of points and the presence of negative values. recommend_charts finds the
 * source from the parameters first, and chart_recommendations turns the list into JSON for the
 * caller.
 */
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/insert/chart_source.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_formula/parser.h"

namespace orlith_engine::cmd::insert {
namespace {

using nlohmann::json;
using orlith_core::addr::RangeRef;
using orlith_formula::ast::Expr;

// Each entry holds a type, a subtype and a label, in the order chart_recommendations writes them
// out. The subtype is empty for the plain form of a type.
constexpr Recommendation SCATTER{"scatter", "", "Scatter"};
constexpr Recommendation LINE_MARKERS{"line", "markers", "Line with Markers"};
constexpr Recommendation COLUMN{"column", "", "Clustered Column"};
constexpr Recommendation BAR{"bar", "", "Clustered Bar"};
constexpr Recommendation PIE{"pie", "", "Pie"};
constexpr Recommendation DOUGHNUT{"doughnut", "", "Doughnut"};
constexpr Recommendation LINE{"line", "", "Line"};
constexpr Recommendation AREA{"area", "", "Area"};
constexpr Recommendation STACKED_COLUMN{"column", "stacked", "Stacked Column"};
constexpr Recommendation STACKED_BAR{"bar", "stacked", "Stacked Bar"};

// Up to this many points a series reads best as columns, bars or slices.
constexpr std::uint64_t FEW_POINTS = 12;

using List = std::vector<Recommendation>;

// What the value cells hold.
struct Numbers {
    // Stays false when the cells hold only text or blanks, in which case recommend gives an error
    // and no list.
    bool any = false;
    // A single value below zero is enough to take pie and doughnut off the list.
    bool negative = false;
};

}  // namespace

// Needs source.sheet to name an existing sheet of source.wb, because the lookup is dereferenced at
// once.
orlith_core::Result<std::vector<Recommendation>, EngineError> recommend(const ChartSource& source) {
    const auto& sheet = *source.wb->sheet(source.sheet);
    std::optional<std::uint64_t> points;
    Numbers numbers;
    for (const auto& series : source.series) {
        const auto parsed = orlith_formula::parser::parse_syntax(series.values);
        // Values that are not a plain reference add neither points nor numbers, yet their series
        // still counts in the number of series below.
        if (!parsed || !parsed->is(Expr::Kind::Ref)) continue;
        const RangeRef area = parsed->as_ref().range();
        // The first readable series alone decides the number of points; longer or shorter ones
        // after it don't change it.
        if (!points) points = cell_count(area);
        // Counting in 64 bits lets both `<=` loops end whatever the 32-bit bounds are.
        for (std::uint64_t row = area.start.row; row <= area.end.row; ++row) {
            for (std::uint64_t col = area.start.col; col <= area.end.col; ++col) {
                const auto value = sheet.value(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col));
                if (!value.is_number()) continue;
                numbers.any = true;
                numbers.negative = numbers.negative || value.as_number() < 0;
            }
        }
    }
    if (source.series.empty() || !numbers.any)
        return EngineError(EngineError::Message{"Select data for the chart first."});

    const std::size_t count = source.series.size();
    const bool many_points = points.value_or(0) > FEW_POINTS;
    // Tested ahead of the point count, so two columns of 50 numbers without categories get the
    // scatter list and not the line list.
    if (!source.by_rows && count == 2 && !source.series.front().categories) return List{SCATTER, LINE_MARKERS, COLUMN};
    if (count == 1 && many_points) return List{LINE, COLUMN, AREA};
    if (count == 1) {
        // Slices need at least two points and no negative value: 5, 8, 3 offers a pie, while 5,
        // -8, 3 or a lone 5 gets the shorter list.
        if (points.value_or(0) >= 2 && !numbers.negative) return List{COLUMN, BAR, PIE, DOUGHNUT, LINE_MARKERS};
        return List{COLUMN, BAR, LINE_MARKERS};
    }
    // Two or more series are left at this point, which is why both lists offer stacked forms.
    if (many_points) return List{LINE, COLUMN, AREA, STACKED_COLUMN};
    return List{COLUMN, BAR, STACKED_COLUMN, LINE_MARKERS, STACKED_BAR};
}

orlith_core::Result<std::vector<Recommendation>, EngineError> recommend_charts(const Session& session,
                                                                               const json& params) {
    auto source = chart_source(session, params);
    if (!source) return source.error();
    return recommend(*source);
}

CommandResult recommended_charts(Session& session, const json& params) {
    // A `type` from the caller is kept; without one, "auto" is filled in and insert_chart makes
    // the choice.
    if (params.is_object() && params.contains("type")) return insert_chart(session, params);
    return insert_chart(session, with(params, "type", "auto"));
}

CommandResult chart_recommendations(Session& session, const json& params) {
    auto list = recommend_charts(session, params);
    if (!list) return list.error();
    json out = json::array();
    // Each inner pair begins with a string, so the JSON library builds an object from the braces
    // and not an array of arrays.
    for (const Recommendation& r : *list) out.push_back({{"type", r.type}, {"subtype", r.subtype}, {"label", r.label}});
    return out;
}

}  // namespace orlith_engine::cmd::insert
