/*
 * Looks up defined names and gives calls to lambda names the spelling of their definition.
 * `lambda_names` collects the names whose formula starts with LAMBDA, and `name_call_case` passes
 * them to `spell_calls`, which rewrites the tree.
 */
#include "orlith_model/names.h"

#include <algorithm>

#include "orlith_core/utf8.h"
#include "orlith_model/workbook.h"

namespace orlith_model::workbook {

using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_formula::ast::Expr;

bool is_lambda_formula(std::string_view formula) noexcept {
    // For an empty formula or one made only of '=' the search gives npos, which the minimum turns
    // into the full length.
    formula.remove_prefix(std::min(formula.find_first_not_of('='), formula.size()));
    formula = orlith_core::utf8::trim_start(formula);
    constexpr std::string_view head = "LAMBDA(";
    return formula.size() >= head.size() && eq_ignore_ascii_case(formula.substr(0, head.size()), head);
}

Expr spell_calls(Expr tree, const std::vector<std::string>& names) {
    return std::move(tree).map([&](Expr node) {
        if (!node.is(Expr::Kind::Call)) return node;
        for (const std::string& name : names) {
            if (!eq_ignore_ascii_case(node.call_name(), name)) continue;
            // A call already spelled right is returned as it is, without building a new node.
            if (node.call_name() == name) return node;
            return std::move(node).renamed_call(orlith_core::SharedStr(name));
        }
        return node;
    });
}

const DefinedName* Workbook::name(std::string_view text, std::size_t sheet) const noexcept {
    const DefinedName* workbook_level = nullptr;
    for (const DefinedName& defined : names) {
        if (!eq_ignore_ascii_case(defined.name, text)) continue;
        // A name scoped to the asked sheet wins at once, even when a workbook-level match came
        // earlier; that one is only kept as the fallback.
        if (defined.scope == sheet) return &defined;
        if (!defined.scope && !workbook_level) workbook_level = &defined;
    }
    return workbook_level;
}

std::vector<std::string> Workbook::lambda_names() const {
    std::vector<std::string> found;
    for (const DefinedName& defined : names)
        if (is_lambda_formula(defined.formula)) found.push_back(defined.name);
    return found;
}

Expr Workbook::name_call_case(Expr tree) const {
    std::vector<std::string> lambdas = lambda_names();
    if (lambdas.empty()) return tree;
    return spell_calls(std::move(tree), lambdas);
}

}  // namespace orlith_model::workbook
