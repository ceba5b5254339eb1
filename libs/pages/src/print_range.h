#pragma once

#include "orlith_core/addr.h"

namespace orlith_model::sheet {
class Sheet;
}

namespace orlith_pages {

// The range with its corners in order and inside the sheet; whole rows or
// whole columns end at the sheet's data, or shrink to their first cell when
// the data lies before them.
orlith_core::addr::RangeRef clip_to_data(orlith_core::addr::RangeRef range, const orlith_model::sheet::Sheet& sheet);

}  // namespace orlith_pages
