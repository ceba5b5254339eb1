/*
 * Builds a copy of a workbook in which separate ranges of one sheet are pushed together into a
 * single block without gaps. The ranges must share the same rows or the same columns and must not
 * overlap; otherwise there is no result. The block starts at the first range and is emptied in the
 * copy, then each range is brought in next to the one before. Content is read from the untouched
 * original throughout, so neither the clearing nor an earlier range can destroy what is still to
 * be read.
 */
#include "orlith_engine/cmd/edit/slide_together.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "orlith_model/scan/clear.h"
#include "orlith_model/sheet/sheet.h"

#include "cmd/edit/covers.h"

namespace orlith_engine::cmd::edit {
namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_model::cell::Cell;
using orlith_model::features::LineMap;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// The cells two ranges share: cutting to any range works as cutting to the used one.
std::optional<RangeRef> common(const RangeRef& a, const RangeRef& b) noexcept {
    return orlith_model::scan::cut_to_used(a, b);
}

bool meet(const RangeRef& a, const RangeRef& b) noexcept { return common(a, b).has_value(); }

// How the ranges lie: side by side in the same rows, or else one above the
// other in the same columns.
struct RangesLayout {
    bool side_by_side;

    // The leading coordinate along the direction in which the ranges are joined: a column when
    // side by side, otherwise a row.
    std::uint32_t first(const RangeRef& r) const noexcept { return side_by_side ? r.start.col : r.start.row; }
    std::uint64_t size(const RangeRef& r) const noexcept {
        return side_by_side ? std::uint64_t{r.end.col} - r.start.col + 1 : std::uint64_t{r.end.row} - r.start.row + 1;
    }
    // A position of `range` moved so that the range begins at `next`.
    CellRef moved(CellRef at, const RangeRef& range, std::uint32_t next) const noexcept {
        // The start is subtracted first, which cannot wrap for a position inside the range. In
        // columns 5 to 6 with `next` 3, column 6 becomes 6 - 5 + 3 = 4.
        return side_by_side ? CellRef{at.row, at.col - range.start.col + next}
                            : CellRef{at.row - range.start.row + next, at.col};
    }
};

// Needs at least one range, as the others are compared with the first. A single range meets both
// tests and counts as side by side.
std::optional<RangesLayout> layout_of(std::span<const RangeRef> ranges) {
    const RangeRef& lead = ranges.front();
    const auto same_rows = [&](const RangeRef& r) {
        return r.start.row == lead.start.row && r.end.row == lead.end.row;
    };
    const auto same_cols = [&](const RangeRef& r) {
        return r.start.col == lead.start.col && r.end.col == lead.end.col;
    };
    if (std::ranges::all_of(ranges, same_rows)) return RangesLayout{true};
    if (std::ranges::all_of(ranges, same_cols)) return RangesLayout{false};
    return std::nullopt;
}

void erase_lines(orlith_core::Shared<LineMap>& lines, std::uint32_t first, std::uint32_t last) {
    const auto from = lines->lower_bound(first);
    // Nothing to remove means no mutable access, which spares a shared map from being copied.
    if (from == lines->end() || from->first > last) return;
    LineMap& map = lines.make_mut();
    // The bounds are looked up again because make_mut may hand out a different map from the one
    // `from` points into.
    map.erase(map.lower_bound(first), map.upper_bound(last));
}

// Empties the block of everything the ranges bring in. A spill cannot lose
// part of its array, so every spill reaching into the block goes whole.
void clear_block(Sheet& sheet, const RangeRef& block, const RangesLayout& layout) {
    sheet.take_cells(block);
    // Anchors are gathered first, since erasing during the loop would invalidate the iteration.
    std::vector<CellRef> anchors;
    for (const auto& [anchor, range] : *sheet.spill_ranges)
        if (meet(range, block)) anchors.push_back(anchor);
    if (!anchors.empty()) {
        auto& spills = sheet.spill_ranges.make_mut();
        for (const CellRef anchor : anchors) spills.erase(anchor);
    }
    const auto in_block = [&](const auto& entry) { return covers(block, entry.first); };
    if (std::ranges::any_of(*sheet.comments, in_block)) std::erase_if(sheet.comments.make_mut(), in_block);
    // A merged area that only partly reaches into the block goes too, or it would cover cells
    // brought in later.
    std::erase_if(sheet.merges, [&](const RangeRef& merge) { return meet(merge, block); });
    if (layout.side_by_side)
        erase_lines(sheet.cols, block.start.col, block.end.col);
    else
        erase_lines(sheet.rows, block.start.row, block.end.row);
}

// Brings one range of the source sheet to `next` along the layout. The block
// lies on the sheet, so every moved position does too.
void bring(const Sheet& source, Sheet& out, const RangeRef& range, std::uint32_t next, const RangesLayout& layout) {
    const auto to = [&](CellRef at) { return layout.moved(at, range, next); };
    for (const auto [at, cell] : source.cells.iter_range(range)) {
        const CellRef dest = to(at);
        // The source's current value and style are carried over without the formula, so the moved
        // cell does not depend on references from its old place.
        out.set_cell(dest.row, dest.col, Cell{source.value(at.row, at.col), {}, cell.style});
        const auto picture = source.cell_pictures->find(at);
        if (picture != source.cell_pictures->end())
            out.cell_pictures.make_mut().insert_or_assign(dest, picture->second);
    }
    // Spilled values may have no stored cell, so the loop above can miss them. The part of each
    // spill inside the range is written as plain values, and no spill range is created in the
    // copy.
    for (const auto& [anchor, spilled] : *source.spill_ranges) {
        const std::optional<RangeRef> part = common(spilled, range);
        if (!part) continue;
        for (const CellRef at : part->iter()) {
            const auto* value = source.spill_ranges->value_at(at.row, at.col);
            const Cell* stored = source.cells.get(at.row, at.col);
            // A stored cell with content was already brought over and takes precedence. An empty
            // stored cell still lends its style to the spilled value.
            if (value == nullptr || (stored != nullptr && stored->has_content())) continue;
            const CellRef dest = to(at);
            out.set_cell(dest.row, dest.col, Cell{*value, {}, stored != nullptr ? stored->style : 0});
        }
    }
    // Walking the map from the start corner to the end corner can pass cells outside the
    // rectangle, so each key is checked again.
    for (auto it = source.comments->lower_bound(range.start); it != source.comments->end() && it->first <= range.end;
         ++it)
        if (covers(range, it->first)) out.comments.make_mut().insert_or_assign(to(it->first), it->second);
    // Only merged areas lying wholly inside the range are carried over, because part of one would
    // not keep its shape.
    for (const RangeRef& merge : source.merges)
        if (covers(range, merge.start) && covers(range, merge.end))
            out.merges.push_back({to(merge.start), to(merge.end)});
    const LineMap& lines = layout.side_by_side ? *source.cols : *source.rows;
    auto& out_lines = layout.side_by_side ? out.cols : out.rows;
    const std::uint32_t first = layout.first(range);
    const std::uint32_t last = layout.side_by_side ? range.end.col : range.end.row;
    // Line entries keep their offset within the range: with `first` 6 and `next` 3, column 7
    // becomes 4. Only the joined direction needs this, as the other coordinate does not change.
    for (auto it = lines.lower_bound(first); it != lines.end() && it->first <= last; ++it)
        out_lines.make_mut().insert_or_assign(it->first - first + next, it->second);
}

}  // namespace

