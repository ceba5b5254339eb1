/*
 * Combines a pasted cell with the cell already in its place by adding, subtracting, multiplying or
 * dividing. paste_operation first settles the cases that cannot be worked out as numbers, then
 * reads the old value through operand and leaves the arithmetic to compute. The old cell is the
 * left side, so subtract gives old minus pasted.
 */
#include "orlith_engine/cmd/edit/paste_arith.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "orlith_core/number_text.h"
#include "orlith_core/parse.h"
#include "orlith_core/utf8.h"

namespace orlith_engine::cmd::edit {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;

struct Op {
    std::string_view word;
    char sign;
};
constexpr Op OPS[] = {{"add", '+'}, {"subtract", '-'}, {"multiply", '*'}, {"divide", '/'}};

std::optional<Op> find_op(std::string_view word) {
    for (const Op& op : OPS)
        if (op.word == word) return op;
    return std::nullopt;
}

// Empty as 0; a number as itself; text only when it reads as a number.
std::optional<double> operand(const Value& v, orlith_core::date::DateSystem system) {
    if (v.is_empty()) return 0.0;
    if (v.is_number()) return v.as_number();
    if (!v.is_text()) return std::nullopt;
    const auto read = orlith_core::parse::parse_numeric(orlith_core::utf8::trim(v.as_text().view()), system);
    if (!read) return std::nullopt;
    return read->number;
}

Value compute(char sign, double a, double b) {
    double r = 0;
    switch (sign) {
        case '+': r = a + b; break;
        case '-': r = a - b; break;
        case '*': r = a * b; break;
        default:
            // Tested before dividing, so 0/0 gives Div0 too and not a NaN, which would end as Num.
            if (b == 0) return Value::error(CellError::Div0);
            r = a / b;
    }
    if (!std::isfinite(r)) return Value::error(CellError::Num);
    // Multiplying 0 by -5 gives a negative zero, which is stored as plain 0.
    return Value::number(r == 0 ? 0.0 : r);
}

}  // namespace

Cell paste_operation(std::string_view word, const Cell& old_cell, Cell pasted, bool pictures,
                     orlith_core::date::DateSystem system) {
    // The error is not numeric, so the checks below hand it back as the result.
    if (pictures) pasted.value = Value::error(CellError::Value);
    const Value& a = old_cell.value;
    const Value& b = pasted.value;
    const bool b_numeric = b.is_empty() || b.is_number();
    const std::optional<Op> op = find_op(word);
    // An old formula stays live inside the new one: A1+1 multiplied by a pasted 2 becomes
    // =(A1+1)*2, the brackets keeping its order of evaluation.
    if (op && old_cell.formula && b_numeric) {
        const double number = b.is_number() ? b.as_number() : 0.0;
        const std::string text = "=(" + old_cell.formula.text() + ")" + op->sign +
                                 orlith_core::value::number_to_text(number);
        pasted.value = Value();
        pasted.formula = FormulaRef(Formula::make(text));
        return pasted;
    }
    // Pasted text, booleans and errors replace the old value, as does a number pasted over a
    // boolean or an array.
    if (!b_numeric || a.is_bool() || a.is_array()) return pasted;
    const std::optional<double> left = operand(a, system);
    // An old value that does not read as a number is kept, while the rest of the pasted cell goes
    // through.
    if (!left) {
        pasted.value = a;
        return pasted;
    }
    if (op) pasted.value = compute(op->sign, *left, b.is_number() ? b.as_number() : 0.0);
    return pasted;
}

}  // namespace orlith_engine::cmd::edit
