#pragma once

#include <cstddef>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_engine/cmd/ctx.h"
#include "orlith_engine/error.h"

namespace orlith_engine::fill {

// What a fill writes into its targets.
enum class FillMode {
    Series,     // continue the lane's pattern, else each cell's own
    Alternate,  // a lone plain number counts up by one; everything else is copied
    Copy,
    Formats,  // styles only
    Values,   // values and formulas; the targets keep their styles
};

// Extends the source block into the target range on one sheet, reading every
// source before writing. A sheet past the workbook changes nothing.
orlith_core::Result<void, EngineError> fill(cmd::Ctx& ctx, std::size_t sheet, const orlith_core::addr::RangeRef& source,
                                            const orlith_core::addr::RangeRef& target, FillMode mode);

}  // namespace orlith_engine::fill
