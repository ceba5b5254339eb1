#pragma once

#include <cstddef>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"

namespace orlith_model::workbook {
class Workbook;
}

// Where a pivot table reaches its sheet. Both work on the edit transaction's
// copy of the workbook and record no changed cells: callers recalculate everything.
namespace orlith_engine::pivot {

// Rewrites the report of pivot table `pivot` of sheet `sheet` over its previous
// extent, with its styles and column widths, and rebinds its charts; gives the
// extent written. A refusal changes nothing. `replace` permits overwriting
// other data.
orlith_core::Result<orlith_core::addr::RangeRef> refresh(orlith_model::workbook::Workbook& wb, std::size_t sheet,
                                                         std::size_t pivot, bool replace);

// Empties the report's last extent and forgets it; widths and charts stay.
void clear_output(orlith_model::workbook::Workbook& wb, std::size_t sheet, std::size_t pivot);

}  // namespace orlith_engine::pivot
