/*
 * Turns a formula entry in Spanish spelling into canonical text: parse_input builds the tree with
 * CanonicalRule translating words and functions, and the printer writes it out after a fresh "=";
 * a parse failure is returned as its error.
 */
#include "orlith_ui/formula_locale/canonical.h"

#include "formula_locale/rules.h"
#include "orlith_formula/printer.h"

namespace orlith_ui::formula_locale {

orlith_formula::parser::Parsed<std::string> canonical(std::string_view entry,
                                                      const orlith_model::workbook::Workbook* workbook,
                                                      std::size_t sheet) {
    const CanonicalRule rule(NameScope{workbook, sheet});
    auto tree = orlith_formula::input::parse_input(entry, rule);
    if (!tree) return tree.error();
    std::string text = "=";
    orlith_formula::printer::write_expr(text, *tree);
    return text;
}

}  // namespace orlith_ui::formula_locale
