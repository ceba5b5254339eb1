/*
 * Resolves slicers to their table columns, lists the values they offer and turns their selection
 * into AutoFilter criteria. A slicer refers to its table and column by name, so locate looks both
 * up afresh on each use and the callers treat a failed lookup as nothing to show or filter.
 * column_values supplies the distinct texts, slicer_items pairs them with their selected state,
 * and reapply_slicer writes the stored selection to the sheet's filter.
 */
#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/case_map.h"
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/slicer.h"
#include "orlith_engine/display.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::slicer {
namespace {

using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_model::features::Slicer;
using orlith_model::features::Table;
using orlith_model::sheet::Sheet;

// A table column found by names, and its sheet column.
struct Located {
    // Points into the sheet's own table list, so it is valid only while that list stays unchanged.
    const Table* table = nullptr;
    std::uint32_t col = 0;
};

std::optional<Located> locate(const Sheet& sheet, std::string_view table_name, std::string_view column) {
    const auto table = std::ranges::find_if(
        sheet.tables, [&](const Table& t) { return eq_ignore_ascii_case(t.name, table_name); });
    if (table == sheet.tables.end()) return std::nullopt;
    const auto index = table->column_index(column);
    if (!index) return std::nullopt;
    // The sum is checked for overflow and against the last sheet column, so callers get a column
    // that exists or none.
    const auto col = orlith_core::num::checked_add(table->range.start.col, static_cast<std::uint32_t>(*index));
    if (!col || *col > orlith_core::addr::MAX_COL) return std::nullopt;
    return Located{&*table, *col};
}

}  // namespace

// Searches the active sheet only. An id that is not there is an error, while leaving the id out
// picks the last slicer in the list. The index returned holds only until the list changes; the id
// outlasts that.
orlith_core::Result<SlicerPos, EngineError> find_slicer(const Session& session, const nlohmann::json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto index = (*doc)->wb->active_sheet_index();
    if (!index) return EngineError(EngineError::NoWorkbook{});
    const auto& slicers = (*doc)->wb->sheet(*index)->slicers;
    if (const auto id = u32_param(params, "slicer")) {
        for (std::size_t s = 0; s < slicers.size(); ++s)
            if (slicers[s].id == *id) return SlicerPos{*index, s, *id};
    } else if (!slicers.empty()) {
        return SlicerPos{*index, slicers.size() - 1, slicers.back().id};
    }
    return bad("slicer", "no slicer on this sheet");
}

std::vector<std::string> column_values(const orlith_model::workbook::Workbook& wb, std::size_t sheet_index,
                                       std::string_view table_name, std::string_view column) {
    const Sheet* sheet = wb.sheet(sheet_index);
    if (sheet == nullptr) return {};
    const auto found = locate(*sheet, table_name, column);
    if (!found) return {};
    const Table* table = found->table;
    // Signed 64-bit rows let the range come out empty without wrapping. A table over rows 4 to 10
    // with header and totals gives 5 to 9; one with only a header in row 0 gives 1 to 0 and no
    // pass of the loop.
    const std::int64_t first = std::int64_t{table->range.start.row} + (table->header_row ? 1 : 0);
    const std::int64_t last =
        std::int64_t{std::min(table->range.end.row, orlith_core::addr::MAX_ROW)} - (table->totals_row ? 1 : 0);
    std::vector<std::string> items;
    std::unordered_set<std::string> seen;
    for (std::int64_t row = first; row <= last; ++row) {
        std::string text = display::cell_text(wb, *sheet, static_cast<std::uint32_t>(row), found->col);
        if (text.empty()) continue;
        // Values differing only in case count as one, and the first spelling met is kept: East,
        // EAST, West gives East, West. The order is that of first appearance, and filtered rows
        // are read too.
        if (seen.insert(orlith_core::case_map::lower(text)).second) items.push_back(std::move(text));
    }
    return items;
}

std::vector<std::pair<std::string, bool>> slicer_items(const orlith_model::workbook::Workbook& wb,
                                                       std::size_t sheet, const Slicer& slicer) {
    std::vector<std::pair<std::string, bool>> out;
    for (std::string& item : column_values(wb, sheet, slicer.table, slicer.column)) {
        // Without a stored list every item is selected. This is settled before the item's text is
        // moved into the result.
        const bool selected = !slicer.selected || std::ranges::any_of(*slicer.selected, [&](const auto& entry) {
            return eq_ignore_ascii_case(entry, item);
        });
        out.emplace_back(std::move(item), selected);
    }
    return out;
}

std::optional<std::uint32_t> slicer_column(const Sheet& sheet, const Slicer& slicer) {
    const auto found = locate(sheet, slicer.table, slicer.column);
    if (!found) return std::nullopt;
    return found->col;
}

// Brings the filter into line with the selection stored in the slicer, so that selection has to be
// set beforehand. A missing sheet, slicer or column ends it without a change.
void reapply_slicer(orlith_model::workbook::Workbook& wb, std::size_t sheet_index, std::uint32_t id) {
    Sheet* sheet = wb.sheet_mut(sheet_index);
    if (sheet == nullptr) return;
    const auto slicer = std::ranges::find(sheet->slicers, id, &Slicer::id);
    if (slicer == sheet->slicers.end()) return;
    const auto found = locate(*sheet, slicer->table, slicer->column);
    if (!found) return;
    auto& filter = sheet->autofilter;
    // A sheet without a filter gets one over the whole table, with no criteria yet.
    if (!filter) filter = orlith_model::features::AutoFilter{found->table->range, {}};
    if (found->col < filter->range.start.col) return;
    const std::uint32_t key = found->col - filter->range.start.col;
    // The column's old criterion is removed first, so a new selection replaces it instead of
    // adding a second one. With no selection nothing is put back, and the column stops filtering.
    std::erase_if(filter->criteria, [&](const auto& entry) { return entry.first == key; });
    if (slicer->selected)
        filter->criteria.emplace_back(key, orlith_model::features::FilterCriterion::Values{*slicer->selected, false});
    data::apply_filter(wb, sheet_index);
}

}  // namespace orlith_engine::cmd::slicer
