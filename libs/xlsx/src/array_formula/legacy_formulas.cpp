#include "legacy_formulas.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "function_rules.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/array_formula/needs_array.h"

namespace orlith_xlsx::array_formula {

namespace {

using orlith_core::addr::CellRef;
using orlith_formula::ast::BinOp;
using orlith_formula::ast::Expr;
using orlith_formula::ast::UnOp;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;

// Puts an implied "@" before each reference that may span several cells where one
// value is taken: an operand of an arithmetic, comparison or text operator, or an
// argument that its function reads as one value, outside an array context. An array,
// written or computed, is never intersected: it lifts what takes it.
class Intersector {
public:
    Intersector(Scan& scan, std::size_t sheet) : scan_(scan), sheet_(sheet) {}

    bool changed = false;

    void place(Expr& e, bool one_value, bool array_context, std::uint32_t depth) {
        if (depth >= Scan::MAX_DEPTH) return;
        switch (e.kind()) {
            case Expr::Kind::Unary: {
                const UnOp::Kind k = e.unary_op().kind;
                const bool takes_value = k == UnOp::Neg || k == UnOp::Plus || k == UnOp::Percent;
                place(e.mutable_children()[0], takes_value && !array_context, array_context, depth + 1);
                return;
            }
            case Expr::Kind::Binary:
                operands(e, array_context, depth + 1);
                return;
            case Expr::Kind::Paren:
                place(e.mutable_children()[0], one_value, array_context, depth + 1);
                return;
            case Expr::Kind::Call:
                call(e, one_value, array_context, depth);
                break;
            case Expr::Kind::Name:
            case Expr::Kind::Ref:
            case Expr::Kind::Struct:
                break;
            default:
                return;
        }
        if (one_value && shape(e, array_context).area) {
            e = Expr::unary(UnOp::implied_single(), std::move(e));
            changed = true;
        }
    }

    // Whether the value spans several cells or elements, and whether it is an area
    // of several cells. A tree whose names refer to too many others to follow is left
    // as it reads.
    Shape shape(const Expr& e, bool array_context) {
        scan_.budget = Scan::BUDGET;
        scan_.gave_up = false;
        scan_.bindings.clear();
        const Shape found = scan_.expr(e, sheet_, array_context, 0);
        if (scan_.gave_up || !found.multi) return {};
        return found;
    }

private:
    // A run such as A1+A2+...+A5000 is walked down its left side in a loop, at one depth.
    void operands(Expr& e, bool array_context, std::uint32_t depth) {
        for (Expr* node = &e;;) {
            const BinOp op = node->binary_op();
            const bool takes_refs = op == BinOp::Range || op == BinOp::Union || op == BinOp::Intersect;
            const std::span<Expr> sides = node->mutable_children();
            place(sides[1], !takes_refs && !array_context, array_context, depth);
            if (!sides[0].is(Expr::Kind::Binary)) {
                place(sides[0], !takes_refs && !array_context, array_context, depth);
                return;
            }
            node = &sides[0];
        }
    }

    void call(Expr& e, bool one_value, bool array_context, std::uint32_t depth) {
        const std::string_view fn = e.call_name();
        // Names that LET and LAMBDA bind are not followed here.
        if (fn == "LET" || fn == "LAMBDA") return;
        const std::span<Expr> args = e.mutable_children();
        if (args.size() > Scan::MAX_ARGS) return;
        const bool native = array_context || array_native(fn);
        for (std::size_t i = 0; i < args.size(); ++i) {
            const bool arg_context = native || (i == 0 && fn == "INDEX");
            const Takes t = takes(fn, i, args.size());
            // What the call gives back is taken where the call stands.
            const bool value = t == Takes::Value || (t == Takes::Passed && one_value);
            place(args[i], value && !arg_context, arg_context, depth + 1);
        }
    }

    Scan& scan_;
    std::size_t sheet_;
};

// The tree as its writer meant it, or none when that is how it reads already.
std::optional<Expr> as_written(Scan& scan, std::size_t sheet, const Expr& read, bool operands) {
    // Most formulas take no area where one value goes and give one value: no copy.
    const Shape shape = scan.expr(read, sheet, false, 0);
    if (!scan.gave_up && !shape.multi && !(operands && shape.needs)) return std::nullopt;
    Expr tree = read.clone();
    Intersector intersect(scan, sheet);
    if (operands) intersect.place(tree, false, false, 0);
    const bool single = tree.is(Expr::Kind::Unary) && tree.unary_op().kind == UnOp::Single;
    if (!single && intersect.shape(tree, false).multi) {
        tree = Expr::unary(UnOp::implied_single(), std::move(tree));
        intersect.changed = true;
    }
    if (!intersect.changed) return std::nullopt;
    return tree;
}

}  // namespace

void keep_legacy_meaning(orlith_model::workbook::Workbook& workbook, const Legacy& legacy) {
    NameTrees names;
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        const std::span<const CellRef> dynamic =
            s < legacy.dynamic.size() ? std::span<const CellRef>(legacy.dynamic[s]) : std::span<const CellRef>();
        // Cells of one formula share its block, and a group's members its tree: each
        // is looked at once. Moving a tree changes none of its areas' sizes.
        std::unordered_map<const Formula*, std::optional<FormulaRef>> seen;
        std::unordered_map<const Expr*, std::optional<FormulaRef>> groups;
        std::vector<std::pair<CellRef, FormulaRef>> changed;
        for (const auto entry : workbook.sheets[s]->cells.iter()) {
            const FormulaRef& formula = entry.cell.formula;
            if (!formula || formula.array()) continue;
            if (std::binary_search(dynamic.begin(), dynamic.end(), entry.pos)) continue;
            const auto look = [&](const Expr& tree) {
                Scan scan{workbook, entry.pos.row, entry.pos.col, names, {}, Scan::BUDGET, false};
                return as_written(scan, s, tree, legacy.operands);
            };
            std::optional<FormulaRef> written;
            if (const Formula* stored = formula.stored()) {
                auto [at, added] = seen.try_emplace(stored);
                if (added) {
                    if (const auto tree = formula.expr_arc()) {
                        // The tree is kept whatever the text's length: an implied "@" lives only there.
                        if (auto meant = look((*tree).get()))
                            at->second = FormulaRef(Formula::group(std::move(*meant)));
                    }
                }
                written = at->second;
            } else {
                const Expr& tree = formula.tree()->get();
                auto [at, added] = groups.try_emplace(&tree);
                if (added) {
                    if (auto meant = look(tree)) at->second = FormulaRef(Formula::group(std::move(*meant)));
                }
                if (at->second) written = FormulaRef::moved(*at->second, formula.shift());
            }
            if (written) changed.emplace_back(entry.pos, std::move(*written));
        }
        if (changed.empty()) continue;
        auto* sheet = workbook.sheet_mut(s);
        for (auto& [at, formula] : changed) sheet->cells.get_mut(at.row, at.col)->formula = std::move(formula);
    }
}

}  // namespace orlith_xlsx::array_formula
