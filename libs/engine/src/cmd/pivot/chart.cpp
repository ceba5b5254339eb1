/*
 * Inserts a chart linked to a PivotTable. The PivotTable is found by a cell inside its report or
 * through find_pivot, its result is computed afresh, and the chart is fully built from that before
 * the edit transaction opens. The transaction then just adds the chart to the sheet and puts it on
 * top of the other objects. Checks that can refuse the request, such as a report never drawn or
 * one without data to plot, come before the chart is built.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/pivot/plumbing.h"
#include "orlith_engine/pivot/chart_link.h"
#include "orlith_engine/pivot/compute.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/stacking.h"

namespace orlith_engine::cmd::pivot {
namespace {

using orlith_core::addr::CellRef;
using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;
using orlith_model::workbook::Workbook;

constexpr std::string_view PIVOT_CHART_COMMAND = "insert.pivotChart";
constexpr double MIN_SIZE = 10.0;
constexpr double MAX_SIZE = 10'000.0;
constexpr std::uint64_t LAST_COL = 16'383;

// "Sheet2!B5" or "$B$5" as a sheet and a cell; none when the text is not a
// whole cell reference on an existing sheet.
std::optional<std::pair<std::size_t, CellRef>> report_cell(const Workbook& wb, std::string_view text) {
    // Text without a sheet part refers to the active sheet.
    std::optional<std::size_t> sheet = wb.active_sheet_index();
    std::string_view cell_text = text;
    // The last "!" separates sheet from cell, so a sheet name may itself contain one.
    if (const std::size_t bang = text.rfind('!'); bang != std::string_view::npos) {
        sheet = wb.sheet_index(pv::unquoted_sheet(text.substr(0, bang)));
        cell_text = text.substr(bang + 1);
    }
    if (!sheet) return std::nullopt;
    std::string bare(orlith_core::utf8::trim(cell_text));
    // "$B$5" becomes "B5". Text left over after the cell, as in "B5:C6", makes the whole text no
    // match.
    std::erase(bare, '$');
    const auto cell = orlith_core::addr::parse_a1_prefix(bare);
    if (!cell || !cell->rest.empty()) return std::nullopt;
    return std::pair{*sheet, CellRef{cell->row, cell->col}};
}

// The anchor counts even when no range has been drawn yet. Both ends of the range are included.
bool covers(const PivotTable& def, CellRef cell) {
    if (def.anchor == cell) return true;
    const auto& r = def.last_range;
    return r && r->start.row <= cell.row && cell.row <= r->end.row && r->start.col <= cell.col &&
           cell.col <= r->end.col;
}

// `pivot` can hold a cell or something else; text that isn't a cell reference is left to
// find_pivot. A valid cell outside the sheet's reports is an error and doesn't fall back to
// another PivotTable.
orlith_core::Result<PivotPos, EngineError> chosen_pivot(const Session& session, const nlohmann::json& params) {
    const auto text = str_param(params, "pivot");
    if (!text) return find_pivot(session, params);
    auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *(*doc)->wb;
    const auto cell = report_cell(wb, *text);
    if (!cell) return find_pivot(session, params);
    const auto& pivots = wb.sheet(cell->first)->pivots;
    for (std::size_t i = 0; i < pivots.size(); ++i) {
        if (covers(pivots[i], cell->second)) return PivotPos{cell->first, i};
    }
    return bad(PIVOT_CHART_COMMAND, std::string(*text) + " is not in a PivotTable");
}

// Two columns right of the report, one empty column between.
CellRef beside(const orlith_core::addr::RangeRef& report) {
    // Added in 64 bits so the sum can't wrap, then capped at the last column. A report ending in
    // column 4 puts the chart at 6; one ending in 16,382 puts it at 16,383.
    const std::uint64_t col = std::min<std::uint64_t>(std::uint64_t{report.end.col} + 2, LAST_COL);
    return CellRef{report.start.row, static_cast<std::uint32_t>(col)};
}

// An explicit null means no title, while an absent title, or one that is neither text nor null,
// gets a default that depends on the number of series.
std::optional<std::string> title_of(const nlohmann::json& params, std::size_t series) {
    if (const auto* given = param_value(params, "title")) {
        if (given->is_string()) return given->get<std::string>();
        if (given->is_null()) return std::nullopt;
    }
    return series == 1 ? "Total" : "Chart Title";
}

// A width of 5 becomes 10 and one of 20,000 becomes 10,000.
float size_of(const nlohmann::json& params, std::string_view key, double fallback) {
    return orlith_core::num::saturating_float(std::clamp(f64_param(params, key).value_or(fallback), MIN_SIZE, MAX_SIZE));
}

bool round_kind(ChartKind kind) { return kind == ChartKind::Pie || kind == ChartKind::Doughnut; }

bool has_gridlines(ChartKind kind) {
    return !round_kind(kind) && kind != ChartKind::Funnel && kind != ChartKind::Treemap &&
           kind != ChartKind::Sunburst;
}

}  // namespace

Reply insert_pivot_chart(Session& session, const nlohmann::json& params) {
    auto found = chosen_pivot(session, params);
    if (!found) return found.error();
    auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *(*doc)->wb;
    const auto* sheet = wb.sheet(found->sheet);
    if (!sheet || found->index >= sheet->pivots.size()) return other("There's no such PivotTable.");
    const PivotTable& def = sheet->pivots[found->index];
    // The drawn range supplies the chart's default place and the cell from which chart_series
    // starts.
    if (!def.last_range) return other("Refresh the PivotTable before adding a PivotChart.");
    const auto report = *def.last_range;
    auto output = pv::compute(wb, def, found->sheet);
    if (!output) return other(output.error());
    if (output->chart_rows.empty() || output->chart_cols.empty()) {
        return other("Add a field to the Values area and one to Rows or Columns before creating a PivotChart.");
    }
    // An error in `at` ends the command, whereas an absent `at` is an empty value and leads to the
    // place beside the report.
    const auto at = cell_param(session, params, "at");
    if (!at) return at.error();

    Chart chart;
    chart.series = pv::chart_series(sheet->name, report.start.row, report.start.col, *output);
    chart.kind = insert::chart_kind(str_param(params, "type").value_or("column"),
                                    str_param(params, "subtype").value_or(""));
    chart.anchor.cell = at->value_or(beside(report));
    chart.anchor.set_width(size_of(params, "width", 480.0));
    chart.anchor.set_height(size_of(params, "height", 288.0));
    chart.anchor.mode = anchor_mode_param(params).value_or(orlith_model::features::AnchorMode::MoveAndSize);
    // Must follow the series assignment, because the default title depends on their number.
    chart.title = title_of(params, chart.series.size());
    chart.legend = round_kind(chart.kind) ? LegendPos::Right : LegendPos::Bottom;
    chart.gridlines = has_gridlines(chart.kind);
    chart.style = 1;
    chart.id = wb.next_object_id();
    chart.pivot = pv::chart_link(sheet->name, def.name);
    // Filled in while the chart is still whole, since the transaction moves it away.
    nlohmann::json result{{"chart", chart.id}, {"pivot", def.name}, {"series", chart.series.size()}};

    return edit_txn(session, [&](Ctx& ctx) -> Reply {
        // The sheet is fetched again through the transaction, as the one read above is const.
        auto target = ctx.sheet_mut(found->sheet);
        if (!target) return other("no such sheet");
        // Copied out before the chart is moved into the list, because put_on_top still needs it.
        const std::uint32_t id = chart.id;
        (*target)->charts.push_back(std::move(chart));
        orlith_model::sheet::put_on_top(**target, {orlith_model::features::ObjectKind::Chart, id});
        return result;
    });
}

}  // namespace orlith_engine::cmd::pivot
