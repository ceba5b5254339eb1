/*
 * Removes the "_xludf." marker from the function names of a formula, finding those names with the
 * lexer and copying the rest of the text over unchanged.
 */
#include "orlith_core/utf8.h"
#include "orlith_formula/lexer.h"
#include "orlith_ui/formula_locale/display.h"

namespace orlith_ui::formula_locale {

namespace {

constexpr std::string_view UDF_PREFIX = "_xludf.";

}  // namespace

bool has_udf_prefix(std::string_view text) noexcept {
    for (std::size_t i = 0; i + UDF_PREFIX.size() <= text.size(); ++i)
        if (orlith_core::utf8::eq_ignore_ascii_case(text.substr(i, UDF_PREFIX.size()), UDF_PREFIX)) return true;
    return false;
}

std::string hide_udf_prefix(std::string_view text, orlith_formula::input::FormulaLocale locale) {
    using orlith_formula::lexer::Tok;
    if (text.empty() || text.front() != '=' || !has_udf_prefix(text.substr(1))) return std::string(text);
    const std::string_view rest = text.substr(1);
    // Token offsets count from after the '=', so the slices below are taken from rest and not from
    // text.
    const auto tokens = orlith_formula::lexer::tokenize_locale(rest, locale == orlith_formula::input::FormulaLocale::Spanish);
    if (!tokens) return std::string(text);
    std::string out = "=";
    std::size_t copied = 0;
    for (const auto& token : *tokens) {
        // The quick search also matches inside a string literal. Only Func tokens are cut, so
        // =_xludf.FOO("_xludf.") becomes =FOO("_xludf.").
        if (token.tok.kind != Tok::Func) continue;
        const std::string_view written = rest.substr(token.start, token.end - token.start);
        if (!orlith_core::utf8::eq_ignore_ascii_case(written.substr(0, UDF_PREFIX.size()), UDF_PREFIX)) continue;
        out += rest.substr(copied, token.start - copied);
        copied = token.start + UDF_PREFIX.size();
    }
    out += rest.substr(copied);
    return out;
}

}  // namespace orlith_ui::formula_locale
