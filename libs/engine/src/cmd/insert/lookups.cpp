/*
 * Finds what a command should act on, be it a table, a chart, a block of cells or a single cell.
 * An explicit parameter comes first, and the active sheet and selection fill in when it is absent.
 * These lookups only read the session; the table and chart positions they return are indexes into
 * the sheet's vectors, so they stop being valid once entries are added or removed there.
 */
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/selection.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::insert {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::workbook::TablePos;
using orlith_model::workbook::Workbook;

// Both ends are inclusive, so B2:C3 contains C3. The range must have its start at the top left, or
// no cell matches.
bool contains(const RangeRef& range, CellRef cell) {
    return range.start.row <= cell.row && cell.row <= range.end.row && range.start.col <= cell.col &&
           cell.col <= range.end.col;
}

}  // namespace

// A name that matches no table is an error; the search does not fall back to the selection.
// Without a name, the first table on the active sheet whose range holds the active cell is taken.
orlith_core::Result<TablePos, EngineError> find_table(const Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *(*doc)->wb;
    if (const auto name = str_param(params, "table")) {
        if (const auto found = wb.table(*name)) return *found;
        return bad("table", "no table named `" + std::string(*name) + "`");
    }
    const auto index = wb.active_sheet_index();
    if (!index) return EngineError(EngineError::NoWorkbook{});
    const CellRef active = (*doc)->sel.active;
    const auto& tables = wb.sheet(*index)->tables;
    for (std::size_t t = 0; t < tables.size(); ++t)
        if (contains(tables[t].range, active)) return TablePos{*index, t};
    return EngineError(EngineError::Unavailable{"table", "select a cell in a table"});
}

// Looks on the active sheet alone. Without an id the last chart in the vector is taken.
orlith_core::Result<ChartPos, EngineError> find_chart(const Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *(*doc)->wb;
    const auto index = wb.active_sheet_index();
    if (!index) return EngineError(EngineError::NoWorkbook{});
    const auto& charts = wb.sheet(*index)->charts;
    // An id that matches nothing leaves the loop and reaches the error below; it never falls
    // through to the last chart. A sheet without charts ends at the same error.
    if (const auto id = u32_param(params, "chart")) {
        for (std::size_t c = 0; c < charts.size(); ++c)
            if (charts[c].id == *id) return ChartPos{*index, c};
    } else if (!charts.empty()) {
        return ChartPos{*index, charts.size() - 1};
    }
    return bad("chart", "no such chart");
}

// A range of several cells is returned as it is, while a single cell grows to the region of data
// around it. With data in A1:D10, naming B2 gives A1:D10 but naming B2:C3 gives B2:C3.
orlith_core::Result<RangeRef, EngineError> block(const Session& session, const json& params) {
    if (params.is_object() && params.contains("range")) {
        const auto ranges = target_ranges(session, params);
        if (!ranges) return ranges.error();
        // When several ranges are named, the first one decides.
        const RangeRef range = ranges->empty() ? RangeRef{} : ranges->front();
        if (range.start != range.end) return range;
        // The data around the named cell, on the sheet the parameters name.
        const auto index = target_sheet(session, params);
        if (!index) return index.error();
        const auto* sheet = (*session.doc())->wb->sheet(*index);
        if (sheet == nullptr) return EngineError(EngineError::NoWorkbook{});
        return selection::current_region(*sheet, range.start.row, range.start.col);
    }
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *(*doc)->wb;
    const auto index = wb.active_sheet_index();
    if (!index) return EngineError(EngineError::NoWorkbook{});
    const selection::Selection& sel = (*doc)->sel;
    // From a multiple selection the last range is used, unlike the first one for named ranges. An
    // empty selection counts as the active cell.
    const RangeRef range = sel.ranges.empty() ? RangeRef{sel.active, sel.active} : sel.ranges.back();
    if (range.start != range.end) return range;
    return selection::current_region(*wb.sheet(*index), sel.active.row, sel.active.col);
}

// A "cell" parameter that cannot be read is an error and does not fall back to the active cell.
orlith_core::Result<CellPos, EngineError> target_cell(const Session& session, const json& params) {
    const auto sheet = target_sheet(session, params);
    if (!sheet) return sheet.error();
    const auto given = cell_param_on(session, params, "cell", *sheet);
    if (!given) return given.error();
    // The result wraps an optional: the test above catches a failure, and this one asks whether a
    // cell was given at all.
    if (*given) return CellPos{*sheet, **given};
    const auto doc = session.doc();
    if (!doc) return doc.error();
    // The active cell's address is paired with the target sheet, which need not be the sheet the
    // user is looking at.
    return CellPos{*sheet, (*doc)->sel.active};
}

// Works on a copy, so the caller's parameters stay unchanged. Parameters that are not an object
// become an empty one, and an existing key is overwritten.
json with(const json& params, std::string_view key, json value) {
    json out = params.is_object() ? params : json::object();
    out[std::string(key)] = std::move(value);
    return out;
}

}  // namespace orlith_engine::cmd::insert
