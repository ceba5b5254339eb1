/*
 * Spells canonical formula text for display, in Spanish if asked. The text is parsed, its words
 * and functions are rewritten by DisplayRule, the tree is printed canonically, and the separators
 * are then changed token by token. If a step fails, display falls back to the given text with only
 * hide_udf_prefix applied, so a formula that cannot be translated is still shown.
 */
#include "orlith_ui/formula_locale/display.h"

#include <algorithm>
#include <optional>

#include "formula_locale/rules.h"
#include "orlith_formula/lexer.h"
#include "orlith_formula/normalize.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"

namespace orlith_ui::formula_locale {

namespace {

using orlith_formula::input::FormulaLocale;
using orlith_formula::lexer::Tok;

// Canonical text (without "=") in the Spanish separators: the decimal comma, ";"
// between arguments and "\" between array columns.
std::optional<std::string> spanish_separators(std::string_view text) {
    const auto tokens = orlith_formula::lexer::tokenize_locale(text, false);
    if (!tokens) return std::nullopt;
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    int braces = 0;
    // Going by tokens leaves commas and points inside string literals alone. "SUM(1.5,A1)" becomes
    // "SUM(1,5;A1)", and "{1,2}" becomes "{1\2}".
    for (const auto& token : *tokens) {
        out += text.substr(copied, token.start - copied);
        std::string_view written = text.substr(token.start, token.end - token.start);
        copied = token.end;
        switch (token.tok.kind) {
            case Tok::Number:
                for (const char c : written) out += c == '.' ? ',' : c;
                continue;
            case Tok::LBrace: ++braces; break;
            // Clamped at zero so that a stray "}" cannot offset the count for a later "{".
            case Tok::RBrace: braces = std::max(braces - 1, 0); break;
            case Tok::Comma: written = braces > 0 ? "\\" : ";"; break;
            default: break;
        }
        out += written;
    }
    out += text.substr(copied);
    return out;
}

std::optional<std::string> spanish_display(std::string_view text, const orlith_model::workbook::Workbook* workbook,
                                           std::size_t sheet) {
    auto tree = orlith_formula::parser::parse_syntax(text);
    // Depth is tested before normalize and print walk the tree.
    if (!tree || orlith_formula::input::nested_too_deeply(*tree)) return std::nullopt;
    const DisplayRule rule(NameScope{workbook, sheet});
    orlith_formula::input::LocalNames locals;
    if (!orlith_formula::input::normalize(*tree, rule, locals)) return std::nullopt;
    auto shown = spanish_separators(orlith_formula::printer::print(*tree));
    if (!shown) return std::nullopt;
    return hide_udf_prefix("=" + *shown, FormulaLocale::Spanish);
}

}  // namespace

std::string display(std::string_view text, FormulaLocale locale, const orlith_model::workbook::Workbook* workbook,
                    std::size_t sheet) {
    if (locale != FormulaLocale::Spanish || text.empty() || text.front() != '=') return hide_udf_prefix(text, locale);
    if (auto shown = spanish_display(text, workbook, sheet)) return std::move(*shown);
    return hide_udf_prefix(text, FormulaLocale::Spanish);
}

std::string_view shown_function_name(std::string_view name, FormulaLocale locale,
                                    const orlith_model::workbook::Workbook* workbook, std::size_t sheet) noexcept {
    if (workbook == nullptr) return name;
    const std::string_view spelled = locale.function_name(name);
    // If the workbook already uses the Spanish word as a name or table, the canonical one is kept,
    // so the function is not mistaken for it. The result views either name or the locale's
    // spelling, so name must outlive it.
    return NameScope{workbook, sheet}.taken(spelled, {}) ? name : spelled;
}

}  // namespace orlith_ui::formula_locale
