/*
 * Answers questions about an already built element tree: attribute look-ups by name, typed
 * readings of their values, and descent to child elements. The typed readers share one path: find
 * the raw value, trim it, then convert it strictly, so a missing attribute and an unreadable one
 * both come back as no value. Views and pointers handed out refer into the tree itself and last
 * only as long as that part of it stays unchanged.
 */
#include "orlith_xlsx/xml/el.h"

#include <charconv>
#include <cmath>

#include "orlith_core/decimal.h"
#include "orlith_core/utf8.h"

namespace orlith_xlsx::xml {
namespace {

bool all_digits(std::string_view s) noexcept {
    if (s.empty()) return false;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Digits with an optional leading "+" (and "-" when signed), read without locale.
template <typename T>
std::optional<T> read_integer(std::string_view s) noexcept {
    std::string_view digits = s;
    if (!digits.empty() && (digits.front() == '+' || (std::is_signed_v<T> && digits.front() == '-'))) {
        digits.remove_prefix(1);
    }
    // A sign alone leaves no digits and is refused here, as is "-5" for an unsigned type, whose
    // minus was not stripped above.
    if (!all_digits(digits)) return std::nullopt;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);  // from_chars takes no "+"
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // An out-of-range number sets ec: "4294967296" read as 32-bit unsigned gives nothing rather
    // than a wrapped 0.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::uint32_t> read_u32(std::string_view text) noexcept {
    return read_integer<std::uint32_t>(orlith_core::utf8::trim(text));
}

std::optional<std::int64_t> read_i64(std::string_view text) noexcept {
    return read_integer<std::int64_t>(orlith_core::utf8::trim(text));
}

std::optional<std::string_view> El::attr(std::string_view key) const noexcept {
    for (const Attr& a : attrs) {
        if (a.name == key) return std::string_view(a.value);
    }
    return std::nullopt;
}

std::optional<bool> El::attr_bool(std::string_view key) const noexcept {
    const auto raw = attr(key);
    if (!raw) return std::nullopt;
    const std::string_view word = orlith_core::utf8::trim(*raw);
    // Matched in lower case only: "TRUE" or "2" gives no value, not false.
    if (word == "1" || word == "t" || word == "true" || word == "on") return true;
    if (word == "0" || word == "f" || word == "false" || word == "off") return false;
    return std::nullopt;
}

std::optional<std::uint32_t> El::attr_u32(std::string_view key) const noexcept {
    const auto raw = attr(key);
    if (!raw) return std::nullopt;
    return read_u32(*raw);
}

std::optional<std::int64_t> El::attr_i64(std::string_view key) const noexcept {
    const auto raw = attr(key);
    if (!raw) return std::nullopt;
    return read_i64(*raw);
}

std::optional<double> El::attr_f64(std::string_view key) const noexcept {
    const auto raw = attr(key);
    if (!raw) return std::nullopt;
    const auto value = orlith_core::num::read_decimal(orlith_core::utf8::trim(*raw));
    if (!value || !std::isfinite(*value)) return std::nullopt;  // also refuses the words inf and nan
    return value;
}

const El* El::child(std::string_view key) const noexcept {
    for (const El& el : children) {
        if (el.name == key) return &el;
    }
    return nullptr;
}

// Takes the first child of each name and does not backtrack: if that child lacks the next step, a
// later sibling that has it is not tried. An empty list gives the element itself.
const El* El::path(std::initializer_list<std::string_view> names) const noexcept {
    const El* at = this;
    for (const std::string_view step : names) {
        at = at->child(step);
        if (at == nullptr) return nullptr;
    }
    return at;
}

}  // namespace orlith_xlsx::xml
