/*
 * Converts numbers between binary, octal, decimal and hexadecimal text. convert_base reads digits
 * through read_based, while dec_to reads a decimal argument; both then hand a signed integer to
 * format_base, except that a decimal target is returned directly as a number. Negative values
 * travel as ten-digit two's complement, so reading and writing must agree on width and MAX_DIGITS.
 */
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engineering/rows.h"
#include "orlith_core/num.h"
#include "orlith_core/number_text.h"
#include "orlith_core/parse.h"
#include "orlith_core/utf8.h"

namespace orlith_functions::engineering {
namespace {

using orlith_core::value::CellError;

// Bounds both the digits read and the places a result may be padded to.
constexpr std::size_t MAX_DIGITS = 10;

// Bits of the two's complement a base's ten digits hold.
int width(int base) { return base == 2 ? 10 : base == 8 ? 30 : 40; }

// Returns -1 for a character that is no digit of the base, such as '8' in base 8; both letter
// cases are accepted for base 16.
int digit_value(char c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    return d < base ? d : -1;
}

// The digits of a based-number argument; a number's text is kept in `storage`.
ErrorOr<std::string_view> digit_text(const Value& v, std::string& storage) {
    switch (v.kind()) {
    case Value::Kind::Empty: return std::string_view();
    case Value::Kind::Number: {
        const double x = v.as_number();
        // A minus sign has no place in these digits, since negative values are written in two's
        // complement. The second test also refuses NaN.
        if (x < 0 || x != std::trunc(x)) return CellError::Num;
        storage = orlith_core::value::number_to_text(x);
        return std::string_view(storage);
    }
    case Value::Kind::Text: return orlith_core::utf8::trim(v.as_text().view());
    case Value::Kind::Bool: return CellError::Value;
    case Value::Kind::Error: return v.as_error();
    case Value::Kind::Array: break;
    }
    return CellError::Value;
}

// Blank text has no digits and reads as 0. Ten hexadecimal digits stay below 2^40, so the sum
// cannot overflow.
ErrorOr<std::int64_t> read_based(const Value& v, int base) {
    std::string storage;
    const ErrorOr<std::string_view> digits = digit_text(v, storage);
    if (!digits) return digits.error();
    const std::string_view text = digits.value();
    if (text.size() > MAX_DIGITS) return CellError::Num;
    std::int64_t n = 0;
    for (const char c : text) {
        const int d = digit_value(c, base);
        if (d < 0) return CellError::Num;
        n = n * base + d;
    }
    const int w = width(base);
    // Only a full ten digits can carry a sign. In base 2, 1111111111 is 1023, at least 512, and
    // becomes 1023 - 1024 = -1, while nine ones stay 511.
    if (text.size() == MAX_DIGITS && n >= (std::int64_t{1} << (w - 1))) n -= std::int64_t{1} << w;
    return n;
}

// An omitted argument gives an empty optional, meaning no padding; the range is left to
// format_base.
ErrorOr<std::optional<double>> places(std::span<const Arg> args) {
    if (!given(args, 1)) return std::optional<double>();
    const ErrorOr<double> p = util::num(args, 1);
    if (!p) return p.error();
    return std::optional<double>(p.value());
}

ErrorOr<double> read_decimal_arg(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Empty: return 0.0;
    case Value::Kind::Number: return v.as_number();
    case Value::Kind::Text: {
        const std::string_view text = orlith_core::utf8::trim(v.as_text().view());
        const auto read = orlith_core::parse::parse_numeric(text, orlith_core::date::DateSystem::D1900);
        if (!read) return CellError::Value;
        return read->number;
    }
    case Value::Kind::Bool: return CellError::Value;
    case Value::Kind::Error: return v.as_error();
    case Value::Kind::Array: break;
    }
    return CellError::Value;
}

}  // namespace

// The lowest digit comes out first, so each one goes in at the front. The loop runs once even for
// 0, which gives "0" instead of empty text.
std::string to_radix(std::uint64_t value, int base) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), DIGITS[value % static_cast<std::uint64_t>(base)]);
        value /= static_cast<std::uint64_t>(base);
    } while (value != 0);
    return out;
}

ErrorOr<Value> format_base(std::int64_t value, int to, std::optional<double> places) {
    const int w = width(to);
    const std::int64_t half = std::int64_t{1} << (w - 1);
    if (value < -half || value >= half) return CellError::Num;
    // Adding 2^w leaves the top bit set, so the text has ten digits already and places is ignored.
    // In base 2, -1 becomes 1023 and prints as 1111111111.
    if (value < 0) return Value::from(to_radix(static_cast<std::uint64_t>(value + 2 * half), to));
    std::string digits = to_radix(static_cast<std::uint64_t>(value), to);
    if (!places) return Value::from(digits);
    const double p = std::trunc(*places);
    // Written as a negated range so that NaN fails too. For 5 in base 2, places 8 gives 00000101,
    // while places 2 is #NUM! because "101" needs three.
    if (!(p >= 1 && p <= static_cast<double>(MAX_DIGITS)) || p < static_cast<double>(digits.size()))
        return CellError::Num;
    digits.insert(0, static_cast<std::size_t>(p) - digits.size(), '0');
    return Value::from(digits);
}

ErrorOr<Value> convert_base(std::span<const Arg> args, int from, int to) {
    if (args.empty()) return CellError::Value;
    const ErrorOr<std::int64_t> n = read_based(util::top_left(args[0].value), from);
    if (!n) return n.error();
    const ErrorOr<std::optional<double>> p = places(args);
    if (!p) return p.error();
    // Places has no effect on a decimal result, but an error in that argument has already been
    // returned above.
    if (to == 10) return Value::number(static_cast<double>(n.value()));
    return format_base(n.value(), to, p.value());
}

ErrorOr<Value> dec_to(std::span<const Arg> args, int to) {
    if (args.empty()) return CellError::Value;
    const ErrorOr<double> x = read_decimal_arg(util::top_left(args[0].value));
    if (!x) return x.error();
    const double whole = std::trunc(x.value());
    // Checked as a double, NaN included, before the cast; format_base then applies the much
    // narrower range of the target base.
    if (!(std::fabs(whole) <= 1e15)) return CellError::Num;
    const ErrorOr<std::optional<double>> p = places(args);
    if (!p) return p.error();
    return format_base(orlith_core::num::saturating_cast<std::int64_t>(whole), to, p.value());
}

}  // namespace orlith_functions::engineering
