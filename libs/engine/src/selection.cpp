/*
 * Works out ranges and target cells on a sheet: it widens ranges until they cut through no merged
 * area, finds the block of filled cells around a position, and finds where a jump in one direction
 * lands. Both searches take spilled results into account as well as stored cells, but the block
 * search also counts a formula whose value is empty, while the jump wants a value. Both clamp the
 * starting position to the sheet first.
 */
#include "orlith_engine/selection.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "orlith_model/store/cursor.h"

namespace orlith_engine::selection {
namespace {

using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_model::sheet::Sheet;

// The helpers below compare start with end directly, so a merge's corners are put in order before
// it reaches them.
RangeRef ordered(const RangeRef& r) {
    return {{std::min(r.start.row, r.end.row), std::min(r.start.col, r.end.col)},
            {std::max(r.start.row, r.end.row), std::max(r.start.col, r.end.col)}};
}

// Ends are inclusive: two ranges sharing a single cell intersect, while ranges that are merely
// adjacent do not.
bool intersect(const RangeRef& a, const RangeRef& b) {
    return a.start.row <= b.end.row && b.start.row <= a.end.row && a.start.col <= b.end.col &&
           b.start.col <= a.end.col;
}

RangeRef cover(const RangeRef& a, const RangeRef& b) {
    return {{std::min(a.start.row, b.start.row), std::min(a.start.col, b.start.col)},
            {std::max(a.end.row, b.end.row), std::max(a.end.col, b.end.col)}};
}

// Whether a cell of the ordered area has content (a value or a formula) or
// lies under a spill. A spill's anchor is its own formula cell, not a spilled entry.
bool any_occupied(const Sheet& sheet, const RangeRef& area) {
    for (const auto& entry : sheet.cells.iter_range(area))
        if (entry.cell.has_content()) return true;
    // The part of the spill inside the area counts unless it is the anchor alone, which the loop
    // above has already judged. For a spill B2:B4 anchored at B2, the area A1:C2 shares only B2
    // and is not occupied by the spill; A3:C3 shares B3 and is.
    for (const auto& [anchor, range] : *sheet.spill_ranges) {
        if (!intersect(range, area)) continue;
        const RangeRef common = {{std::max(range.start.row, area.start.row), std::max(range.start.col, area.start.col)},
                                 {std::min(range.end.row, area.end.row), std::min(range.end.col, area.end.col)}};
        if (common.start != common.end || common.start != anchor) return true;
    }
    return false;
}

// Whether positions hold a value: a stored non-empty value or a spilled one.
// Reads along a line, so it keeps its place in the cell store.
class ValueProbe {
public:
    explicit ValueProbe(const Sheet& sheet) noexcept : sheet_(sheet), cells_(sheet.cells) {}

