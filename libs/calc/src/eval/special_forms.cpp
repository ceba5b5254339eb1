/*
 * A constant table of worksheet functions whose arguments are treated differently by position,
 * reached as a whole or one entry at a time by name. An entry pairs a function's descriptive text
 * with a short pattern of argument kinds, and kind() stretches that pattern over a call of
 * whatever length. A caller finds the form first and then asks for the kind of argument i out of
 * n.
 */
#include "orlith_calc/eval/special_forms.h"

#include <iterator>
#include <string_view>

namespace orlith_calc::eval {

namespace {

using orlith_functions::LIFTED;
using orlith_functions::WHOLE;

// As each form's own code treats its arguments: a test, an index or the value
// IFERROR looks at is read as one value (an array of them lifts the form), a
// branch or a fallback is evaluated as it stands.
constexpr std::uint8_t WHOLE_ONLY[] = {WHOLE};
constexpr std::uint8_t LIFTED_ONLY[] = {LIFTED};
// IF reads this with a cycle of 1, so arguments after the test repeat PASSED; IFS uses a cycle of
// 2, so tests and values alternate.
constexpr std::uint8_t TEST_PASSED[] = {LIFTED, PASSED};
// The expression stands outside the cycle of 2; the case value and its result repeat after it.
constexpr std::uint8_t SWITCH_ARGS[] = {LIFTED, LIFTED, PASSED};
constexpr std::uint8_t WHOLE_LIFTED[] = {WHOLE, LIFTED};
constexpr std::uint8_t LIFTED_WHOLE[] = {LIFTED, WHOLE};
constexpr std::uint8_t TWO_LIFTED_WHOLE[] = {LIFTED, LIFTED, WHOLE};

// The last two fields are the cycle and passes_default. The cycle must lie between 1 and the
// length of the kinds array, because kind() subtracts it from that length and divides by it.
constexpr SpecialForm FORMS[] = {
    {"IF", "Logical", "IF(logical_test, [value_if_true], [value_if_false])",
     "Returns one value if a condition is true and another if it's false.", TEST_PASSED, 1, false},
    {"IFS", "Logical", "IFS(test1, value1, ...)", "Returns the value of the first true condition.",
     TEST_PASSED, 2, false},
    {"IFERROR", "Logical", "IFERROR(value, value_if_error)", "Returns a fallback when a value is an error.",
     TEST_PASSED, 1, false},
    {"IFNA", "Logical", "IFNA(value, value_if_na)", "Returns a fallback when a value is #N/A.", TEST_PASSED, 1, false},
    {"CHOOSE", "Lookup", "CHOOSE(index_num, value1, [value2], ...)", "Picks a value from a list by position.",
     TEST_PASSED, 1, false},
    {"SWITCH", "Logical", "SWITCH(expression, value1, result1, ..., [default])",
     "Matches a value against a list of cases.", SWITCH_ARGS, 2, true},
    {"ROW", "Lookup", "ROW([reference])", "Row number of a reference.", WHOLE_ONLY, 1, false},
    {"COLUMN", "Lookup", "COLUMN([reference])", "Column number of a reference.", WHOLE_ONLY, 1, false},
    {"ROWS", "Lookup", "ROWS(array)", "Number of rows in a reference or array.", WHOLE_ONLY, 1, false},
    {"COLUMNS", "Lookup", "COLUMNS(array)", "Number of columns in a reference or array.", WHOLE_ONLY, 1, false},
    {"OFFSET", "Lookup", "OFFSET(reference, rows, cols, [height], [width])",
     "A reference shifted from a starting point.", WHOLE_LIFTED, 1, false},
    {"INDIRECT", "Lookup", "INDIRECT(ref_text, [a1])", "The reference named by a text string.", LIFTED_ONLY, 1, false},
    {"INDEX", "Lookup", "INDEX(array, row_num, [column_num], [area_num])", "The value or reference at a position.",
     WHOLE_LIFTED, 1, false},
    {"SUBTOTAL", "MathTrig", "SUBTOTAL(function_num, ref1, ...)", "A subtotal that can skip hidden rows.",
     LIFTED_WHOLE, 1, false},
    {"AGGREGATE", "MathTrig", "AGGREGATE(function_num, options, ref1, ...)",
     "An aggregate that can skip hidden rows and errors.", TWO_LIFTED_WHOLE, 1, false},
    {"TEXT", "Text", "TEXT(value, format_text)", "Formats a number as text.", LIFTED_ONLY, 1, false},
    {"LET", "Logical", "LET(name1, value1, ..., calculation)", "Names intermediate results.", WHOLE_ONLY, 1, false},
    {"LAMBDA", "Logical", "LAMBDA([parameter1, ...], calculation)", "Creates a reusable custom function.",
     WHOLE_ONLY, 1, false},
    {"MAP", "Logical", "MAP(array1, ..., lambda)", "Applies a LAMBDA to each value.", WHOLE_ONLY, 1, false},
    {"REDUCE", "Logical", "REDUCE(initial_value, array, lambda)", "Accumulates an array into one value.",
     WHOLE_ONLY, 1, false},
    {"SCAN", "Logical", "SCAN(initial_value, array, lambda)", "Running accumulation of an array.",
     WHOLE_ONLY, 1, false},
    {"BYROW", "Logical", "BYROW(array, lambda)", "Applies a LAMBDA to each row.", WHOLE_ONLY, 1, false},
    {"BYCOL", "Logical", "BYCOL(array, lambda)", "Applies a LAMBDA to each column.", WHOLE_ONLY, 1, false},
    {"MAKEARRAY", "Logical", "MAKEARRAY(rows, cols, lambda)", "Builds an array from a LAMBDA.",
     TWO_LIFTED_WHOLE, 1, false},
    {"CELL", "Information", "CELL(info_type, [reference])", "Information about a cell.", LIFTED_WHOLE, 1, false},
    {"ISREF", "Information", "ISREF(value)", "TRUE for references.", WHOLE_ONLY, 1, false},
    {"ISFORMULA", "Information", "ISFORMULA(reference)", "TRUE when the cell has a formula.", WHOLE_ONLY, 1, false},
    {"FORMULATEXT", "Lookup", "FORMULATEXT(reference)", "The formula of a cell as text.", WHOLE_ONLY, 1, false},
    {"SHEET", "Information", "SHEET([value])", "Sheet number.", WHOLE_ONLY, 1, false},
    {"SHEETS", "Information", "SHEETS([reference])", "Number of sheets.", WHOLE_ONLY, 1, false},
    {"AREAS", "Lookup", "AREAS(reference)", "Number of areas in a reference.", WHOLE_ONLY, 1, false},
    {"TRIMRANGE", "Lookup", "TRIMRANGE(range, [trim_rows], [trim_cols])",
     "A range or array without its blank outer rows and columns.", WHOLE_LIFTED, 1, false},
    {"ISOMITTED", "Information", "ISOMITTED(argument)", "TRUE when a LAMBDA argument was left out.",
     WHOLE_ONLY, 1, false},
};
// Adding or removing a form means changing this number too.
static_assert(std::size(FORMS) == 33);

}  // namespace

// Arguments beyond the written kinds repeat the last cycle of them. SWITCH has three kinds and a
// cycle of 2, so from is 1: argument 3, counted from zero, maps to 1 + 2 % 2 = 1, LIFTED, and
// argument 4 to 1 + 3 % 2 = 2, PASSED.
std::uint8_t SpecialForm::kind(std::size_t i, std::size_t n) const noexcept {
    if (i < arg_kinds.size()) return arg_kinds[i];
    const std::size_t from = arg_kinds.size() - cycle;
    // A last argument left over from the pairs is a default. In a SWITCH with four arguments, n -
    // from is 3, which is odd, so argument 3 is PASSED; with five arguments it is 4, and the same
    // position is a case value.
    if (passes_default && i + 1 == n && (n - from) % cycle != 0) return PASSED;
    return arg_kinds[from + (i - from) % cycle];
}

std::span<const SpecialForm> special_forms() noexcept { return FORMS; }

// Compares exactly, with no case folding, and the table holds upper-case names, so the caller has
// to pass the name in upper case. The pointer goes into the constant table; null means the name is
// not a special form.
const SpecialForm* special_form(std::string_view name) noexcept {
    for (const SpecialForm& form : FORMS)
        if (form.name == name) return &form;
    return nullptr;
}

}  // namespace orlith_calc::eval