std::optional<std::pair<Workbook, RangeRef>> slide_together(const Workbook& book, std::size_t sheet,
                                                            std::span<const RangeRef> ranges) {
    if (ranges.empty()) return std::nullopt;
    const std::optional<RangesLayout> layout = layout_of(ranges);
    if (!layout) return std::nullopt;
    std::vector<RangeRef> sorted(ranges.begin(), ranges.end());
    std::ranges::stable_sort(sorted, {}, [&](const RangeRef& r) { return layout->first(r); });
    // Neighbours are enough to check: after sorting by start, a range that overlaps any later one
    // also overlaps the next. Ranges that merely touch are allowed.
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (meet(sorted[i - 1], sorted[i])) return std::nullopt;

    std::uint64_t total = 0;
    // The sum is capped after each addition and kept in 64 bits, so the limit test below sees a
    // true excess and not a wrapped number.
    for (const RangeRef& r : sorted) total = std::min<std::uint64_t>(total + layout->size(r), UINT32_MAX);
    RangeRef block = sorted.front();
    // Columns 2 to 3 and 6 to 8 give a total of 5, so the block runs from 2 to 2 + 5 - 1 = 6.
    const std::uint64_t last = layout->first(block) + total - 1;
    if (last > (layout->side_by_side ? MAX_COL : MAX_ROW)) return std::nullopt;
    (layout->side_by_side ? block.end.col : block.end.row) = static_cast<std::uint32_t>(last);

    const Sheet* source = book.sheet(sheet);
    if (source == nullptr) return std::nullopt;
    Workbook copy = book;
    Sheet* out = copy.sheet_mut(sheet);
    if (out == nullptr) return std::nullopt;
    // Clearing has to come before the first range is brought in, or it would erase the new
    // content.
    clear_block(*out, block, *layout);
    std::uint32_t next = layout->first(block);
    for (const RangeRef& range : sorted) {
        bring(*source, *out, range, next, *layout);
        // For the ranges above, the first goes to column 2 and the second to 2 + 2 = 4.
        next += static_cast<std::uint32_t>(layout->size(range));
    }
    return std::pair{std::move(copy), block};
}

}  // namespace orlith_engine::cmd::edit
