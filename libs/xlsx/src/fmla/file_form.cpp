/*
 * Converts formulas between the form used in the program and the form stored in the file. Going
 * out, text is parsed unless a cached tree exists, parameters get their prefix, operators without
 * a file spelling become function calls, and the tree is printed. Coming in, the parsed tree loses
 * the parameter prefixes again. Text that does not parse passes through without conversion in both
 * directions.
 */
#include "orlith_xlsx/fmla/file_form.h"

#include <utility>
#include <vector>

#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"
#include "orlith_xlsx/tables/file_function_names.h"

namespace orlith_xlsx::fmla {

using orlith_core::SharedStr;
using orlith_formula::ast::Expr;
using orlith_formula::ast::TrimMode;
using orlith_formula::ast::UnOp;

namespace {

// Drops one sign at most: "=A1" gives "A1", while "==A1" gives "=A1".
std::string_view without_equals(std::string_view text) {
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    return text;
}

Expr file_call(std::string_view name, const Expr& operand) {
    std::vector<Expr> args;
    args.push_back(operand.clone());
    return Expr::call(SharedStr(name), std::move(args));
}

// TRIMRANGE's two mode arguments: 1 leading, 2 trailing, 3 both.
Expr trim_range(const Expr& operand, TrimMode mode) {
    // The same code fills both mode arguments, so a trailing trim of x becomes a call with x, 2,
    // 2.
    const double code = mode == TrimMode::Leading ? 1 : mode == TrimMode::Trailing ? 2 : 3;
    std::vector<Expr> args;
    args.push_back(operand.clone());
    args.push_back(Expr::number(code));
    args.push_back(Expr::number(code));
    return Expr::call(SharedStr("_xlfn.TRIMRANGE"), std::move(args));
}

// Rewrites a single node and leaves its children alone; expr_to_file applies it over the tree
// through map.
Expr node_to_file(Expr e) {
    if (e.is(Expr::Kind::Unary)) {
        const UnOp op = e.unary_op();
        switch (op.kind) {
            case UnOp::Single:
                // An implied operator has no counterpart in the file, so its operand takes its
                // place.
                if (op.implied) return std::move(e.mutable_children()[0]);
                return file_call("_xlfn.SINGLE", e.operand());
            case UnOp::Spill:
                // A spill of a reference that became #REF! is the error alone.
                if (e.operand().is(Expr::Kind::Error)) return e.operand().clone();
                return file_call("_xlfn.ANCHORARRAY", e.operand());
            case UnOp::Trim:
                return trim_range(e.operand(), op.mode);
            default:
                return e;
        }
    }
    if (e.is(Expr::Kind::Call)) {
        if (auto name = tables::file_function_name(e.call_name())) return std::move(e).renamed_call(SharedStr(*name));
    }
    return e;
}

// Without one of these two calls the tree declares no parameters, and expr_to_file can skip
// prefix_params.
bool has_binder(const Expr& tree) {
    for (std::string_view f : tree.functions()) {
        if (f == "LET" || f == "LAMBDA") return true;
    }
    return false;
}

// Most formulas read the same in both forms; they are printed without a copy.
bool same_in_file_form(const Expr& tree) {
    bool same = true;
    tree.walk([&](const Expr& e) {
        // Once a difference is found the rest is ignored; otherwise a later node would set the
        // answer back to true.
        if (!same) return;
        if (e.is(Expr::Kind::Struct)) {
            same = false;
        } else if (e.is(Expr::Kind::Ref)) {
            // A span of sheets may be quoted otherwise.
            same = e.as_ref().sheet.kind() != orlith_formula::ast::SheetSel::Span;
        } else if (e.is(Expr::Kind::Unary)) {
            const UnOp::Kind k = e.unary_op().kind;
            same = k != UnOp::Single && k != UnOp::Spill && k != UnOp::Trim;
        } else if (e.is(Expr::Kind::Call)) {
            // A call whose name has an entry in the file name table would be renamed by
            // node_to_file, so it cannot be printed as it is.
            same = !tables::file_function_name(e.call_name());
        }
    });
    return same;
}

std::string tree_to_file(const Expr& tree) {
    if (same_in_file_form(tree)) return orlith_formula::printer::print(tree);
    return orlith_formula::printer::print(expr_to_file(tree), orlith_formula::printer::Form::File);
}

// Whether "_xlpm." stands anywhere in the text, in any ASCII case: a tree read from it
// can hold a prefixed name only then, and most texts are told without walking their tree.
bool mentions_param_prefix(std::string_view text) noexcept {
    // Tests the text from each underscore on; a shorter result means the prefix was there. In
    // "LET(_xlpm.x,1,_xlpm.x)" the first underscore is at 4, and the 18 characters from it strip
    // to 12.
    for (std::size_t at = text.find('_'); at != std::string_view::npos; at = text.find('_', at + 1)) {
        if (strip_param_prefix(text.substr(at)).size() != text.size() - at) return true;
    }
    return false;
}

// The text test can also hit inside a string literal, so this looks at the names and calls
// themselves.
bool has_param_prefix(const Expr& tree) {
    bool found = false;
    tree.walk([&](const Expr& e) {
        if (e.is(Expr::Kind::Name)) found |= strip_param_prefix(e.as_name()).size() != e.as_name().size();
        if (e.is(Expr::Kind::Call)) found |= strip_param_prefix(e.call_name()).size() != e.call_name().size();
    });
    return found;
}

}  // namespace

Expr expr_to_file(const Expr& tree) {
    // Prefixing comes first because it recognises its binders by the call names LET and LAMBDA,
    // which the renaming in node_to_file could change.
    Expr base = has_binder(tree) ? prefix_params(tree) : tree.clone();
    return std::move(base).map(node_to_file);
}

std::string to_file(const orlith_model::cell::Formula& formula) {
    // With no shift the cached tree is printed in place; with one, the tree has to come from
    // expr().
    if (formula.cached_expr && formula.shift.none()) return tree_to_file(**formula.cached_expr);
    if (formula.cached_expr) return tree_to_file(*formula.expr());
    const auto parsed = orlith_formula::parser::parse_syntax(formula.text);
    return parsed ? tree_to_file(*parsed) : formula.text;
}

std::string text_to_file(std::string_view text) {
    text = without_equals(text);
    const auto parsed = orlith_formula::parser::parse_syntax(text);
    return parsed ? tree_to_file(*parsed) : std::string(text);
}

std::optional<Expr> from_file_tree(std::string_view text) {
    auto parsed = orlith_formula::parser::parse_syntax(without_equals(text));
    if (!parsed) return std::nullopt;
    // The cheap text scan runs first, so the tree is walked for prefixes only when the text
    // mentions one. A tree without them is returned as parsed.
    if (!mentions_param_prefix(text) || !has_param_prefix(*parsed)) return std::move(*parsed);
    return std::move(*parsed).map([](Expr e) {
        if (e.is(Expr::Kind::Name)) {
            const std::string_view plain = strip_param_prefix(e.as_name());
            if (plain.size() != e.as_name().size()) return Expr::name(SharedStr(plain));
        } else if (e.is(Expr::Kind::Call)) {
            const std::string_view plain = strip_param_prefix(e.call_name());
            // Comparing lengths is enough to see whether a prefix was removed, since stripping can
            // only shorten the name.
            if (plain.size() != e.call_name().size()) return std::move(e).renamed_call(SharedStr(plain));
        }
        return e;
    });
}

std::string from_file(std::string_view text) {
    const auto tree = from_file_tree(text);
    return tree ? orlith_formula::printer::print(*tree) : std::string(without_equals(text));
}

}  // namespace orlith_xlsx::fmla
