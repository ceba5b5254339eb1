/*
 * Converts whole numbers to text in a radix from 2 to 36 and back. Both directions read arguments
 * left to right, hand back the first error met, and drop the fraction of a numeric argument before
 * checking its range. Results and inputs stay below 2^53, so the arithmetic on them is exact.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_functions/math/numerals.h"
#include "orlith_functions/util.h"
#include "rows.h"

namespace orlith_functions::math {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

constexpr double MIN_RADIX = 2;
constexpr double MAX_RADIX = 36;
constexpr double MAX_LENGTH = 255;
constexpr std::size_t MAX_DECIMAL_CHARS = 255;
constexpr std::string_view DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool valid_radix(double radix) { return radix >= MIN_RADIX && radix <= MAX_RADIX; }

ErrorOr<double> truncated(ErrorOr<double> x) {
    if (!x) return x.error();
    return std::trunc(x.value());
}

ErrorOr<Value> to_base(std::span<const Arg> args) {
    const ErrorOr<double> number = truncated(util::num(args, 0));
    if (!number) return number.error();
    const ErrorOr<double> radix = truncated(util::num(args, 1));
    if (!radix) return radix.error();
    const ErrorOr<double> min_length = truncated(util::opt_num(args, 2, 0));
    if (!min_length) return min_length.error();
    // Each range is tested as "not inside", so NaN, which fails every comparison, is refused too.
    // The radix check must come before the loop below: it rules out division by zero and keeps the
    // remainder inside DIGITS.
    if (!(number.value() >= 0 && number.value() < TWO_53) || !valid_radix(radix.value()) ||
        !(min_length.value() >= 0 && min_length.value() <= MAX_LENGTH))
        return CellError::Num;

    auto v = orlith_core::num::saturating_cast<std::uint64_t>(number.value());
    const auto r = orlith_core::num::saturating_cast<std::uint64_t>(radix.value());
    std::string out;  // least significant digit first
    // The body runs at least once, so 0 becomes "0" and not an empty text. 10 in radix 2 leaves
    // the remainders 0, 1, 0, 1, reversed below to 1010.
    do {
        out += DIGITS[v % r];
        v /= r;
    } while (v > 0);
    const auto width = orlith_core::num::saturating_cast<std::size_t>(min_length.value());
    // Zeros go on while the digits are still reversed, so they end up in front: 5 in radix 2 with
    // length 5 goes from 101 to 10100 to 00101. A longer number is not cut.
    if (out.size() < width) out.append(width - out.size(), '0');
    std::reverse(out.begin(), out.end());
    return Value::from(out);
}

// A digit's value in either case, else a value no radix accepts.
int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char upper = orlith_core::utf8::ascii_upper(c);
    if (upper >= 'A' && upper <= 'Z') return upper - 'A' + 10;
    return static_cast<int>(MAX_RADIX);
}

ErrorOr<double> from_base(std::span<const Arg> args) {
    const auto text = util::text(args, 0);
    if (!text) return text.error();
    const ErrorOr<double> radix = truncated(util::num(args, 1));
    if (!radix) return radix.error();
    if (!valid_radix(radix.value())) return CellError::Num;
    const std::string_view whole = text.value().view();
    // A text has no more characters than bytes, so the slower count is needed only past the limit
    // in bytes.
    if (whole.size() > MAX_DECIMAL_CHARS && orlith_core::utf8::count_chars(whole) > MAX_DECIMAL_CHARS)
        return CellError::Num;

    double v = 0;
    // Bytes of characters beyond ASCII are no digits either.
    for (const char c : orlith_core::utf8::trim(whole)) {
        const int d = digit_value(c);
        if (d >= radix.value()) return CellError::Num;
        v = v * radix.value() + d;
    }
    // One check after the loop is enough: v never shrinks, and a long text that overflows to
    // infinity is caught here as well. Blank text skips the loop and gives 0.
    if (v >= TWO_53) return CellError::Num;
    return v;
}

}  // namespace

Value base(std::span<const Arg> args, Ctx&) { return util::finish(to_base(args)); }
Value decimal(std::span<const Arg> args, Ctx&) { return finish_number(from_base(args)); }

}  // namespace orlith_functions::math
