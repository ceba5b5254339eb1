/*
 * Turns a block of cells into a Chart that refers to them. It decides whether the first row and
 * column are headings, writes each series as absolute references in text rather than copied
 * values, and then settles kind, size, place, title and legend. chart_source resolves block, sheet
 * and workbook and makes the series; build_chart starts from its result. The order matters there:
 * the kind must be known before scatter series are rearranged, the size before overlaps are
 * tested, and the cell before the default title is evaluated. The session is only read, and the
 * finished chart goes back to the caller with its sheet index.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/insert/chart_source.h"
#include "orlith_calc/recalc/evaluate.h"
#include "orlith_core/num.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/session.h"
#include "orlith_formula/printer.h"
#include "orlith_model/sheet/geometry.h"

namespace orlith_engine::cmd::insert {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::col_to_letters;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::RangeRef;
using orlith_core::num::saturating_float;
using orlith_core::value::Value;
using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;
using orlith_model::features::Series;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

constexpr float DEFAULT_CHART_WIDTH = 480.0f;
constexpr float DEFAULT_CHART_HEIGHT = 288.0f;

// The first row whose type and subtype match; a row without a subtype takes any.
struct KindRow {
    std::string_view type;
    std::optional<std::string_view> subtype;
    ChartKind kind;
};

constexpr std::nullopt_t ANY = std::nullopt;

// Order matters because the first match wins: a type's ANY row has to follow its rows with a
// subtype. "column" with "stacked" stops at the first row, while "column" with an unlisted subtype
// falls through to ColumnClustered.
constexpr KindRow KINDS[] = {
    {"column", "stacked", ChartKind::ColumnStacked},
    {"column", "stacked100", ChartKind::ColumnStacked100},
    {"column", ANY, ChartKind::ColumnClustered},
    {"bar", "stacked", ChartKind::BarStacked},
    {"bar", "stacked100", ChartKind::BarStacked100},
    {"bar", ANY, ChartKind::BarClustered},
    {"line", "markers", ChartKind::LineMarkers},
    {"line", "stacked", ChartKind::LineStacked},
    {"line", ANY, ChartKind::Line},
    {"area", "stacked", ChartKind::AreaStacked},
    {"area", ANY, ChartKind::Area},
    {"scatter", "lines", ChartKind::ScatterLines},
    {"scatter", ANY, ChartKind::Scatter},
    {"pie", ANY, ChartKind::Pie},
    {"doughnut", ANY, ChartKind::Doughnut},
    {"bubble", ANY, ChartKind::Bubble},
    {"radar", ANY, ChartKind::Radar},
    {"histogram", ANY, ChartKind::Histogram},
    {"waterfall", ANY, ChartKind::Waterfall},
    {"funnel", ANY, ChartKind::Funnel},
    {"treemap", ANY, ChartKind::Treemap},
    {"sunburst", ANY, ChartKind::Sunburst},
    {"boxWhisker", ANY, ChartKind::BoxWhisker},
    {"stock", ANY, ChartKind::Stock},
    {"combo", ANY, ChartKind::Combo},
};

// Empty cells count as labels so that a gap does not spoil a heading; numbers and other non-text
// values do.
bool is_label(const Value& value) { return value.is_text() || value.is_empty(); }

// Which of the block's first row and first column name series and categories.
struct Headings {
    bool header_row = false;
    bool label_column = false;
};

// The 64-bit counter cannot wrap round, even if last_row were the largest 32-bit number. A column
// of empty cells passes as labels.
bool labels_down(const Sheet& sheet, std::uint64_t first_row, std::uint64_t last_row, std::uint32_t col) {
    for (std::uint64_t row = first_row; row <= last_row; ++row)
        if (!is_label(sheet.value(static_cast<std::uint32_t>(row), col))) return false;
    return true;
}

// Expects ordered corners. A heading row needs a second row and a label column a second column, so
// at least one cell is always left for values.
Headings headings_of(const Sheet& sheet, const RangeRef& r) {
    Headings out;
    if (r.end.row > r.start.row) {
        bool any_text = false;
        bool rest_labels = true;
        for (std::uint64_t col = r.start.col; col <= r.end.col && rest_labels; ++col) {
            const Value value = sheet.value(r.start.row, static_cast<std::uint32_t>(col));
            any_text = any_text || value.is_text();
            // The corner cell may hold anything, a number included. The cells to its right must be
            // text or empty, and the loop ends at the first that is not.
            rest_labels = col == r.start.col || is_label(value);
        }
        // At least one text is required, so a wholly blank first row is not taken for headings.
        out.header_row = any_text && rest_labels;
    }
    if (r.end.col > r.start.col) {
        // An empty corner beside a heading row is enough to make the first column labels, whatever
        // it holds. With A1 empty and B1 "Sales", numeric years in A2:A5 become categories rather
        // than a series.
        if (out.header_row && sheet.value(r.start.row, r.start.col).is_empty())
            out.label_column = true;
        else
            out.label_column =
                labels_down(sheet, std::uint64_t{r.start.row} + (out.header_row ? 1 : 0), r.end.row, r.start.col);
    }
    return out;
}

// "$B$2": both parts absolute.
std::string absolute(std::uint64_t row, std::uint64_t col) {
    // Rows count from zero in the model and from one in the text, hence the + 1.
    return "$" + col_to_letters(static_cast<std::uint32_t>(col)) + "$" + std::to_string(row + 1);
}

// Sheet!$B$2:$B$13, two corners even for one cell.
std::string area_text(const std::string& sheet, std::uint64_t r0, std::uint64_t c0, std::uint64_t r1,
                      std::uint64_t c1) {
    return sheet + "!" + absolute(r0, c0) + ":" + absolute(r1, c1);
}

// One cell without a colon, the form used for series names. As in area_text, the sheet name must
// already be quoted where needed.
std::string cell_text(const std::string& sheet, std::uint64_t row, std::uint64_t col) {
    return sheet + "!" + absolute(row, col);
}

// The heading tests, loops and size subtractions all rely on start not exceeding end; C5:A2
// becomes A2:C5.
RangeRef ordered(const RangeRef& r) {
    return {{std::min(r.start.row, r.end.row), std::min(r.start.col, r.end.col)},
            {std::max(r.start.row, r.end.row), std::max(r.start.col, r.end.col)}};
}

// Evaluated once at creation: a name cell's value as text, an error as its literal.
std::string name_title(const Workbook& wb, std::size_t sheet, CellRef at, const std::string& name) {
    // The name is itself a reference such as Sheet!$B$1, so it is evaluated like a formula seen
    // from the given cell.
    const Value value = orlith_calc::recalc::evaluate(wb, static_cast<std::uint32_t>(sheet), at.row, at.col, name);
    if (value.is_error()) return std::string(value.as_error().literal());
    auto text = value.to_text();
    // A value that cannot be turned into text gives an empty title, not an error.
    return text ? std::move(text).value() : std::string();
}

std::optional<std::string> default_title(const Workbook& wb, std::size_t sheet, CellRef at,
                                         const std::vector<Series>& series) {
    // Several series get a fixed placeholder; a single named series lends its name. A single
    // unnamed series, or none at all, leaves the chart without a title.
    if (series.size() > 1) return "Chart Title";
    if (series.size() == 1 && series.front().name) return name_title(wb, sheet, at, *series.front().name);
    return std::nullopt;
}

bool has_gridlines(ChartKind kind) {
    return kind != ChartKind::Pie && kind != ChartKind::Doughnut && kind != ChartKind::Funnel &&
           kind != ChartKind::Treemap && kind != ChartKind::Sunburst;
}

// Whether the two drawings' rectangles share any area.
bool drawings_overlap(const Sheet& sheet, const orlith_model::features::Anchor& a,
                      const orlith_model::features::Anchor& b) {
    const auto far_a = cmd::sheet::anchor_corner(sheet, a), far_b = cmd::sheet::anchor_corner(sheet, b);
    const double a_left = sheet.col_left(a.cell.col) + a.dx, a_top = sheet.row_top(a.cell.row) + a.dy;
    const double b_left = sheet.col_left(b.cell.col) + b.dx, b_top = sheet.row_top(b.cell.row) + b.dy;
    const double a_right = sheet.col_left(far_a.col) + far_a.dx, a_bottom = sheet.row_top(far_a.row) + far_a.dy;
    const double b_right = sheet.col_left(far_b.col) + far_b.dx, b_bottom = sheet.row_top(far_b.row) + far_b.dy;
    // The comparisons are strict, so drawings that only touch do not overlap. below_charts depends
    // on this: a chart set exactly at another's lower edge counts as clear.
    return a_left < b_right && b_left < a_right && a_top < b_bottom && b_top < a_bottom;
}

// Moves a new chart down, in its column, to the first row below every chart it would cover.
void below_charts(const Sheet& sheet, orlith_model::features::Anchor& anchor) {
    // Each pass clears one chart for good, so there are at most as many passes as charts.
    for (std::size_t pass = 0; pass < sheet.charts.size(); ++pass) {
        const auto covered = std::ranges::find_if(
            sheet.charts, [&](const Chart& chart) { return drawings_overlap(sheet, anchor, chart.anchor); });
        if (covered == sheet.charts.end()) return;
        const auto far = cmd::sheet::anchor_corner(sheet, covered->anchor);
        // A corner partway into a row makes that row unusable, so row 14 with dy 6 gives 15; with
        // dy 0 the chart ends where row 14 starts, and 14 itself is free.
        const std::uint32_t next = far.dy > 0 ? far.row + 1 : far.row;
        // Without progress downwards, or past the last row, the search ends and the chart stays
        // where it is, even if it still covers another.
        if (next <= anchor.cell.row || next >= orlith_model::sheet::ROW_COUNT) return;
        anchor.cell.row = next;
    }
}

}  // namespace

// Shared with the command that selects new data for a chart, so both refuse an oversized block in
// the same words.
EngineError too_large_for_chart(std::string_view command) { return bad(command, "range too large for a chart"); }

// Matching is exact and case-sensitive. An unknown type gives a clustered column chart instead of
// an error.
ChartKind chart_kind(std::string_view type, std::string_view subtype) {
    for (const KindRow& row : KINDS)
        if (row.type == type && (!row.subtype || *row.subtype == subtype)) return row.kind;
    return ChartKind::ColumnClustered;
}

// Makes one series for each data row or each data column. Take A1:C4 with both headings, read by
// columns: top and left are both 1, giving two series. The first has its name at $B$1, values
// $B$2:$B$4 and categories $A$2:$A$4. Without a heading, the matching name or categories stay
// unset.
std::vector<Series> series_from_range(const Sheet& sheet, const RangeRef& range, bool by_rows) {
    const RangeRef r = ordered(range);
    const Headings headings = headings_of(sheet, r);
    const std::string quoted = orlith_formula::printer::quote_sheet(sheet.name);
    const std::uint64_t top = std::uint64_t{r.start.row} + (headings.header_row ? 1 : 0);
    const std::uint64_t left = std::uint64_t{r.start.col} + (headings.label_column ? 1 : 0);
    std::vector<Series> out;
    if (by_rows) {
        // The difference cannot go below zero, since headings_of claims a heading row only when
        // another row follows; the same holds for columns below.
        out.reserve(r.end.row - top + 1);
        for (std::uint64_t row = top; row <= r.end.row; ++row) {
            Series& s = out.emplace_back();
            s.values = area_text(quoted, row, left, row, r.end.col);
            if (headings.label_column) s.name = cell_text(quoted, row, r.start.col);
            if (headings.header_row) s.categories = area_text(quoted, r.start.row, left, r.start.row, r.end.col);
        }
    } else {
        out.reserve(r.end.col - left + 1);
        for (std::uint64_t col = left; col <= r.end.col; ++col) {
            Series& s = out.emplace_back();
            s.values = area_text(quoted, top, col, r.end.row, col);
            if (headings.header_row) s.name = cell_text(quoted, r.start.row, col);
            if (headings.label_column) s.categories = area_text(quoted, top, r.start.col, r.end.row, r.start.col);
        }
    }
    return out;
}

// Scatter charts need x values. When no label column supplied them, the first series does: numeric
// columns A, B and C become two series, B and C, both with A as categories. A lone series is kept,
// since nothing would be left to plot.
void scatter_x_from_first(ChartKind kind, std::vector<Series>& series) {
    if (kind != ChartKind::Scatter && kind != ChartKind::ScatterLines) return;
    if (series.size() < 2 || series.front().categories) return;
    // Taken out before the erase destroys the series that holds it, then copied into each one that
    // remains.
    const std::string x_values = std::move(series.front().values);
    series.erase(series.begin());
    for (Series& s : series) s.categories = x_values;
}

orlith_core::Result<ChartSource, EngineError> chart_source(const Session& session, const json& params) {
    auto range = block(session, params);
    if (!range) return range.error();
    // Checked before any series is made, so an oversized block costs no further work.
    if (cell_count(*range) > MAX_CHART_CELLS) return too_large_for_chart("insert.chart");
    auto index = target_sheet(session, params);
    if (!index) return index.error();
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *(*doc)->wb;
    const Sheet* sheet = wb.sheet(*index);
    if (sheet == nullptr) return EngineError(EngineError::NoWorkbook{});
    ChartSource source;
    source.block = *range;
    source.sheet = *index;
    // Borrowed, not owned: the source must not be used once the session's document lets go of this
    // workbook.
    source.wb = &wb;
    source.by_rows = runs_by_rows(*range);
    source.series = series_from_range(*sheet, *range, source.by_rows);
    return source;
}

orlith_core::Result<std::pair<std::size_t, Chart>, EngineError> build_chart(const Session& session,
                                                                            const json& params) {
    auto source = chart_source(session, params);
    if (!source) return source.error();
    std::string_view type = str_param(params, "type").value_or("column");
    std::string_view subtype = str_param(params, "subtype").value_or("");
    // The first recommendation decides both type and subtype, overriding a given subtype. With no
    // recommendation the chart is a clustered column.
    if (type == "auto") {
        const auto recommended = recommend(*source);
        if (!recommended) return recommended.error();
        type = recommended->empty() ? "column" : recommended->front().type;
        subtype = recommended->empty() ? "" : recommended->front().subtype;
    }
    const Workbook& wb = *source->wb;
    auto at = cell_param_on(session, params, "at", source->sheet);
    if (!at) return at.error();

    Chart chart;
    chart.kind = chart_kind(type, subtype);
    chart.series = std::move(source->series);
    scatter_x_from_first(chart.kind, chart.series);
    // Above every object of the workbook, pivot tables included.
    chart.id = wb.next_pivot_id();
    const RangeRef& r = source->block;
    // The size has to be set before below_charts runs, as the overlap test works from the chart's
    // far corner.
    chart.anchor.set_width(saturating_float(f64_param(params, "width").value_or(DEFAULT_CHART_WIDTH)));
    chart.anchor.set_height(saturating_float(f64_param(params, "height").value_or(DEFAULT_CHART_HEIGHT)));
    // A cell given by the caller is used as it is, even on top of another chart; only the
    // automatic place avoids them.
    if (*at) {
        chart.anchor.cell = **at;
    } else {
        // One empty column between block and chart, the sheet's last column at most.
        const auto beside = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{r.end.col} + 2, MAX_COL));
        // For a block A1:C10 the last column has index 2, so the chart starts at index 4, in E1,
        // and D stays free.
        chart.anchor.cell = CellRef{r.start.row, beside};
        below_charts(*wb.sheet(source->sheet), chart.anchor);
    }
    // Only an absent title asks for the default, which is evaluated at the anchor cell and so has
    // to wait until that cell is final.
    if (const auto title = str_param(params, "title"))
        chart.title = std::string(*title);
    else
        chart.title = default_title(wb, source->sheet, chart.anchor.cell, chart.series);
    chart.anchor.mode = anchor_mode_param(params).value_or(orlith_model::features::AnchorMode::MoveAndSize);
    const bool round = chart.kind == ChartKind::Pie || chart.kind == ChartKind::Doughnut;
    chart.legend = round ? LegendPos::Right : LegendPos::Bottom;
    chart.gridlines = has_gridlines(chart.kind);
    chart.style = 1;
    // Records the whole block, headings included, in one reference. Together with by_rows it tells
    // how the series were made, and select_data replaces both when it sets a new range.
    chart.source = orlith_formula::printer::quote_sheet(wb.sheet(source->sheet)->name) + "!" + r.a1();
    chart.by_rows = source->by_rows;
    return std::pair{source->sheet, std::move(chart)};
}

}  // namespace orlith_engine::cmd::insert
