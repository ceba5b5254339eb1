#pragma once

#include "orlith_core/addr.h"

namespace orlith_core::addr {

// Whether two rectangles share a cell; each has its start at the top-left.
constexpr bool overlaps(const RangeRef& a, const RangeRef& b) noexcept {
    return a.start.row <= b.end.row && b.start.row <= a.end.row && a.start.col <= b.end.col &&
           b.start.col <= a.end.col;
}

}  // namespace orlith_core::addr