    // The casts need a position inside the sheet, because a negative one would wrap to a huge
    // index; jump checks inside_sheet before it asks.
    bool operator()(std::int64_t row, std::int64_t col) {
        const auto r = static_cast<std::uint32_t>(row), c = static_cast<std::uint32_t>(col);
        if (const auto* cell = cells_.get(r, c); cell && !cell->value.is_empty()) return true;
        if (sheet_.spill_ranges->empty()) return false;
        const auto* spilled = sheet_.spill_ranges->value_at(r, c);
        return spilled && !spilled->is_empty();
    }

private:
    // A reference, not a copy, so the sheet must outlive the probe.
    const Sheet& sheet_;
    orlith_model::store::CellCursor cells_;
};

// Takes signed 64-bit positions so that a step before row or column 0 shows up as -1. MAX_ROW and
// MAX_COL are themselves valid positions.
bool inside_sheet(std::int64_t row, std::int64_t col) {
    return row >= 0 && row <= MAX_ROW && col >= 0 && col <= MAX_COL;
}

}  // namespace

Selection Selection::at(CellRef cell) { return Selection{cell, cell, {RangeRef{cell, cell}}}; }

void Selection::expand_merges(const Sheet& sheet) {
    for (RangeRef& range : ranges) {
        // One pass is not enough, as growing for one merge can reach another that was already
        // passed. With A1:A2 and the merges B2:B3 and A1:B1 in that order, the first pass gives
        // A1:B2 and only the second takes in B2:B3. It ends because a range only grows and each
        // merge can widen it just once.
        for (bool changed = true; changed;) {
            changed = false;
            for (const RangeRef& merge : sheet.merges) {
                const RangeRef area = ordered(merge);
                if (!intersect(range, area)) continue;
                const RangeRef widened = cover(range, area);
                changed = changed || widened != range;
                range = widened;
            }
        }
    }
}

std::string Selection::a1() const {
    std::string text;
    for (const RangeRef& range : ranges) {
        if (!text.empty()) text.push_back(',');
        text += range.a1();
    }
    return text;
}

// The starting cell may be empty; if nothing around it is occupied either, the result is that one
// cell.
RangeRef current_region(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    row = std::min(row, MAX_ROW);
    col = std::min(col, MAX_COL);
    std::uint32_t top = row, bottom = row, left = col, right = col;
    // Growing sideways widens the lines tested above and below, so all four sides are tried again
    // until a whole round adds nothing.
    for (bool grew = true; grew;) {
        grew = false;
        // Each side is tested one line out, one cell wider on both ends, so a
        // block meeting the rectangle only at a corner is taken in too.
        const std::uint32_t span_left = left == 0 ? 0 : left - 1;
        const std::uint32_t span_right = right == MAX_COL ? MAX_COL : right + 1;
        while (top > 0 && any_occupied(sheet, {{top - 1, span_left}, {top - 1, span_right}})) --top, grew = true;
        while (bottom < MAX_ROW && any_occupied(sheet, {{bottom + 1, span_left}, {bottom + 1, span_right}}))
            ++bottom, grew = true;
        // Taken after the vertical growth, so the side columns are tested over the new height.
        const std::uint32_t span_top = top == 0 ? 0 : top - 1;
        const std::uint32_t span_bottom = bottom == MAX_ROW ? MAX_ROW : bottom + 1;
        while (left > 0 && any_occupied(sheet, {{span_top, left - 1}, {span_bottom, left - 1}})) --left, grew = true;
        while (right < MAX_COL && any_occupied(sheet, {{span_top, right + 1}, {span_bottom, right + 1}}))
            ++right, grew = true;
    }
    return {{top, left}, {bottom, right}};
}

// With values in A1:A3 and A7 only, going down from A1 lands on A3, from A3 on A7, and from A7 on
// the last row of the sheet.
CellRef jump(const Sheet& sheet, std::uint32_t row, std::uint32_t col, int row_step, int col_step) {
    row = std::min(row, MAX_ROW);
    col = std::min(col, MAX_COL);
    // Only the sign of a step counts, so -5 moves like -1.
    const int dr = (row_step > 0) - (row_step < 0);
    const int dc = (col_step > 0) - (col_step < 0);
    const CellRef here{row, col};
    if (dr == 0 && dc == 0) return here;

    std::int64_t r = std::int64_t{row} + dr;
    std::int64_t c = std::int64_t{col} + dc;
    if (!inside_sheet(r, c)) return here;
    const auto at = [](std::int64_t r, std::int64_t c) {
        return CellRef{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)};
    };
    ValueProbe holds_value(sheet);

    // Inside a run of values the jump stops at the last one before a gap. If this cell or the next
    // is empty, it goes on to the first value found instead.
    if (holds_value(row, col) && holds_value(r, c)) {
        while (inside_sheet(r + dr, c + dc) && holds_value(r + dr, c + dc)) r += dr, c += dc;
        return at(r, c);
    }

    const CellRef edge{dr > 0 ? MAX_ROW : dr < 0 ? 0 : row, dc > 0 ? MAX_COL : dc < 0 ? 0 : col};
    const std::optional<RangeRef> used = sheet.used_range();
    if (!used) return edge;
    const auto beyond_used = [&](std::int64_t r, std::int64_t c) {
        return (dr > 0 && r > used->end.row) || (dr < 0 && r < used->start.row) || (dc > 0 && c > used->end.col) ||
               (dc < 0 && c < used->start.col);
    };
    // Along one axis, nothing before the used range or beside it can hold a value.
    if (dc == 0) {
        if (col < used->start.col || col > used->end.col) return edge;
        // Skips the empty stretch before the used range: from row 0 with values starting at row
        // 99, the search begins at 99 instead of 1. A position already past that start is kept.
        if (dr > 0) r = std::max<std::int64_t>(r, used->start.row);
        if (dr < 0) r = std::min<std::int64_t>(r, used->end.row);
    } else if (dr == 0) {
        if (row < used->start.row || row > used->end.row) return edge;
        if (dc > 0) c = std::max<std::int64_t>(c, used->start.col);
        if (dc < 0) c = std::min<std::int64_t>(c, used->end.col);
    }
    for (;; r += dr, c += dc) {
        // This test comes first because the value lookup must not be given a position off the
        // sheet; stepping back once gives the last valid cell.
        if (!inside_sheet(r, c)) return at(r - dr, c - dc);
        if (beyond_used(r, c)) return edge;
        if (holds_value(r, c)) return at(r, c);
    }
}

}  // namespace orlith_engine::selection
