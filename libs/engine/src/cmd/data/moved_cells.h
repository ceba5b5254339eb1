#pragma once

#include <cstddef>
#include <cstdint>

#include "orlith_core/addr.h"
#include "orlith_engine/cmd/ctx.h"
#include "orlith_model/store/cell.h"

// What the commands that move cells inside a range share.
namespace orlith_engine::cmd::data {

// A formula moved by (rows, cols): relative references follow, one pushed off
// the sheet becomes #REF!; without relative references the handle is kept.
orlith_model::cell::FormulaRef moved_formula(const orlith_model::cell::FormulaRef& formula, std::int64_t rows,
                                             std::int64_t cols);

// Lists every cell of the range as changed, or, past the refit limit, none
// and asks for a recalculation of everything.
void mark_range_changed(Ctx& ctx, std::size_t sheet, const orlith_core::addr::RangeRef& range);

}  // namespace orlith_engine::cmd::data
