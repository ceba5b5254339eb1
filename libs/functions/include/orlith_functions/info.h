#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

// The logical and information functions.
namespace orlith_functions::info {

// The family's descriptors, in table order.
std::span<const FnSpec> specs();

// Whether argument position i (from 0) of a conditional is lifted over arrays.
using LiftTest = bool (*)(std::size_t position);
// A conditional's choice among its argument values.
using Body = orlith_core::value::ErrorOr<orlith_core::value::Value> (*)(
    std::span<const orlith_core::value::Value> values);

// Runs a conditional's body. With no array at a lifted position it runs once and
// a blank result is 0. Otherwise it runs once per cell of the shape spanned by
// every array argument, lifted or not, each array giving its element there (a
// single row or column repeats, #N/A outside); blank cells stay blank, and more
// than 10,000,000 cells are #NUM!.
orlith_core::value::ErrorOr<orlith_core::value::Value> drive(std::span<const Arg> args, LiftTest lifted,
                                                             Body body);

// The truth values that AND, OR and XOR combine, in argument and row order. Texts
// and blanks from cells or inside arrays are skipped; the first error is the
// result, and so is #VALUE! when nothing is left.
orlith_core::value::ErrorOr<std::vector<bool>> logicals(std::span<const Arg> args);

// The integer part of argument 0 modulo 2 (0 or 1), read like a number argument;
// beyond 2^53 in magnitude is #NUM!.
orlith_core::value::ErrorOr<std::int64_t> parity(std::span<const Arg> args);

}  // namespace orlith_functions::info
