#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

// The engineering functions: based numbers, bits and complex numbers as text.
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

// A complex number.
struct Cx {
    double re = 0;
    double im = 0;
    static Cx add(Cx a, Cx b) noexcept { return {a.re + b.re, a.im + b.im}; }
    static Cx mul(Cx a, Cx b) noexcept { return {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im}; }
};

// A complex number read from a value, with its suffix ('i' or 'j') if it had one.
struct ReadCx {
    Cx z;
    std::optional<char> suffix;
};

// A plain decimal number with no white space; none when unreadable or not finite.
std::optional<double> parse_real(std::string_view text);
ErrorOr<ReadCx> cx_of(const Value& value);
// Argument i reduced to a scalar and read; past the last argument it is 0.
ErrorOr<ReadCx> cx_arg(std::span<const Arg> args, std::size_t i);
// The text of re + im·suffix, each part to 15 significant digits; #NUM! when not finite.
ErrorOr<Value> fmt_complex(char suffix, double re, double im);
// IMSUM and IMPRODUCT: every value combined with `op`, starting from (start, 0).
ErrorOr<Value> im_fold(std::span<const Arg> args, Cx (*op)(Cx, Cx), double start);

}  // namespace orlith_functions::engineering
