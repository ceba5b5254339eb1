/*
 * Parses a format code into sections and works out which of them serve numbers and which serves
 * text, then classifies the result. parse fills the Inner that kind reads later, so the general
 * flag and the section counts must be set before the NumberFormat is built.
 */
#include "orlith_numfmt/number_format.h"

#include <array>

#include "orlith_core/utf8.h"

namespace orlith_numfmt {

namespace {

namespace utf8 = orlith_core::utf8;

// Codes this long (in characters) are not read; they show as General.
constexpr std::size_t MAX_CODE_CHARS = 256;

bool is_general_code(std::string_view code) {
    const std::string_view t = utf8::trim(code);
    if (t.empty() || t == "checkbox" || utf8::eq_ignore_ascii_case(t, "general")) return true;
    // Bytes are compared first because a string has at least as many bytes as characters, so short
    // codes skip the count.
    return code.size() >= MAX_CODE_CHARS && utf8::count_chars(code) >= MAX_CODE_CHARS;
}

bool is_special_code(std::string_view code) {
    static constexpr std::array<std::string_view, 4> specials{
        "00000", "00000-0000", "000-00-0000", "[<=9999999]###-####;(###) ###-####"};
    for (std::string_view s : specials) {
        if (code == s) return true;
    }
    return false;
}

}  // namespace

NumberFormat NumberFormat::parse(std::string_view code) {
    Inner inner;
    inner.code = std::string(code);
    if (is_general_code(code)) {
        inner.general = true;
        return NumberFormat(std::move(inner));
    }
    inner.sections = parse::parse_sections(code);
    const std::size_t n = inner.sections.size();
    // With four sections the last is the text section whatever its kind; otherwise it is so only
    // when it parsed as Text.
    if (n == 4) {
        inner.text_section = 3;
        inner.numeric_sections = 3;
    } else if (inner.sections.back().kind == parse::SectionKind::Text) {
        inner.text_section = n - 1;
        inner.numeric_sections = n - 1;
    } else {
        inner.numeric_sections = n;
    }
    return NumberFormat(std::move(inner));
}

FormatKind NumberFormat::kind() const noexcept {
    const Inner& in = *inner_;
    // General must be tested first, as such a format has no parsed sections.
    if (in.general) return FormatKind::General;
    if (in.numeric_sections == 0 && in.text_section) return FormatKind::Text;
    if (is_special_code(in.code)) return FormatKind::Special;
    if (in.sections.empty()) return FormatKind::Custom;
    return parse::category(in.sections.front());
}

}  // namespace orlith_numfmt
