#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// The maths rows that divide and count whole numbers.
namespace orlith_functions::math {

// The numbers of all arguments, truncated; one below 0 or from 2^53 up is #NUM!.
orlith_core::value::ErrorOr<std::vector<std::uint64_t>> integer_args(std::span<const Arg> args);

// The binomial coefficient of whole numbers 0 <= k <= n; #NUM! on overflow.
// Below 9e15 it is rounded to a whole number, above it is the product as computed.
orlith_core::value::ErrorOr<double> binomial(double n, double k);

orlith_core::value::Value gcd(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value lcm(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value fact(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value factdouble(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value combin(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value combina(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value permut(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value permutationa(std::span<const Arg> args, Ctx& ctx);
orlith_core::value::Value multinomial(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::math
