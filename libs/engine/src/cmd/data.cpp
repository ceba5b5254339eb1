/*
 * Builds the command tables for the Data tab and for table and import work, tying each id to its
 * handler, its has_doc check and its journal, undo and read flags. Where two commands differ only
 * in direction, a small adapter fixes one bool and passes the session and parameters on; two other
 * adapters rerun a command by id through the session. Handlers share one signature, session and
 * JSON in, CommandResult out, so a row can point straight at a function such as toggle_filter. An
 * adapter must be declared before the table that names it.
 */
#include "orlith_engine/cmd/data.h"

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::data {
namespace {

// Flash fill from the Data tab: the Home command as a nested run with the same parameters.
CommandResult flash_fill(Session& session, const nlohmann::json& params) {
    // The target is named by a string, so the compiler can't notice if edit.flashFill is renamed;
    // change both together. The nested result, error or not, is returned unchanged.
    return session.execute("edit.flashFill", params);
}

// The last argument of quick_sort picks the direction, true for A to Z. Keeping the choice here
// means the caller's parameters can't alter it.
CommandResult sort_ascending(Session& session, const nlohmann::json& params) {
    return quick_sort(session, params, true);
}

// Takes the same path as sort_ascending with the flag turned over, so a change to quick_sort
// reaches both commands.
CommandResult sort_descending(Session& session, const nlohmann::json& params) {
    return quick_sort(session, params, false);
}
// For group the flag means add a level of grouping when true and take it away when false; the
// lines to work on come from the parameters in both cases.
CommandResult group_lines(Session& session, const nlohmann::json& params) { return group(session, params, true); }
CommandResult ungroup_lines(Session& session, const nlohmann::json& params) { return group(session, params, false); }
// For detail the flag says hide, not show: true collapses and false, as in show_detail, expands.
// Swapping the two would reverse both menu commands without a compile error.
CommandResult hide_detail(Session& session, const nlohmann::json& params) { return detail(session, params, true); }
CommandResult show_detail(Session& session, const nlohmann::json& params) { return detail(session, params, false); }

}  // namespace

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> specs() {
    // Designated initializers must follow the order in which CommandSpec declares its fields, so a
    // new field goes in its declared place in each row. The params text only describes the JSON;
    // the handler reads the JSON itself, so the two must be changed together. Reapply has
    // Reads::Values because it tests cells against the criteria again, while clearFilter leaves no
    // criterion to test. data.validate is neither journaled nor undoable, and circleInvalid is
    // journaled but not undoable, so these flags can't be copied blindly from a neighbouring row.
    return {
        {.id = "data.sortAscending", .label = "Sort A to Z", .menu = {"Data", "Sort & Filter"},
         .params = "{range?, column?: \"B\"}", .enabled = has_doc, .run = sort_ascending, .journaled = true,
         .undoable = true, .reads = Reads::Values},
        {.id = "data.sortDescending", .label = "Sort Z to A", .menu = {"Data", "Sort & Filter"},
         .params = "{range?, column?}", .enabled = has_doc, .run = sort_descending, .journaled = true,
         .undoable = true, .reads = Reads::Values},
        {.id = "data.sort", .label = "Sort\u2026", .menu = {"Data", "Sort & Filter"},
         .params = "{range?, header?: bool, keys: [{column: \"B\", order: asc|desc, by?: values|cellColor|fontColor, "
                   "customList?: [..]}], orientation?: rows|columns, matchCase?}",
         .enabled = has_doc, .run = sort, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "data.filter", .label = "Filter", .menu = {"Data", "Sort & Filter"}, .shortcut = "Ctrl+Shift+L",
         .params = "{range?} toggles AutoFilter on the current region", .enabled = has_doc, .run = toggle_filter,
         .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "data.filterBy", .label = "Filter Column",
         .params = "{column: \"B\" (or 0-based offset), values?: [..], blanks?: bool, custom?: {op: \">\", value: "
                   "\"10\", op2?, value2?, and?}, top?: {count, bottom?, percent?}, aboveAverage?: bool, clear?: "
                   "bool}",
         .enabled = has_doc, .run = filter_by, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "data.clearFilter", .label = "Clear", .menu = {"Data", "Sort & Filter"}, .params = "{}",
         .enabled = has_doc, .run = clear_filter, .journaled = true, .undoable = true},
        {.id = "data.reapply", .label = "Reapply", .menu = {"Data", "Sort & Filter"}, .params = "{}",
         .enabled = has_doc, .run = reapply, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "data.removeDuplicates", .label = "Remove Duplicates", .menu = {"Data", "Data Tools"},
         .params = "{range?, columns?: [\"A\",\"C\"], header?: bool}", .enabled = has_doc, .run = remove_duplicates,
         .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "data.textToColumns", .label = "Text to Columns", .menu = {"Data", "Data Tools"},
         .params = "{range?, delimiters?: [\",\", \"\\t\", \" \", \";\"], other?: \"|\", fixedWidths?: [5, 10], "
                   "treatConsecutive?: bool, textQualifier?: \"\\\"\", destination?: \"B1\"}",
         .enabled = has_doc, .run = text_to_columns, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "data.validation", .label = "Data Validation\u2026", .menu = {"Data", "Data Tools"},
         .params = "{range?, type: any|whole|decimal|list|date|time|textLength|custom, operator?: "
                   "between|notBetween|equal|notEqual|greater|less|greaterOrEqual|lessOrEqual, formula1, formula2?, "
                   "ignoreBlank?, dropdown?, inputTitle?, inputMessage?, errorStyle?: stop|warning|information, "
                   "errorTitle?, errorMessage?, clear?: bool}",
         .enabled = has_doc, .run = validation, .journaled = true, .undoable = true},
        {.id = "data.validate", .label = "Check Value Against Validation",
         .params = "{cell?, input} \u2192 {ok, message?}", .enabled = has_doc, .run = validate_cmd,
         .journaled = false, .undoable = false, .reads = Reads::Values},
        {.id = "data.circleInvalid", .label = "Circle Invalid Data", .menu = {"Data", "Data Tools", "Data Validation"},
         .params = "{} \u2192 invalid cells", .enabled = has_doc, .run = circle_invalid, .journaled = true,
         .undoable = false, .reads = Reads::Values},
        {.id = "data.group", .label = "Group", .menu = {"Data", "Outline"}, .shortcut = "Alt+Shift+Right",
         .params = "{rows?: \"2:5\" | cols?: \"B:C\" | by?: rows|cols (the selection's rows or columns; a block of "
                   "cells groups rows by default)}",
         .enabled = has_doc, .run = group_lines, .journaled = true, .undoable = true},
        {.id = "data.ungroup", .label = "Ungroup", .menu = {"Data", "Outline"}, .shortcut = "Alt+Shift+Left",
         .params = "{rows? | cols? | by?: rows|cols}", .enabled = has_doc, .run = ungroup_lines, .journaled = true,
         .undoable = true},
        {.id = "data.hideDetail", .label = "Hide Detail", .menu = {"Data", "Outline"},
         .params = "{rows? | cols? | by?, level?: 1-7} (the innermost group, or the one at `level`, holding the lines "
                   "or summarised by them)",
         .enabled = has_doc, .run = hide_detail, .journaled = true, .undoable = true},
        {.id = "data.showDetail", .label = "Show Detail", .menu = {"Data", "Outline"},
         .params = "{rows? | cols? | by?, level?: 1-7}", .enabled = has_doc, .run = show_detail, .journaled = true,
         .undoable = true},
        {.id = "data.showLevels", .label = "Show Outline Levels",
         .params = "{rows?: 1-8, cols?: 1-8} (1 shows only the top-level summaries, as the outline's level buttons)",
         .enabled = has_doc, .run = show_levels, .journaled = true, .undoable = true},
        {.id = "data.subtotal", .label = "Subtotal", .menu = {"Data", "Outline"},
         .params = "{range?, groupBy: \"A\", function?: sum|count|average|max|min|product, columns: [\"C\"], "
                   "header?: true}",
         .enabled = has_doc, .run = subtotal, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "data.flashFill", .label = "Flash Fill", .menu = {"Data", "Data Tools"}, .params = "{range?}",
         .enabled = has_doc, .run = flash_fill, .journaled = true, .undoable = true, .reads = Reads::Values},
    };
}

namespace {

// Runs the Data tab's command by its id, so both menu entries end in the same handler. As with
// flash_fill, the id is a plain string and must follow any rename.
CommandResult table_remove_duplicates(Session& session, const nlohmann::json& params) {
    return session.execute("data.removeDuplicates", params);
}

}  // namespace

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> table_import_specs() {
    // fromTextCsv and getData both run from_csv, so a change to that handler reaches both
    // commands. fromTableRange sets Reads::Values because it copies cells already in the workbook,
    // whereas the two from_csv rows take their data from a path or text. queriesConnections leaves
    // journaled, undoable and reads at CommandSpec's defaults; a command that edits the workbook
    // has to set the first two itself, as the other rows do.
    return {
        {.id = "table.resize", .label = "Resize Table", .menu = {"Table Design", "Properties"},
         .params = "{table?, range: \"A1:F20\"}", .enabled = has_doc, .run = table_resize, .journaled = true,
         .undoable = true},
        {.id = "table.removeDuplicates", .label = "Remove Duplicates", .menu = {"Table Design", "Tools"},
         .params = "{table?, columns?}", .enabled = has_doc, .run = table_remove_duplicates, .journaled = true,
         .undoable = true, .reads = Reads::Values},
        {.id = "data.fromTextCsv", .label = "From Text/CSV", .menu = {"Data", "Get & Transform Data"},
         .params = "{path | text, delimiter?: \",\", sheet?: new sheet name} \u2192 imports into a new sheet as a "
                   "table",
         .enabled = has_doc, .run = from_csv, .journaled = true, .undoable = true},
        {.id = "data.getData", .label = "Get Data", .menu = {"Data", "Get & Transform Data"},
         .params = "{path | text} (CSV/TSV/JSON array of objects) \u2192 new sheet table", .enabled = has_doc,
         .run = from_csv, .journaled = true, .undoable = true},
        {.id = "data.fromTableRange", .label = "From Table/Range", .menu = {"Data", "Get & Transform Data"},
         .params = "{range?} \u2192 copies the table/range to a new sheet as a table", .enabled = has_doc,
         .run = from_table_range, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "data.queriesConnections", .label = "Queries & Connections", .menu = {"Data", "Queries & Connections"},
         .params = "{} \u2192 imported tables", .enabled = has_doc, .run = queries},
    };
}

}  // namespace orlith_engine::cmd::data
