/*
 * Writes a formula tree as text that shows its structure, so tests can compare two trees and a
 * failure shows where they differ. show picks a form by node kind and calls itself for the
 * children, directly or through list. Operators are written as named calls, so grouping is
 * explicit: 1+2*3 gives Add(1, Mul(2, 3)).
 */
#include "show_tree.h"

#include <charconv>

using namespace orlith_formula::ast;
using orlith_core::addr::col_to_letters;

namespace {

// Rows are held from zero and shown from one: row 2, column 1 with both flags set gives $B$3.
std::string anchor(RefAnchor a) {
    std::string out = a.col_abs ? "$" : "";
    out += col_to_letters(a.col);
    if (a.row_abs) out += '$';
    return out + std::to_string(a.row + 1);
}

// Sheet names are written as held, without quotes, since this text is for comparing and is not
// parsed.
std::string reference(const Reference& r) {
    std::string out;
    if (r.sheet.kind() == SheetSel::One) out = std::string(r.sheet.first()) + "!";
    if (r.sheet.kind() == SheetSel::Span) out = std::string(r.sheet.first()) + ":" + std::string(r.sheet.last()) + "!";
    const LineSpan lines = r.kind.lines();
    switch (r.kind.kind()) {
        case RefKind::Cell: return out + anchor(r.kind.first());
        case RefKind::Range: return out + anchor(r.kind.first()) + ":" + anchor(r.kind.second());
        case RefKind::Rows:
            // Both ends are written even when equal, so row 5 alone shows as 5:5.
            return out + (lines.first_abs ? "$" : "") + std::to_string(lines.first + 1) + ":" +
                   (lines.last_abs ? "$" : "") + std::to_string(lines.last + 1);
        case RefKind::Cols:
            return out + (lines.first_abs ? "$" : "") + col_to_letters(lines.first) + ":" +
                   (lines.last_abs ? "$" : "") + col_to_letters(lines.last);
    }
    return out;
}

std::string list(std::span<const Expr> items) {
    std::string out;
    // The separator depends on out being empty, so the first item gets none; an omitted argument
    // still adds its "_".
    for (const Expr& e : items) out += (out.empty() ? "" : ", ") + show(e);
    return out;
}

std::string unary_name(UnOp op) {
    switch (op.kind) {
        case UnOp::Neg: return "Neg";
        case UnOp::Plus: return "Plus";
        case UnOp::Percent: return "Percent";
        case UnOp::Single: return "Single";
        case UnOp::Spill: return "Spill";
        case UnOp::Trim: return "Trim" + std::string(trim_mode_name(op.mode));
    }
    return "?";
}

std::string binary_name(BinOp op) {
    // Indexed by the operator's numeric value, so the order must follow BinOp's; an operator added
    // or moved there needs the same change here.
    static const char* NAMES[] = {"Add", "Sub", "Mul", "Div", "Pow", "Concat", "Eq", "Ne",
                                  "Lt", "Gt", "Le", "Ge", "Range", "Union", "Intersect"};
    return NAMES[static_cast<int>(op)];
}

}  // namespace

std::string show(const Expr& e) {
    switch (e.kind()) {
        case Expr::Kind::Number: {
            char buf[64];
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // double, so unequal numbers show differently. That text fits easily in 64 characters.
            const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, e.as_number());
            return std::string(buf, end);
        }
        case Expr::Kind::Text: return '"' + std::string(e.as_text()) + '"';
        case Expr::Kind::Bool: return e.as_bool() ? "TRUE" : "FALSE";
        case Expr::Kind::Error: return std::string(e.as_error().literal());
        case Expr::Kind::Array: {
            std::string out = "{";
            // Cells are split by commas and rows by semicolons: {1,2;3,4} shows as {1, 2; 3, 4}.
            for (std::uint32_t r = 0; r < e.array_rows(); ++r) out += (r ? "; " : "") + list(e.array_row(r));
            return out + "}";
        }
        case Expr::Kind::Ref: return reference(e.as_ref());
        case Expr::Kind::Name: return "Name(" + std::string(e.as_name()) + ")";
        case Expr::Kind::Struct: {
            const StructRef& s = e.as_struct();
            // Both semicolons are written even with no items, so items and columns cannot be
            // confused: columns Jan to Mar of Sales show as Struct(Sales;; [Jan] [Mar]).
            std::string out = "Struct(" + s.table + ";";
            for (StructItem item : s.items) out += ' ' + std::string(struct_item_text(item));
            out += ";";
            // Tests whether a column is present, not whether its name is empty; an empty name
            // shows as [].
            if (s.first_col) out += " [" + *s.first_col + "]";
            if (s.last_col) out += " [" + *s.last_col + "]";
            return out + ")";
        }
        case Expr::Kind::Unary: return unary_name(e.unary_op()) + "(" + show(e.operand()) + ")";
        case Expr::Kind::Binary: return binary_name(e.binary_op()) + "(" + show(e.left()) + ", " + show(e.right()) + ")";
        case Expr::Kind::Call: return std::string(e.call_name()) + "(" + list(e.args()) + ")";
        // The callee is an expression and not a name, so a semicolon sets it apart from the
        // arguments.
        case Expr::Kind::Invoke: return "Invoke(" + show(e.callee()) + "; " + list(e.args()) + ")";
        // Gives an omitted argument a visible mark: IF(A1,,2) shows as IF(A1, _, 2).
        case Expr::Kind::Missing: return "_";
        // Parentheses count as part of the tree: (1+2)*3 shows as Mul(Paren(Add(1, 2)), 3).
        case Expr::Kind::Paren: return "Paren(" + show(e.operand()) + ")";
    }
    return "?";
}
