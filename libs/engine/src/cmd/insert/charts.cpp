/*
 * Inserts, edits, reorients and deletes charts on a sheet. Whatever can be worked out in advance,
 * such as the new chart, the target cell or the switched series, is prepared before the edit
 * transaction opens, so a failure there returns without starting an edit. Inside the transaction
 * the sheet is fetched again for writing, and the commands on an existing chart check its position
 * against the list before using it. A chart is also known to the sheet's stacking order by kind
 * and id, so inserting and deleting must update both the chart list and that order.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/insert/chart_source.h"
#include "orlith_core/num.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/stacking.h"

namespace orlith_engine::cmd::insert {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::num::saturating_float;
using orlith_model::features::Chart;
using orlith_model::features::LegendPos;
using orlith_model::features::Series;
using orlith_model::workbook::Workbook;

constexpr double MIN_SIZE = 20.0;
constexpr double MAX_SIZE = 10'000.0;
constexpr std::uint32_t MAX_STYLE = 16;

bool has_key(const json& params, std::string_view key) {
    return params.is_object() && params.contains(key);
}

// Any other word gives Bottom. The caller asks only when the key holds text, so an absent legend
// setting never gets here.
LegendPos legend_of(std::string_view text) {
    if (text == "none") return LegendPos::None;
    if (text == "top") return LegendPos::Top;
    if (text == "left") return LegendPos::Left;
    if (text == "right") return LegendPos::Right;
    return LegendPos::Bottom;
}

// A title key: text sets it, an empty one included; any other value removes it.
void set_title(std::optional<std::string>& title, const json& params, std::string_view key) {
    // An absent key must leave the title alone, since an update names only the settings it
    // changes. That makes three cases: no key keeps, text replaces, and a value such as null
    // removes.
    if (!has_key(params, key)) return;
    const auto text = str_param(params, key);
    title = text ? std::optional<std::string>(*text) : std::nullopt;
}

double bounded_size(double size) { return std::clamp(size, MIN_SIZE, MAX_SIZE); }

// Applies a partial update: each setting changes only if its parameter is present and readable.
// The cell arrives already parsed, because a bad address has to be refused before the transaction.
void apply_settings(Chart& chart, const json& params, std::optional<CellRef> at) {
    // The subtype counts only together with a type; on its own it changes nothing.
    if (const auto type = str_param(params, "type"))
        chart.kind = chart_kind(*type, str_param(params, "subtype").value_or(""));
    set_title(chart.title, params, "title");
    set_title(chart.x_title, params, "xTitle");
    set_title(chart.y_title, params, "yTitle");
    if (const auto legend = str_param(params, "legend")) chart.legend = legend_of(*legend);
    if (const auto labels = bool_param(params, "dataLabels")) chart.data_labels = *labels;
    if (const auto gridlines = bool_param(params, "gridlines")) chart.gridlines = *gridlines;
    if (const auto style = u32_param(params, "style")) {
        // Out-of-range styles move to the nearest end, so 0 becomes 1 and 40 becomes 16.
        chart.style = std::clamp<std::uint32_t>(*style, 1, MAX_STYLE);
        chart.format_style.reset();  // the gallery's styles are drawn in our own colours
    }
    if (at) chart.anchor.cell = *at;
    // Sizes are held between 20 and 10,000 before they are converted, so a width of 5 becomes 20.
    // The offsets below have no such range.
    if (const auto width = f64_param(params, "width")) chart.anchor.set_width(saturating_float(bounded_size(*width)));
    if (const auto height = f64_param(params, "height"))
        chart.anchor.set_height(saturating_float(bounded_size(*height)));
    if (const auto dx = f64_param(params, "dx")) chart.anchor.set_dx(saturating_float(*dx));
    if (const auto dy = f64_param(params, "dy")) chart.anchor.set_dy(saturating_float(*dy));
}

// The series a switch installs, worked out before the transaction.
struct Switched {
    std::vector<Series> series;
    bool by_rows = false;
    std::optional<std::string> derived_source;  // for a chart that had none
};

// None when the source is unusable: the chart then stays as it is.
orlith_core::Result<std::optional<Switched>, EngineError> switched(const Workbook& wb, const ChartPos& pos) {
    const Chart& chart = wb.sheet(pos.sheet)->charts[pos.chart];
    Switched out;
    std::string source;
    bool by_rows = chart.by_rows;
    if (chart.source) {
        source = *chart.source;
    } else {
        auto derived = series_block(chart.series);
        if (!derived) return std::optional<Switched>();
        // The text is copied here because the original is moved into the plan two lines below.
        source = derived->first;
        by_rows = derived->second;
        out.derived_source = std::move(derived->first);
    }
    const SheetSplit split = split_sheet(source);
    std::size_t sheet_index = pos.sheet;
    // A source without a sheet name, or with one the workbook doesn't have, is read from the
    // chart's own sheet.
    if (split.sheet) sheet_index = wb.sheet_index(*split.sheet).value_or(pos.sheet);
    auto range = RangeRef::parse(split.rest);
    if (!range) return std::optional<Switched>();
    const auto& sheet = *wb.sheet(sheet_index);
    // Whole columns or rows cover only what the sheet uses.
    if (const auto used = sheet.used_range()) {
        // Only the end is trimmed, and never to before the start, so at least one row and one
        // column remain. A range over rows 1 to 1,000 on a sheet used down to row 20 ends at 20;
        // one that starts at row 50 ends at 50.
        range->end.row = std::max(range->start.row, std::min(range->end.row, used->end.row));
        range->end.col = std::max(range->start.col, std::min(range->end.col, used->end.col));
    }
    // The limit applies after the trimming, so a whole-column source is judged by the rows in use
    // and not by the height of the sheet.
    if (cell_count(*range) > MAX_CHART_CELLS) return too_large_for_chart("chart.switchRowColumn");
    out.by_rows = !by_rows;
    out.series = series_from_range(sheet, *range, out.by_rows);
    scatter_x_from_first(chart.kind, out.series);
    return std::optional<Switched>(std::move(out));
}

}  // namespace

CommandResult insert_chart(Session& session, const json& params) {
    auto built = build_chart(session, params);
    if (!built) return built.error();
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(built->first);
        if (!target) return target.error();
        // The id has to be read before the chart is moved into the list. The move also means this
        // body can insert the built chart only once.
        const std::uint32_t id = built->second.id;
        (*target)->charts.push_back(std::move(built->second));
        orlith_model::sheet::put_on_top(**target, {orlith_model::features::ObjectKind::Chart, id});
        return json{{"chart", id}};
    });
}

CommandResult chart_set(Session& session, const json& params) {
    const auto pos = find_chart(session, params);
    if (!pos) return pos.error();
    // The cell is resolved against the sheet that holds the chart, which need not be the active
    // one. Its value may be absent, and then the anchor cell stays.
    const auto at = cell_param_on(session, params, "at", pos->sheet);
    if (!at) return at.error();
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(pos->sheet);
        if (!target) return target.error();
        auto& charts = (*target)->charts;
        // A position past the end of the list is passed over without an error, and the command
        // still returns a null result.
        if (pos->chart < charts.size()) apply_settings(charts[pos->chart], params, *at);
        return json();
    });
}

CommandResult chart_switch(Session& session, const json& params) {
    const auto pos = find_chart(session, params);
    if (!pos) return pos.error();
    auto plan = switched(*(*session.doc())->wb, *pos);
    if (!plan) return plan.error();
    // Without a usable source the command succeeds with a null result and opens no transaction.
    if (!*plan) return json();
    Switched& change = **plan;
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(pos->sheet);
        if (!target) return target.error();
        auto& charts = (*target)->charts;
        if (pos->chart >= charts.size()) return json();
        Chart& chart = charts[pos->chart];
        // Storing the derived source lets the next switch start from the same block instead of
        // deriving it from the series again. The orientation is stored along with it, so two
        // switches in a row bring back the original direction.
        if (!chart.source) chart.source = std::move(change.derived_source);
        chart.by_rows = change.by_rows;
        // Colours, axes, own kinds and trendlines of the old series go with them.
        chart.series = std::move(change.series);
        return json();
    });
}

CommandResult chart_delete(Session& session, const json& params) {
    const auto pos = find_chart(session, params);
    if (!pos) return pos.error();
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(pos->sheet);
        if (!target) return target.error();
        auto& charts = (*target)->charts;
        if (pos->chart >= charts.size()) return json();
        // Unstacking comes first because it needs the id, which is read from the entry that the
        // next line erases.
        orlith_model::sheet::unstack(**target, {orlith_model::features::ObjectKind::Chart, charts[pos->chart].id});
        charts.erase(charts.begin() + static_cast<std::ptrdiff_t>(pos->chart));
        return json();
    });
}

}  // namespace orlith_engine::cmd::insert
