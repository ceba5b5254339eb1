/*
 * Holds the rules by which words and functions in a formula tree are translated: CanonicalRule
 * from Spanish to canonical, DisplayRule the other way. Both consult NameScope, so a word already
 * used as a local, a workbook name or a table keeps that meaning. A function rule returns nullopt
 * for no change.
 */
#include "formula_locale/rules.h"

#include "orlith_formula/input.h"

namespace orlith_ui::formula_locale {

using orlith_core::SharedStr;
using orlith_formula::ast::Expr;
using orlith_formula::input::FormulaLocale;
using orlith_formula::input::LocalNames;

namespace {

constexpr FormulaLocale SPANISH = FormulaLocale::Spanish;

}  // namespace

bool NameScope::taken(std::string_view word, const LocalNames& locals) const noexcept {
    if (locals.contains(word)) return true;
    // Without a workbook only the locals count.
    return workbook && (workbook->name(word, sheet) || workbook->table(word));
}

void CanonicalRule::word(Expr& node, const LocalNames& locals) const {
    if (!node.is(Expr::Kind::Name) || scope_.taken(node.as_name(), locals)) return;
    if (const auto value = orlith_formula::input::boolean_alias(node.as_name())) node = Expr::boolean(*value);
}

std::optional<SharedStr> CanonicalRule::function(std::string_view name, const LocalNames& locals) const {
    if (scope_.taken(name, locals)) return std::nullopt;
    const std::string_view canonical = SPANISH.canonical_name(name);
    if (canonical == name) return std::nullopt;
    return SharedStr(canonical);
}

void DisplayRule::word(Expr& node, const LocalNames& locals) const {
    if (!node.is(Expr::Kind::Bool)) return;
    const std::string_view spanish = node.as_bool() ? "VERDADERO" : "FALSO";
    // With a name VERDADERO in scope, TRUE stays a Bool node, since the Spanish word would read
    // back as that name.
    if (!scope_.taken(spanish, locals)) node = Expr::name(SharedStr(spanish));
}

std::optional<SharedStr> DisplayRule::function(std::string_view name, const LocalNames& locals) const {
    if (scope_.taken(name, locals)) return std::nullopt;
    const std::string_view spanish = SPANISH.function_name(name);
    // The second test covers the target: if SUMA is a defined name, SUM stays SUM, because
    // CanonicalRule would not turn SUMA back.
    if (spanish == name || scope_.taken(spanish, locals)) return std::nullopt;
    return SharedStr(spanish);
}

}  // namespace orlith_ui::formula_locale
