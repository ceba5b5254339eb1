/*
 * Implements the two value types behind a formula reference: a sheet selector that shares its
 * names through a counted heap block, and a cell, range, row or column shape packed into two
 * corners plus absolute flags. The factories fill both corners, so moving, bounds checking and
 * conversion to a rectangle can treat the shapes alike. A caller asks can_move before moved, since
 * moved itself does no checking.
 */
#include "orlith_formula/reference.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace orlith_formula::ast {

using orlith_core::SharedStr;
using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;

struct SheetSel::Names {
    std::atomic<std::uint32_t> count{1};
    bool span = false;
    SharedStr first;
    SharedStr last;
};

SheetSel SheetSel::one(SharedStr name) {
    return SheetSel(new Names{{1}, false, std::move(name), {}});
}

SheetSel SheetSel::span(SharedStr first, SharedStr last) {
    return SheetSel(new Names{{1}, true, std::move(first), std::move(last)});
}

SheetSel::SheetSel(const SheetSel& other) noexcept : names_(other.names_) {
    // Relaxed order is enough because the copier already holds a count, so the block cannot vanish
    // meanwhile.
    if (names_) names_->count.fetch_add(1, std::memory_order_relaxed);
}

SheetSel& SheetSel::operator=(const SheetSel& other) noexcept {
    SheetSel copy(other);
    std::swap(names_, copy.names_);
    return *this;
}

SheetSel& SheetSel::operator=(SheetSel&& other) noexcept {
    std::swap(names_, other.names_);
    return *this;
}

SheetSel::~SheetSel() {
    // The last owner must see what other threads did with the block before deleting it, hence
    // acquire and release on the decrement.
    if (names_ && names_->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete names_;
}

SheetSel::Kind SheetSel::kind() const noexcept {
    // A null block stands for the current sheet, so that case needs no allocation.
    if (!names_) return Current;
    return names_->span ? Span : One;
}

std::string_view SheetSel::first() const noexcept { return names_ ? names_->first.view() : std::string_view(); }
std::string_view SheetSel::last() const noexcept { return names_ ? names_->last.view() : std::string_view(); }

bool operator==(const SheetSel& a, const SheetSel& b) noexcept {
    if (a.names_ == b.names_) return true;
    // Separate blocks are equal when kind and names match exactly; comparing kinds keeps a null
    // selector apart from one whose name is empty.
    return a.kind() == b.kind() && a.first() == b.first() && a.last() == b.last();
}

RefKind RefKind::cell(RefAnchor a) noexcept {
    RefKind k;
    k.row_[0] = k.row_[1] = a.row;
    // Clamping keeps a column too large for 16 bits out of range: a plain cast would turn 65536
    // into 0, a real column.
    k.col_[0] = k.col_[1] = static_cast<std::uint16_t>(std::min<std::uint32_t>(a.col, UINT16_MAX));
    k.abs_ = static_cast<std::uint8_t>((a.row_abs ? 0b0101 : 0) | (a.col_abs ? 0b1010 : 0));
    return k;
}

RefKind RefKind::range(RefAnchor first, RefAnchor second) noexcept {
    RefKind k;
    k.kind_ = Range;
    const RefAnchor corners[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        k.row_[i] = corners[i].row;
        k.col_[i] = static_cast<std::uint16_t>(std::min<std::uint32_t>(corners[i].col, UINT16_MAX));
        // Corner i keeps its row flag in bit 2i and its column flag in bit 2i + 1, so the second
        // corner of $A$1:B$2 sets bit 2.
        k.abs_ |= static_cast<std::uint8_t>((corners[i].row_abs ? 1 : 0) << (2 * i));
        k.abs_ |= static_cast<std::uint8_t>((corners[i].col_abs ? 1 : 0) << (2 * i + 1));
    }
    return k;
}

RefKind RefKind::rows(LineSpan rows) noexcept {
    RefKind k = range({rows.first, 0, rows.first_abs, false}, {rows.last, 0, rows.last_abs, false});
    k.kind_ = Rows;
    return k;
}

RefKind RefKind::cols(LineSpan cols) noexcept {
    RefKind k = range({0, cols.first, false, cols.first_abs}, {0, cols.last, false, cols.last_abs});
    k.kind_ = Cols;
    return k;
}

LineSpan RefKind::lines() const noexcept {
    const RefAnchor a = anchor(0);
    const RefAnchor b = anchor(1);
    if (kind_ == Cols) return LineSpan{a.col, b.col, a.col_abs, b.col_abs};
    return LineSpan{a.row, b.row, a.row_abs, b.row_abs};
}

RefKind RefKind::moved(RefShift shift) const noexcept {
    RefKind k = *this;
    for (int i = 0; i < 2; ++i) {
        // Unsigned wrap-around: callers only move anchors to cells that exist.
        if (row_moves(i)) k.row_[i] = row_[i] + static_cast<std::uint32_t>(shift.rows);
        if (col_moves(i)) k.col_[i] = static_cast<std::uint16_t>(col_[i] + static_cast<std::uint32_t>(shift.cols));
    }
    return k;
}

bool RefKind::can_move(RefShift shift) const noexcept {
    const auto fits = [](std::uint32_t index, std::int32_t by, std::uint32_t max) {
        // Widened to 64 bits so the sum cannot wrap before the test; row 0 moved by -1 gives -1
        // and is refused.
        const std::int64_t moved = std::int64_t{index} + by;
        return moved >= 0 && moved <= std::int64_t{max};
    };
    for (int i = 0; i < 2; ++i) {
        if (row_moves(i) && !fits(row_[i], shift.rows, MAX_ROW)) return false;
        if (col_moves(i) && !fits(col_[i], shift.cols, MAX_COL)) return false;
    }
    return true;
}

RangeRef Reference::range() const noexcept { return kind.range(); }

RangeRef RefKind::range() const noexcept {
    const RefAnchor a = first();
    const RefAnchor b = second();
    switch (kind_) {
        case Cell:
        case Range:
            // Corners may be stored in either order, so each axis is sorted alone: A5:B1 yields
            // A1:B5.
            return RangeRef{CellRef{std::min(a.row, b.row), std::min(a.col, b.col)},
                            CellRef{std::max(a.row, b.row), std::max(a.col, b.col)}};
        case Rows:
            return RangeRef{CellRef{std::min(a.row, b.row), 0}, CellRef{std::max(a.row, b.row), MAX_COL}};
        case Cols:
            return RangeRef{CellRef{0, std::min(a.col, b.col)}, CellRef{MAX_ROW, std::max(a.col, b.col)}};
    }
    return RangeRef{};
}

}  // namespace orlith_formula::ast
