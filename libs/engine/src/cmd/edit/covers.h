#pragma once

#include "orlith_core/addr.h"

namespace orlith_engine::cmd::edit {

// Whether the cell lies in the range, bounds included.
inline bool covers(const orlith_core::addr::RangeRef& range, orlith_core::addr::CellRef at) noexcept {
    return range.start.row <= at.row && at.row <= range.end.row && range.start.col <= at.col &&
           at.col <= range.end.col;
}

}  // namespace orlith_engine::cmd::edit
