/*
 * Describes the formula commands as data: two functions build tables of CommandSpec rows, and each
 * row ties an id and label to a handler, the test that enables it and a text on its parameters.
 * The tables run nothing themselves; control reaches a handler only through its row's `run`.
 * Handlers share one signature, taking the session and the JSON parameters, so a command that
 * needs a fixed argument gets a small wrapper here, as the function categories do. Flags on the
 * row, not code in the handler, say whether a run is journaled or undoable, so a handler that
 * starts to change the workbook needs its row changed too.
 */
#include "orlith_engine/cmd/formulas.h"

#include "orlith_engine/cmd/automate.h"
#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::formulas {

namespace {

// The engine keeps no tracing arrows, so there is nothing to clear; the run is still journaled.
CommandResult remove_arrows(Session&, const nlohmann::json&) { return nlohmann::json(); }

}  // namespace

// Designated initializers must follow the order in which CommandSpec declares its members, so a
// new field goes at its place in the row, not at the end; a field left out keeps its default. A
// row without `menu`, such as formulas.evaluate, names no menu place. Only formulas.functions is
// enabled by `always`, since list_functions never touches the session; the other rows here need a
// document. calculateNow and calculateSheet share calc_now, so a change to it reaches both F9 and
// Shift+F9. `params` only describes: limits are applied by the handler, where calc_options turns a
// `maxIterations` of 50000 into 32767 and 0 into 1.
std::vector<CommandSpec> specs() {
    return {
        {.id = "formulas.autoSum", .label = "AutoSum", .menu = {"Formulas", "Function Library"},
         .shortcut = "Cmd+Shift+T", .params = "{function?: SUM|AVERAGE|COUNT|MAX|MIN, range?}", .enabled = has_doc,
         .run = auto_sum, .journaled = true, .undoable = true},
        {.id = "formulas.insertFunction", .label = "Insert Function\u2026", .menu = {"Formulas", "Function Library"},
         .shortcut = "Shift+F3",
         .params = R"~({name?: "VLOOKUP"} (UI opens the dialog; with a name, starts the formula in the active cell))~",
         .enabled = has_doc, .run = insert_function, .journaled = true, .undoable = true},
        {.id = "formulas.functions", .label = "List Functions",
         .params = "{category?, search?} \u2192 [{name, category, signature, description}]", .enabled = always,
         .run = list_functions},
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
        {.id = "formulas.tracePrecedents", .label = "Trace Precedents", .menu = {"Formulas", "Formula Auditing"},
         .params = "{cell?} \u2192 ranges", .enabled = has_doc, .run = trace_precedents},
        {.id = "formulas.traceDependents", .label = "Trace Dependents", .menu = {"Formulas", "Formula Auditing"},
         .params = "{cell?} \u2192 cells", .enabled = has_doc, .run = trace_dependents},
        {.id = "formulas.removeArrows", .label = "Remove Arrows", .menu = {"Formulas", "Formula Auditing"},
         .params = "{}", .enabled = has_doc, .run = remove_arrows, .journaled = true},
        {.id = "formulas.showFormulas", .label = "Show Formulas", .menu = {"Formulas", "Formula Auditing"},
         .shortcut = "Ctrl+`", .params = "{on?}", .enabled = has_doc, .run = show_formulas, .journaled = true,
         .undoable = true},
        {.id = "formulas.errorChecking", .label = "Error Checking", .menu = {"Formulas", "Formula Auditing"},
         .params = "{} \u2192 cells with errors", .enabled = has_doc, .run = error_checking, .reads = Reads::Values},
        {.id = "formulas.evaluateFormula", .label = "Evaluate Formula", .menu = {"Formulas", "Formula Auditing"},
         .params = "{cell?, formula?} \u2192 steps", .enabled = has_doc, .run = evaluate_formula,
         .reads = Reads::Values},
        {.id = "formulas.evaluate", .label = "Evaluate",
         .params = R"~({formula: "=SUM(A1:A3)", cell?} )~"
                   "\u2192"
                   " value without changing the sheet",
         .enabled = has_doc, .run = evaluate, .reads = Reads::Values},
        {.id = "formulas.calculateNow", .label = "Calculate Now", .menu = {"Formulas", "Calculation"},
         .shortcut = "F9", .params = "{}", .enabled = has_doc, .run = calc_now, .journaled = true},
        {.id = "formulas.calculateSheet", .label = "Calculate Sheet", .menu = {"Formulas", "Calculation"},
         .shortcut = "Shift+F9", .params = "{}", .enabled = has_doc, .run = calc_now, .journaled = true},
        {.id = "formulas.stopCalculation", .label = "Stop Calculation", .menu = {"Formulas", "Calculation"},
         .params = "{} \u2192 {stopped: titles, cellsLeft}: a recalculation still going on stops, even within "
                   "a formula; its cells wait for F9 or the next edit (Escape while it runs)",
         .enabled = has_doc, .run = stop_calculation, .journaled = true},
        {.id = "formulas.calculationOptions", .label = "Calculation Options", .menu = {"Formulas", "Calculation"},
         .params = "{mode?: automatic|automaticExceptTables|manual, iterative?: bool (Enable iterative calculation), "
                   "maxIterations?: 1\u201332767 (100), maxChange?: number (0.001)} \u2192 the settings. File \u203a "
                   "Options \u203a Formulas \u203a Calculation options; stored in the workbook.",
         .enabled = has_doc, .run = calc_options, .journaled = true, .undoable = true},
    };
}

