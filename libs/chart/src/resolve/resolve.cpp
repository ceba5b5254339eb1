/*
 * Builds the ChartData that a chart is drawn from, out of the workbook's cells, its theme and the
 * chart model. resolve walks the series up to MAX_SERIES and fills in values, name, colour, kind,
 * x values, trendlines and number format for them. Categories are shared by the whole chart and
 * come from the first series that yields some. Once the series are done, it derives what depends
 * on all of them, such as numbered categories and point colours, and finally replaces blanks and
 * sets the fills and outlines.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cell_format.h"
#include "orlith_chart/resolve.h"
#include "orlith_core/utf8.h"
#include "palette.h"

namespace orlith_chart::resolve {
namespace {

using orlith_model::features::ChartKind;
using orlith_model::features::Series;

constexpr std::size_t MAX_NAME_TEXTS = 8;
constexpr std::size_t MAX_POINT_COLORS = 36;
constexpr std::size_t MAX_POINT_FILLS = 20'000;  // as many as a pie draws wedges
// An outline given a width but no colour is drawn in the format's default grey.
constexpr Rgba GRID_LINE{0xD9, 0xD9, 0xD9, 255};
constexpr float DEFAULT_LINE = 0.75f;  // points
constexpr float MAX_LINE = 20.0f;

std::string default_name(std::size_t i) { return "Series" + std::to_string(i + 1); }

bool is_scatter_family(ChartKind kind) {
    return kind == ChartKind::Scatter || kind == ChartKind::ScatterLines || kind == ChartKind::Bubble;
}

// The non-empty texts of an evaluated name, at most 8, joined by blanks.
std::string joined_texts(const Workbook& workbook, std::size_t sheet, std::string_view text) {
    std::string out;
    std::size_t taken = 0;
    for (const Value& v : eval_list_in(workbook, sheet, text, 0)) {
        // Empty pieces are skipped before the count, so blank cells in the range neither use up
        // the limit nor leave double spaces.
        std::string piece = value_text(v);
        if (piece.empty()) continue;
        if (taken > 0) out += ' ';
        out += piece;
        if (++taken == MAX_NAME_TEXTS) break;
    }
    return out;
}

std::string unquote_name(std::string_view text) {
    std::string out;
    text = text.substr(1, text.size() - 2);
    // A doubled quote stands for one: "Q1 ""net""" becomes Q1 "net". The caller has checked that
    // both outer quotes are there, so at least two characters can be cut.
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
    }
    return out;
}

// A name is either a formula, a quoted literal, a bare reference or plain text, tested in that
// order. An absent or blank name, or one that evaluates to nothing, becomes "Series" and the
// position counted from 1.
std::string series_name(const Workbook& workbook, std::size_t sheet, const Series& series, std::size_t i) {
    const std::string_view text = series.name ? orlith_core::utf8::trim(*series.name) : std::string_view();
    if (text.empty()) return default_name(i);
    std::string name;
    if (text.front() == '=') {
        name = joined_texts(workbook, sheet, text);
    } else if (text.size() > 1 && text.front() == '"' && text.back() == '"') {
        // Without an equals sign, text counts as a reference only if it has a '!' and parses.
        // "Sheet1!B1" is read from the cell, while "A1" stays a literal name.
        name = unquote_name(text);
    } else if (text.find('!') != std::string_view::npos && parse_ref(text, workbook.sheets, sheet)) {
        name = joined_texts(workbook, sheet, text);
    } else {
        name = std::string(text);
    }
    return name.empty() ? default_name(i) : name;
}

// The series' own kind wins unless it is Combo, which is no drawable kind for a single series. In
// a Combo chart, series without a kind become columns for the first and lines for the others.
ChartKind effective_kind(ChartKind chart, const Series& series, std::size_t i) {
    if (series.kind && *series.kind != ChartKind::Combo) return *series.kind;
    if (chart != ChartKind::Combo) return chart;
    return i == 0 ? ChartKind::ColumnClustered : ChartKind::Line;
}

std::optional<std::vector<std::optional<double>>> x_values(const Workbook& workbook, std::size_t sheet,
                                                           std::string_view text) {
    std::vector<std::optional<double>> out;
    for (const Value& v : eval_list_in(workbook, sheet, text, 0)) {
        // One text value rejects the whole list, since a label has no place on a numeric axis.
        // Other values that are not finite numbers only leave an empty slot.
        if (v.is_text()) return std::nullopt;
        out.push_back(v.is_number() && std::isfinite(v.as_number()) ? std::optional(v.as_number()) : std::nullopt);
    }
    return out;
}

// Succeeds for a single reference to an existing sheet. Unions and formulas give none, because
// their values can't be traced back to one range.
std::optional<Source> plain_source(const Workbook& workbook, std::size_t sheet, std::string_view text) {
    auto ref = parse_ref(text, workbook.sheets, sheet);
    if (!ref || !workbook.sheet(ref->first)) return std::nullopt;
    return Source{&workbook, ref->first, ref->second};
}

std::string number_format(const Workbook& workbook, std::size_t sheet, std::string_view values) {
    const auto source = plain_source(workbook, sheet, values);
    if (!source) return "General";
    // The first cell of the range speaks for the whole series. The dereference relies on
    // plain_source having checked that the sheet exists.
    return std::string(cell_format(workbook, *workbook.sheet(source->sheet), source->range.start.row,
                                   source->range.start.col));
}

std::vector<TrendlineData> trendlines(const Workbook& workbook, const Series& series, Rgba series_color) {
    std::vector<TrendlineData> out;
    // Trendlines past MAX_TRENDLINES are dropped. One without a usable colour of its own takes the
    // colour of its series.
    const std::size_t n = std::min(series.trendlines.size(), MAX_TRENDLINES);
    for (std::size_t k = 0; k < n; ++k) {
        const auto& t = series.trendlines[k];
        out.push_back(TrendlineData{
            .kind = t.kind,
            .name = t.name,
            .forward = t.forward,
            .backward = t.backward,
            .intercept = t.intercept,
            .display_equation = t.display_equation,
            .display_r_squared = t.display_r_squared,
            .model_color = t.color,
            .color = model_color(workbook.theme, t.color).value_or(series_color),
            .width = t.width,
            .dash = t.dash,
        });
    }
    return out;
}

std::vector<std::optional<Rgba>> point_fills(const orlith_model::style::Theme& theme, const Series& series) {
    std::vector<std::optional<Rgba>> fills;
    for (const auto& point : series.point_colors) {
        // The index sets the length of the list, so without this limit a single huge index would
        // allocate a huge vector.
        if (point.index >= MAX_POINT_FILLS) break;
        // Taking the larger size keeps earlier entries: index 5 followed by index 2 leaves six
        // slots, with the untouched ones empty.
        fills.resize(std::max<std::size_t>(fills.size(), point.index + 1));
        fills[point.index] = model_color(theme, point.color);
    }
    return fills;
}

// An area's own outline: none where it has no line or no line of its own.
std::optional<Stroke> own_outline(const orlith_model::style::Theme& theme, const orlith_model::features::AreaLook& area) {
    // Either a colour or a width is enough to ask for an outline; the missing half gets its
    // default.
    if (area.no_line || !(area.line || area.line_width)) return std::nullopt;
    const auto color = model_color(theme, area.line).value_or(GRID_LINE);
    // A width of 50 becomes 20 and a negative one 0. A non-finite width is caught before the
    // clamp, which would let NaN through.
    const float width = area.line_width && std::isfinite(*area.line_width) ? std::clamp(*area.line_width, 0.0f, MAX_LINE)
                                                                            : DEFAULT_LINE;
    return Stroke{color, width};
}

// A 3-D chart drawn flat shows its back wall's fill where its plot area has none.
void plot_look(const orlith_model::style::Theme& theme, const orlith_model::features::Chart& chart, ChartData& data) {
    const auto& area = chart.plot_area;
    if (area) data.plot_fill = model_color(theme, area->fill);
    // The wall also steps in when the plot area exists but its fill resolves to no colour.
    if (!data.plot_fill && chart.back_wall) data.plot_fill = model_color(theme, chart.back_wall->fill);
    if (area) data.plot_outline = own_outline(theme, *area);
    if (const auto& whole = chart.chart_area) {
        data.chart_fill = model_color(theme, whole->fill);
        data.chart_outline = own_outline(theme, *whole);
        data.chart_no_line = whole->no_line;
    }
}

}  // namespace

ChartData resolve(const Workbook& workbook, std::size_t sheet, const orlith_model::features::Chart& chart) {
    ChartData data;
    // The capped count is also what the style colours are spread over, so shades run their full
    // span across the drawn series.
    const std::size_t count = std::min(chart.series.size(), MAX_SERIES);
    const std::uint32_t style = orlith_model::features::drawn_format_style(chart);
    for (std::size_t i = 0; i < count; ++i) {
        const Series& series = chart.series[i];
        SeriesData s;
        s.values = nums(workbook, sheet, series.values);
        s.name = series_name(workbook, sheet, series, i);
        s.color = model_color(workbook.theme, series.color, series.color_mods)
                      .value_or(style_color(workbook.theme, style, i, count));
        s.kind = effective_kind(chart.kind, series, i);
        // Either the chart or the series being of the scatter family is enough, so a scatter
        // series inside a combo chart gets its x values too.
        if ((is_scatter_family(chart.kind) || is_scatter_family(s.kind)) && series.categories) {
            s.x_values = x_values(workbook, sheet, *series.categories);
        }
        // A series whose categories evaluate to nothing leaves the list empty, and the next series
        // gets its turn.
        if (data.categories.empty() && series.categories) {
            const auto values = eval_list_in(workbook, sheet, *series.categories, 0);
            data.categories = category_texts(values, plain_source(workbook, sheet, *series.categories));
        }
        if (series.bubble_sizes) s.bubble_sizes = nums(workbook, sheet, *series.bubble_sizes);
        // Needs s.color to be set already, as trendlines fall back to it.
        s.trendlines = trendlines(workbook, series, s.color);
        s.secondary = series.secondary;
        s.smooth = series.smooth;
        s.number_format = number_format(workbook, sheet, series.values);
        data.series.push_back(std::move(s));
    }
    std::size_t longest = 0;
    for (const SeriesData& s : data.series) longest = std::max(longest, s.values.size());
    // With no categories at all, the points are numbered 1 to the length of the longest series.
    if (data.categories.empty()) {
        data.categories.reserve(longest);
        for (std::size_t k = 0; k < longest; ++k) data.categories.push_back(std::to_string(k + 1));
    }
    // The shades are spread over the colours made here: 12 points give 12 steps, 100 points give
    // 36.
    const std::size_t colors = std::min(longest, MAX_POINT_COLORS);
    for (std::size_t k = 0; k < colors; ++k) data.point_colors.push_back(style_color(workbook.theme, style, k, colors));
    if (count > 0) data.point_fills = point_fills(workbook.theme, chart.series.front());
    // Runs after the longest series is known, and changes values in place, so it does not affect
    // any length. The x values and bubble sizes keep their blanks.
    if (chart.blanks == orlith_model::features::BlanksAs::Zero) {
        for (SeriesData& s : data.series) std::replace(s.values.begin(), s.values.end(), std::optional<double>(), std::optional<double>(0.0));
    }
    plot_look(workbook.theme, chart, data);
    return data;
}

}  // namespace orlith_chart::resolve
