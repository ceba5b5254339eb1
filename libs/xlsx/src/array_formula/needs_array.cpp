#include "orlith_xlsx/array_formula/needs_array.h"

#include <cstdint>
#include <string>
#include <vector>

#include "function_rules.h"
#include "orlith_core/utf8.h"
#include "orlith_formula/parser.h"

namespace orlith_xlsx::array_formula {

using orlith_formula::ast::BinOp;
using orlith_formula::ast::Expr;
using orlith_formula::ast::Reference;
using orlith_formula::ast::RefKind;
using orlith_formula::ast::SheetSel;
using orlith_formula::ast::StructItem;
using orlith_formula::ast::StructRef;
using orlith_formula::ast::UnOp;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;
using orlith_core::utf8::eq_ignore_ascii_case;

namespace {

constexpr Shape BOTH{true, true, true};
constexpr Shape MULTI{true, false, true};

bool ref_multi(const Reference& ref) {
    if (ref.sheet.kind() == SheetSel::Span) return true;
    switch (ref.kind.kind()) {
        case RefKind::Cell: return false;
        case RefKind::Range: return ref.kind.first().row != ref.kind.second().row || ref.kind.first().col != ref.kind.second().col;
        case RefKind::Rows:
        case RefKind::Cols: return true;
    }
    return true;
}

std::uint64_t range_cols(const Reference& ref) {
    const auto r = ref.range();
    return std::uint64_t(r.end.col) - r.start.col + 1;
}

std::uint64_t range_rows(const Reference& ref) {
    const auto r = ref.range();
    return std::uint64_t(r.end.row) - r.start.row + 1;
}

// An area of several cells, which is met where one value is taken.
bool met(const Shape& s) { return s.multi && s.area; }

bool is_number_below_one(const Expr& e) { return e.is(Expr::Kind::Number) && e.as_number() < 1; }

// "'My ''Q'' Sheet'" → "My 'Q' Sheet".
std::string unquote_sheet(std::string_view text) {
    while (!text.empty() && text.front() == '\'') text.remove_prefix(1);
    while (!text.empty() && text.back() == '\'') text.remove_suffix(1);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'') ++i;
    }
    return out;
}

std::optional<std::size_t> scope_sheet(const DefinedName& name) {
    if (!name.scope || *name.scope > std::uint64_t(SIZE_MAX)) return std::nullopt;
    return static_cast<std::size_t>(*name.scope);
}

const orlith_model::features::Table* find_table(const Workbook& book, std::string_view name) {
    const auto pos = book.table(name);
    if (!pos) return nullptr;
    const auto* sheet = book.sheet(pos->sheet);
    return sheet && pos->table < sheet->tables.size() ? &sheet->tables[pos->table] : nullptr;
}

}  // namespace

const std::optional<Expr>& NameTrees::get(const Workbook& book, const DefinedName& name) {
    const std::size_t key = static_cast<std::size_t>(&name - book.names.data());
    auto it = trees_.find(key);
    if (it != trees_.end()) return it->second;
    std::string_view text = name.formula;
    while (!text.empty() && text.front() == '=') text.remove_prefix(1);
    auto parsed = orlith_formula::parser::parse_syntax(text);
    std::optional<Expr> tree;
    if (parsed) tree = std::move(*parsed);
    return trees_.emplace(key, std::move(tree)).first->second;
}

namespace {

class Examiner {
public:
    explicit Examiner(Scan& scan) : s_(scan) {}

    Shape expr(const Expr& e, std::size_t sheet, bool ctx, std::uint32_t depth) {
        if (depth >= Scan::MAX_DEPTH || (borrowed_ > 0 && s_.budget == 0)) {
            s_.gave_up = true;
            return BOTH;
        }
        if (borrowed_ > 0) --s_.budget;
        switch (e.kind()) {
            case Expr::Kind::Array:
                return {e.array_rows() > 1 || e.array_cols() > 1, false, false};
            case Expr::Kind::Ref:
                return {ref_multi(e.as_ref()), false, true};
            case Expr::Kind::Struct:
                return {!struct_single(e.as_struct(), sheet), false, true};
            case Expr::Kind::Name:
                return name(e.as_name(), sheet, ctx, depth);
            case Expr::Kind::Unary:
                return unary(e, sheet, ctx, depth);
            case Expr::Kind::Binary:
                return binary(e, sheet, ctx, depth);
            case Expr::Kind::Paren:
                return expr(e.operand(), sheet, ctx, depth + 1);
            case Expr::Kind::Invoke:
                return MULTI;
            case Expr::Kind::Call:
                return call(e, sheet, ctx, depth);
            default:
                return {};
        }
    }

private:
    bool struct_single(const StructRef& ref, std::size_t sheet) const {
        bool single_row = false;
        for (StructItem item : ref.items) {
            single_row |= item == StructItem::Headers || item == StructItem::Totals || item == StructItem::ThisRow;
        }
        if (!single_row) return false;
        if (ref.first_col) return !ref.last_col || eq_ignore_ascii_case(*ref.first_col, *ref.last_col);
        const orlith_model::features::Table* table = nullptr;
        if (!ref.table.empty()) {
            table = find_table(s_.workbook, ref.table);
        } else if (const auto* sh = s_.workbook.sheet(sheet)) {
            table = sh->table_at(s_.row, s_.col);
        }
        return table && table->columns.size() == 1;
    }