namespace {

// Binds the category that functions_in is called with, because `run` passes a handler nothing but
// the session and the parameters. The parameters are left unnamed on purpose: whatever a caller
// sends, the result depends on the fixed category alone. A further category with its own button
// needs a wrapper like this one and a row in function_library_specs.
CommandResult financial(Session& session, const nlohmann::json&) { return functions_in(session, "Financial"); }
CommandResult logical(Session& session, const nlohmann::json&) { return functions_in(session, "Logical"); }
CommandResult text(Session& session, const nlohmann::json&) { return functions_in(session, "Text"); }
// The text passed is a category key and not the button's label: "DateTime" here, while the row
// shows "Date & Time". Rewording a label therefore leaves the lookup untouched.
CommandResult date_time(Session& session, const nlohmann::json&) { return functions_in(session, "DateTime"); }
// Key and label differ here as well, "Lookup" against "Lookup & Reference", so neither can be
// derived from the other.
CommandResult lookup_reference(Session& session, const nlohmann::json&) { return functions_in(session, "Lookup"); }
// The same holds for "MathTrig" and its label "Math & Trig".
CommandResult math_trig(Session& session, const nlohmann::json&) { return functions_in(session, "MathTrig"); }

}  // namespace

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> function_library_specs() {
    // A braced list copies its elements into the vector, so CommandSpec has to stay copyable, and
    // each call builds a fresh table. The category rows and More Functions use `always`, so they
    // can be browsed with no document open; Recently Used, Use in Formula and Watch Window work on
    // a workbook and ask for has_doc. More Functions takes its category as a parameter, where the
    // rows above it have theirs bound by a wrapper. Use in Formula is the one row here that is
    // journaled and undoable. The Watch Window handler comes from the `automate` namespace, which
    // is why automate.h is included.
    return {
        {.id = "home.addIns", .label = "Add-ins", .menu = {"Home", "Add-ins"},
         .params = "{} \u2192 Plenara Zarara extends through MCP and scripts instead of add-ins", .enabled = always,
         .run = add_ins},
        {.id = "formulas.recentlyUsed", .label = "Recently Used", .menu = {"Formulas", "Function Library"},
         .params = "{} \u2192 recently used functions in this workbook", .enabled = has_doc, .run = recently_used},
        {.id = "formulas.financial", .label = "Financial", .menu = {"Formulas", "Function Library"}, .params = "{}",
         .enabled = always, .run = financial},
        {.id = "formulas.logical", .label = "Logical", .menu = {"Formulas", "Function Library"}, .params = "{}",
         .enabled = always, .run = logical},
        {.id = "formulas.text", .label = "Text", .menu = {"Formulas", "Function Library"}, .params = "{}",
         .enabled = always, .run = text},
        {.id = "formulas.dateTime", .label = "Date & Time", .menu = {"Formulas", "Function Library"},
         .params = "{}", .enabled = always, .run = date_time},
        {.id = "formulas.lookupReference", .label = "Lookup & Reference", .menu = {"Formulas", "Function Library"},
         .params = "{}", .enabled = always, .run = lookup_reference},
        {.id = "formulas.mathTrig", .label = "Math & Trig", .menu = {"Formulas", "Function Library"},
         .params = "{}", .enabled = always, .run = math_trig},
        {.id = "formulas.moreFunctions", .label = "More Functions", .menu = {"Formulas", "Function Library"},
         .params = "{category?: Statistical|Engineering|Information|Database|Compatibility|Web|Cube}",
         .enabled = always, .run = more_functions},
        {.id = "formulas.useInFormula", .label = "Use in Formula", .menu = {"Formulas", "Defined Names"},
         .params = "{name} (inserts the name into the cell being edited)", .enabled = has_doc,
         .run = use_in_formula, .journaled = true, .undoable = true},
        {.id = "formulas.watchWindow", .label = "Watch Window", .menu = {"Formulas", "Formula Auditing"},
         .params = "{add?: \"Sheet1!B5\", remove?: \"\u2026\"} \u2192 watched cells with current values",
         .enabled = has_doc, .run = automate::watch_window},
    };
}

}  // namespace orlith_engine::cmd::formulas
