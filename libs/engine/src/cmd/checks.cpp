/*
 * Compares the sheets before and after an edit and refuses changes to locked cells on protected
 * sheets or to part of an array's result. check_protection and check_arrays both pair sheets by
 * name, skip pairs that share one handle, walk the cells that differ and return the first refusal
 * as an error. same_content filters out differences that are not a change of content.
 * tears_an_array works on a single cell store and tells whether an area would cut through an
 * array.
 */
#include "orlith_engine/cmd/checks.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "orlith_core/utf8.h"

namespace orlith_engine::cmd {

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::cell::Cell;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::SheetHandle;

constexpr std::string_view PROTECTED_SHEET = "The cell or chart you're trying to change is on a protected sheet.";

// Both ends are inclusive, and start must not lie after end in either direction, or nothing is
// contained.
bool contains(const RangeRef& range, CellRef at) noexcept {
    return at.row >= range.start.row && at.row <= range.end.row && at.col >= range.start.col &&
           at.col <= range.end.col;
}

// Absent, or no formula and an empty value.
bool is_cleared(const Cell* cell) noexcept { return !cell || (!cell->formula && cell->value.is_empty()); }

// The result points into the given span and lives no longer than it. It is null when no sheet has
// the name, as after a deletion or a renaming.
const SheetHandle* partner(std::span<const SheetHandle> sheets, std::string_view name) noexcept {
    for (const SheetHandle& sheet : sheets) {
        if (orlith_core::utf8::eq_ignore_ascii_case(sheet->name, name)) return &sheet;
    }
    return nullptr;
}

bool is_unlocked(UnlockedRanges unlocked, std::string_view sheet, std::string_view title) noexcept {
    for (const auto& [sheet_name, range_title] : unlocked) {
        if (sheet_name == sheet && range_title == title) return true;
    }
    return false;
}

}  // namespace

bool same_content(const Cell* old_cell, const Cell* new_cell) {
    // A missing cell and a present one with no formula and an empty value count as the same, so
    // creating or dropping an empty cell is not a change.
    if (!old_cell || !new_cell) return is_cleared(old_cell) && is_cleared(new_cell);
    const auto& old_formula = old_cell->formula;
    const auto& new_formula = new_cell->formula;
    // With a formula on either side the values are not compared, so a new result of the same
    // formula is no change. The pointer test comes first and spares the text comparison when both
    // share one formula.
    if (old_formula || new_formula) {
        return old_formula && new_formula && old_formula.array() == new_formula.array() &&
               (old_formula.ptr_eq(new_formula) || old_formula.text() == new_formula.text());
    }
    return old_cell->value == new_cell->value;
}

std::optional<std::string> locked_cell_error(const Sheet& sheet, CellRef at, UnlockedRanges unlocked) {
    const std::string* needs_password = nullptr;
    for (const auto& range : sheet.edit_ranges) {
        bool covers = false;
        for (const RangeRef& piece : range.ranges) covers = covers || contains(piece, at);
        if (!covers) continue;
        // One covering range without a password, or already unlocked, is enough to allow the
        // change, even if an earlier covering range needs a password. That is why the loop goes on
        // after noting such a range.
        if (!range.password || is_unlocked(unlocked, sheet.name, range.title)) return std::nullopt;
        // Keeps the first title only, so with several locked ranges over the cell the message
        // names the first.
        if (!needs_password) needs_password = &range.title;
    }
    if (needs_password) {
        return "The range \"" + *needs_password +
               "\" needs its password before it can be changed (Review \u203a Allow Edit Ranges).";
    }
    return std::string(PROTECTED_SHEET);
}

