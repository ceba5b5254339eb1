/*
 * Changes the design of a chart already on the active sheet: its titles, legend, labels,
 * gridlines, trendlines, preset layouts and series colours. Each command first resolves the
 * parameters to a sheet index and a position in that sheet's chart list, then passes a callback to
 * with_chart, which looks the chart up again inside an edit transaction and runs the callback on
 * it. An error from the callback becomes the command's error, and success returns the chart's id.
 * Position and callback belong together, so nothing may reorder the chart list between the two
 * steps.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::insert {
namespace {

using nlohmann::json;
using orlith_core::Result;
using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;
using orlith_model::features::Series;
using orlith_model::features::Trendline;
using orlith_model::features::TrendlineKind;
using orlith_model::style::Color;

constexpr const char* DEFAULT_TITLE = "Chart Title";
constexpr const char* DEFAULT_AXIS_TITLE = "Axis Title";

// An absent position compares unequal to every word, so it ends at Bottom just as an unknown word
// does.
LegendPos legend_at(std::optional<std::string_view> position) {
    if (position == "top") return LegendPos::Top;
    if (position == "left") return LegendPos::Left;
    if (position == "right") return LegendPos::Right;
    return LegendPos::Bottom;
}

// Missing and empty both count as no title here, because add_to stores an empty string when the
// title is turned off. Text the user has typed is kept.
void set_default_title(std::optional<std::string>& title, const char* text) {
    if (!title || title->empty()) title = text;
}

// Only a missing axis title gets the placeholder. An empty one stays empty, unlike in
// set_default_title.
void keep_axis_titles(Chart& chart) {
    if (!chart.x_title) chart.x_title = DEFAULT_AXIS_TITLE;
    if (!chart.y_title) chart.y_title = DEFAULT_AXIS_TITLE;
}

// Combo falls under the default and gives false, so series_takes_trendline has to deal with it
// before asking here.
bool takes_trendline(ChartKind kind) {
    switch (kind) {
        case ChartKind::ColumnClustered:
        case ChartKind::BarClustered:
        case ChartKind::Line:
        case ChartKind::LineMarkers:
        case ChartKind::Area:
        case ChartKind::Scatter:
        case ChartKind::ScatterLines:
        case ChartKind::Bubble:
            return true;
        default:
            return false;
    }
}

// A Combo chart's series plot as their own kind; a series without one counts as eligible.
bool series_takes_trendline(const Chart& chart, const Series& series) {
    if (chart.kind != ChartKind::Combo) return takes_trendline(chart.kind);
    if (!series.kind || *series.kind == ChartKind::Combo) return true;
    return takes_trendline(*series.kind);
}

// An absent value becomes the low bound, not an error. With bounds 2 and 6, absent gives 2, 1
// gives 2 and 9 gives 6.
std::uint32_t clamped(std::optional<std::uint32_t> value, std::uint32_t low, std::uint32_t high) {
    return value ? std::clamp(*value, low, high) : low;
}

// Yields a finite count of zero or more. Absent, negative, infinite and NaN values all become 0,
// so callers can compare the result with 0.0 directly.
double periods(const json& params, std::string_view key) {
    const auto value = f64_param(params, key);
    return value && std::isfinite(*value) && !(*value < 0.0) ? *value : 0.0;
}

// Adds or clears trendlines on one series or, without an index, on all of them. Every check comes
// before the first change, so a refusal leaves the chart's series untouched.
Result<void, EngineError> set_trendlines(Chart& chart, const json& params, bool on) {
    std::vector<std::size_t> targets;
    if (const auto index = u32_param(params, "series")) {
        if (*index >= chart.series.size()) return bad("chart.addElement", "no such series");
        targets.push_back(*index);
    } else {
        for (std::size_t s = 0; s < chart.series.size(); ++s) targets.push_back(s);
    }
    // Clearing skips the kind check, so trendlines can be removed from a series that could not
    // take a new one. It also succeeds on a chart without series, where adding is refused.
    if (!on) {
        for (std::size_t s : targets) chart.series[s].trendlines.clear();
        return {};
    }
    const auto trendline = trendline_param(params);
    if (!trendline) return trendline.error();
    // Ineligible series are dropped quietly as long as one eligible target remains. In a Combo
    // chart with a column series and a pie series, say, only the column series gets the line;
    // naming the pie series alone is refused.
    std::erase_if(targets, [&](std::size_t s) { return !series_takes_trendline(chart, chart.series[s]); });
    if (targets.empty())
        return bad("chart.addElement", "trendlines need a 2-D column, bar, line, area, scatter or bubble series");
    // Appends to what is there, so adding twice leaves two trendlines on the series.
    for (std::size_t s : targets) chart.series[s].trendlines.push_back(*trendline);
    return {};
}

// With no parameters this turns the title on, since the element defaults to "title" and the switch
// to true. An unknown element is refused before anything on the chart changes.
Result<void, EngineError> add_to(Chart& chart, const json& params) {
    const std::string_view element = str_param(params, "element").value_or("title");
    const bool on = bool_param(params, "on").value_or(true);
    if (element == "title") {
        // Off stores an empty string instead of removing the value, while axis titles are reset to
        // no value. set_default_title treats both forms as missing.
        if (on)
            set_default_title(chart.title, DEFAULT_TITLE);
        else
            chart.title = std::string();
    } else if (element == "legend") {
        chart.legend = on ? legend_at(str_param(params, "position")) : LegendPos::None;
    } else if (element == "dataLabels") {
        chart.data_labels = on;
    } else if (element == "gridlines") {
        chart.gridlines = on;
    } else if (element == "axisTitles") {
        if (on) {
            keep_axis_titles(chart);
        } else {
            chart.x_title.reset();
            chart.y_title.reset();
        }
    } else if (element == "smooth") {
        for (Series& series : chart.series) series.smooth = on;
    } else if (element == "trendline") {
        return set_trendlines(chart, params, on);
    } else {
        return bad("chart.addElement", "unknown element `" + std::string(element) + "`");
    }
    return {};
}

struct Layout {
    LegendPos legend;
    bool data_labels;
    bool gridlines;
    bool axis_titles;
};

// Callers number these rows from 1. Row 5, for example, hides the legend and data labels and shows
// gridlines and axis titles.
constexpr Layout LAYOUTS[] = {
    {LegendPos::Right, false, true, false}, {LegendPos::Top, true, false, false},
    {LegendPos::Bottom, false, true, false}, {LegendPos::Bottom, true, false, false},
    {LegendPos::None, false, true, true},   {LegendPos::Right, false, true, true},
};

// The number after "accent": an optional "+" and digits worth at most 255, capped at 6; else 1.
std::uint8_t accent_number(std::string_view rest) {
    if (rest.starts_with('+')) rest.remove_prefix(1);
    if (rest.empty()) return 1;
    unsigned value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return 1;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Checking after each digit keeps the value at 2559 or less, so a long run of digits can't
        // wrap around. "300" is rejected at its last digit and gives 1, while "12" passes and is
        // capped to 6 at the end.
        if (value > 255) return 1;
    }
    return value == 0 ? 1 : static_cast<std::uint8_t>(std::min(value, 6u));
}

// Tints in thousandths, in integers so every step lands exactly.
// Every series past the eighth is at the cap already.
std::int16_t stepped_tint(std::size_t i, std::int64_t step, std::int64_t first) {
    // The index is capped before the multiplication, so a huge one can't overflow. With step 200
    // and first -400, series 0, 1 and 2 get -400, -200 and 0, and series 6 reaches 800. With step
    // 250 and first -500, series 5 gets 750 and series 6 is cut from 1000 to 800.
    const auto steps = static_cast<std::int64_t>(std::min<std::size_t>(i, 8));
    return static_cast<std::int16_t>(std::min<std::int64_t>(steps * step + first, 800));
}

// Entries that aren't strings or don't parse are left out and the rest close up, so a bad second
// entry makes the third colour apply to the second series. An empty result makes change_colors use
// the palette.
std::vector<Color> listed_colors(const json& params) {
    std::vector<Color> colors;
    if (!params.is_object()) return colors;
    const auto found = params.find("colors");
    if (found == params.end() || !found->is_array()) return colors;
    for (const json& entry : *found)
        if (entry.is_string())
            if (const auto color = Color::from_hex(entry.get_ref<const std::string&>())) colors.push_back(*color);
    return colors;
}

// The colour of series i under a palette word; none leaves the renderer's automatic colours.
std::optional<Color> palette_color(std::string_view palette, std::size_t i) {
    if (palette == "monochrome") return Color::Theme(4, stepped_tint(i, 200, -400));
    if (palette.starts_with("accent")) {
        // Dropping six characters removes the word "accent" itself; the prefix test guarantees
        // they are there.
        const std::uint8_t n = accent_number(palette.substr(6));
        // Accent numbers 1 to 6 map to theme slots 4 to 9, so "accent2" uses slot 5. The
        // monochrome palette uses slot 4, the same as accent 1, with a different tint ramp.
        return Color::Theme(static_cast<std::uint8_t>(n + 3), stepped_tint(i, 250, -500));
    }
    return std::nullopt;
}

}  // namespace

Result<ChartAt, EngineError> find_chart_at(const Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *(*doc)->wb;
    const auto index = wb.active_sheet_index();
    if (!index) return EngineError(EngineError::NoWorkbook{});
    const auto& charts = wb.sheet(*index)->charts;
    // The parameter is matched against chart ids, not positions. An id that isn't found is an
    // error and doesn't fall back to the last chart, which is used only when no id is given.
    if (const auto id = u32_param(params, "chart")) {
        for (std::size_t c = 0; c < charts.size(); ++c)
            if (charts[c].id == *id) return ChartAt{*index, c};
    } else if (!charts.empty()) {
        return ChartAt{*index, charts.size() - 1};
    }
    return bad("chart", "no chart on this sheet");
}

// Runs one change on the chart at a position found earlier. Sheet and position are checked again
// here, because the chart is fetched afresh through the transaction's mutable sheet.
CommandResult with_chart(Session& session, ChartAt at, const ChartChange& change) {
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(at.sheet);
        if (!sheet) return EngineError(EngineError::Message{"no such sheet"});
        auto& charts = (*sheet)->charts;
        if (at.chart >= charts.size()) return bad("chart", "no such chart");
        Chart& chart = charts[at.chart];
        if (auto done = change(chart); !done) return done.error();
        return json{{"chart", chart.id}};
    });
}

// Builds a trendline from the parameters without touching a chart. The forecast lengths and
// display flags are read for every type, and an absent type means linear.
Result<Trendline, EngineError> trendline_param(const json& params) {
    const std::string_view type = str_param(params, "type").value_or("linear");
    Trendline out;
    out.forward = periods(params, "forward");
    out.backward = periods(params, "backward");
    out.display_equation = bool_param(params, "displayEquation").value_or(false);
    out.display_r_squared = bool_param(params, "displayRSquared").value_or(false);
    if (type == "linear") {
        out.kind = TrendlineKind::Linear{};
    } else if (type == "exponential") {
        out.kind = TrendlineKind::Exponential{};
    } else if (type == "logarithmic") {
        out.kind = TrendlineKind::Logarithmic{};
    } else if (type == "power") {
        out.kind = TrendlineKind::Power{};
    } else if (type == "polynomial") {
        // Clamping to 2 to 6 comes before the cast, so the narrowing to eight bits can't lose
        // anything. An absent order gives 2.
        out.kind = TrendlineKind::Polynomial{static_cast<std::uint8_t>(clamped(u32_param(params, "order"), 2, 6))};
    } else if (type == "movingAverage") {
        out.kind = TrendlineKind::MovingAverage{clamped(u32_param(params, "period"), 2, 255)};
    } else if (type == "linearForecast") {
        out.kind = TrendlineKind::Linear{};
        // A linear forecast must reach forward, so a length of zero becomes 2. This also covers a
        // negative or non-finite one, which periods has already turned into 0.
        if (out.forward == 0.0) out.forward = 2.0;
    } else {
        return bad("chart.addElement", "unknown trendline type `" + std::string(type) + "`");
    }
    return out;
}

CommandResult add_element(Session& session, const json& params) {
    const auto at = find_chart_at(session, params);
    if (!at) return at.error();
    return with_chart(session, *at, [&](Chart& chart) { return add_to(chart, params); });
}

CommandResult quick_layout(Session& session, const json& params) {
    std::uint32_t number = u32_param(params, "layout").value_or(1);
    // Zero and numbers past the table select layout 1, which also keeps the subtraction below from
    // wrapping.
    if (number == 0 || number > std::size(LAYOUTS)) number = 1;
    const Layout& layout = LAYOUTS[number - 1];
    const auto at = find_chart_at(session, params);
    if (!at) return at.error();
    return with_chart(session, *at, [&](Chart& chart) -> Result<void, EngineError> {
        chart.legend = layout.legend;
        chart.data_labels = layout.data_labels;
        chart.gridlines = layout.gridlines;
        // Layouts with axis titles keep existing ones and fill in the missing. Layouts without
        // them discard the text, so a later switch back brings placeholders, not the old words.
        // The chart title is never touched.
        if (layout.axis_titles) {
            keep_axis_titles(chart);
        } else {
            chart.x_title.reset();
            chart.y_title.reset();
        }
        return {};
    });
}

CommandResult change_colors(Session& session, const json& params) {
    const std::vector<Color> listed = listed_colors(params);
    const std::string palette(str_param(params, "palette").value_or("colorful"));
    const auto at = find_chart_at(session, params);
    if (!at) return at.error();
    return with_chart(session, *at, [&](Chart& chart) -> Result<void, EngineError> {
        for (std::size_t i = 0; i < chart.series.size(); ++i) {
            // Listed colours win over the palette and repeat when they run out: with three
            // colours, the fourth series takes the first again. A palette word without a match
            // clears the colour.
            chart.series[i].color = listed.empty() ? palette_color(palette, i) : listed[i % listed.size()];
            chart.series[i].color_mods.clear();
        }
        return {};
    });
}

// Recolours one series, the first by default. A missing or unreadable colour clears the series'
// own colour, and an index past the end changes nothing and still returns the chart's id.
CommandResult format_series(Session& session, const json& params) {
    const std::uint32_t index = u32_param(params, "series").value_or(0);
    const auto text = str_param(params, "color");
    const std::optional<Color> color = text ? Color::from_hex(*text) : std::nullopt;
    const auto at = find_chart_at(session, params);
    if (!at) return at.error();
    return with_chart(session, *at, [&](Chart& chart) -> Result<void, EngineError> {
        if (index < chart.series.size()) {
            chart.series[index].color = color;
            chart.series[index].color_mods.clear();
        }
        return {};
    });
}

}  // namespace orlith_engine::cmd::insert
