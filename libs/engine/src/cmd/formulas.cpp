#include "orlith_engine/cmd/formulas.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

#include "orlith_engine/cmd/availability.h"
#include "orlith_functions/registry.h"

namespace orlith_engine::cmd::formulas {

namespace {

struct SpecialForm {
    std::string_view name, category, signature, description;
};

// The functions the evaluator computes itself, without registry descriptors.
constexpr std::array<SpecialForm, 33> SPECIAL_FORMS{{
    {"IF", "Logical", "IF(logical_test, [value_if_true], [value_if_false])",
     "Returns one value if a condition is true and another if it's false."},
    {"IFS", "Logical", "IFS(test1, value1, ...)", "Returns the value of the first true condition."},
    {"IFERROR", "Logical", "IFERROR(value, value_if_error)", "Returns a fallback when a value is an error."},
    {"IFNA", "Logical", "IFNA(value, value_if_na)", "Returns a fallback when a value is #N/A."},
    {"CHOOSE", "Lookup", "CHOOSE(index_num, value1, [value2], ...)", "Picks a value from a list by position."},
    {"SWITCH", "Logical", "SWITCH(expression, value1, result1, ..., [default])",
     "Matches a value against a list of cases."},
    {"ROW", "Lookup", "ROW([reference])", "Row number of a reference."},
    {"COLUMN", "Lookup", "COLUMN([reference])", "Column number of a reference."},
    {"ROWS", "Lookup", "ROWS(array)", "Number of rows in a reference or array."},
    {"COLUMNS", "Lookup", "COLUMNS(array)", "Number of columns in a reference or array."},
    {"OFFSET", "Lookup", "OFFSET(reference, rows, cols, [height], [width])", "A reference shifted from a starting point."},
    {"INDIRECT", "Lookup", "INDIRECT(ref_text, [a1])", "The reference named by a text string."},
    {"INDEX", "Lookup", "INDEX(array, row_num, [column_num], [area_num])", "The value or reference at a position."},
    {"SUBTOTAL", "MathTrig", "SUBTOTAL(function_num, ref1, ...)", "A subtotal that can skip hidden rows."},
    {"AGGREGATE", "MathTrig", "AGGREGATE(function_num, options, ref1, ...)",
     "An aggregate that can skip hidden rows and errors."},
    {"TEXT", "Text", "TEXT(value, format_text)", "Formats a number as text."},
    {"LET", "Logical", "LET(name1, value1, ..., calculation)", "Names intermediate results."},
    {"LAMBDA", "Logical", "LAMBDA([parameter1, ...], calculation)", "Creates a reusable custom function."},
    {"MAP", "Logical", "MAP(array1, ..., lambda)", "Applies a LAMBDA to each value."},
    {"REDUCE", "Logical", "REDUCE(initial_value, array, lambda)", "Accumulates an array into one value."},
    {"SCAN", "Logical", "SCAN(initial_value, array, lambda)", "Running accumulation of an array."},
    {"BYROW", "Logical", "BYROW(array, lambda)", "Applies a LAMBDA to each row."},
    {"BYCOL", "Logical", "BYCOL(array, lambda)", "Applies a LAMBDA to each column."},
    {"MAKEARRAY", "Logical", "MAKEARRAY(rows, cols, lambda)", "Builds an array from a LAMBDA."},
    {"CELL", "Information", "CELL(info_type, [reference])", "Information about a cell."},
    {"ISREF", "Information", "ISREF(value)", "TRUE for references."},
    {"ISFORMULA", "Information", "ISFORMULA(reference)", "TRUE when the cell has a formula."},
    {"FORMULATEXT", "Lookup", "FORMULATEXT(reference)", "The formula of a cell as text."},
    {"SHEET", "Information", "SHEET([value])", "Sheet number."},
    {"SHEETS", "Information", "SHEETS([reference])", "Number of sheets."},
    {"AREAS", "Lookup", "AREAS(reference)", "Number of areas in a reference."},
    {"TRIMRANGE", "Lookup", "TRIMRANGE(range, [trim_rows], [trim_cols])",
     "A range or array without its blank outer rows and columns."},
    {"ISOMITTED", "Information", "ISOMITTED(argument)", "TRUE when a LAMBDA argument was left out."},
}};

nlohmann::json entry(std::string_view name, std::string_view category, std::string_view signature,
                     std::string_view description) {
    return {{"name", name}, {"category", category}, {"signature", signature}, {"description", description}};
}

// The engine keeps no tracing arrows, so there is nothing to clear; the run is still journaled.
CommandResult remove_arrows(Session&, const nlohmann::json&) { return nlohmann::json(); }

}  // namespace

std::vector<CommandSpec> specs() {
    return {
        {.id = "formulas.defineName", .label = "Define Name\u2026", .menu = {"Formulas", "Defined Names"},
         .params = R"~({name, refersTo?: "=Sheet1!$A$1:$A$10" (default: the selection), scope?: "Workbook"|sheet name, comment?, oldName?, oldScope?} (oldName: edit that name (Name Manager )~"
                   "\u203a"
                   R"~( Edit); a new name also renames it in formulas))~",
         .enabled = has_doc, .run = define_name, .journaled = true, .undoable = true},
        {.id = "formulas.deleteName", .label = "Delete Name",
         .params = R"~({name, scope?: "Workbook"|sheet name (default: every scope)})~", .enabled = has_doc,
         .run = delete_name, .journaled = true, .undoable = true},
        {.id = "formulas.nameManager", .label = "Name Manager", .menu = {"Formulas", "Defined Names"},
         .shortcut = "Cmd+F3", .params = "{} \u2192 names with values", .enabled = has_doc, .run = name_manager},
        {.id = "formulas.createFromSelection", .label = "Create from Selection", .menu = {"Formulas", "Defined Names"},
         .shortcut = "Cmd+Shift+F3",
         .params = "{range?, top?: true, left?: false, bottom?: false, right?: false, replace?: false (existing names "
                   "are kept and listed in `skipped`)}",
         .enabled = has_doc, .run = create_from_selection, .journaled = true, .undoable = true},
        {.id = "formulas.removeArrows", .label = "Remove Arrows", .menu = {"Formulas", "Formula Auditing"},
         .params = "{}", .enabled = has_doc, .run = remove_arrows, .journaled = true},
    };
}

std::vector<nlohmann::json> function_list() {
    const auto registered = orlith_functions::registry().specs();
    std::vector<nlohmann::json> list;
    list.reserve(registered.size() + SPECIAL_FORMS.size());
    std::unordered_set<std::string_view> names;
    for (const orlith_functions::FnSpec& spec : registered) {
        list.push_back(entry(spec.name, orlith_functions::category_name(spec.category), spec.syntax, spec.description));
        names.insert(spec.name);
    }
    for (const SpecialForm& form : SPECIAL_FORMS)
        if (names.insert(form.name).second)
            list.push_back(entry(form.name, form.category, form.signature, form.description));
    // std::string compares bytes as unsigned chars, so "FORECAST" sorts before "FORECAST.ETS".
    std::stable_sort(list.begin(), list.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return a["name"].get_ref<const std::string&>() < b["name"].get_ref<const std::string&>();
    });
    return list;
}

}  // namespace orlith_engine::cmd::formulas
