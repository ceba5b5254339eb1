#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include <orlith_core/addr.h>
#include <orlith_model/store/cell.h>
#include <orlith_model/scan/cell_callbacks.h>
#include <orlith_model/store/store.h>
#include <orlith_model/sheet/workbook.h>

// What clearing a range reads before it changes anything.
namespace orlith_model::scan {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

// The part of a range inside the sheet's used range; none when they do not
// overlap or the sheet has no used range.
std::optional<RangeRef> cut_to_used(const RangeRef& range, const std::optional<RangeRef>& used) noexcept;

// A stored cell copied: its value's text or array and its formula are shared.
struct CellCopy {
    CellRef pos;
    cell::Cell cell;
};

// Every stored cell of a range already cut to the used range, row-major.
std::vector<CellCopy> cell_copies(const store::CellStore& store, const RangeRef& cut);

// Whether some stored cell of the ranges, each cut to the sheet's used range,
// holds the logical TRUE and passes `is_checkbox`; stops at the first such cell.
// No for a sheet index past the last sheet.
bool has_ticked_checkbox(const workbook::Workbook& book, std::size_t sheet, std::span<const RangeRef> ranges,
                         const CellTest& is_checkbox);

}  // namespace orlith_model::scan
