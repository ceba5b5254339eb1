#pragma once

#include <cstddef>
#include <cstdint>

#include "orlith_calc/eval/function_ref.h"
#include "orlith_core/date.h"
#include "orlith_core/value.h"
#include "orlith_formula/ast.h"

namespace orlith_calc::eval {

using orlith_core::date::DateSystem;
using orlith_core::value::Array;
using orlith_core::value::Value;
using orlith_formula::ast::BinOp;

// The most cells an operator or broadcast result may hold.
inline constexpr std::uint64_t MAX_RESULT_CELLS = 10'000'000;

enum class UnaryOp : std::uint8_t { Neg, Plus, Percent };

// One of the twelve value operators on two values that are not arrays.
Value binary_scalar(BinOp op, const Value& left, const Value& right, DateSystem system);
// The same with arrays broadcast against each other or against a single value.
Value binary_values(BinOp op, const Value& left, const Value& right, DateSystem system);
// -x, +x or x%, element by element over an array; with keep_text a text stays as it is.
Value map_unary(const Value& value, UnaryOp op, bool keep_text, DateSystem system);

// The element of v at position (r, c) of a broadcast result: v itself when it is
// no array, #N/A where the position lies outside the array.
const Value& broadcast_at(const Value& v, std::size_t r, std::size_t c);

using Elementwise2 = FunctionRef<Value(const Value&, const Value&)>;
using Elementwise3 = FunctionRef<Value(const Value&, const Value&, const Value&)>;

// `f` over the broadcast elements of two values; a value that is no array stands
// at every position, a position outside an array reads #N/A.
Value zip2(const Value& a, const Value& b, Elementwise2 f);
// The same over a condition array and two values.
Value zip3(const Array& cond, const Value& a, const Value& b, Elementwise3 f);

}  // namespace orlith_calc::eval
