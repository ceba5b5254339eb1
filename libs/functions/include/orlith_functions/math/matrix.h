#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// The maths rows that work on whole matrices.
namespace orlith_functions::math {

// Numbers in row-major order: element (r, c) is data[r * cols + c].
struct Matrix {
    std::size_t rows = 0;
    std::size_t cols = 0;
    std::vector<double> data;
};

// An argument read as an array of numbers. The first element in row-major order
// that is not a number decides: an error is itself, anything else #VALUE!.
orlith_core::value::ErrorOr<Matrix> matrix(const orlith_core::value::Value& argument);

// A rows x cols array of the numbers, each one that is not finite as #NUM!;
// #NUM! beyond the array-cell limit.
orlith_core::value::ErrorOr<orlith_core::value::Value> to_value_array(std::size_t rows, std::size_t cols,
                                                                      std::span<const double> numbers);

orlith_core::value::Value mmult(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value mdeterm(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value minverse(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value munit(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::math
