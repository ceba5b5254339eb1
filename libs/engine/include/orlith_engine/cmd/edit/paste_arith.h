#pragma once

#include <string_view>

#include "orlith_core/date.h"
#include "orlith_model/store/cell.h"

namespace orlith_engine::cmd::edit {

// Combines a pasted cell without formula with the target's old cell, the old
// value on the left: "add", "subtract", "multiply" or "divide"; any other word
// keeps the pasted value. `pictures`: the source or the target shows an
// in-cell picture, which makes the result #VALUE! (the caller drops the
// picture). A target formula is wrapped to apply the operation itself.
// Text targets read as numbers in `system`.
orlith_model::cell::Cell paste_operation(std::string_view word, const orlith_model::cell::Cell& old_cell,
                                         orlith_model::cell::Cell pasted, bool pictures,
                                         orlith_core::date::DateSystem system);

}  // namespace orlith_engine::cmd::edit
