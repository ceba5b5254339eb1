/*
 * Gives calls to LAMBDA-defined names the spelling their definition uses, and looks defined names
 * up by scope. The spellings come from lambda_names; spell_calls puts them into an expression
 * tree, and needs_respelling is asked first so that formulas already spelled right are not
 * rebuilt. One tree goes through name_call_case, while apply_name_call_case goes through the cells
 * of the sheets and then the formulas of the defined names themselves. Names are matched without
 * regard to ASCII case.
 */
#include "orlith_model/sheet/names.h"

#include <algorithm>

#include "orlith_core/utf8.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_model::workbook {

using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_formula::ast::Expr;

namespace {

// For an empty text or one of equals signs alone the search gives npos, which min cuts to the
// size, so the result is empty; "==A1" gives "A1".
std::string_view without_leading_equals(std::string_view formula) noexcept {
    formula.remove_prefix(std::min(formula.find_first_not_of('='), formula.size()));
    return formula;
}

// The first of `names` that a call so named would take, or none.
const std::string* spelling_for(std::string_view call, const std::vector<std::string>& names) noexcept {
    // List order decides between names that differ only in case: with "Tax" before "TAX", a call
    // to TAX becomes Tax.
    for (const std::string& name : names)
        if (eq_ignore_ascii_case(call, name)) return &name;
    return nullptr;
}

// Whether spell_calls would change the tree.
bool needs_respelling(const Expr& tree, const std::vector<std::string>& names) {
    for (std::string_view call : tree.functions()) {
        const std::string* spelling = spelling_for(call, names);
        if (spelling && *spelling != call) return true;
    }
    return false;
}

struct Respelled {
    orlith_core::addr::CellRef pos;
    cell::Formula formula;
};

// The sheet's formulas that change, gathered before anything is written.
std::vector<Respelled> respelled_formulas(const Sheet& sheet, const std::vector<std::string>& names) {
    std::vector<Respelled> out;
    for (auto [pos, cell] : sheet.cells.iter()) {
        if (!cell.formula) continue;
        auto tree = cell.formula.expr_arc();
        if (!tree || !needs_respelling(**tree, names)) continue;
        Expr rewritten = spell_calls((*tree)->clone(), names);
        cell::Formula formula = cell::Formula::from_expr(std::move(rewritten));
        // from_expr is given the tree alone, so the array part has to be carried over from the old
        // formula.
        formula.array = cell.formula.array();
        out.push_back(Respelled{pos, std::move(formula)});
    }
    return out;
}

}  // namespace

bool is_lambda_formula(std::string_view formula) noexcept {
    // For "= lambda(x, x+1)" the equals sign goes first, then the space, and the seven characters
    // "lambda(" match the head. The parenthesis must follow the word directly.
    formula = orlith_core::utf8::trim_start(without_leading_equals(formula));
    constexpr std::string_view head = "LAMBDA(";
    return formula.size() >= head.size() && eq_ignore_ascii_case(formula.substr(0, head.size()), head);
}

Expr spell_calls(Expr tree, const std::vector<std::string>& names) {
    return std::move(tree).map([&](Expr node) {
        if (!node.is(Expr::Kind::Call)) return node;
        const std::string* spelling = spelling_for(node.call_name(), names);
        if (!spelling || *spelling == node.call_name()) return node;
        return std::move(node).renamed_call(orlith_core::SharedStr(*spelling));
    });
}

const DefinedName* Workbook::name(std::string_view text, std::size_t sheet) const noexcept {
    const DefinedName* workbook_level = nullptr;
    for (const DefinedName& defined : names) {
        if (!eq_ignore_ascii_case(defined.name, text)) continue;
        // A name scoped to the sheet wins wherever it stands in the list, so a workbook-level
        // match is only remembered until the loop ends.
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

void Workbook::apply_name_call_case() {
    std::vector<std::string> lambdas = lambda_names();
    if (lambdas.empty()) return;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        std::vector<Respelled> changes = respelled_formulas(*sheets[i], lambdas);
        if (changes.empty()) continue;  // the sheet stays shared
        Sheet& sheet = *sheet_mut(i);
        for (Respelled& change : changes)
            if (cell::Cell* cell = sheet.cells.get_mut(change.pos.row, change.pos.col))
                cell->formula = cell::FormulaRef(std::move(change.formula));
    }
    for (DefinedName& defined : names) {
        // Defined names hold their formula as text, so it is parsed and printed again. Text that
        // doesn't parse or needs no change keeps its exact characters.
        auto parsed = orlith_formula::parser::parse_syntax(without_leading_equals(defined.formula));
        if (!parsed || !needs_respelling(parsed.value(), lambdas)) continue;
        defined.formula = orlith_formula::printer::print(spell_calls(std::move(parsed).value(), lambdas));
    }
}

}  // namespace orlith_model::workbook