    Shape name(std::string_view text, std::size_t sheet, bool ctx, std::uint32_t depth) {
        for (auto it = s_.bindings.rbegin(); it != s_.bindings.rend(); ++it) {
            if (eq_ignore_ascii_case(it->first, text)) return it->second;
        }
        const std::size_t bang = text.rfind('!');
        if (bang != std::string_view::npos) {
            if (auto named = s_.workbook.sheet_index(unquote_sheet(text.substr(0, bang)))) sheet = *named;
            text = text.substr(bang + 1);
        }
        if (const DefinedName* defined = s_.workbook.name(text, sheet)) {
            const auto& tree = s_.names.get(s_.workbook, *defined);
            if (!tree) return MULTI;
            return borrowed(*tree, scope_sheet(*defined).value_or(sheet), ctx, depth + 1);
        }
        return {s_.workbook.table(text).has_value(), false, true};
    }

    Shape unary(const Expr& e, std::size_t sheet, bool ctx, std::uint32_t depth) {
        const Shape inner = expr(e.operand(), sheet, ctx, depth + 1);
        switch (e.unary_op().kind) {
            case UnOp::Trim:
            case UnOp::Spill:
                return {true, inner.needs, true};
            case UnOp::Single:
                return {false, inner.needs, false};
            default:
                return {inner.multi, inner.needs || (met(inner) && !ctx), false};
        }
    }

    // A run such as A1+A2+...+A5000 is walked down its left side in a loop, at one depth.
    Shape binary(const Expr& e, std::size_t sheet, bool ctx, std::uint32_t depth) {
        std::vector<const Expr*> run;
        const Expr* leftmost = &e;
        for (; leftmost->is(Expr::Kind::Binary); leftmost = &leftmost->left()) run.push_back(leftmost);
        Shape acc = expr(*leftmost, sheet, ctx, depth + 1);
        for (auto it = run.rbegin(); it != run.rend(); ++it) {
            const Shape r = expr((*it)->right(), sheet, ctx, depth + 1);
            const BinOp op = (*it)->binary_op();
            if (op == BinOp::Range || op == BinOp::Union || op == BinOp::Intersect) {
                acc = {true, acc.needs || r.needs, true};
            } else {
                const bool area_met = (met(acc) || met(r)) && !ctx;
                acc = {acc.multi || r.multi, acc.needs || r.needs || area_met, false};
            }
        }
        return acc;
    }

    Shape let(std::span<const Expr> args, std::size_t sheet, bool ctx, std::uint32_t depth) {
        const std::size_t outer = s_.bindings.size();
        bool needs = false;
        for (std::size_t i = 0; i + 1 < args.size() - 1; i += 2) {
            if (!args[i].is(Expr::Kind::Name) || args[i].as_name().find('!') != std::string_view::npos) continue;
            const Shape value = expr(args[i + 1], sheet, ctx, depth + 1);
            needs |= value.needs;
            s_.bindings.emplace_back(args[i].as_name(), value);
        }
        const Shape body = expr(args.back(), sheet, ctx, depth + 1);
        s_.bindings.resize(outer);
        return {body.multi, body.needs || needs, body.area};
    }

    Shape call(const Expr& e, std::size_t sheet, bool ctx, std::uint32_t depth) {
        const std::string_view fn = e.call_name();
        const std::span<const Expr> args = e.args();
        if (fn == "LET" && args.size() >= 3) return let(args, sheet, ctx, depth);
        if (args.size() > Scan::MAX_ARGS) return BOTH;

        const bool native = ctx || array_native(fn);
        bool needs = false;
        bool elementwise = false;
        bool passed_multi = false;
        bool passed_area = false;
        bool first_multi = false;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const bool arg_ctx = native || (i == 0 && fn == "INDEX");
            const Shape a = expr(args[i], sheet, arg_ctx, depth + 1);
            needs |= a.needs;
            if (i == 0) first_multi = a.multi;
            if (!a.multi) continue;
            switch (takes(fn, i, args.size())) {
                case Takes::Value:
                    elementwise = true;
                    needs |= !arg_ctx && a.area;
                    break;
                case Takes::Passed:
                    passed_multi = true;
                    passed_area |= a.area;
                    break;
                case Takes::Whole: break;
            }
        }

