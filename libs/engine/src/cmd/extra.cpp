/*
 * Supplies a table of commands for charts, object arrangement, views, scripts, themes and the
 * function library, each row tying an id to its help text, availability test and handler. For a
 * row in its table, `execute_with` asks `.enabled` for a reason to refuse, takes a snapshot of the
 * active document, calls `.run`, and then goes by `.journaled` and `.undoable` to decide what is
 * recorded. The small functions ahead of the table fit shared routines to the handler signature by
 * fixing one argument, or pass the parameters on to another command by id. They keep no state of
 * their own.
 */
#include "orlith_engine/cmd/extra.h"

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::extra {
namespace {

// The kind change is "chart.set"'s, run as its own command.
CommandResult change_type(Session& session, const nlohmann::json& params) { return session.execute("chart.set", params); }

// The nested run goes through the whole of `execute_with` again under the other id, with its own
// lookup, availability test and snapshot. An exception in that handler is caught there and comes
// back as an error result naming `data.removeDuplicates`, so this wrapper returns it like any
// other refusal. A recording takes the outermost command alone, which is `table.removeDuplicates`
// when the user called it, so a replayed script does not hold the nested command as a second step.
CommandResult remove_duplicates(Session& session, const nlohmann::json& params) {
    // The nested call gets its own copy of `params`, since `execute` takes them by value; the
    // outer run still needs the originals for its journal entry. The id is looked up at run time
    // in `command_specs()`, so if that command were renamed this would still compile but answer
    // `UnknownCommand`.
    return session.execute("data.removeDuplicates", params);
}

// Changes nothing and answers null, so no undo entry follows.
CommandResult no_op(Session&, const nlohmann::json&) { return nlohmann::json(); }
// A handler receives just the session and the parameters, so the direction, which `arrange` wants
// as a third argument, is fixed here. The optional `toFront` from the row's help is not read in
// this wrapper; it goes through with the other parameters, and a change to its meaning belongs in
// `arrange`. The row is undoable, yet `record_history` adds an entry only when the document holds
// another workbook after the run, so a call that leaves the handle as it was adds nothing to the
// undo list.
CommandResult bring_forward(Session& session, const nlohmann::json& params) {
    return arrange(session, params, Direction::Forward);
}
// Shares `arrange` with `bring_forward`, so a change made there for one direction can reach the
// other as well. The two rows document different flags, `toBack` here and `toFront` there, and
// neither wrapper translates one into the other.
CommandResult send_backward(Session& session, const nlohmann::json& params) {
    return arrange(session, params, Direction::Backward);
}

using orlith_model::sheet::SheetViewMode;
// The view follows from the command's id and not from a parameter, so a recorded `view.normal`
// step replays without a stored mode. The three view rows set `.journaled` but not `.undoable`;
// `execute_with` records history for undoable rows alone, so a switch of view gets no undo entry
// from it and does not clear the redo list.
CommandResult view_normal(Session& session, const nlohmann::json& params) {
    return set_view(session, params, SheetViewMode::Normal);
}
// `sheet` is optional in the row's help and passes through unread, so what happens when it is
// absent is decided in `set_view`, for all three views alike.
CommandResult view_page_layout(Session& session, const nlohmann::json& params) {
    return set_view(session, params, SheetViewMode::PageLayout);
}
// Another view would need a `SheetViewMode` value, a wrapper like this one and a row in `specs()`.
// The wrapper alone cannot be reached by a command, since commands are looked up by id.
CommandResult view_page_break_preview(Session& session, const nlohmann::json& params) {
    return set_view(session, params, SheetViewMode::PageBreakPreview);
}

// The category is a literal key handed to `functions_in` as text, so a misspelt one compiles
// without complaint. The parameters are left unnamed because these rows take none, and whatever a
// caller sends is ignored. The six category rows test availability with `always` and not
// `has_doc`, and nothing in the wrappers themselves touches a document.
CommandResult financial(Session& session, const nlohmann::json&) { return functions_in(session, "Financial"); }
// The six category rows set neither `.journaled` nor `.undoable`, so browsing a category such as
// this one adds nothing to the journal, to a running recording or to the undo list.
CommandResult logical(Session& session, const nlohmann::json&) { return functions_in(session, "Logical"); }
CommandResult text(Session& session, const nlohmann::json&) { return functions_in(session, "Text"); }
// Key and label part ways here: the menu shows `Date & Time` while the key is `DateTime`. The
// label can be reworded freely, but the key has to stay one that `functions_in` knows.
CommandResult date_time(Session& session, const nlohmann::json&) { return functions_in(session, "DateTime"); }
// The key is `Lookup` alone, shorter than both the label `Lookup & Reference` and the id
// `formulas.lookupReference`, so it cannot be derived from either.
CommandResult lookup_reference(Session& session, const nlohmann::json&) { return functions_in(session, "Lookup"); }
// The last category with a wrapper of its own. `Statistical`, `Engineering` and the others named
// in the help of `formulas.moreFunctions` go through `more_functions`, which is documented as
// taking an optional category.
CommandResult math_trig(Session& session, const nlohmann::json&) { return functions_in(session, "MathTrig"); }

}  // namespace

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> specs() {
    // Designated initializers must follow the order in which `CommandSpec` declares its members,
    // so a new row keeps the order id, label, menu, params, enabled, run, journaled, undoable.
    // Without `.undoable`, a handler's change to the workbook gets no undo entry from
    // `execute_with`. A label may end in an ellipsis for the menu, since `history_label` strips
    // it: `Select Data…` appears in the undo history as `Select Data`. Rows may share a handler,
    // as `data.fromTextCsv` and `data.getData` share `from_csv`, but an id should be unique
    // because commands are found by it.
    return {
        {.id = "chart.addElement", .label = "Add Chart Element", .menu = {"Chart Design", "Chart Layouts"},
         .params = "{chart?, element: title|legend|dataLabels|gridlines|axisTitles|smooth|trendline, on?: bool, "
                   "position?: bottom|top|left|right; trendline: series?: index (default all), type?: "
                   "linear|exponential|linearForecast|movingAverage|logarithmic|power|polynomial, order?: 2..6, "
                   "period?: 2..255, forward?, backward?, displayEquation?, displayRSquared?}",
         .enabled = has_doc, .run = add_element, .journaled = true, .undoable = true},
        {.id = "chart.quickLayout", .label = "Quick Layout", .menu = {"Chart Design", "Chart Layouts"},
         .params = "{chart?, layout: 1..6}", .enabled = has_doc, .run = quick_layout, .journaled = true,
         .undoable = true},
        {.id = "chart.changeColors", .label = "Change Colors", .menu = {"Chart Design", "Chart Styles"},
         .params = "{chart?, palette: colorful|monochrome|accent1..accent6 | colors: [hex\u2026]}", .enabled = has_doc,
         .run = change_colors, .journaled = true, .undoable = true},
        {.id = "chart.selectData", .label = "Select Data\u2026", .menu = {"Chart Design", "Data"},
         .params = "{chart?, range?: \"Sheet1!A1:D7\", byRows?: bool, categories?: \"Sheet1!A2:A7\" (Horizontal "
                   "(Category) Axis Labels for every series; \"\" clears), removeSeries?: [index\u2026]}",
         .enabled = has_doc, .run = select_data, .journaled = true, .undoable = true},
        {.id = "chart.changeType", .label = "Change Chart Type\u2026", .menu = {"Chart Design", "Type"},
         .params = "{chart?, type, subtype?}", .enabled = has_doc, .run = change_type, .journaled = true,
         .undoable = true},
        {.id = "chart.move", .label = "Move Chart\u2026", .menu = {"Chart Design", "Location"},
         .params = "{chart?, sheet?: name (moves to that sheet), at?: \"B2\"}", .enabled = has_doc,
         .run = move_chart, .journaled = true, .undoable = true},
        {.id = "chart.formatSelection", .label = "Format Selection", .menu = {"Format", "Current Selection"},
         .params = "{chart?, series?: index, color?: hex}", .enabled = has_doc, .run = format_series,
         .journaled = true, .undoable = true},
        {.id = "chart.shapeFill", .label = "Shape Fill", .menu = {"Format", "Shape Styles"},
         .params = "{chart? | kind: shape, id?, series?, color: hex}", .enabled = has_doc, .run = shape_fill,
         .journaled = true, .undoable = true},
        {.id = "chart.shapeOutline", .label = "Shape Outline", .menu = {"Format", "Shape Styles"},
         .params = "{kind: shape, id?, color: hex}", .enabled = has_doc, .run = shape_outline, .journaled = true,
         .undoable = true},
        {.id = "arrange.bringForward", .label = "Bring Forward", .menu = {"Page Layout", "Arrange"},
         .params = "{kind: chart|image|shape, id, toFront?: bool}", .enabled = has_doc, .run = bring_forward,
         .journaled = true, .undoable = true},
        {.id = "arrange.sendBackward", .label = "Send Backward", .menu = {"Page Layout", "Arrange"},
         .params = "{kind: chart|image|shape, id, toBack?: bool}", .enabled = has_doc, .run = send_backward,
         .journaled = true, .undoable = true},
        {.id = "arrange.selectionPane", .label = "Selection Pane", .menu = {"Page Layout", "Arrange"},
         .params = "{} \u2192 objects on the sheet in stacking order", .enabled = has_doc, .run = selection_pane},
        {.id = "arrange.align", .label = "Align", .menu = {"Page Layout", "Arrange"},
         .params = "{kind: chart|image|shape, ids: [..], align: left|center|right|top|middle|bottom}",
         .enabled = has_doc, .run = align, .journaled = true, .undoable = true},
        {.id = "arrange.group", .label = "Group", .menu = {"Page Layout", "Arrange"},
         .params = "{kind, ids} (moves objects together: aligns their anchors to the first)", .enabled = has_doc,
         .run = group, .journaled = true, .undoable = true},
        {.id = "arrange.rotate", .label = "Rotate", .menu = {"Page Layout", "Arrange"},
         .params = "{kind: shape, id, flip?: horizontal|vertical} (swaps width/height for 90\u00b0 turns)",
         .enabled = has_doc, .run = rotate, .journaled = true, .undoable = true},
        {.id = "view.normal", .label = "Normal", .menu = {"View", "Workbook Views"},
         .params = "{sheet?} \u2192 {view} (per sheet, saved with the file)", .enabled = has_doc, .run = view_normal,
         .journaled = true},
        {.id = "view.pageLayout", .label = "Page Layout", .menu = {"View", "Workbook Views"},
         .params = "{sheet?} \u2192 {view}: pages on paper with rulers; headers and footers are edited in place (per "
                   "sheet, saved with the file)",
         .enabled = has_doc, .run = view_page_layout, .journaled = true},
        {.id = "view.pageBreakPreview", .label = "Page Break Preview", .menu = {"View", "Workbook Views"},
         .params = "{sheet?} \u2192 {view} (per sheet, saved with the file)", .enabled = has_doc,
         .run = view_page_break_preview, .journaled = true},
        {.id = "view.customViews", .label = "Custom Views\u2026", .menu = {"View", "Workbook Views"},
         .params = "{save?: name, show?: name, delete?: name} \u2192 list", .enabled = has_doc, .run = custom_views,
         .journaled = true},
        {.id = "view.split", .label = "Split", .menu = {"View", "Window"},
         .params = "{} (toggles a split at the active cell; shown as frozen panes in this version)",
         .enabled = has_doc, .run = split, .journaled = true},
        {.id = "view.newWindow", .label = "New Window", .menu = {"View", "Window"},
         .params = "{} opens a second window on the same workbook (a linked copy)", .enabled = has_doc,
         .run = new_window, .journaled = true},
        {.id = "view.arrangeAll", .label = "Arrange All", .menu = {"View", "Window"}, .params = "{}",
         .enabled = has_doc, .run = no_op, .journaled = true},
        {.id = "view.hideWindow", .label = "Hide", .menu = {"View", "Window"}, .params = "{}", .enabled = has_doc,
         .run = hide_window, .journaled = true},
        {.id = "view.unhideWindow", .label = "Unhide\u2026", .menu = {"View", "Window"}, .params = "{index?}",
         .enabled = has_doc, .run = unhide_window, .journaled = true},
        {.id = "view.switchWindows", .label = "Switch Windows", .menu = {"View", "Window"},
         .params = "{} \u2192 open windows", .enabled = always, .run = switch_windows},
        {.id = "view.ruler", .label = "Ruler", .menu = {"View", "Show"},
         .params = "{on?} \u2192 {on}: rulers in Page Layout view (an application option)", .enabled = has_doc,
         .run = ruler, .journaled = true},
        {.id = "view.macros", .label = "Macros", .menu = {"View", "Macros"}, .params = "{} \u2192 scripts",
         .enabled = has_doc, .run = all_scripts},
        {.id = "table.resize", .label = "Resize Table", .menu = {"Table Design", "Properties"},
         .params = "{table?, range: \"A1:F20\"}", .enabled = has_doc, .run = table_resize, .journaled = true,
         .undoable = true},
        {.id = "table.removeDuplicates", .label = "Remove Duplicates", .menu = {"Table Design", "Tools"},
         .params = "{table?, columns?}", .enabled = has_doc, .run = remove_duplicates, .journaled = true,
         .undoable = true},
        {.id = "data.fromTextCsv", .label = "From Text/CSV", .menu = {"Data", "Get & Transform Data"},
         .params = "{path | text, delimiter?: \",\", sheet?: new sheet name} \u2192 imports into a new sheet as a "
                   "table",
         .enabled = has_doc, .run = from_csv, .journaled = true, .undoable = true},
        {.id = "data.getData", .label = "Get Data", .menu = {"Data", "Get & Transform Data"},
         .params = "{path | text} (CSV/TSV/JSON array of objects) \u2192 new sheet table", .enabled = has_doc,
         .run = from_csv, .journaled = true, .undoable = true},
        {.id = "data.fromTableRange", .label = "From Table/Range", .menu = {"Data", "Get & Transform Data"},
         .params = "{range?} \u2192 copies the table/range to a new sheet as a table", .enabled = has_doc,
         .run = from_table_range, .journaled = true, .undoable = true},
        {.id = "data.queriesConnections", .label = "Queries & Connections", .menu = {"Data", "Queries & Connections"},
         .params = "{} \u2192 imported tables", .enabled = has_doc, .run = queries},
        {.id = "automate.recordActions", .label = "Record Actions", .menu = {"Automate", "Scripting Tools"},
         .params = "{stop?: bool, name?: script name when stopping}", .enabled = has_doc, .run = record,
         .journaled = true},
        {.id = "automate.newScript", .label = "New Script", .menu = {"Automate", "Scripting Tools"},
         .params = "{name, commands: [{command, params}] }", .enabled = has_doc, .run = new_script,
         .journaled = true, .undoable = true},
        {.id = "automate.allScripts", .label = "All Scripts", .menu = {"Automate", "Scripting Tools"},
         .params = "{} \u2192 saved scripts", .enabled = has_doc, .run = all_scripts},
        {.id = "automate.runScript", .label = "Run Script", .params = "{name}", .enabled = has_doc,
         .run = run_script, .journaled = true, .undoable = true},
        {.id = "automate.deleteScript", .label = "Delete Script", .params = "{name}", .enabled = has_doc,
         .run = delete_script, .journaled = true, .undoable = true},
        {.id = "insert.checkbox", .label = "Checkbox", .menu = {"Insert", "Cell Controls"},
         .params = "{range?} (TRUE/FALSE and empty cells draw as checkboxes, empty ones become FALSE, other values "
                   "show as they are; click or Space toggles; Delete unchecks, then removes; Clear Formats removes "
                   "and keeps the values)",
         .enabled = has_doc, .run = checkbox, .journaled = true, .undoable = true},
        {.id = "cell.toggleCheckbox", .label = "Toggle Checkbox", .shortcut = "Space", .params = "{cell?}",
         .enabled = has_doc, .run = toggle_checkbox, .journaled = true, .undoable = true},
        {.id = "pageLayout.themeColors", .label = "Colors", .menu = {"Page Layout", "Themes"},
         .params = "{name: theme name | colors: [12 hex]}", .enabled = has_doc, .run = theme_colors,
         .journaled = true, .undoable = true},
        {.id = "pageLayout.themeFonts", .label = "Fonts", .menu = {"Page Layout", "Themes"},
         .params = "{major, minor}", .enabled = has_doc, .run = theme_fonts, .journaled = true, .undoable = true},
        {.id = "pageLayout.themeEffects", .label = "Effects", .menu = {"Page Layout", "Themes"},
         .params = "{name} (chart effects preset; stored with the theme name)", .enabled = has_doc, .run = no_op,
         .journaled = true, .undoable = true},
        {.id = "pageLayout.background", .label = "Background", .menu = {"Page Layout", "Page Setup"},
         .params = "{path? | clear?: bool} (sheet background picture)", .enabled = has_doc, .run = background,
         .journaled = true, .undoable = true},
        {.id = "home.drawBorder", .label = "Draw Border", .menu = {"Home", "Font"},
         .params = "{range, edge: top|bottom|left|right|grid, style?, color?}", .enabled = has_doc,
         .run = draw_border, .journaled = true, .undoable = true},
        {.id = "home.newCellStyle", .label = "New Cell Style\u2026", .menu = {"Home", "Styles"},
         .params = "{name, fromCell?: \"A1\" (default: active cell)}", .enabled = has_doc, .run = new_cell_style,
         .journaled = true, .undoable = true},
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
         .enabled = has_doc, .run = watch_window},
    };
}

}  // namespace orlith_engine::cmd::extra
