/*
 * Turns cell values into complex numbers and complex numbers back into text. cx_of picks a rule by
 * the kind of value and sends text through read_text, which splits it into a real and an imaginary
 * part and leaves the digits to parse_real. The i or j that ended the text travels along as an
 * optional suffix, so im_fold can refuse a mix of the two. im_fold reads its arguments in order,
 * folds them into one number with the given operation and hands that to fmt_complex.
 */
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "engineering/rows.h"
#include "orlith_core/decimal.h"
#include "orlith_core/number_text.h"

namespace orlith_functions::engineering {
namespace {

using orlith_core::value::CellError;

bool is_sign(char c) { return c == '+' || c == '-'; }

// The part after the split: a lone sign stands for 1 or -1.
std::optional<double> coefficient(std::string_view text) {
    if (text == "+") return 1.0;
    if (text == "-") return -1.0;
    return parse_real(text);
}

ErrorOr<ReadCx> read_text(std::string_view text) {
    if (text.empty()) return ReadCx{};
    const char last = text.back();
    if (last != 'i' && last != 'j') {
        const std::optional<double> x = parse_real(text);
        if (!x) return CellError::Num;
        return ReadCx{{*x, 0}, std::nullopt};
    }
    const std::string_view body = text.substr(0, text.size() - 1);
    // A bare suffix means one imaginary unit, so "i" reads as 0 and 1.
    if (body.empty()) return ReadCx{{0, 1}, last};
    // One character is too short to split: "4i" gives 4, and "-i" gives -1 through coefficient.
    if (body.size() == 1) {
        const std::optional<double> y = coefficient(body);
        if (!y) return CellError::Num;
        return ReadCx{{0, *y}, last};
    }
    // The rightmost sign after the first character that does not belong to an exponent.
    std::size_t split = 0;
    // For "3+4i" the body is "3+4" and split becomes 1, giving "3" and "+4". In "1e+5i" the sign
    // follows an e, so split stays 0 and the whole body is the imaginary part.
    for (std::size_t k = body.size() - 1; k >= 1; --k) {
        if (is_sign(body[k]) && body[k - 1] != 'e' && body[k - 1] != 'E') {
            split = k;
            break;
        }
    }
    if (split == 0) {
        const std::optional<double> y = parse_real(body);
        if (!y) return CellError::Num;
        return ReadCx{{0, *y}, last};
    }
    const std::optional<double> x = parse_real(body.substr(0, split));
    const std::optional<double> y = coefficient(body.substr(split));
    if (!x || !y) return CellError::Num;
    return ReadCx{{*x, *y}, last};
}

}  // namespace

std::optional<double> parse_real(std::string_view text) {
    for (const char c : text)
        if (!(c >= '0' && c <= '9') && !is_sign(c) && c != '.' && c != 'E' && c != 'e') return std::nullopt;
    // One sign only: "+-2" is no number.
    if (text.size() > 1 && text.front() == '+' && is_sign(text[1])) return std::nullopt;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const std::optional<double> x = orlith_core::num::read_decimal(text);
    // A number too large for a double counts as unreadable, which read_text reports as Num.
    if (!x || !std::isfinite(*x)) return std::nullopt;
    return x;
}

ErrorOr<ReadCx> cx_of(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Empty: return ReadCx{};
    case Value::Kind::Number: return ReadCx{{value.as_number(), 0}, std::nullopt};
    case Value::Kind::Text: return read_text(value.as_text().view());
    case Value::Kind::Bool: return CellError::Value;
    case Value::Kind::Error: return value.as_error();
    case Value::Kind::Array: break;
    }
    return CellError::Value;
}

ErrorOr<ReadCx> cx_arg(std::span<const Arg> args, std::size_t i) {
    // A missing argument reads the same as an empty cell.
    if (i >= args.size()) return ReadCx{};
    return cx_of(util::top_left(args[i].value));
}

ErrorOr<Value> fmt_complex(char suffix, double re, double im) {
    if (!std::isfinite(re) || !std::isfinite(im)) return CellError::Num;
    // Adding 0 turns a rounded -0 into 0.
    const double a = util::to_sig_digits(15, re) + 0.0;
    const double b = util::to_sig_digits(15, im) + 0.0;
    using orlith_core::value::number_to_text;
    if (b == 0) return Value::from(number_to_text(a));
    std::string out;
    if (a != 0) {
        out = number_to_text(a);
        if (b > 0) out += '+';
    }
    // A coefficient of 1 or -1 shrinks to its sign: 3 and -1 give "3-i". Other negative values
    // bring their own minus sign from number_to_text.
    if (b == -1) out += '-';
    else if (b != 1) out += number_to_text(b);
    out += suffix;
    return Value::from(out);
}

ErrorOr<Value> im_fold(std::span<const Arg> args, Cx (*op)(Cx, Cx), double start) {
    Cx acc{start, 0};
    std::optional<char> suffix;
    auto take = [&](const Value& v) -> std::optional<CellError> {
        const ErrorOr<ReadCx> z = cx_of(v);
        if (!z) return z.error();
        const ReadCx& r = z.value();
        // A plain number has no suffix and so agrees with either letter.
        if (r.suffix) {
            if (suffix && *suffix != *r.suffix) return CellError(CellError::Value);
            suffix = r.suffix;
        }
        acc = op(acc, r.z);
        return std::nullopt;
    };
    for (const Arg& arg : args) {
        if (!arg.value.is_array()) {
            if (const auto stop = take(arg.value)) return *stop;
            continue;
        }
        for (const Value& e : arg.value.as_array().data) {
            // Blank elements of an array are skipped, while a blank passed directly still goes
            // through op as a default ReadCx.
            if (e.is_empty()) continue;
            if (const auto stop = take(e)) return *stop;
        }
    }
    return fmt_complex(suffix.value_or('i'), acc.re, acc.im);
}

}  // namespace orlith_functions::engineering