        switch (result_rule(fn)) {
            case Result::FirstArg:
                return {first_multi, needs || (first_multi && !ctx), false};
            case Result::Always:
                return {true, needs, false};
            case Result::Index:
                return {index_multi(args), needs, true};
            case Result::Offset:
                return {offset_multi(args, first_multi), needs, true};
            case Result::Xlookup:
                return {xlookup_multi(args, elementwise), needs, true};
            case Result::Indirect:
                return {indirect_multi(args, sheet, ctx, depth), needs, true};
            case Result::Other:
                break;
        }
        // A defined name called as a function may give anything.
        if (s_.workbook.name(fn, sheet) != nullptr) return {true, needs, true};
        return {elementwise || passed_multi, needs, passed_area && !elementwise};
    }

    static bool index_multi(std::span<const Expr> args) {
        if (args.size() < 2) return true;
        if (!args[1].is(Expr::Kind::Number) || is_number_below_one(args[1])) return true;
        if (args.size() == 2) return !args[0].is(Expr::Kind::Ref) || range_cols(args[0].as_ref()) > 1;
        return !args[2].is(Expr::Kind::Number) || is_number_below_one(args[2]);
    }

    static bool offset_multi(std::span<const Expr> args, bool base_multi) {
        if (args.size() < 4) return base_multi;
        if (!args[3].is(Expr::Kind::Number) || args[3].as_number() != 1) return true;
        if (args.size() == 4) return base_multi;
        return !args[4].is(Expr::Kind::Number) || args[4].as_number() != 1;
    }

    static bool xlookup_multi(std::span<const Expr> args, bool elementwise) {
        if (args.size() < 3 || elementwise || !args[1].is(Expr::Kind::Ref) || !args[2].is(Expr::Kind::Ref)) return true;
        const bool horizontal = range_cols(args[1].as_ref()) > 1;
        return horizontal ? range_rows(args[2].as_ref()) > 1 : range_cols(args[2].as_ref()) > 1;
    }

    bool indirect_multi(std::span<const Expr> args, std::size_t sheet, bool ctx, std::uint32_t depth) {
        if (args.empty() || !args[0].is(Expr::Kind::Text)) return true;
        if (args.size() > 1 && args[1].is(Expr::Kind::Bool) && !args[1].as_bool()) return true;
        const auto parsed = orlith_formula::parser::parse_syntax(args[0].as_text());
        if (!parsed) return true;
        return borrowed(*parsed, sheet, ctx, depth + 1).multi;
    }

    // A tree met through a name or a text: what these cost is bounded by the budget,
    // since names may refer to each other.
    Shape borrowed(const Expr& e, std::size_t sheet, bool ctx, std::uint32_t depth) {
        ++borrowed_;
        const Shape shape = expr(e, sheet, ctx, depth);
        --borrowed_;
        return shape;
    }

    Scan& s_;
    std::uint32_t borrowed_ = 0;
};

}  // namespace

Shape Scan::expr(const Expr& node, std::size_t sheet, bool array_context, std::uint32_t depth) {
    return Examiner(*this).expr(node, sheet, array_context, depth);
}

bool needs_array(const Workbook& workbook, std::size_t sheet, std::uint32_t row, std::uint32_t col,
                 const orlith_model::cell::Formula& formula, NameTrees& names) {
    const auto tree = formula.expr_arc();
    if (!tree) return false;
    Scan scan{workbook, row, col, names, {}, Scan::BUDGET, false};
    const Shape root = scan.expr(**tree, sheet, false, 0);
    if (root.multi || root.needs) return true;
    bool single = false;
    // An implied "@" is the intersection that a formula without the dynamic-array mark has anyway.
    (*tree)->walk([&](const Expr& e) {
        single |= e.is(Expr::Kind::Unary) && e.unary_op().kind == UnOp::Single && !e.unary_op().implied;
    });
    return single;
}

bool needs_array(const Workbook& workbook, std::size_t sheet, std::uint32_t row, std::uint32_t col,
                 const orlith_model::cell::Formula& formula) {
    NameTrees names;
    return needs_array(workbook, sheet, row, col, formula, names);
}

}  // namespace orlith_xlsx::array_formula
