/*
 * Evaluates the calculated fields of a pivot, which may read source columns and one another.
 * Building the set compiles each formula once and links each name it reads to a calculated field,
 * or to none for a source column. To get a value, the calculated fields it needs are evaluated
 * first, and the caller's field_value supplies the others. Names, compiled formulas and links
 * share one index, so the three lists must keep the same length. The cycle and source queries
 * follow the same links without evaluating anything.
 */
#include <algorithm>
#include <string>

#include "orlith_calc/recalc/evaluate.h"
#include "orlith_engine/pivot/calc.h"
#include "orlith_engine/pivot/name_index.h"
#include "orlith_functions/util.h"
#include "orlith_model/features/pivot.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::pivot_calc {
namespace {

using orlith_core::SharedStr;
using orlith_core::value::CellError;

Value zero_if_empty(const Value& value) { return value.is_empty() ? Value::number(0) : value; }

}  // namespace

// Makes a constant node of a value, so that it can stand as an argument in a formula tree. An
// array counts as its top left cell and an empty value as 0, so a blank adds nothing to a sum.
Expr literal(const Value& value) {
    const Value& v = orlith_functions::util::top_left(value);
    switch (v.kind()) {
        case Value::Kind::Number: return Expr::number(v.as_number());
        case Value::Kind::Text: return Expr::text(v.as_text());
        case Value::Kind::Bool: return Expr::boolean(v.as_bool());
        case Value::Kind::Error: return Expr::error(v.as_error());
        case Value::Kind::Empty:
        case Value::Kind::Array: break;
    }
    return Expr::number(0);
}

Value eval(const Workbook& book, const Compiled& compiled, std::span<const Value> values) {
    Value result;
    // LET needs at least one name to bind, so a formula without fields, such as 1+2, is evaluated
    // as it stands.
    if (compiled.names.empty()) {
        result = orlith_calc::recalc::evaluate_expr(book, 0, 0, 0, compiled.expr);
    } else {
        // LET binds each placeholder to its field's value for the formula, its last argument.
        std::vector<Expr> args;
        // Two arguments for each field and one for the formula. With p0 and p1 for the
        // placeholders, Sales - Cost at 10 and 4 becomes LET(p0, 10, p1, 4, p0 - p1): five
        // arguments, result 6.
        args.reserve(2 * compiled.names.size() + 1);
        for (std::size_t k = 0; k < compiled.names.size(); ++k) {
            args.push_back(Expr::name(SharedStr(placeholder(k))));
            // A value the caller didn't supply is taken as empty, which literal turns into 0.
            args.push_back(literal(k < values.size() ? values[k] : Value()));
        }
        args.push_back(compiled.expr.clone());
        static const SharedStr let("LET");
        result = orlith_calc::recalc::evaluate_expr(book, 0, 0, 0, Expr::call(let, std::move(args)));
    }
    return zero_if_empty(orlith_functions::util::top_left(result));
}

CalcSet CalcSet::make(const orlith_model::features::PivotTable& table, std::span<const std::string> source_names) {
    CalcSet set;
    // Fields past MAX_CALC_FIELDS are left out of the set, so their names don't resolve either.
    const std::size_t count = std::min(table.calculated_fields.size(), MAX_CALC_FIELDS);
    for (std::size_t i = 0; i < count; ++i) {
        // All names are entered before the first formula is compiled, so a formula can use a
        // calculated field that stands later in the list.
        set.names_.push_back(table.calculated_fields[i].name);
        set.by_name_.add(set.names_.back(), i);
    }
    NameIndex sources;
    for (std::size_t i = 0; i < source_names.size(); ++i) sources.add(source_names[i], i);

    // The views returned point into source_names and set.names_, neither of which changes while
    // the formulas are compiled.
    const auto resolve = [&](std::string_view written) -> std::optional<std::string_view> {
        if (const auto at = sources.find(written)) return source_names[*at];
        if (const auto at = set.by_name_.find(written)) return set.names_[*at];
        return std::nullopt;
    };
    for (std::size_t i = 0; i < count; ++i) {
        // A failed compile is stored too, and gets an empty list of links, so that later fields
        // keep their index.
        set.compiled_.push_back(compile(table.calculated_fields[i].formula, resolve));
        std::vector<std::optional<std::size_t>> links;
        // One link for each name, in the same order, so links_[i][k] belongs to placeholder k of
        // formula i.
        if (const auto& compiled = set.compiled_.back())
            for (const std::string& name : compiled->names) links.push_back(set.index(name));
        set.links_.push_back(std::move(links));
    }
    return set;
}

