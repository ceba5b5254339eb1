// Which named calls the evaluator handles itself, and the argument counts it
// checks before handing a form over.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_calc/eval/evaluator.h"

namespace orlith_calc::eval {

namespace {

enum class Form : std::uint8_t {
    None, If, Ifs, IfError, IfNa, Choose, Switch, Row, Column, Rows, Columns, Offset, Indirect, Index,
    Subtotal, Aggregate, Text, Let, Lambda, Map, Reduce, Scan, ByRow, ByCol, MakeArray, Cell, IsRef,
    IsFormula, FormulaText, Sheet, Sheets, Areas, TrimRange, IsOmitted,
    // Registered functions that need the evaluator first.
    Volatile, GroupBy, PivotBy, XLookup,
};

struct Entry {
    std::string_view name;
    Form form;
};

Form pick(std::string_view name, std::initializer_list<Entry> entries) noexcept {
    for (const Entry& e : entries)
        if (e.name == name) return e.form;
    return Form::None;
}

// Exact upper-case names, as the parser stores calls; grouped by length so a
// lookup costs a few compares and no allocation.
Form form_of(std::string_view name) noexcept {
    switch (name.size()) {
    case 2: return pick(name, {{"IF", Form::If}});
    case 3:
        return pick(name, {{"IFS", Form::Ifs}, {"ROW", Form::Row}, {"LET", Form::Let}, {"MAP", Form::Map},
                           {"NOW", Form::Volatile}});
    case 4:
        return pick(name, {{"IFNA", Form::IfNa}, {"ROWS", Form::Rows}, {"TEXT", Form::Text}, {"SCAN", Form::Scan},
                           {"CELL", Form::Cell}, {"RAND", Form::Volatile}});
    case 5:
        return pick(name, {{"INDEX", Form::Index}, {"BYROW", Form::ByRow}, {"BYCOL", Form::ByCol},
                           {"ISREF", Form::IsRef}, {"SHEET", Form::Sheet}, {"AREAS", Form::Areas},
                           {"TODAY", Form::Volatile}});
    case 6:
        return pick(name, {{"CHOOSE", Form::Choose}, {"SWITCH", Form::Switch}, {"COLUMN", Form::Column},
                           {"OFFSET", Form::Offset}, {"LAMBDA", Form::Lambda}, {"REDUCE", Form::Reduce},
                           {"SHEETS", Form::Sheets}});
    case 7:
        return pick(name, {{"IFERROR", Form::IfError}, {"COLUMNS", Form::Columns}, {"GROUPBY", Form::GroupBy},
                           {"PIVOTBY", Form::PivotBy}, {"XLOOKUP", Form::XLookup}});
    case 8: return pick(name, {{"INDIRECT", Form::Indirect}, {"SUBTOTAL", Form::Subtotal}});
    case 9:
        return pick(name, {{"AGGREGATE", Form::Aggregate}, {"MAKEARRAY", Form::MakeArray},
                           {"ISFORMULA", Form::IsFormula}, {"TRIMRANGE", Form::TrimRange},
                           {"ISOMITTED", Form::IsOmitted}, {"RANDARRAY", Form::Volatile}});
    case 11: return pick(name, {{"FORMULATEXT", Form::FormulaText}, {"RANDBETWEEN", Form::Volatile}});
    default: return Form::None;
    }
}

}  // namespace

Ev Evaluator::call(std::string_view name, std::span<const Expr> args) {
    const std::size_t n = args.size();
    switch (form_of(name)) {
    case Form::None: break;
    case Form::If: return if_form(args);
    case Form::Ifs: return ifs(args);
    case Form::IfError: return if_error(args, false);
    case Form::IfNa: return if_error(args, true);
    case Form::Choose: return choose(args);
    case Form::Switch: return switch_form(args);
    case Form::Row: return row_or_column(args, true);
    case Form::Column: return row_or_column(args, false);
    case Form::Rows: return rows_or_columns(args, true);
    case Form::Columns: return rows_or_columns(args, false);
    case Form::Offset: return offset(args);
    case Form::Index: return index(args);
    case Form::Text: return text(args);
    case Form::Let: return let(args);
    case Form::Lambda: return lambda(args);
    case Form::IsOmitted: return is_omitted(args);
    case Form::Subtotal: return subtotal(args, false);
    case Form::Aggregate: return subtotal(args, true);
    case Form::Indirect: return indirect(args);
    case Form::TrimRange: return trim_range(args);
    case Form::Cell: return cell_info(args);
    case Form::Map:
    case Form::Reduce:
    case Form::Scan:
    case Form::ByRow:
    case Form::ByCol:
    case Form::MakeArray: return higher_order(name, args);
    case Form::IsRef:
        if (n == 0) return Value::boolean(false);
        return Value::boolean(eval(args[0]).is_ref());
    case Form::IsFormula: return formula_of(args, false);
    case Form::FormulaText: return formula_of(args, true);
    case Form::Sheet: return sheet_number(args, false);
    case Form::Sheets: return sheet_number(args, true);
    case Form::Areas: {
        if (n == 0) return CellError::Value;
        const Ev e = eval(args[0]);
        if (e.is_ref()) return Value::number(static_cast<double>(e.as_areas().size()));
        if (e.is_error()) return e;
        return CellError::Value;
    }
    case Form::Volatile: host.note_volatile(); break;
    case Form::GroupBy: return summarize(name, args, 2);
    case Form::PivotBy: return summarize(name, args, 3);
    case Form::XLookup: return xlookup(args);
    }
    return builtin(name, args);
}

// The function argument named bare becomes its name as text; the call works on
// its own copy of the arguments, never on the shared tree.
Ev Evaluator::summarize(std::string_view name, std::span<const Expr> args, std::size_t function_arg) {
    if (function_arg >= args.size()) return builtin(name, args);
    std::optional<std::string> fn = function_by_name(args[function_arg]);
    if (!fn) return builtin(name, args);
    std::vector<Expr> own;
    own.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i)
        own.push_back(i == function_arg ? Expr::text(SharedStr(*fn)) : args[i].clone());
    return builtin(name, own);
}

}  // namespace orlith_calc::eval
