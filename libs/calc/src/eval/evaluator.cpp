/*
 * Evaluates a formula's syntax tree into an Ev: a value, a reference or a lambda. eval checks the
 * depth limit and passes the node to eval_inner, which picks a handler by kind. Handlers call eval
 * again where a reference must stay one, and value where contents are wanted; value reads
 * references through deref. Runs of value operators are folded in a loop, while range, union and
 * intersection combine areas without reading the cells of the result.
 */
#include "orlith_calc/eval/evaluator.h"

#include <algorithm>
#include <vector>

#include "orlith_calc/eval/operators.h"

namespace orlith_calc::eval {

using orlith_formula::ast::BinOp;
using orlith_formula::ast::UnOp;
using Kind = Expr::Kind;

namespace {

// Rests on the order of the enum: operators up to Ge work on values, and those after it go to
// reference_operator. A new operator has to be declared on the side it belongs to.
bool is_value_operator(BinOp op) { return op <= BinOp::Ge; }

// The first error of two operands that are not both references, else #VALUE!.
Ev operand_error(const Ev& left, const Ev& right) {
    if (left.is_error()) return left;
    if (right.is_error()) return right;
    return CellError::Value;
}

}  // namespace

Ev Evaluator::eval(const Expr& node) {
    // A named local, so that it lives until eval_inner returns. When it tests false the node is
    // not evaluated.
    const Level level(*this);
    if (!level) return CellError::Calc;
    return eval_inner(node);
}

Ev Evaluator::eval_inner(const Expr& node) {
    switch (node.kind()) {
    case Kind::Number: return finite_number(node.as_number());
    case Kind::Text: return Value::from(node.text_payload());
    case Kind::Bool: return Value::boolean(node.as_bool());
    case Kind::Error: return Value::error(node.as_error());
    case Kind::Missing: return Value();
    // Goes through eval, not eval_inner, so each pair of parentheses is checked against the depth
    // limit.
    case Kind::Paren: return eval(node.operand());
    case Kind::Ref: return reference_areas(node.as_ref());
    case Kind::Name: return name(node.as_name());
    case Kind::Struct: return structured(node.as_struct());
    case Kind::Call: return call(node.call_name(), node.args());
    case Kind::Invoke: return invoke(node);
    case Kind::Array: return array_constant(node);
    case Kind::Unary: return unary(node);
    case Kind::Binary:
        if (is_value_operator(node.binary_op())) return value_operators(node);
        return reference_operator(node);
    }
    return CellError::Value;
}

Value Evaluator::value(const Expr& node) {
    // The commonest operands, a number and a cell of the current sheet, are read
    // without building an Ev; the depth rule is the same.
    if (depth < MAX_DEPTH) {
        if (node.is(Kind::Number)) return finite_number(node.as_number());
        if (node.is(Kind::Ref) && node.as_ref().sheet.kind() == orlith_formula::ast::SheetSel::Current &&
            node.as_ref().kind.kind() == orlith_formula::ast::RefKind::Cell) {
            // The shift is applied before reading, so the cell read is the moved one, not the one
            // written in the tree.
            const orlith_formula::ast::RefAnchor a = node.as_ref().kind.moved(shift).first();
            return host.cell_value(sheet, a.row, a.col);
        }
    }
    Ev e = eval(node);
    if (e.is_value()) return std::move(e.as_value());
    return deref(e);
}

// A reference must be exactly one area to have a value: several areas, or none, give #VALUE!. A
// lambda has no value and gives #CALC!.
Value Evaluator::deref(const Ev& ev) {
    switch (ev.kind()) {
    case Ev::Kind::Value: return ev.as_value();
    case Ev::Kind::Ref:
        if (ev.as_areas().size() != 1) return Value::error(CellError::Value);
        return area_value(ev.as_areas()[0]);
    case Ev::Kind::Lambda: break;
    }
    return Value::error(CellError::Calc);
}

orlith_core::date::DateSystem Evaluator::date_system() const { return host.workbook().date_system; }

// A run such as A1+A2+...+A5000 is walked down its left spine in a loop, so its
// length neither recurses nor counts against the depth limit.
Ev Evaluator::value_operators(const Expr& node) {
    // Runs of up to 32 operators stay on the stack; operator 32 and later go to the vector at
    // their index less 32.
    constexpr std::size_t INLINE_RUN = 32;
    const Expr* run[INLINE_RUN];
    std::vector<const Expr*> longer_run;
    std::size_t n = 0;
    const Expr* leftmost = &node;
    // Collects from the outermost operator inward. A parenthesis ends the run, since it is a node
    // of its own kind.
    while (leftmost->is(Kind::Binary) && is_value_operator(leftmost->binary_op())) {
        if (n < INLINE_RUN) run[n] = leftmost;
        else longer_run.push_back(leftmost);
        ++n;
        leftmost = &leftmost->left();
    }
    const DateSystem system = date_system();
    Value acc = value(*leftmost);
    // Goes backwards because the innermost operator was stored last. For 2-3-4, run[1] gives 2-3 =
    // -1, then run[0] gives -1-4 = -5. The test decrements after comparing, so the unsigned index
    // stops at zero.
    for (std::size_t i = n; i-- > 0;) {
        const Expr& op = i < INLINE_RUN ? *run[i] : *longer_run[i - INLINE_RUN];
        const Value right = value(op.right());
        acc = binary_values(op.binary_op(), acc, right, system);
    }
    return acc;
}

Ev Evaluator::unary(const Expr& node) {
    const UnOp op = node.unary_op();
    switch (op.kind) {
    case UnOp::Neg: return map_unary(value(node.operand()), UnaryOp::Neg, false, date_system());
    case UnOp::Plus: return map_unary(value(node.operand()), UnaryOp::Plus, true, date_system());
    case UnOp::Percent: return map_unary(value(node.operand()), UnaryOp::Percent, false, date_system());
    case UnOp::Trim: return trim_ref(node.operand(), op.mode);
    // Reduces the operand to one value. A one-column range gives the cell in the formula's row and
    // a one-row range the cell in its column: in row 7, A1:A10 gives A7. A formula outside the
    // range's span, or a range wide in both directions, gives #VALUE!.
    case UnOp::Single: {
        Ev e = eval(node.operand());
        if (e.is_lambda()) return e;
        if (e.is_value()) return e.as_value().scalar();
        const Area* a = e.single_area();
        if (!a) return CellError::Value;
        const RangeRef& r = a->range;
        if (a->is_cell()) return host.cell_value(a->sheet, r.start.row, r.start.col);
        // Only the row is compared, not the sheet, so a range on another sheet is matched by
        // position as well.
        if (r.start.col == r.end.col && cell.row >= r.start.row && cell.row <= r.end.row)
            return host.cell_value(a->sheet, cell.row, r.start.col);
        if (r.start.row == r.end.row && cell.col >= r.start.col && cell.col <= r.end.col)
            return host.cell_value(a->sheet, r.start.row, cell.col);
        return CellError::Value;
    }
    case UnOp::Spill: {
        Ev e = eval(node.operand());
        // Tested first so that the operand's own error is passed on instead of #REF!.
        if (e.is_error()) return e;
        const Area* a = e.single_area();
        if (!a || !a->is_cell()) return CellError::Ref;
        const auto range = host.spill_range(a->sheet, a->range.start.row, a->range.start.col);
        if (!range) return CellError::Ref;
        // The result is a reference to the spilled range, so operators that need a reference can
        // take it.
        return Area{*range, a->sheet};
    }
    }
    return CellError::Value;
}

Ev Evaluator::reference_operator(const Expr& node) {
    // Both sides use eval, since value would read the cells and lose the areas.
    const Ev left = eval(node.left());
    const Ev right = eval(node.right());
    if (!left.is_ref() || !right.is_ref()) return operand_error(left, right);
    const Areas& a = left.as_areas();
    const Areas& b = right.as_areas();
    switch (node.binary_op()) {
    // The smallest box around all areas of both sides: A1:B2 with D5 gives A1:D5. A box cannot
    // span sheets, so mixed sheets give #VALUE!.
    case BinOp::Range: {
        Areas all = a;
        all.append(b);
        if (all.empty()) return CellError::Ref;
        Area box = all[0];
        bool same_sheet = true;
        all.for_each([&](const Area& x) {
            same_sheet = same_sheet && x.sheet == box.sheet;
            box.range.start.row = std::min(box.range.start.row, x.range.start.row);
            box.range.start.col = std::min(box.range.start.col, x.range.start.col);
            box.range.end.row = std::max(box.range.end.row, x.range.end.row);
            box.range.end.col = std::max(box.range.end.col, x.range.end.col);
        });
        if (!same_sheet) return CellError::Value;
        return box;
    }
    // Areas are kept in order and overlaps are not merged, so a cell in both operands appears
    // twice.
    case BinOp::Union: {
        Areas all = a;
        all.append(b);
        return all;
    }
    // Intersection pairs each area on the left with each on the right: the later start and the
    // earlier end bound the overlap, so A1:C3 with B2:D4 gives B2:C3.
    default: {
        Areas out;
        a.for_each([&](const Area& x) {
            b.for_each([&](const Area& y) {
                if (x.sheet != y.sheet) return;
                const RangeRef r{{std::max(x.range.start.row, y.range.start.row),
                                  std::max(x.range.start.col, y.range.start.col)},
                                 {std::min(x.range.end.row, y.range.end.row),
                                  std::min(x.range.end.col, y.range.end.col)}};
                // A start beyond its end means the two do not meet. If no pair meets, the result
                // is #NULL!.
                if (r.start.row <= r.end.row && r.start.col <= r.end.col) out.push_back({r, x.sheet});
            });
        });
        if (out.empty()) return CellError::Null;
        return out;
    }
    }
}

Ev Evaluator::array_constant(const Expr& node) {
    const std::span<const Expr> elements = node.children();
    std::vector<Value> values;
    values.reserve(elements.size());
    for (const Expr& element : elements) values.push_back(value(element));
    const std::size_t cols = node.array_cols();
    const std::size_t rows = node.array_rows();
    // Checked before the values are moved away, since the shape must account for each element.
    if (rows == 0 || cols == 0 || rows * cols != values.size()) return CellError::Value;
    auto array = Array::make(rows, cols, std::move(values));
    if (!array) return CellError::Value;
    return Value::from(std::move(*array));
}

Ev Evaluator::invoke(const Expr& node) {
    const Ev callee = eval(node.callee());
    // The arguments are handed over unevaluated; apply_lambda receives the expressions themselves.
    if (callee.is_lambda()) return apply_lambda(*callee.as_lambda(), node.args());
    if (callee.is_error()) return callee;
    return CellError::Value;
}

}  // namespace orlith_calc::eval
