#pragma once

#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

// TAKE, DROP, CHOOSEROWS, CHOOSECOLS and EXPAND: a block cut out of an array,
// or the array grown with a pad value.
namespace orlith_functions::dynamic {

// TAKE (take) or DROP: counts from the start, or from the end when negative.
orlith_core::value::ErrorOr<orlith_core::value::Value> take_drop(std::span<const Arg> args, bool take);

// CHOOSEROWS (rows) or CHOOSECOLS: lines by position, negative from the end.
orlith_core::value::ErrorOr<orlith_core::value::Value> choose_lines(std::span<const Arg> args, bool rows);

orlith_core::value::ErrorOr<orlith_core::value::Value> expand(std::span<const Arg> args);

}  // namespace orlith_functions::dynamic
