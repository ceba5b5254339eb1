/*
 * Evaluates a formula in the context of a cell and returns the outcome as JSON; nothing here
 * writes to the workbook. Both commands first settle a Context, which fixes the document, the
 * sheet and the cell that evaluation starts from. One command hands its text straight to the
 * calculation engine and returns a single value. The other parses the text once, then evaluates
 * the whole tree and a list of its sub-expressions one by one, so that a dialog can show how the
 * result is built up.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_calc/recalc/evaluate.h"
#include "orlith_engine/cmd/formulas.h"
#include "orlith_engine/cmd/inspect.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_formula/input.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"

namespace orlith_engine::cmd::formulas {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_formula::ast::Expr;

constexpr std::string_view EVALUATE_ID = "formulas.evaluate";
// The dialog lists at most this many steps; the ones nearest the top of the tree go.
constexpr std::size_t MAX_STEPS = 200;

// Where the formula is evaluated: the active sheet and "cell", else the active cell.
struct Context {
    // Borrowed from the session, not owned, so a Context is meant for use within one command call.
    // Null only until context_cell fills it.
    const DocState* doc = nullptr;
    // Index of the sheet in the workbook, as the evaluator takes it.
    std::uint32_t sheet = 0;
    CellRef at;
};

// Two failures are told apart from a plain absence: no document, or a "cell" that cannot be read,
// gives an error, while a missing "cell" gives an empty optional and falls back to the active
// cell. A given cell changes the position but not the sheet, which stays the active one.
orlith_core::Result<Context, EngineError> context_cell(const Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto given = cell_param(session, params, "cell");
    if (!given) return given.error();
    return Context{*doc, static_cast<std::uint32_t>((*doc)->wb->active_sheet), given->value_or((*doc)->sel.active)};
}

// The same sheet, row and column go along with each expression, so a step and the full result are
// worked out from one position.
json value_at(const Context& context, const Expr& expression) {
    return inspect::value_json(orlith_calc::recalc::evaluate_expr(*context.doc->wb, context.sheet, context.at.row,
                                                                  context.at.col, expression));
}

// References, operations and calls, parent before children.
std::vector<const Expr*> steps_of(const Expr& tree) {
    // The pointers lead into the given tree, so they are valid only while that tree lives and
    // stays unmoved.
    std::vector<const Expr*> nodes;
    tree.walk([&](const Expr& node) {
        // Literals and other kinds of node are not collected. For SUM(B1*2) the list is SUM(B1*2),
        // B1*2, B1, with no entry for the 2.
        if (node.is(Expr::Kind::Ref) || node.is(Expr::Kind::Binary) || node.is(Expr::Kind::Call))
            nodes.push_back(&node);
    });
    return nodes;
}

}  // namespace

CommandResult evaluate_formula(Session& session, const json& params) {
    const auto context = context_cell(session, params);
    if (!context) return context.error();

    std::string text;
    // A formula in the parameters wins over the one in the cell. The cell is still resolved first,
    // because it also sets the position for evaluating a given formula.
    if (const auto given = str_param(params, "formula")) {
        text = orlith_formula::input::without_equals(*given);
    } else {
        // A missing sheet, a missing cell and a cell without a formula all end in the same message
        // below; the null checks let one test cover them.
        const auto* sheet = context->doc->wb->sheet(context->sheet);
        const auto* cell = sheet ? sheet->cells.get(context->at.row, context->at.col) : nullptr;
        if (!cell || !cell->formula) return EngineError(EngineError::Message{"The cell has no formula."});
        text = cell->formula.text();
    }
    // This result owns the tree that both the tree reference and the node pointers use, so it must
    // stay in scope until the JSON is built.
    auto parsed = orlith_formula::parser::parse_syntax(text);
    if (!parsed) return EngineError(EngineError::Message{parsed.error().message});
    const Expr& tree = parsed.value();

    const std::vector<const Expr*> nodes = steps_of(tree);
    // With 250 nodes, 200 are shown: the loop below takes indexes 249 down to 50 and leaves out 0
    // to 49, which are the nodes visited first.
    const std::size_t shown = std::min(nodes.size(), MAX_STEPS);
    json steps = json::array();
    for (std::size_t i = 0; i < shown; ++i) {
        // Reading the list from its end turns parent before children into children before parent,
        // so a reader meets the operands before the operation that uses them.
        const Expr& node = *nodes[nodes.size() - 1 - i];
        std::string expression;
        orlith_formula::printer::write_expr(expression, node);
        // Each step is evaluated from its own subtree and not from the values of earlier steps, so
        // cost grows with the number of steps shown.
        steps.push_back({{"expression", std::move(expression)}, {"value", value_at(*context, node)}});
    }
    // The result comes from the full tree, so it does not depend on how many steps were cut. The
    // equals sign is put back because the text is held without it.
    return json{{"formula", "=" + text}, {"result", value_at(*context, tree)}, {"steps", std::move(steps)}};
}

// Unlike evaluate_formula, this needs a "formula" and does not fall back to the cell's own. The
// text is passed on as given; parsing is left to the evaluator, and its value is returned without
// steps.
CommandResult evaluate(Session& session, const json& params) {
    const auto formula = str_param(params, "formula");
    if (!formula) return bad(EVALUATE_ID, "missing `formula`");
    const auto context = context_cell(session, params);
    if (!context) return context.error();
    return inspect::value_json(orlith_calc::recalc::evaluate(*context->doc->wb, context->sheet, context->at.row,
                                                             context->at.col, *formula));
}

}  // namespace orlith_engine::cmd::formulas
