#pragma once

#include <cstddef>
#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// SEQUENCE and RANDARRAY: arrays of a size given by their first two arguments.
namespace orlith_functions::dynamic {

struct Dims {
    std::size_t rows;
    std::size_t cols;
};

// The size at arguments 0 and 1, each 1 when not given: #VALUE! when not
// finite or negative, #CALC! when 0, #NUM! beyond the row, column or cell limit.
orlith_core::value::ErrorOr<Dims> dims(std::span<const Arg> args);

orlith_core::value::ErrorOr<orlith_core::value::Value> sequence(std::span<const Arg> args);
// Draws rows x columns numbers from ctx, in row order, after every check.
orlith_core::value::ErrorOr<orlith_core::value::Value> randarray(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::dynamic
