/*
 * Declares the functions that the engineering spec table points to, with the small helpers they
 * share. They have one signature, arguments and context in and a Value out, so they fit one column
 * of that table. The templates move number bases into compile-time parameters, which lets one body
 * serve many rows.
 */
#pragma once

#include <cstddef>
#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/engineering.h"
#include "orlith_functions/fn_spec.h"
#include "orlith_functions/util.h"

// The implementations behind the family's rows.
namespace orlith_functions::engineering {

// An optional argument given by value: present in the call and either not blank
// or read from cells, so DEC2BIN(5,) has no places but a blank cell gives 0.
inline bool given(std::span<const Arg> args, std::size_t i) {
    // The size test has to come first because it guards the index.
    return i < args.size() && (!args[i].value.is_empty() || args[i].from_ref);
}

// Each pair of bases yields a separate function with the common signature: based<2, 16> serves
// BIN2HEX and passes 2 and 16 to convert_base.
template <int FROM, int TO>
Value based(std::span<const Arg> args, Ctx&) {
    return util::finish(convert_base(args, FROM, TO));
}
// Works like based for a decimal source, so decimal<2> serves DEC2BIN.
template <int TO>
Value decimal(std::span<const Arg> args, Ctx&) {
    return util::finish(dec_to(args, TO));
}

Value bit_and(std::span<const Arg> args, Ctx& ctx);
Value bit_or(std::span<const Arg> args, Ctx& ctx);
Value bit_xor(std::span<const Arg> args, Ctx& ctx);
Value bit_lshift(std::span<const Arg> args, Ctx& ctx);
Value bit_rshift(std::span<const Arg> args, Ctx& ctx);
Value delta(std::span<const Arg> args, Ctx& ctx);
Value gestep(std::span<const Arg> args, Ctx& ctx);

// Gives NA when a unit name is unknown or the two units differ in category.
Value convert(std::span<const Arg> args, Ctx& ctx);

Value bessel_j(std::span<const Arg> args, Ctx& ctx);
Value bessel_y(std::span<const Arg> args, Ctx& ctx);
Value bessel_i(std::span<const Arg> args, Ctx& ctx);
Value bessel_k(std::span<const Arg> args, Ctx& ctx);
// ERF's upper limit counts as given by value; ERFC serves ERFC.PRECISE too.
Value erf(std::span<const Arg> args, Ctx& ctx);
// Reads one limit and shares the path that erf takes when its upper limit is not given.
Value erf_precise(std::span<const Arg> args, Ctx& ctx);
// From 0.5 upward this takes the gamma tail directly, because 1 - erf would lose the digits of a
// small result.
Value erfc(std::span<const Arg> args, Ctx& ctx);

Value complex(std::span<const Arg> args, Ctx& ctx);
Value im_abs(std::span<const Arg> args, Ctx& ctx);
Value im_imaginary(std::span<const Arg> args, Ctx& ctx);
Value im_real(std::span<const Arg> args, Ctx& ctx);
Value im_argument(std::span<const Arg> args, Ctx& ctx);
Value im_conjugate(std::span<const Arg> args, Ctx& ctx);
Value im_cos(std::span<const Arg> args, Ctx& ctx);
Value im_cosh(std::span<const Arg> args, Ctx& ctx);
Value im_cot(std::span<const Arg> args, Ctx& ctx);
Value im_csc(std::span<const Arg> args, Ctx& ctx);
Value im_csch(std::span<const Arg> args, Ctx& ctx);
Value im_div(std::span<const Arg> args, Ctx& ctx);
Value im_exp(std::span<const Arg> args, Ctx& ctx);
Value im_ln(std::span<const Arg> args, Ctx& ctx);
Value im_log10(std::span<const Arg> args, Ctx& ctx);
Value im_log2(std::span<const Arg> args, Ctx& ctx);
Value im_power(std::span<const Arg> args, Ctx& ctx);
Value im_product(std::span<const Arg> args, Ctx& ctx);
Value im_sec(std::span<const Arg> args, Ctx& ctx);
Value im_sech(std::span<const Arg> args, Ctx& ctx);
Value im_sin(std::span<const Arg> args, Ctx& ctx);
Value im_sinh(std::span<const Arg> args, Ctx& ctx);
Value im_sqrt(std::span<const Arg> args, Ctx& ctx);
Value im_sub(std::span<const Arg> args, Ctx& ctx);
Value im_sum(std::span<const Arg> args, Ctx& ctx);
Value im_tan(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::engineering
