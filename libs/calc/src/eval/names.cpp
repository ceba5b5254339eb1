// Names: LET and lambda bindings, defined names, table names and structured
// references; and the forms LET, LAMBDA and ISOMITTED that make bindings.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "orlith_calc/eval/evaluator.h"
#include "orlith_core/utf8.h"
#include "orlith_formula/adjust.h"
#include "orlith_formula/parser.h"
#include "orlith_model/features/table_area.h"

namespace orlith_calc::eval {

using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_formula::ast::StructRef;

namespace {

// A LAMBDA parameter's name. An optional parameter is written [x] and named x;
// the parser reads a lone [x] as a structured reference without a table.
std::optional<std::string_view> parameter_name(const Expr& node) {
    if (node.is(Expr::Kind::Struct)) {
        const StructRef& s = node.as_struct();
        if (s.table.empty() && s.items.empty() && s.first_col && !s.last_col) return *s.first_col;
        return std::nullopt;
    }
    if (!node.is(Expr::Kind::Name)) return std::nullopt;
    std::string_view name = node.as_name();
    while (!name.empty() && name.front() == '[') name.remove_prefix(1);
    while (!name.empty() && name.back() == ']') name.remove_suffix(1);
    return name;
}

}  // namespace

const Ev* Evaluator::binding(std::string_view text) const noexcept {
    for (std::size_t i = bindings.size(); i-- > scope_start;)
        if (eq_ignore_ascii_case(bindings[i].name.view(), text)) return &bindings[i].value;
    return nullptr;
}

Ev Evaluator::name(std::string_view text) {
    if (const Ev* bound = binding(text)) return *bound;
    const auto& book = host.workbook();
    std::uint32_t scope = sheet;
    std::string_view name = text;
    if (const std::size_t bang = text.find('!'); bang != std::string_view::npos) {
        std::string_view qualifier = text.substr(0, bang);
        while (!qualifier.empty() && qualifier.front() == '\'') qualifier.remove_prefix(1);
        while (!qualifier.empty() && qualifier.back() == '\'') qualifier.remove_suffix(1);
        const auto index = book.sheet_index(qualifier);
        if (!index) return CellError::Name;
        scope = static_cast<std::uint32_t>(*index);
        name = text.substr(bang + 1);
    }

    if (const auto* defined = book.name(name, scope)) {
        const Expr* tree = name_tree(*defined);
        if (!tree) return CellError::Name;
        const std::uint32_t saved = sheet;
        if (defined->scope) sheet = static_cast<std::uint32_t>(*defined->scope);
        Ev result = eval(*tree);
        sheet = saved;
        return result;
    }

    if (const auto pos = book.table(name)) {
        const auto& table = book.sheet(pos->sheet)->tables[pos->table];
        const auto rows = orlith_model::features::data_rows(table);
        if (!rows) return CellError::Name;
        const RangeRef& r = table.range;
        return Area{{{rows->first, std::min(r.start.col, r.end.col)}, {rows->second, std::max(r.start.col, r.end.col)}},
                    static_cast<std::uint32_t>(pos->sheet)};
    }
    return CellError::Name;
}

const Expr* Evaluator::name_tree(const orlith_model::workbook::DefinedName& defined) {
    for (const auto& [key, tree] : name_trees)
        if (key == &defined) return tree.get();
    auto parsed = orlith_formula::parser::parse_syntax(defined.formula);
    if (!parsed) return nullptr;
    Expr tree = std::move(parsed).value();
    // A relative reference in a name is relative to the cell that uses it.
    if (orlith_formula::adjust::has_relative_refs(tree))
        tree = orlith_formula::adjust::shift_relative_wrapping(std::move(tree), static_cast<std::int32_t>(cell.row),
                                                               static_cast<std::int32_t>(cell.col));
    name_trees.emplace_back(&defined, std::make_unique<const Expr>(std::move(tree)));
    return name_trees.back().second.get();
}

Ev Evaluator::let(std::span<const Expr> args) {
    if (args.size() < 3 || args.size() % 2 == 0) return CellError::Value;
    const BindingsMark mark(*this);
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (!args[i].is(Expr::Kind::Name)) return CellError::Value;
        Ev v = eval(args[i + 1]);
        bindings.push_back({SharedStr(args[i].as_name()), std::move(v)});
    }
    return eval(args.back());
}

Ev Evaluator::lambda(std::span<const Expr> args) {
    if (args.empty()) return CellError::Value;
    Lambda made;
    made.params.reserve(args.size() - 1);
    for (const Expr& param : args.first(args.size() - 1)) {
        const auto name = parameter_name(param);
        if (!name) return CellError::Value;
        made.params.emplace_back(*name);
    }
    made.captured.assign(bindings.begin() + static_cast<std::ptrdiff_t>(scope_start), bindings.end());
    made.body = orlith_core::Shared<Expr>(args.back().clone());
    return orlith_core::Shared<Lambda>(std::move(made));
}

Ev Evaluator::is_omitted(std::span<const Expr> args) {
    if (args.empty() || !args[0].is(Expr::Kind::Name)) return Value::boolean(false);
    const Ev* bound = binding(args[0].as_name());
    return Value::boolean(bound && bound->is_value() && bound->as_value().is_empty());
}

Ev Evaluator::structured(const StructRef& ref) {
    const auto& book = host.workbook();
    const orlith_model::features::Table* table = nullptr;
    std::uint32_t table_sheet = sheet;
    if (ref.table.empty()) {
        const auto* s = book.sheet(sheet);
        table = s ? s->table_at(cell.row, cell.col) : nullptr;
    } else if (const auto pos = book.table(ref.table)) {
        table = &book.sheet(pos->sheet)->tables[pos->table];
        table_sheet = static_cast<std::uint32_t>(pos->sheet);
    }
    if (!table) return CellError::Ref;

    auto area = orlith_model::features::struct_area(*table, ref, cell.row);
    if (!area) return area.error();
    return Area{*area, table_sheet};
}

}  // namespace orlith_calc::eval
