#pragma once

#include <cstdint>
#include <span>

#include "orlith_core/value.h"

// The reduction behind SUBTOTAL and AGGREGATE, on values the evaluator gathered.
// Function numbers 1-19 (101-111 act as 1-11); an element may be a whole array.
// Text and booleans count as values but are never read as numbers.
namespace orlith_functions::stat {

using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

Value aggregate_values(std::uint32_t function, std::span<const Value> values);
// For functions 14-19, which take k.
Value aggregate_values_k(std::uint32_t function, std::span<const Value> values, const Value& k);
// The result before normalisation; k null when not given. The first error
// among the values wins over every other check.
ErrorOr<Value> aggregate_impl(std::uint32_t function, std::span<const Value> values, const Value* k);

}  // namespace orlith_functions::stat
