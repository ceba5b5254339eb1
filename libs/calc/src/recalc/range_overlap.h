#pragma once

#include <algorithm>
#include <optional>

#include "orlith_core/addr.h"

namespace orlith_calc::recalc {

// The cells two ranges share.
inline std::optional<orlith_core::addr::RangeRef> intersection(const orlith_core::addr::RangeRef& a,
                                                               const orlith_core::addr::RangeRef& b) noexcept {
    const orlith_core::addr::RangeRef both{{std::max(a.start.row, b.start.row), std::max(a.start.col, b.start.col)},
                                           {std::min(a.end.row, b.end.row), std::min(a.end.col, b.end.col)}};
    if (both.start.row > both.end.row || both.start.col > both.end.col) return std::nullopt;
    return both;
}

}  // namespace orlith_calc::recalc
