/*
 * Cuts a range down to the used area and copies out the cells found in it.
 */
#include "orlith_model/clear_scan.h"

#include "range_overlap.h"

namespace orlith_model::scan {

std::optional<RangeRef> cut_to_used(const RangeRef& range, const std::optional<RangeRef>& used) noexcept {
    // No used area means nothing to scan, whatever the range.
    if (!used) return std::nullopt;
    return overlap(range, *used);
}

std::vector<CellCopy> cell_copies(const store::CellStore& store, const RangeRef& cut) {
    std::vector<CellCopy> out;
    for (auto [pos, cell] : store.iter_range(cut)) out.push_back(CellCopy{pos, cell});
    return out;
}

}  // namespace orlith_model::scan
