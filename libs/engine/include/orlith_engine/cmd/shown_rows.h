#pragma once

#include <span>
#include <vector>

#include "orlith_core/addr.h"

namespace orlith_model::sheet {
class Sheet;
}

namespace orlith_engine::cmd {

// The parts of `ranges` on rows no filter hides: each range cut into bands of
// consecutive rows around its filtered rows, so that commands on a selection
// leave the rows out of sight alone. Rows hidden by hand stay in.
std::vector<orlith_core::addr::RangeRef> unfiltered_parts(const orlith_model::sheet::Sheet& sheet,
                                                          std::span<const orlith_core::addr::RangeRef> ranges);

}  // namespace orlith_engine::cmd
