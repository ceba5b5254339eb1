/*
 * Merges, centres or unmerges the target ranges of one sheet. The targets are resolved and clamped
 * first, then one transaction takes them in turn: old merges that touch a target are dropped, new
 * ones added and covered cells emptied. Along the way it gathers the affected areas and the
 * changed cells. The spill pass runs after the last target because it needs the complete area
 * list. Centring is a separate style change that follows a successful merge.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/range_overlap.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

#include "cmd/format/targets.h"

namespace orlith_engine::cmd::format {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::CellError;
using orlith_model::cell::Cell;
using orlith_model::sheet::Sheet;

// Larger areas are merged without emptying their covered cells.
constexpr std::uint64_t EMPTY_LIMIT = 1'000'000;

// Merge & Center unmerges instead when every target is merged exactly already.
bool all_merged(const Session& session, std::size_t index, const std::vector<RangeRef>& targets) {
    const Sheet* sheet = session.active_doc()->wb->sheet(index);
    if (sheet == nullptr) return false;
    // No targets counts as true even on a sheet without merges, where the next test would give
    // false.
    if (targets.empty()) return true;
    return !sheet->merges.empty() && std::all_of(targets.begin(), targets.end(), [&](const RangeRef& target) {
        return std::find(sheet->merges.begin(), sheet->merges.end(), target) != sheet->merges.end();
    });
}

// Every stored cell of the range but `keep` loses its value, formula and picture
// and keeps its style.
void empty_covered(Sheet& sheet, const RangeRef& range, CellRef keep, std::vector<CellRef>& emptied) {
    // Positions are gathered before any write, so that set_cell never changes the store while
    // iter_range is walking it. Blank positions without a stored cell are neither written nor
    // reported.
    std::vector<std::pair<CellRef, orlith_model::style::StyleId>> covered;
    for (const auto entry : sheet.cells.iter_range(range))
        if (entry.pos != keep) covered.emplace_back(entry.pos, entry.cell.style);
    for (const auto& [pos, style] : covered) {
        sheet.set_cell(pos.row, pos.col, Cell{{}, {}, style});
        emptied.push_back(pos);
    }
}

void merge_one(Sheet& sheet, const RangeRef& target, MergeMode mode, std::vector<RangeRef>& removed,
               std::vector<CellRef>& emptied) {
    auto& merges = sheet.merges;
    // Merges clear of the target move to the front in their old order, and the overlapping tail is
    // copied to `removed` before it is erased. With merges A1:C1 and E5:F6 and target A1:B2, E5:F6
    // stays and A1:C1 goes.
    const auto kept = std::stable_partition(merges.begin(), merges.end(),
                                            [&](const RangeRef& area) { return !overlaps(area, target); });
    removed.insert(removed.end(), kept, merges.end());
    merges.erase(kept, merges.end());

    switch (mode) {
        case MergeMode::Unmerge:
            return;
        case MergeMode::Across:
            if (target.start.col == target.end.col) return;
            // A1:C3 becomes A1:C1, A2:C2 and A3:C3, and column A keeps its contents. The end test
            // follows the work, so a target one row high still gets its merge.
            for (std::uint32_t row = target.start.row;; ++row) {
                const RangeRef segment{{row, target.start.col}, {row, target.end.col}};
                merges.push_back(segment);
                empty_covered(sheet, segment, segment.start, emptied);
                if (row == target.end.row) return;
            }
        case MergeMode::Center:
        case MergeMode::Cells: {
            if (target.start != target.end) merges.push_back(target);
            // Both ends count, so A1:B3 has 3 rows and 2 columns. The sides are 64 bits wide
            // because the product of two 32-bit counts can overflow.
            const std::uint64_t rows = std::uint64_t{target.end.row} - target.start.row + 1;
            const std::uint64_t cols = std::uint64_t{target.end.col} - target.start.col + 1;
            if (rows * cols <= EMPTY_LIMIT) empty_covered(sheet, target, target.start, emptied);
            return;
        }
    }
}

// Formulas whose values may change once cells are emptied: the anchors of the
// spills over an area, and every #SPILL! formula above and left of an area's
// far corner (it may now have room). One walk of the store serves every area.
void spill_report(const Sheet& sheet, const std::vector<RangeRef>& areas, std::vector<CellRef>& changed) {
    if (areas.empty()) return;
    for (const auto& spill : *sheet.spill_ranges) {
        const RangeRef& spilled = spill.second;
        if (std::any_of(areas.begin(), areas.end(), [&](const RangeRef& area) { return overlaps(area, spilled); }))
            changed.push_back(spill.first);
    }

    // The walk runs from A1 to the largest end row and end column, which may come from different
    // areas. Zero-based ends (9, 2) and (3, 7) reach to (9, 7), so a formula at (8, 6) is visited
    // but then matches neither area.
    RangeRef reach{{0, 0}, {0, 0}};
    for (const RangeRef& area : areas) {
        reach.end.row = std::max(reach.end.row, area.end.row);
        reach.end.col = std::max(reach.end.col, area.end.col);
    }
    for (const auto entry : sheet.cells.iter_range(reach)) {
        const Cell& cell = entry.cell;
        if (!cell.formula || !cell.value.is_error() || cell.value.as_error() != CellError::Spill) continue;
        const CellRef at = entry.pos;
        if (std::any_of(areas.begin(), areas.end(),
                        [&](const RangeRef& area) { return at.row <= area.end.row && at.col <= area.end.col; }))
            changed.push_back(at);
    }
}

}  // namespace

CommandResult merge(Session& session, const json& params, MergeMode mode) {
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    const auto targets = target_ranges(session, params);
    if (!targets) return targets.error();
    std::vector<RangeRef> ranges;
    ranges.reserve(targets->size());
    // merge_one relies on ordered corners: it subtracts start from end and counts rows up to the
    // end row.
    for (const RangeRef& target : *targets) ranges.push_back(within_sheet(target));

    if (mode == MergeMode::Center) {
        if (session.active_doc() == nullptr) return EngineError(EngineError::NoWorkbook{});
        // The switch counts twice: merge_one then just removes merges, and the centring at the end
        // is skipped.
        if (all_merged(session, *index, ranges)) mode = MergeMode::Unmerge;
    }

    auto merged = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        // The list starts with the targets and grows by the merges removed, which can reach beyond
        // them. It is a copy because the loop still walks `ranges`.
        std::vector<RangeRef> areas = ranges;
        std::vector<CellRef> changed;
        Sheet* sheet = nullptr;
        for (const RangeRef& target : ranges) {
            const auto found = ctx.sheet_mut(*index);
            if (!found) return found.error();
            sheet = *found;
            merge_one(*sheet, target, mode, areas, changed);
        }
        if (sheet != nullptr) spill_report(*sheet, areas, changed);
        // Overlapping targets or the spill pass can list a cell twice, and unique drops only
        // neighbouring duplicates, so the sort comes first.
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        for (const CellRef at : changed) ctx.changed.emplace_back(*index, at);
        return {};
    });
    if (!merged) return merged.error();

    if (mode == MergeMode::Center) {
        auto centred = apply_style(session, params, [](orlith_model::style::Style& style) {
            style.align.h = orlith_model::style::HAlign::Center;
        });
        if (!centred) return centred.error();
    }
    return json();
}

}  // namespace orlith_engine::cmd::format
