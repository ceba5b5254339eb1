/*
 * Converts a literal series name to the text a part shows, and such text back to a name that shows
 * it again. Quotes are added only where the bare text would not survive the trip, which
 * literal_name finds out by running shown_literal on it.
 */
#include "literal_name.h"

#include "orlith_core/utf8.h"
#include "orlith_formula/parser.h"

namespace orlith_xlsx::chartex {
namespace {

// The length check keeps a lone quote from counting as both the opening and the closing one.
bool is_quoted_text(std::string_view text) noexcept {
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

}  // namespace

std::string shown_literal(std::string_view name) {
    const std::string_view trimmed = orlith_core::utf8::trim(name);
    if (!is_quoted_text(trimmed)) return std::string(trimmed);
    const std::string_view inner = trimmed.substr(1, trimmed.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        out += inner[i];
        // Steps over the second quote of a pair, so a""b gives a"b, while a single quote inside is
        // kept.
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
    }
    return out;
}

std::string literal_name(std::string_view shown) {
    const auto parsed = orlith_formula::parser::parse_syntax(shown);
    const bool reference = parsed && parsed->is(orlith_formula::ast::Expr::Kind::Ref);
    // A package's hidden chart names replace a name spelt as one when it is read.
    constexpr std::string_view CHART_NAME = "_xlchart.";
    const bool chart_name = orlith_core::utf8::eq_ignore_ascii_case(shown.substr(0, CHART_NAME.size()), CHART_NAME);
    // Text with blanks at its ends fails the last test, since showing it would trim them.
    if (!reference && !chart_name && shown_literal(shown) == shown) return std::string(shown);
    std::string out = "\"";
    for (const char c : shown) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + '"';
}

}  // namespace orlith_xlsx::chartex
