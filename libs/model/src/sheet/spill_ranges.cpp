#include "orlith_model/sheet/spill_ranges.h"

#include <bit>

#include "orlith_core/range_overlap.h"

namespace orlith_model::sheet {

// Rows form a fixed binary tree: the block of level h numbered b holds rows
// b * 2^h to (b + 1) * 2^h - 1. A range sits in the smallest block that holds all
// its rows. Every range of one block then crosses that block's middle row (or,
// at level 0, its one row), so no two of them share a column: sorted by first
// column, the only one that can hold a column is the last starting at or before
// it. A lookup therefore costs one search per level in use, at most 21.

namespace {

using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;

static_assert(MAX_ROW < (1u << 20) && MAX_COL < (1u << 16), "block keys pack rows in 20 bits, columns in 16");

std::uint32_t level(const RangeRef& range) noexcept {
    return static_cast<std::uint32_t>(std::bit_width(range.start.row ^ range.end.row));
}

// Level, block, then column: the key of a range's block at its first column, or
// of the position (row, col) within its block of level h.
std::uint64_t block_key(std::uint32_t h, std::uint32_t row, std::uint32_t col) noexcept {
    return std::uint64_t{h} << 40 | std::uint64_t{row >> h} << 16 | col;
}

std::uint64_t block_key(const RangeRef& range) noexcept {
    return block_key(level(range), range.start.row, range.start.col);
}

bool intersects(const RangeRef& a, const RangeRef& b) noexcept {
    return a.start.row <= b.end.row && b.start.row <= a.end.row && a.start.col <= b.end.col &&
           b.start.col <= a.end.col;
}

// The range an array covers from the anchor, or none when it has no rows or
// columns or would leave the sheet.
std::optional<RangeRef> covered(CellRef anchor, const Array& values) noexcept {
    if (anchor.row > MAX_ROW || anchor.col > MAX_COL || values.rows == 0 || values.cols == 0) return std::nullopt;
    if (values.rows - 1 > MAX_ROW - anchor.row || values.cols - 1 > MAX_COL - anchor.col) return std::nullopt;
    return RangeRef{anchor, {anchor.row + static_cast<std::uint32_t>(values.rows - 1),
                             anchor.col + static_cast<std::uint32_t>(values.cols - 1)}};
}

const Value& empty_value() noexcept {
    static const Value empty;
    return empty;
}

}  // namespace

const Spill* SpillRanges::find(CellRef anchor) const noexcept {
    auto range = ranges_.find(anchor);
    if (range == ranges_.end()) return nullptr;
    auto block = blocks_.find(block_key(range->second));
    return block == blocks_.end() ? nullptr : &block->second;
}

const Spill* SpillRanges::covering(std::uint32_t row, std::uint32_t col) const noexcept {
    for (std::uint32_t levels = levels_; levels != 0; levels &= levels - 1) {
        const std::uint64_t key = block_key(static_cast<std::uint32_t>(std::countr_zero(levels)), row, col);
        auto it = blocks_.upper_bound(key);
        if (it == blocks_.begin()) continue;
        --it;
        if (it->first >> 16 == key >> 16 && contains(it->second.range, row, col)) return &it->second;
    }
    return nullptr;
}

const Value* SpillRanges::value_at(std::uint32_t row, std::uint32_t col) const noexcept {
    const Spill* spill = covering(row, col);
    if (!spill) return nullptr;
    const CellRef anchor = spill->range.start;
    if (anchor.row == row && anchor.col == col) return nullptr;
    const Value* element = spill->values->at(row - anchor.row, col - anchor.col);
    return element ? element : &empty_value();
}

bool SpillRanges::set(CellRef anchor, orlith_core::Shared<Array> values) {
    const std::optional<RangeRef> range = covered(anchor, *values);
    if (!range || meets_other(*range, anchor)) return false;
    if (auto old = ranges_.find(anchor); old != ranges_.end()) remove_block(old->second);
    blocks_.emplace(block_key(*range), Spill{*range, std::move(values)});
    levels_ |= 1u << level(*range);
    ranges_.insert_or_assign(anchor, *range);
    return true;
}

std::optional<RangeRef> SpillRanges::erase(CellRef anchor) {
    auto it = ranges_.find(anchor);
    if (it == ranges_.end()) return std::nullopt;
    const RangeRef range = it->second;
    remove_block(range);
    ranges_.erase(it);
    return range;
}

void SpillRanges::clear() noexcept {
    ranges_.clear();
    blocks_.clear();
    levels_ = 0;
}

bool SpillRanges::meets_other(const RangeRef& range, CellRef anchor) const noexcept {
    for (std::uint32_t levels = levels_; levels != 0; levels &= levels - 1) {
        const auto h = static_cast<std::uint32_t>(std::countr_zero(levels));
        // The blocks of level h that share a row with the range.
        auto it = blocks_.lower_bound(block_key(h, range.start.row, 0));
        auto last = blocks_.upper_bound(block_key(h, range.end.row, 0xFFFF));
        for (; it != last; ++it)
            if (it->second.range.start != anchor && intersects(it->second.range, range)) return true;
    }
    return false;
}

void SpillRanges::remove_block(const RangeRef& range) noexcept {
    blocks_.erase(block_key(range));
    const std::uint32_t h = level(range);
    auto next = blocks_.lower_bound(std::uint64_t{h} << 40);
    if (next == blocks_.end() || next->first >> 40 != h) levels_ &= ~(1u << h);
}

}  // namespace orlith_model::sheet
