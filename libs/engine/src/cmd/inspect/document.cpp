/*
 * Gathers a JSON snapshot of the open workbook and its editing state. inspect gets the document
 * from the session and returns its error if that fails; otherwise it walks the sheets and hands
 * each to sheet_json, which in turn calls the chart, table and tab colour helpers. The helpers
 * only build values from what they are passed and share no state. An optional detail that is
 * absent is written as null, so its key is still present for the reader.
 */
#include <cstdio>
#include <iterator>
#include <string>

#include "cmd/inspect/labels.h"
#include "orlith_engine/cmd/inspect.h"
#include "orlith_engine/mode.h"
#include "orlith_engine/session.h"
#include "orlith_model/doc/sheet.h"
#include "orlith_model/doc/workbook.h"
#include "orlith_model/features/chart_kind.h"
#include "orlith_model/features/series.h"

namespace orlith_engine::cmd::inspect {

using nlohmann::json;
using orlith_model::sheet::Sheet;
using orlith_model::style::Color;
using orlith_model::workbook::Workbook;

namespace {

// The undo and redo lists stay short however long the history is.
constexpr std::size_t MAX_LABELS = 20;

// Uses the enumerator's numeric value as an index into the tags table, so the tags have to stand
// in the order of those values. A value past the end gives null; a negative one becomes huge in
// the cast and gives null as well.
template <typename E>
json enum_name(E value) {
    const auto& tags = orlith_core::json::Enum<E>::tags;
    const auto at = static_cast<std::size_t>(value);
    return at < std::size(tags) ? json(std::string(tags[at])) : json();
}

// Null covers two cases: the sheet has no tab colour, or the colour cannot be resolved against the
// workbook's theme.
json tab_color(const Sheet& sheet, const Workbook& wb) {
    if (!sheet.tab_color) return json();
    const auto rgb = sheet.tab_color->resolve(wb.theme);
    if (!rgb) return json();
    // Eight bytes hold '#', six hex digits and the terminating zero, so 255, 192, 0 becomes
    // "#FFC000". A format with more digits needs a larger buffer, or snprintf cuts the text short.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb->r, rgb->g, rgb->b);
    return std::string(text);
}

// Only the number of series is reported, while the trendline kinds of all series run together in
// one flat list, in series order.
json chart_json(const orlith_model::features::Chart& chart) {
    json trendlines = json::array();
    for (const auto& series : chart.series) {
        for (const auto& line : series.trendlines) trendlines.push_back(orlith_model::features::debug_text(line.kind));
    }
    // nlohmann turns a braced list of pairs into an object when each pair starts with a string.
    // One entry that breaks this pattern would turn the whole result into an array.
    return {{"at", chart.anchor.cell.a1()},
            {"id", chart.id},
            {"kind", std::string(orlith_model::features::name(chart.kind))},
            {"series", chart.series.size()},
            {"title", chart.title ? json(*chart.title) : json()},
            {"trendlines", std::move(trendlines)}};
}

json table_json(const orlith_model::features::Table& table) {
    json columns = json::array();
    for (const auto& column : table.columns) columns.push_back(column.name);
    return {{"columns", std::move(columns)},
            {"name", table.name},
            {"range", table.range.a1()},
            {"style", table.style},
            {"totals", table.totals_row}};
}

// Charts, tables and merges are written out in detail; bulkier or less needed parts such as cells,
// images and validations appear only as counts.
json sheet_json(const Sheet& sheet, const Workbook& wb) {
    json charts = json::array();
    for (const auto& chart : sheet.charts) charts.push_back(chart_json(chart));
    json tables = json::array();
    for (const auto& table : sheet.tables) tables.push_back(table_json(table));
    json merges = json::array();
    for (const auto& merge : sheet.merges) merges.push_back(merge.a1());
    const auto used = sheet.used_range();
    // Both branches of each conditional are wrapped in json because the operator needs one common
    // type, and a default json is null.
    return {{"autofilter", sheet.autofilter ? json(sheet.autofilter->range.a1()) : json()},
            {"cells", sheet.cells.len()},
            {"charts", std::move(charts)},
            {"comments", sheet.comments->size()},
            {"conditionalFormats", sheet.cond_formats.size()},
            {"freeze", sheet.freeze ? json::array({sheet.freeze->first, sheet.freeze->second}) : json()},
            {"images", sheet.images.size()},
            {"merges", std::move(merges)},
            {"name", sheet.name},
            {"protected", sheet.protection.has_value()},
            {"shapes", sheet.shapes.size()},
            {"tabColor", tab_color(sheet, wb)},
            {"tables", std::move(tables)},
            {"usedRange", used ? json(used->a1()) : json()},
            {"validations", sheet.validations.size()},
            {"visibility", enum_name(sheet.visibility)},
            {"zoom", sheet.zoom}};
}

}  // namespace

QueryResult inspect(Session& session, const json&) {
    // Kept in a named local because state and wb below are references reached through it.
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const DocState& state = **doc;
    const Workbook& wb = *state.wb;

    json sheets = json::array();
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        // A null sheet is left out rather than written as null, so an entry's position equals its
        // workbook index only when nothing before it was left out.
        if (const Sheet* sheet = wb.sheet(i)) sheets.push_back(sheet_json(*sheet, wb));
    }
    json names = json::array();
    for (const auto& name : wb.names) {
        // The formula is held without its equals sign, so Sheet1!A1 is reported as "=Sheet1!A1". A
        // name without a scope gets null.
        names.push_back({{"name", name.name},
                         {"refersTo", "=" + name.formula},
                         {"scope", name.scope ? json(*name.scope) : json()}});
    }
    // The dirty flag compares the identity of the current workbook with that of the saved one, not
    // their contents. Both label lists are capped here, unlike in the history query.
    return json{{"activeCell", state.sel.active.a1()},
                {"activeSheet", wb.active_sheet},
                {"calcMode", enum_name(wb.calc.mode)},
                {"calculating", state.calculating()},
                {"cellsLeft", state.calc.unfinished.size()},
                {"dirty", !state.wb.ptr_eq(state.saved)},
                {"mode", std::string(name(session.mode))},
                {"names", std::move(names)},
                {"path", state.path ? json(state.path->string()) : json()},
                {"redo", recent_labels(state.redo, MAX_LABELS)},
                {"selection", state.sel.a1()},
                {"sheets", std::move(sheets)},
                {"theme", wb.theme.name.str()},
                {"title", state.display_title()},
                {"undo", recent_labels(state.undo, MAX_LABELS)}};
}

}  // namespace orlith_engine::cmd::inspect
