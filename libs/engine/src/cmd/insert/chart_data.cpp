/*
 * Changes charts that are already on a sheet: one command replaces or trims the data a chart
 * plots, the other moves it to another cell or sheet. select_data reads and checks its parameters
 * before it looks up the chart, so a bad range or bad categories are refused before any edit
 * starts. move_chart does its work in one edit_txn, where the chart leaves its sheet's list and
 * stacking order and is then added on top at the target, which may be the same sheet.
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
#include "orlith_core/addr.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_formula/input.h"
#include "orlith_formula/printer.h"
#include "orlith_model/sheet/stacking.h"

namespace orlith_engine::cmd::insert {
namespace {

using nlohmann::json;
using orlith_core::Result;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::features::Chart;
using orlith_model::features::Series;
using orlith_model::workbook::Workbook;

constexpr std::string_view SELECT_DATA = "chart.selectData";

// Prepared before the edit begins; apply_data then moves its contents into the chart.
struct NewRange {
    std::vector<Series> series;
    std::string source;
    bool by_rows = false;
};

// What "categories" asks for: none leaves them, an empty text clears them.
using NewCategories = std::optional<std::optional<std::string>>;

// Returns a view into the given text, so it must not outlive that text. Text made only of blanks
// gives an empty view.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view SPACE = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(SPACE);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

// The named sheet (ASCII case ignored), else the active one.
Result<std::size_t, EngineError> sheet_named(const Workbook& wb, const std::optional<std::string>& name,
                                             std::string_view command) {
    // A name that matches no sheet is an error; the active sheet stands in only when no name was
    // given.
    if (name) {
        if (const auto index = wb.sheet_index(*name)) return *index;
        return bad(command, "no such sheet");
    }
    if (const auto index = wb.active_sheet_index()) return *index;
    return EngineError(EngineError::NoWorkbook{});
}

// Widened to 64 bits before adding 1, so the largest row number cannot wrap to 0.
std::string absolute_a1(CellRef at) {
    return "$" + orlith_core::addr::col_to_letters(at.col) + "$" + std::to_string(std::uint64_t{at.row} + 1);
}

// An absent "range" is a success holding nothing, which select_data tells apart from a range that
// failed to parse.
Result<std::optional<NewRange>, EngineError> range_param(const Workbook& wb, const json& params) {
    const auto text = str_param(params, "range");
    if (!text) return std::optional<NewRange>();
    const SheetSplit split = split_sheet(orlith_formula::input::without_equals(*text));
    const auto index = sheet_named(wb, split.sheet, SELECT_DATA);
    if (!index) return index.error();
    const auto range = RangeRef::parse(split.rest);
    if (!range) return bad(SELECT_DATA, "not a range");
    if (orlith_core::addr::cell_count(*range) > insert::MAX_CHART_CELLS) return insert::too_large_for_chart(SELECT_DATA);
    const auto& sheet = *wb.sheet(*index);
    NewRange out;
    // byRows counts only along with a range; without it, the shape of the block decides.
    out.by_rows = bool_param(params, "byRows").value_or(insert::runs_by_rows(*range));
    out.series = insert::series_from_range(sheet, *range, out.by_rows);
    out.source = orlith_formula::printer::quote_sheet(sheet.name) + "!" + range->a1();
    return std::optional<NewRange>(std::move(out));
}

Result<NewCategories, EngineError> categories_param(const Workbook& wb, const json& params) {
    const auto text = str_param(params, "categories");
    if (!text) return NewCategories();
    const std::string_view rest = orlith_formula::input::without_equals(trimmed(*text));
    // Blank text gives an outer value with nothing inside, which makes apply_data clear the
    // categories; an absent parameter leaves the outer one empty and they stay.
    if (rest.empty()) return NewCategories(std::optional<std::string>());
    const SheetSplit split = split_sheet(rest);
    const auto index = sheet_named(wb, split.sheet, SELECT_DATA);
    if (!index) return index.error();
    const auto range = RangeRef::parse(split.rest);
    if (!range) return bad(SELECT_DATA, "`categories` is not a range");
    // Both corners are written as absolute, so A2:A9 on a sheet becomes Sheet!$A$2:$A$9, the same
    // form series_from_range produces.
    return NewCategories(orlith_formula::printer::quote_sheet(wb.sheet(*index)->name) + "!" + absolute_a1(range->start) +
                         ":" + absolute_a1(range->end));
}

// Whole numbers written without fraction or exponent, ascending and once each. A
// non-negative signed integer counts too: values built in code rather than parsed are stored so.
std::vector<std::uint64_t> removed_series(const json& params) {
    std::vector<std::uint64_t> out;
    if (!params.is_object()) return out;
    const auto found = params.find("removeSeries");
    if (found == params.end() || !found->is_array()) return out;
    for (const json& entry : *found)
        if (entry.is_number_unsigned() || (entry.is_number_integer() && entry.get<std::int64_t>() >= 0))
            out.push_back(entry.get<std::uint64_t>());
    // apply_data erases by index from the highest down, so that no erase shifts an index still to
    // come: removing 0 and 2 from four series takes 2 first, then 0, and leaves the original 1 and
    // 3.
    std::sort(out.begin(), out.end());
    // A repeated index would otherwise remove a second series, the one that slid into the freed
    // place.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void apply_data(Chart& chart, std::optional<NewRange>& range, const NewCategories& categories,
                const std::vector<std::uint64_t>& removed) {
    // The new range goes in before the removals, so their indexes count the new series, after a
    // scatter chart has given up its first one for x values. Indexes past the end are ignored.
    if (range) {
        chart.series = std::move(range->series);
        insert::scatter_x_from_first(chart.kind, chart.series);
        chart.source = std::move(range->source);
        chart.by_rows = range->by_rows;
    }
    // The last remaining series always stays.
    for (auto index = removed.rbegin(); index != removed.rend(); ++index)
        if (*index < chart.series.size() && chart.series.size() > 1)
            chart.series.erase(chart.series.begin() + static_cast<std::ptrdiff_t>(*index));
    // Done last, so these categories replace any that came with the new range, including a scatter
    // chart's x values.
    if (categories)
        for (Series& series : chart.series) series.categories = *categories;
}

}  // namespace

CommandResult select_data(Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *(*doc)->wb;
    auto range = range_param(wb, params);
    if (!range) return range.error();
    const auto categories = categories_param(wb, params);
    if (!categories) return categories.error();
    const std::vector<std::uint64_t> removed = removed_series(params);
    // An empty removeSeries list, or one without a usable number, counts as missing.
    if (!*range && !*categories && removed.empty())
        return bad(SELECT_DATA, "missing `range`, `categories` or `removeSeries`");
    const auto at = find_chart_at(session, params);
    if (!at) return at.error();
    return with_chart(session, *at, [&](Chart& chart) -> Result<void, EngineError> {
        // The series are moved out of range here, so this function must not be run a second time.
        apply_data(chart, *range, *categories, removed);
        return {};
    });
}

CommandResult move_chart(Session& session, const json& params) {
    const auto from = find_chart_at(session, params);
    if (!from) return from.error();
    std::size_t target = from->sheet;
    if (const auto name = str_param(params, "sheet")) {
        const auto index = (*session.doc())->wb->sheet_index(*name);
        if (!index) return bad("chart.move", "no such sheet");
        target = *index;
    }
    // Read after the target is settled, because the cell is resolved against the sheet the chart
    // is going to. Without "at" the chart keeps its cell.
    const auto cell = cell_param_on(session, params, "at", target);
    if (!cell) return cell.error();
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        const EngineError gone(EngineError::Message{"no such sheet"});
        auto source = ctx.sheet_mut(from->sheet);
        if (!source) return gone;
        auto& charts = (*source)->charts;
        // The index was found before the transaction, so it is checked against the list actually
        // being edited.
        if (from->chart >= charts.size()) return bad("chart", "no such chart");
        // A moved chart comes on top, on its own sheet as on another.
        Chart chart = std::move(charts[from->chart]);
        charts.erase(charts.begin() + static_cast<std::ptrdiff_t>(from->chart));
        // Built while the chart is still in hand, as the key is needed again after the chart has
        // moved into the destination's list.
        const orlith_model::features::ObjectKey key{orlith_model::features::ObjectKind::Chart, chart.id};
        orlith_model::sheet::unstack(**source, key);
        // Only the cell changes; the offsets within it and the size stay as they were.
        if (*cell) chart.anchor.cell = **cell;
        auto destination = ctx.sheet_mut(target);
        if (!destination) return gone;
        (*destination)->charts.push_back(std::move(chart));
        // Follows the push_back, so the key already names a chart on the destination sheet.
        orlith_model::sheet::put_on_top(**destination, key);
        return json();
    });
}

}  // namespace orlith_engine::cmd::insert
