/*
 * Sorts a link's text into one of three answers: a place in the workbook, an external address, or
 * a refusal with its reason. The checks run in order and the first match decides, so refusals for
 * control characters and network paths come before anything is read as a place or a scheme.
 */
#include "orlith_engine/links.h"

#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"

namespace orlith_engine::links {

namespace {

bool is_control(char32_t c) noexcept { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

bool has_control(std::string_view text) noexcept {
    for (std::size_t pos = 0; pos < text.size();)
        if (is_control(orlith_core::utf8::decode(text, pos))) return true;
    return false;
}

bool is_ascii_letter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_scheme(std::string_view text) noexcept {
    if (text.empty() || !is_ascii_letter(text[0])) return false;
    for (const char c : text)
        if (!is_ascii_letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    return true;
}

}  // namespace

LinkTarget classify(std::string_view target) {
    const std::string_view text = orlith_core::utf8::trim(target);
    if (has_control(text)) return Refused{"The link contains control characters."};
    if (text.starts_with("\\\\") || text.starts_with("//")) return Refused{"Links to network locations aren't opened."};
    // Must come before the scheme test: in "A1:B2" the part before the colon, "A1", is also a
    // well-formed scheme, and the range would be refused.
    if (orlith_core::addr::RangeRef::parse(text)) return Place{std::string(text)};
    const std::size_t colon = text.find(':');
    // "Sheet 1!A1:B2" ends up here, since a space can't be in a scheme.
    if (colon == std::string_view::npos || !is_scheme(text.substr(0, colon))) return Place{std::string(text)};
    const std::string scheme = orlith_core::utf8::ascii_lowercase(text.substr(0, colon));
    const bool allowed = scheme == "http" || scheme == "https" || scheme == "mailto";
    if (allowed && !orlith_core::utf8::trim(text.substr(colon + 1)).empty()) return External{std::string(text)};
    return Refused{"Links of type \"" + scheme + ":\" aren't opened. Only http, https and mailto links are allowed."};
}

}  // namespace orlith_engine::links
