#include "orlith_core/parse_plain.h"

#include <cmath>

#include "orlith_core/decimal.h"
#include "orlith_core/utf8.h"

namespace orlith_core::parse {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Digits, then at most one point followed by digits.
bool is_plain_decimal(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && is_digit(s[i])) ++i;
    if (i == 0) return false;
    if (i == s.size()) return true;
    if (s[i] != '.' || i + 1 == s.size()) return false;
    for (++i; i < s.size(); ++i)
        if (!is_digit(s[i])) return false;
    return true;
}

// No date, time or number shape starts with a letter and lacks a separator; a
// time marker ("5p") needs a number before it, and "inf" or "nan" there is refused.
bool is_plain_word(std::string_view s) {
    if (s.empty() || !is_letter(s.front())) return false;
    for (const char c : s)
        if (!is_letter(c) && !is_digit(c)) return false;
    return !utf8::eq_ignore_ascii_case(s, "true") && !utf8::eq_ignore_ascii_case(s, "false");
}

}  // namespace

std::optional<Parsed> parse_plain(std::string_view text) {
    if (is_plain_word(text)) return Parsed{value::Value::from(text), std::nullopt};
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (!is_plain_decimal(digits)) return std::nullopt;
    const auto number = num::read_decimal(text);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return Parsed{value::Value::number(*number == 0 ? 0.0 : *number), std::nullopt};
}

}  // namespace orlith_core::parse
