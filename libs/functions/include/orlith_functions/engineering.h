#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

// The engineering functions: based numbers and bits.
namespace orlith_functions::engineering {

using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

// The engineering family's descriptors, in table order.
std::span<const FnSpec> specs();

// Argument 0 read as a based number of base `from` (2, 8 or 16) and written in
// base `to` (2, 8, 10 or 16), with the places of argument 1 when given.
ErrorOr<Value> convert_base(std::span<const Arg> args, int from, int to);
// Argument 0 read as a decimal number and written in base `to` (2, 8 or 16).
ErrorOr<Value> dec_to(std::span<const Arg> args, int to);
// `value` in two's complement of base `to`'s width, padded to `places` digits.
ErrorOr<Value> format_base(std::int64_t value, int to, std::optional<double> places);
// The digits of `value` in `base`, most significant first, letters upper case.
std::string to_radix(std::uint64_t value, int base);

}  // namespace orlith_functions::engineering
