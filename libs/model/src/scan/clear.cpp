/*
 * Supports clearing ranges: it limits a range to the used area, copies out the stored cells and
 * looks for ticked checkboxes. `has_ticked_checkbox` cuts each range with `cut_to_used` before it
 * walks the cells.
 */
#include "orlith_model/scan/clear.h"

#include "scan/range_overlap.h"

namespace orlith_model::scan {

// Gives nullopt both for a sheet with nothing used and for a range wholly outside the used area.
std::optional<RangeRef> cut_to_used(const RangeRef& range, const std::optional<RangeRef>& used) noexcept {
    if (!used) return std::nullopt;
    return overlap(range, *used);
}

std::vector<CellCopy> cell_copies(const store::CellStore& store, const RangeRef& cut) {
    std::vector<CellCopy> out;
    for (auto [pos, cell] : store.iter_range(cut)) out.push_back(CellCopy{pos, cell});
    return out;
}

bool has_ticked_checkbox(const workbook::Workbook& book, std::size_t sheet, std::span<const RangeRef> ranges,
                         const CellTest& is_checkbox) {
    const sheet::Sheet* cleared = book.sheet(sheet);
    if (!cleared) return false;
    const std::optional<RangeRef> used = cleared->used_range();
    for (const RangeRef& range : ranges) {
        const std::optional<RangeRef> cut = cut_to_used(range, used);
        if (!cut) continue;
        for (auto [pos, cell] : cleared->cells.iter_range(*cut)) {
            // The callback runs last, only for cells that hold TRUE.
            if (cell.value.is_bool() && cell.value.as_bool() && is_checkbox(book, sheet, pos.row, pos.col)) return true;
        }
    }
    return false;
}

}  // namespace orlith_model::scan
