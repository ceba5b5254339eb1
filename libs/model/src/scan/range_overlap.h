#pragma once

#include <algorithm>
#include <optional>

#include <orlith_core/addr.h>

namespace orlith_model::scan {

// The cells two ordered ranges share, bounds inclusive; none when they are apart.
inline std::optional<orlith_core::addr::RangeRef> overlap(const orlith_core::addr::RangeRef& a,
                                                          const orlith_core::addr::RangeRef& b) noexcept {
    const orlith_core::addr::RangeRef cut{
        {std::max(a.start.row, b.start.row), std::max(a.start.col, b.start.col)},
        {std::min(a.end.row, b.end.row), std::min(a.end.col, b.end.col)}};
    if (cut.start.row > cut.end.row || cut.start.col > cut.end.col) return std::nullopt;
    return cut;
}

}  // namespace orlith_model::scan
