/*
 * Works out which cells a pivot report will cover and refuses places where it may not go. The
 * target range is derived from the anchor and the size of the computed output; the place check
 * then tests such a range against the sheet's other reports, its protection, the source, tables
 * and existing data. Nothing is written to the sheet here: the results are a range, a success or a
 * message. Rows and columns count from zero and ranges include both ends.
 */
#include "placement.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "orlith_core/range_overlap.h"
#include "orlith_engine/pivot/refs.h"
#include "orlith_engine/pivot/source.h"

namespace orlith_engine::pivot {
namespace {

using orlith_core::fail;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_model::sheet::Sheet;

bool ordered(const RangeRef& r) noexcept { return r.start.row <= r.end.row && r.start.col <= r.end.col; }

// The first stored cell with content, then the first spilled position, inside
// the target and outside the report's own extent.
std::optional<CellRef> first_data(const Sheet& sheet, const RangeRef& target, const std::optional<RangeRef>& own) {
    // Without an extent of its own the report owns nothing, so every position counts as foreign.
    const auto foreign = [&](CellRef at) { return !own || !holds(*own, at); };
    for (const auto entry : sheet.cells.iter_range(target))
        if (entry.cell.has_content() && foreign(entry.pos)) return entry.pos;
    for (const auto& [anchor, range] : *sheet.spill_ranges) {
        if (!overlaps(range, target)) continue;
        // Clipping to the target means only the shared cells are visited, however large the spill
        // is.
        const std::uint32_t r1 = std::min(range.end.row, target.end.row);
        const std::uint32_t c1 = std::min(range.end.col, target.end.col);
        for (std::uint32_t r = std::max(range.start.row, target.start.row); r <= r1; ++r)
            for (std::uint32_t c = std::max(range.start.col, target.start.col); c <= c1; ++c) {
                const CellRef at{r, c};
                // The anchor is a stored cell, already looked at.
                if (at != anchor && foreign(at)) return at;
            }
    }
    return std::nullopt;
}

}  // namespace

bool holds(const RangeRef& range, CellRef at) noexcept { return overlaps(range, RangeRef{at, at}); }

std::optional<RangeRef> trusted_extent(const orlith_model::features::PivotTable& pivot) noexcept {
    if (!pivot.last_range) return std::nullopt;
    const RangeRef& r = *pivot.last_range;
    // The order test guards the unsigned subtractions below, which would wrap on a reversed range.
    if (!ordered(r) || r.end.row > MAX_ROW || r.end.col > MAX_COL || !holds(r, pivot.anchor)) return std::nullopt;
    const std::uint64_t cells = (std::uint64_t{r.end.row} - r.start.row + 1) * (std::uint64_t{r.end.col} - r.start.col + 1);
    if (cells > MAX_GRID_CELLS) return std::nullopt;
    return r;
}

orlith_core::Result<RangeRef> target_range(const orlith_model::features::PivotTable& pivot, const Output& output) {
    // An output without rows or columns still covers one cell, which also keeps the end from
    // falling before the start.
    const std::uint64_t rows = std::max<std::uint64_t>(output.kinds.size(), 1);
    const std::uint64_t width = std::max<std::uint64_t>(output.width, 1);
    const std::uint64_t anchor_row = pivot.anchor.row;
    // Anchor row 5 with header_row 2 starts the report at row 3, and ten rows then end at 12. With
    // anchor row 1 the subtraction would wrap, so the report starts at the anchor itself.
    const std::uint64_t top = anchor_row >= output.header_row ? anchor_row - output.header_row : anchor_row;
    // Both sums are one past the last cell, hence the limit of one past the maximum; 64 bits keep
    // them from wrapping.
    if (pivot.anchor.col + width > std::uint64_t{MAX_COL} + 1 || top + rows > std::uint64_t{MAX_ROW} + 1)
        return fail("The PivotTable report will not fit on the sheet. Choose a different location.");
    return RangeRef{CellRef{static_cast<std::uint32_t>(top), pivot.anchor.col},
                    CellRef{static_cast<std::uint32_t>(top + rows - 1),
                            static_cast<std::uint32_t>(pivot.anchor.col + width - 1)}};
}

// The order of the tests decides which message is shown when several apply. `pivot` must be an
// index into this sheet's pivots.
orlith_core::Result<void> check_place(const orlith_model::workbook::Workbook& wb, std::size_t sheet,
                                      std::size_t pivot, const RangeRef& target, bool replace) {
    const Sheet* s = wb.sheet(sheet);
    if (!s) return fail("There's no such sheet.");
    for (std::size_t i = 0; i < s->pivots.size(); ++i) {
        const auto& other = s->pivots[i].last_range;
        // The report's own last range is skipped so that a refresh can stay where it is.
        if (i != pivot && other && overlaps(*other, target))
            return fail("A PivotTable report cannot overlap another PivotTable report.");
    }
    if (s->protection) return fail("The cell or chart you're trying to change is on a protected sheet.");
    const auto& def = s->pivots[pivot];
    // A source that doesn't resolve causes no refusal here, and one on another sheet can't
    // overlap.
    if (const auto source = resolve_inner(wb, def.source, sheet, 0);
        source && source->sheet == sheet && overlaps(source->range, target))
        return fail("The PivotTable report can't overlap its source data. Choose a different location.");
    for (const auto& table : s->tables)
        if (overlaps(table.range, target)) return fail("A PivotTable report cannot overlap a table.");
    // `replace` waives only the search for data; the refusals above still hold.
    if (replace) return {};
    // Cells in the report's accepted last extent are its own output. If that extent is rejected,
    // they count as data like any others.
    if (const auto at = first_data(*s, target, trusted_extent(def)))
        return fail("There's already data in " + quote_sheet(s->name) + "!" + at->a1() +
                    ". Do you want to replace it? (Run again with replace: true to overwrite.)");
    return {};
}

}  // namespace orlith_engine::pivot
