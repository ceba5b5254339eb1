/*
 * Rewrites one formula reference so that it follows its cells through a sheet edit, or yields
 * nothing when those cells are deleted or pushed off the sheet. adjust_ref picks the path:
 * inserted or deleted lines and cells become a one-axis LineEdit that apply_lines applies to the
 * reference, while moves shift both axes in apply_move. Positions are computed as signed 64-bit
 * values and narrowed to 32 bits once they are known to fit. The sheet the edit happened on is not
 * compared with the reference's sheet here, so callers have to settle that first.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include "orlith_formula/adjust.h"

namespace orlith_formula::adjust {

using ast::LineSpan;
using ast::RefAnchor;
using ast::RefKind;
using ast::Reference;
using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;

namespace {

// Lines inserted or deleted on one axis; indexes are 64-bit so sums cannot wrap.
struct LineEdit {
    std::int64_t at = 0;
    std::int64_t count = 0;
    bool insert = false;
    bool cols = false;

    std::int64_t max() const noexcept { return cols ? MAX_COL : MAX_ROW; }
};

struct Interval {
    std::int64_t lo = 0;
    std::int64_t hi = 0;
};

// Gives the new position of a single line, or nothing when it was deleted or pushed past the end.
// Deleting 2 lines at 3 leaves index 2 alone, drops 3 and 4, and turns 5 into 3.
std::optional<std::int64_t> edit_index(std::int64_t i, const LineEdit& e) noexcept {
    if (e.insert) {
        if (i < e.at) return i;
        // max() is itself a valid index, so a line landing exactly on it is kept.
        if (i + e.count > e.max()) return std::nullopt;
        return i + e.count;
    }
    if (i < e.at) return i;
    if (i < e.at + e.count) return std::nullopt;
    return i - e.count;
}

// A range keeps what survives: inserted lines inside it widen it (cut at the sheet's
// end), deleted lines shrink it to the nearest surviving line.
std::optional<Interval> edit_interval(Interval v, const LineEdit& e) noexcept {
    Interval out;
    if (e.insert) {
        // An insert at the first line moves the whole range instead of widening it: for 2..5, two
        // lines inserted at 2 give 4..7, while two inserted at 3 give 2..7.
        out.lo = v.lo >= e.at ? v.lo + e.count : v.lo;
        out.hi = std::min(v.hi >= e.at ? v.hi + e.count : v.hi, e.max());
    } else {
        const std::int64_t end = e.at + e.count;  // one past the deleted band
        // Deleting 3..5 makes end 6: a range 4..8 becomes 3..5, because its start falls to the
        // band's first line and its end drops by 3, and a range 2..4 becomes 2..2.
        out.lo = v.lo < e.at ? v.lo : v.lo < end ? e.at : v.lo - e.count;
        out.hi = v.hi < e.at ? v.hi : v.hi < end ? e.at - 1 : v.hi - e.count;
    }
    // When both ends lie in the deleted band, lo becomes e.at and hi becomes e.at - 1, so the
    // crossing marks an empty result. The same test catches an insert that pushes lo beyond the
    // capped hi.
    if (out.lo > out.hi) return std::nullopt;
    return out;
}

// Returns a reference so that callers can read and write the edited axis alike; the anchor's other
// axis stays as it was.
std::uint32_t& axis_of(RefAnchor& a, bool cols) noexcept { return cols ? a.col : a.row; }

std::optional<RefKind> apply_lines(const RefKind& kind, const LineEdit& e) {
    switch (kind.kind()) {
        case RefKind::Cell: {
            RefAnchor a = kind.first();
            const auto moved = edit_index(axis_of(a, e.cols), e);
            if (!moved) return std::nullopt;
            axis_of(a, e.cols) = static_cast<std::uint32_t>(*moved);
            return RefKind::cell(a);
        }
        case RefKind::Range: {
            RefAnchor a = kind.first();
            RefAnchor b = kind.second();
            const std::int64_t x = axis_of(a, e.cols);
            const std::int64_t y = axis_of(b, e.cols);
            // The two ends may be stored in either order, but edit_interval needs lo <= hi. The
            // smaller result goes into `a`, so a pair reversed on this axis comes out in order.
            const auto v = edit_interval({std::min(x, y), std::max(x, y)}, e);
            if (!v) return std::nullopt;
            axis_of(a, e.cols) = static_cast<std::uint32_t>(v->lo);
            axis_of(b, e.cols) = static_cast<std::uint32_t>(v->hi);
            return RefKind::range(a, b);
        }
        case RefKind::Rows:
        case RefKind::Cols: {
            // Whole rows ignore column edits and whole columns row edits.
            if ((kind.kind() == RefKind::Cols) != e.cols) return kind;
            LineSpan lines = kind.lines();
            const std::int64_t x = lines.first;
            const std::int64_t y = lines.last;
            const auto v = edit_interval({std::min(x, y), std::max(x, y)}, e);
            if (!v) return std::nullopt;
            lines.first = static_cast<std::uint32_t>(v->lo);
            lines.last = static_cast<std::uint32_t>(v->hi);
            return e.cols ? RefKind::cols(lines) : RefKind::rows(lines);
        }
    }
    return kind;
}

// Orders each axis on its own, so any two opposite corners give the top-left and bottom-right
// ones. contains and the band counts in apply_cells rely on start <= end.
RangeRef normalized(RangeRef r) noexcept {
    return RangeRef{{std::min(r.start.row, r.end.row), std::min(r.start.col, r.end.col)},
                    {std::max(r.start.row, r.end.row), std::max(r.start.col, r.end.col)}};
}

bool contains(const RangeRef& outer, const RangeRef& inner) noexcept {
    return inner.start.row >= outer.start.row && inner.end.row <= outer.end.row &&
           inner.start.col >= outer.start.col && inner.end.col <= outer.end.col;
}

// Cells inserted or deleted over `band`: only references lying wholly across the band
// (in its rows for a horizontal shift, its columns for a vertical one) follow the shift.
std::optional<RefKind> apply_cells(const Reference& ref, RangeRef band, bool horizontal, bool insert) {
    band = normalized(band);
    const RangeRef covered = ref.range();
    LineEdit e;
    e.insert = insert;
    e.cols = horizontal;
    if (horizontal) {
        // A reference that sticks out of the band is returned unchanged rather than dropped, since
        // only part of it would shift.
        if (covered.start.row < band.start.row || covered.end.row > band.end.row) return ref.kind;
        e.at = band.start.col;
        // Both ends of the band are included, so columns 2 to 4 count as 3.
        e.count = std::int64_t{band.end.col} - band.start.col + 1;
    } else {
        if (covered.start.col < band.start.col || covered.end.col > band.end.col) return ref.kind;
        e.at = band.start.row;
        e.count = std::int64_t{band.end.row} - band.start.row + 1;
    }
    return apply_lines(ref.kind, e);
}

// Shifts an index and yields nothing outside 0..max, both ends included; the widening first lets a
// negative offset show up as a negative result.
std::optional<std::uint32_t> offset_index(std::uint32_t i, std::int64_t by, std::int64_t max) noexcept {
    const std::int64_t moved = std::int64_t{i} + by;
    if (moved < 0 || moved > max) return std::nullopt;
    return static_cast<std::uint32_t>(moved);
}

std::optional<RefAnchor> offset_anchor(RefAnchor a, std::int64_t dr, std::int64_t dc) noexcept {
    const auto row = offset_index(a.row, dr, MAX_ROW);
    const auto col = offset_index(a.col, dc, MAX_COL);
    if (!row || !col) return std::nullopt;
    a.row = *row;
    a.col = *col;
    return a;
}

// A block moved by cut and paste: only references wholly inside it go along.
std::optional<Reference> apply_move(const Reference& ref, RangeRef from, CellRef to,
                                    const orlith_core::SharedStr* to_sheet) {
    from = normalized(from);
    if (!contains(from, ref.range())) return ref;
    // `to` is the new top-left corner of the block, so the offset is taken from the normalized
    // start: a block moved from row 4 to row 10 has dr 6 and takes row 5 to row 11.
    const std::int64_t dr = std::int64_t{to.row} - from.start.row;
    const std::int64_t dc = std::int64_t{to.col} - from.start.col;
    Reference out = ref;
    // With no target sheet given, the reference keeps the sheet it was written with.
    if (to_sheet) out.sheet = ast::SheetSel::one(*to_sheet);
    switch (ref.kind.kind()) {
        case RefKind::Cell: {
            const auto a = offset_anchor(ref.kind.first(), dr, dc);
            if (!a) return std::nullopt;
            out.kind = RefKind::cell(*a);
            return out;
        }
        case RefKind::Range: {
            const auto a = offset_anchor(ref.kind.first(), dr, dc);
            const auto b = offset_anchor(ref.kind.second(), dr, dc);
            // Losing either corner loses the whole range; a move does not trim it the way inserted
            // lines do.
            if (!a || !b) return std::nullopt;
            out.kind = RefKind::range(*a, *b);
            return out;
        }
        case RefKind::Rows:
        case RefKind::Cols: {
            const bool rows = ref.kind.kind() == RefKind::Rows;
            LineSpan lines = ref.kind.lines();
            const auto first = offset_index(lines.first, rows ? dr : dc, rows ? MAX_ROW : MAX_COL);
            const auto last = offset_index(lines.last, rows ? dr : dc, rows ? MAX_ROW : MAX_COL);
            if (!first || !last) return std::nullopt;
            lines.first = *first;
            lines.last = *last;
            out.kind = rows ? RefKind::rows(lines) : RefKind::cols(lines);
            return out;
        }
    }
    return out;
}

// Joins the adjusted kind to the original sheet and passes an empty result through.
std::optional<Reference> with_kind(const Reference& ref, std::optional<RefKind> kind) {
    if (!kind) return std::nullopt;
    return Reference{ref.sheet, *kind};
}

}  // namespace

std::optional<Reference> adjust_ref(const Reference& ref, const Edit& edit) {
    return std::visit(
        [&](const auto& e) -> std::optional<Reference> {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, Edit::InsertLines> || std::is_same_v<E, Edit::DeleteLines>) {
                // Returning early keeps the reference exactly as written; apply_lines would
                // reorder a reversed range even for zero lines.
                if (e.count == 0) return ref;
                const LineEdit lines{e.at, e.count, std::is_same_v<E, Edit::InsertLines>, e.cols};
                return with_kind(ref, apply_lines(ref.kind, lines));
            } else if constexpr (std::is_same_v<E, Edit::InsertCells>) {
                // The flag doubles as the axis: when shift_right is false the cells shift
                // vertically, and shift_left works the same way for deletions.
                return with_kind(ref, apply_cells(ref, e.range, e.shift_right, true));
            } else if constexpr (std::is_same_v<E, Edit::DeleteCells>) {
                return with_kind(ref, apply_cells(ref, e.range, e.shift_left, false));
            } else if constexpr (std::is_same_v<E, Edit::Move>) {
                return apply_move(ref, e.from, e.to, nullptr);
            } else {
                // The pointer refers into `edit`, which outlives this call.
                return apply_move(ref, e.from, e.to, &e.sheet);
            }
        },
        edit.value);
}

}  // namespace orlith_formula::adjust
