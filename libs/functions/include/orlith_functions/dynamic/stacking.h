#pragma once

#include <span>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

// TOROW, TOCOL, WRAPROWS, WRAPCOLS, VSTACK and HSTACK: arrays flattened,
// folded and joined.
namespace orlith_functions::dynamic {

// The elements of the array argument in row order (column order when
// scan_by_column), without blanks when ignore has bit 1 and errors with bit 2.
orlith_core::value::ErrorOr<std::vector<orlith_core::value::Value>> flat_filtered(std::span<const Arg> args);

// WRAPROWS (rows) or WRAPCOLS: a vector cut into lines of wrap_count elements.
orlith_core::value::ErrorOr<orlith_core::value::Value> wrap(std::span<const Arg> args, bool rows);

orlith_core::value::ErrorOr<orlith_core::value::Value> vstack(std::span<const Arg> args);
orlith_core::value::ErrorOr<orlith_core::value::Value> hstack(std::span<const Arg> args);

}  // namespace orlith_functions::dynamic
