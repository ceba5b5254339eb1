/*
 * Keeps the cells of a table's total row in step with the choice stored for each column.
 * total_function changes one column's choice and then calls write_totals, which turns the choices
 * into SUBTOTAL formulas, stored formula text, labels or empty cells. table_flag calls
 * write_totals too, after switching the row on or off. The new formula cells carry no value yet,
 * so callers also ask for a full recalculation.
 */
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::insert {
namespace {

namespace ast = orlith_formula::ast;
using nlohmann::json;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::Table;
using orlith_model::features::TableColumn;
using orlith_model::features::TotalsFn;
using orlith_model::sheet::Sheet;

struct FunctionName {
    std::string_view text;
    TotalsFn fn;
    double subtotal;
};

// SUBTOTAL codes above 100 leave out rows hidden by hand as well as those filtered out. The 0 for
// "none" is never used, since subtotal_number turns None away first.
constexpr FunctionName FUNCTIONS[] = {
    {"none", TotalsFn::None, 0},        {"average", TotalsFn::Average, 101}, {"count", TotalsFn::Count, 103},
    {"countNums", TotalsFn::CountNums, 102}, {"max", TotalsFn::Max, 104},  {"min", TotalsFn::Min, 105},
    {"sum", TotalsFn::Sum, 109},        {"stdDev", TotalsFn::StdDev, 107},   {"var", TotalsFn::Var, 110},
};

std::optional<double> subtotal_number(TotalsFn fn) {
    if (fn == TotalsFn::None || fn == TotalsFn::Custom) return std::nullopt;
    for (const FunctionName& f : FUNCTIONS)
        if (f.fn == fn) return f.subtotal;
    return std::nullopt;
}

// The match is exact and case matters, so "Average" falls through to Sum just like an unknown
// name.
TotalsFn function_named(std::string_view text) {
    for (const FunctionName& f : FUNCTIONS)
        if (f.text == text) return f.fn;
    return TotalsFn::Sum;
}

// SUBTOTAL(n, Table[Column]) built as a tree, so the printer escapes the names.
Formula subtotal_formula(double number, const Table& table, const TableColumn& column) {
    std::vector<ast::Expr> args;
    args.push_back(ast::Expr::number(number));
    args.push_back(ast::Expr::structured(ast::StructRef{.table = table.name, .items = {}, .first_col = column.name,
                                                        .last_col = std::nullopt}));
    return Formula::from_expr(ast::Expr::call(orlith_core::SharedStr("SUBTOTAL"), std::move(args)));
}

}  // namespace

void write_totals(Sheet& sheet, std::size_t index) {
    // Makes the call harmless when the total row is off or the index is out of range.
    if (index >= sheet.tables.size() || !sheet.tables[index].totals_row) return;
    // A copy, so that writing cells through `sheet` can't disturb what the loop reads.
    const Table table = sheet.tables[index];
    const std::uint32_t row = table.range.end.row;
    for (std::size_t k = 0; k < table.columns.size(); ++k) {
        const TableColumn& column = table.columns[k];
        const std::uint32_t col = table.range.start.col + static_cast<std::uint32_t>(k);
        // Stops if the table lists more columns than its range is wide.
        if (col > table.range.end.col) break;
        if (const auto number = subtotal_number(column.totals)) {
            // The cell's present style is passed on, so its formatting survives the new formula.
            sheet.set_cell(row, col, Cell{{}, FormulaRef(subtotal_formula(*number, table, column)), sheet.style_id(row, col)});
        } else if (column.totals == TotalsFn::Custom) {
            // An imported custom total: kept when stored, else rebuilt from its formula text.
            if (sheet.cells.get(row, col) != nullptr || !column.totals_label) continue;
            // For a Custom column, totals_label holds formula text rather than a label. Text that
            // doesn't parse leaves the cell as it is.
            if (auto formula = Formula::parsed(*column.totals_label))
                sheet.set_cell(row, col, Cell{{}, FormulaRef(std::move(*formula)), sheet.style_id(row, col)});
        } else if (column.totals_label) {
            sheet.set_value(row, col, orlith_core::value::Value::from(*column.totals_label));
        } else {
            // Clears what an earlier choice left, such as a SUBTOTAL after a switch to "none".
            sheet.remove_cell(row, col);
        }
    }
}

CommandResult total_function(Session& session, const json& params) {
    const auto pos = find_table(session, params);
    if (!pos) return pos.error();
    const auto column = str_param(params, "column");
    if (!column) return bad("table.totalFunction", "missing `column`");
    const TotalsFn fn = function_named(str_param(params, "function").value_or("sum"));
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto target = ctx.sheet_mut(pos->sheet);
        if (!target) return EngineError(EngineError::Message{"no such sheet"});
        Sheet& sheet = **target;
        if (pos->table >= sheet.tables.size()) return json(nullptr);
        Table& table = sheet.tables[pos->table];
        // An unknown column changes no choice, yet the row is still rewritten. If the total row is
        // hidden, the choice is stored and shows once the row is turned on.
        if (const auto k = table.column_index(*column)) table.columns[*k].totals = fn;
        write_totals(sheet, pos->table);
        ctx.recalc_all = true;
        return json(nullptr);
    });
}

}  // namespace orlith_engine::cmd::insert
