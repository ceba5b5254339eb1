#pragma once

#include "orlith_core/addr.h"

namespace orlith_model::features {
struct Anchor;
}
namespace orlith_model::sheet {
class LineIndex;
class Sheet;
}

namespace orlith_pages {

// The range with its corners in order and inside the sheet; whole rows or
// whole columns end at the sheet's data, or shrink to their first cell when
// the data lies before them.
orlith_core::addr::RangeRef clip_to_data(orlith_core::addr::RangeRef range, const orlith_model::sheet::Sheet& sheet);

// The cells an object covers: from its anchor cell to the cell under its
// bottom-right corner.
orlith_core::addr::RangeRef covered(const orlith_model::features::Anchor& anchor,
                                    const orlith_model::sheet::LineIndex& rows,
                                    const orlith_model::sheet::LineIndex& cols);

}  // namespace orlith_pages
