#pragma once

// Where a report goes and whether it may go there: the steps of a refresh
// that run before anything is written.

#include <cstddef>
#include <optional>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_engine/pivot/compute.h"
#include "orlith_model/features/pivot.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::pivot {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

bool holds(const RangeRef& range, CellRef at) noexcept;

// The extent the report was last written to, when it can be one this engine
// wrote: inside the sheet, no larger than a report grid, holding the anchor.
// A document may carry any extent, and an untrusted one would wipe user data.
std::optional<RangeRef> trusted_extent(const orlith_model::features::PivotTable& pivot) noexcept;

// The cells the report covers, with the filter block above the anchor when
// there is room; the fit message when it leaves the sheet.
orlith_core::Result<RangeRef> target_range(const orlith_model::features::PivotTable& pivot, const Output& output);

// The first refusal of the place: another report, protection, the source, a
// table, or (unless `replace`) data outside the report's own extent.
orlith_core::Result<void> check_place(const orlith_model::workbook::Workbook& wb, std::size_t sheet,
                                      std::size_t pivot, const RangeRef& target, bool replace);

}  // namespace orlith_engine::pivot
