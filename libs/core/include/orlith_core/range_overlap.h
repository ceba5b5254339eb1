#pragma once

#include "orlith_core/addr.h"

namespace orlith_core::addr {

// Whether two rectangles share a cell; each has its start at the top-left.
constexpr bool overlaps(const RangeRef& a, const RangeRef& b) noexcept {
    return a.start.row <= b.end.row && b.start.row <= a.end.row && a.start.col <= b.end.col &&
           b.start.col <= a.end.col;
}

// Rows times columns, in 64 bits.
constexpr std::uint64_t cell_count(const RangeRef& range) noexcept {
    return (std::uint64_t{range.end.row} - range.start.row + 1) * (std::uint64_t{range.end.col} - range.start.col + 1);
}

// Whether the cell at (row, col) lies in the range.
constexpr bool contains(const RangeRef& range, std::uint32_t row, std::uint32_t col) noexcept {
    return range.start.row <= row && row <= range.end.row && range.start.col <= col && col <= range.end.col;
}

}  // namespace orlith_core::addr
