/*
 * Carries structural edits of one sheet through the formula cells and defined names of a whole
 * workbook. Formula trees pass through the edits in their given order, and array ranges on the
 * edited sheet are shifted along with them. Each sheet is worked on in a copy of its cells, which
 * is put back only when the rewrite reports a change. Defined names follow at the end, parsed from
 * text and printed back.
 */
#include "orlith_engine/cmd/edit/rewrite.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"
#include "orlith_model/scan/formula.h"
#include "orlith_model/scan/formula_rewrite.h"

namespace orlith_engine::cmd::edit {
namespace {

namespace adjust = orlith_formula::adjust;

// The host sheet of defined names: brackets are not allowed in sheet names,
// so only references that name the edited sheet change.
constexpr std::string_view NO_SHEET = "[]";

// Tells which edits are applied to array ranges through sheet::map_range: the kinds other than
// Move and MoveToSheet.
bool shifts_cells(const adjust::Edit& edit) {
    return !std::holds_alternative<adjust::Edit::Move>(edit.value) &&
           !std::holds_alternative<adjust::Edit::MoveToSheet>(edit.value);
}

}  // namespace

void rewrite_all_formulas(orlith_model::workbook::Workbook& wb, std::string_view sheet_name,
                          const adjust::Edit& edit) {
    // The span only views the caller's edit, which outlives the call.
    rewrite_all_formulas(wb, sheet_name, std::span(&edit, 1));
}

void rewrite_all_formulas(orlith_model::workbook::Workbook& wb, std::string_view sheet_name,
                          std::span<const adjust::Edit> edits) {
    const bool shifts = std::any_of(edits.begin(), edits.end(), shifts_cells);
    const auto adjusted = [&](orlith_formula::ast::Expr tree, std::string_view host) {
        // Each edit works on the tree left by the one before, so the order of the list matters.
        for (const adjust::Edit& edit : edits) tree = adjust::adjust(std::move(tree), host, sheet_name, edit);
        return tree;
    };
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        const orlith_model::sheet::Sheet& shown = *wb.sheets[i];
        const std::vector<orlith_model::scan::FormulaEntry> list = orlith_model::scan::formula_cells(shown.cells);
        if (list.empty()) continue;
        const std::string host = shown.name;
        orlith_model::scan::FormulaRewrite rewrite{
            .tree = [&](orlith_formula::ast::Expr tree, orlith_core::addr::CellRef, bool&) {
                return adjusted(std::move(tree), host);
            },
            .array = {},
            .when = orlith_model::scan::InstallWhen::TextOrArrayChanged,
        };
        // An array range lies on its host sheet, so it shifts only when the host is the edited
        // sheet; otherwise the callback stays empty. ASCII case is ignored in the name.
        if (shifts && orlith_core::utf8::eq_ignore_ascii_case(host, sheet_name)) {
            rewrite.array = [edits](const orlith_core::addr::RangeRef& array) {
                std::optional<orlith_core::addr::RangeRef> moved = array;
                // Once an edit leaves no range, the result stays empty and later edits are passed
                // over.
                for (const adjust::Edit& edit : edits)
                    if (moved && shifts_cells(edit)) moved = sheet::map_range(*moved, edit);
                return moved;
            };
        }
        // A copy of the store, so that a sheet without a changed formula is not copied.
        orlith_model::store::CellStore cells = shown.cells;
        if (orlith_model::scan::rewrite_formulas(cells, list, rewrite).empty()) continue;
        wb.sheet_mut(i)->cells = std::move(cells);
    }
    for (orlith_model::workbook::DefinedName& name : wb.names) {
        auto parsed = orlith_formula::parser::parse_syntax(name.formula);
        // A name whose text does not parse keeps that text.
        if (!parsed) continue;
        name.formula = orlith_formula::printer::print(adjusted(std::move(parsed).value(), NO_SHEET));
    }
}

}  // namespace orlith_engine::cmd::edit