std::optional<std::size_t> CalcSet::index(std::string_view name) const { return by_name_.find(name); }

Value CalcSet::value(const Workbook& book, std::size_t index, FieldValue field_value) const {
    // The memo lasts for this one call, because another call may bring a field_value with other
    // numbers. Within the call, a field that several formulas use is evaluated once.
    std::vector<std::optional<Value>> memo(names_.size());
    std::vector<bool> in_progress(names_.size());
    return value_in(book, index, field_value, memo, in_progress, 0);
}

Value CalcSet::value_in(const Workbook& book, std::size_t index, FieldValue field_value,
                        std::vector<std::optional<Value>>& memo, std::vector<bool>& in_progress,
                        std::size_t depth) const {
    if (index < memo.size() && memo[index]) return *memo[index];
    // A field met again while still in progress is part of a cycle. With A = B + 1 and B = A * 2,
    // asking for A starts B, which asks for A again and gets #REF! instead of recursing forever.
    // The depth check bounds long chains that have no cycle.
    if (depth > MAX_NESTING || index >= in_progress.size() || in_progress[index]) return Value::error(CellError::Ref);
    if (index >= compiled_.size() || !compiled_[index]) return Value::error(CellError::Name);

    const Compiled& compiled = *compiled_[index];
    in_progress[index] = true;
    // Filled in the order of compiled.names, since eval binds value k to placeholder k.
    std::vector<Value> values;
    values.reserve(compiled.names.size());
    for (std::size_t k = 0; k < compiled.names.size(); ++k) {
        const auto calc = links_[index][k];
        values.push_back(calc ? value_in(book, *calc, field_value, memo, in_progress, depth + 1)
                              : field_value(compiled.names[k]));
    }
    Value result = eval(book, compiled, values);
    in_progress[index] = false;
    if (index < memo.size()) memo[index] = result;
    return result;
}

std::vector<std::size_t> CalcSet::calc_refs(std::size_t index) const {
    std::vector<std::size_t> refs;
    if (index >= compiled_.size() || !compiled_[index]) return refs;
    for (const auto& calc : links_[index])
        if (calc) refs.push_back(*calc);
    return refs;
}

// Starts from the fields that this one reads, not from itself, so meeting `index` proves a path
// back. Only cycles through `index` count: if C reads A, and A and B read each other, the answer
// for C is false. The visited flags end the search in that case.
bool CalcSet::is_cyclic(std::size_t index) const {
    std::vector<std::size_t> stack = calc_refs(index);
    std::vector<bool> visited(names_.size());
    while (!stack.empty()) {
        const std::size_t at = stack.back();
        stack.pop_back();
        if (at == index) return true;
        if (at >= visited.size() || visited[at]) continue;
        visited[at] = true;
        const auto refs = calc_refs(at);
        stack.insert(stack.end(), refs.begin(), refs.end());
    }
    return false;
}

// Collects the source columns a field depends on, also through other calculated fields. With
// Margin = Profit / Sales and Profit = Sales - Cost, it lists Sales from Margin, then only Cost
// from Profit. A formula that didn't compile adds nothing.
std::vector<std::string> CalcSet::source_refs(std::size_t index) const {
    std::vector<std::string> result;
    NameIndex in_result;
    std::vector<std::size_t> stack{index};
    std::vector<bool> visited(names_.size());
    while (!stack.empty()) {
        const std::size_t at = stack.back();
        stack.pop_back();
        if (at >= visited.size() || visited[at]) continue;
        visited[at] = true;
        if (!compiled_[at]) continue;
        const auto& names = compiled_[at]->names;
        for (std::size_t k = 0; k < names.size(); ++k) {
            // add returns the offered position only for a name it didn't hold yet, which is what
            // keeps the result free of repeats.
            if (const auto calc = links_[at][k]) {
                stack.push_back(*calc);
            } else if (in_result.add(names[k], result.size()) == result.size()) {
                result.push_back(names[k]);
            }
        }
    }
    return result;
}

}  // namespace orlith_engine::pivot_calc
