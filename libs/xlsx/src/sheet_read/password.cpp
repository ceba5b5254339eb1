/*
 * Turns an element's password attributes into a PasswordHash of one of two forms: a named
 * algorithm with hash, salt and spin count, or a 16-bit number written in hexadecimal. Each
 * attribute name is first joined to the caller's prefix, so one reader serves elements that spell
 * the names differently.
 */
#include "orlith_xlsx/sheet_read/password.h"

#include <cstdint>

#include "orlith_core/utf8.h"

namespace orlith_xlsx::sheet_read {
namespace {

using orlith_model::password::Iterated;
using orlith_model::password::PasswordHash;

// Hexadecimal digits after at most one "+", leading zeros allowed, within 16 bits.
std::optional<std::uint16_t> legacy_hex(std::string_view text) {
    text = orlith_core::utf8::trim(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') digit = std::uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f') digit = std::uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = std::uint32_t(c - 'A' + 10);
        else return std::nullopt;
        value = value * 16 + digit;
        // Tested after each digit, so value never exceeds 0xFFFF before the next multiplication
        // and cannot overflow 32 bits: "1F3A5" is refused at its fifth digit, while "0001F3A"
        // passes.
        if (value > 0xFFFF) return std::nullopt;
    }
    return std::uint16_t(value);
}

}  // namespace

std::string password_attr(std::string_view prefix, std::string_view name) {
    // The prefix "workbook" makes "hashValue" into "workbookHashValue". An empty prefix leaves the
    // name's case alone, and an empty name has no front() to read.
    if (prefix.empty() || name.empty()) return std::string(prefix) + std::string(name);
    return std::string(prefix) + orlith_core::utf8::ascii_upper(name.front()) + std::string(name.substr(1));
}

std::optional<PasswordHash> read_password(const xml::El& el, std::string_view prefix) {
    const auto algorithm = el.attr(password_attr(prefix, "algorithmName"));
    const auto hash = el.attr(password_attr(prefix, "hashValue"));
    // Either attribute alone selects this form, ahead of a legacy password on the same element.
    if (algorithm || hash) {
        const auto salt = el.attr(password_attr(prefix, "saltValue"));
        return PasswordHash(Iterated{
            .algorithm = std::string(algorithm.value_or("")),
            .hash = std::string(hash.value_or("")),
            .salt = std::string(salt.value_or("")),
            .spin_count = el.attr_u32(password_attr(prefix, "spinCount")).value_or(0),
        });
    }
    const auto legacy = el.attr(password_attr(prefix, "password"));
    if (!legacy) return std::nullopt;
    if (const auto value = legacy_hex(*legacy)) return PasswordHash(*value);
    // A legacy text that does not read still gives a value, so callers do not take the element for
    // one without a password.
    return PasswordHash(Iterated{});
}

}  // namespace orlith_xlsx::sheet_read