orlith_core::Result<void, EngineError> check_protection(const orlith_model::workbook::Workbook& old_wb,
                                                        std::span<const SheetHandle> new_sheets,
                                                        UnlockedRanges unlocked) {
    for (const SheetHandle& old_handle : old_wb.sheets) {
        const Sheet& old_sheet = *old_handle;
        if (!old_sheet.protection) continue;
        const SheetHandle* new_handle = partner(new_sheets, old_sheet.name);
        // A sheet that is gone, is the same handle as before or is no longer protected in the new
        // set is not checked.
        if (!new_handle || new_handle->ptr_eq(old_handle) || !(*new_handle)->protection) continue;
        const Sheet& new_sheet = **new_handle;
        for (const CellRef at : old_sheet.cells.diff(new_sheet.cells)) {
            if (same_content(old_sheet.cells.get(at.row, at.col), new_sheet.cells.get(at.row, at.col))) continue;
            // The lock is read from the old sheet's style, so an edit cannot get past it by
            // unlocking the cell in the same step.
            if (!old_wb.styles.get(old_sheet.style_id(at.row, at.col)).protection.locked) continue;
            if (auto refusal = locked_cell_error(old_sheet, at, unlocked)) {
                return EngineError(EngineError::Message{std::move(*refusal)});
            }
        }
    }
    return {};
}

orlith_core::Result<void, EngineError> check_arrays(std::span<const SheetHandle> old_sheets,
                                                    std::span<const SheetHandle> new_sheets) {
    for (const SheetHandle& old_handle : old_sheets) {
        const Sheet& old_sheet = *old_handle;
        if (old_sheet.spill_ranges->empty()) continue;
        const SheetHandle* new_handle = partner(new_sheets, old_sheet.name);
        if (!new_handle || new_handle->ptr_eq(old_handle)) continue;
        const Sheet& new_sheet = **new_handle;
        for (const CellRef at : old_sheet.cells.diff(new_sheet.cells)) {
            const Cell* new_cell = new_sheet.cells.get(at.row, at.col);
            // Clearing a cell is let through, as is a change to a cell that no old spill range
            // covers.
            if (is_cleared(new_cell) || !old_sheet.spill_ranges->covering(at.row, at.col)) continue;
            if (same_content(old_sheet.cells.get(at.row, at.col), new_cell)) continue;
            for (const auto& [anchor, spill] : *old_sheet.spill_ranges) {
                // Changing the anchor changes the array formula itself, so the range that starts
                // at this cell is no reason to refuse.
                if (anchor == at) continue;
                const Cell* anchor_cell = new_sheet.cells.get(anchor.row, anchor.col);
                const auto* array = anchor_cell && anchor_cell->formula ? &anchor_cell->formula.array() : nullptr;
                // Refuses only if the anchor still holds an array formula in the new sheet whose
                // range starts there and covers the cell. An edit that replaces or removes the
                // formula at the anchor therefore passes.
                if (array && *array && (*array)->start == anchor && contains(**array, at)) {
                    return EngineError(EngineError::Message{std::string(PART_OF_ARRAY)});
                }
            }
        }
    }
    return {};
}

bool tears_an_array(const orlith_model::store::CellStore& store, const RangeRef& area) {
    for (auto entry : store.iter()) {
        if (!entry.cell.formula || !entry.cell.formula.array()) continue;
        const RangeRef& given = *entry.cell.formula.array();
        // Puts the corners in order, since contains and the overlap test rely on start coming
        // before end. A range given as C3 to A1 becomes A1 to C3.
        const RangeRef array{{std::min(given.start.row, given.end.row), std::min(given.start.col, given.end.col)},
                             {std::max(given.start.row, given.end.row), std::max(given.start.col, given.end.col)}};
        // An array of one cell cannot be cut in two.
        if (array.start == array.end) continue;
        const bool meets = array.start.row <= area.end.row && array.end.row >= area.start.row &&
                           array.start.col <= area.end.col && array.end.col >= area.start.col;
        // Overlap without both corners inside the area means a cut. For an array in A1:A3, the
        // area A2:B5 meets it but misses A1 and gives true, while A1:C3 holds it whole and does
        // not.
        if (meets && !(contains(area, array.start) && contains(area, array.end))) return true;
    }
    return false;
}

}  // namespace orlith_engine::cmd
