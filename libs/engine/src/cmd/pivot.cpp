/*
 * Supplies the table of PivotTable commands, pairing each id and label with the function that
 * carries it out. The handlers are only referred to here; nothing runs while the table is built.
 * Some ids share a handler: pivot.fields and pivot.fieldList both run fields, while pivot.layout,
 * pivot.reportLayout and pivot.style all run layout, so a change to one of these handlers affects
 * every id that uses it. Every row is enabled through has_doc. The pure queries, which are the two
 * field listings and pivot.list, leave out the journaled and undoable flags that all other rows
 * set.
 */
#include "orlith_engine/cmd/pivot.h"

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/pivot/plumbing.h"

namespace orlith_engine::cmd::pivot {

// The rows in menu order.
std::vector<CommandSpec> specs() {
    // Designated initializers must follow the order in which CommandSpec declares its members, and
    // a member left out keeps its default, so rows without a menu or shortcut simply omit it. The
    // params text is a description: nothing here checks it against the handler, so the two have to
    // be changed together. Its adjacent literals are joined with nothing between them, which is
    // why a piece that breaks between words ends in a space. Reads::Values is left out on the
    // layout, style, totals, collapse and delete rows as well as on the queries.
    return {
        {.id = "insert.pivotTable", .label = "PivotTable", .menu = {"Insert", "Tables"},
         .params = "{source?: \"Sheet1!$A$1:$E$200\" | table name (default: the table or current region of the "
                   "selection), destination?: \"new\" (default: new sheet before the current one, report at A3) | "
                   "\"Sheet1!H3\", name?, rows?: [field | {field, group?: years|quarters|months|days}], "
                   "columns?: [..], values?: [field | {field, func?, name?}], filters?: [field], replace?: bool} "
                   "→ {id, name, sheet, anchor, fields}",
         .enabled = has_doc, .run = insert_pivot, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "insert.recommendedPivotTables", .label = "Recommended PivotTables", .menu = {"Insert", "Tables"},
         .params = "{source?, apply?: index, destination?} → suggestions [{index, title, rows, columns, values}]; "
                   "with apply, creates that one",
         .enabled = has_doc, .run = recommended, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "table.summarizePivot", .label = "Summarize with PivotTable", .menu = {"Table Design", "Tools"},
         .params = "{table?, destination?} creates a PivotTable from the table", .enabled = has_doc,
         .run = summarize_table, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "pivot.calculatedField", .label = "Calculated Field", .menu = {"PivotTable Analyze", "Calculations"},
         .params = "{pivot?, name (none: opens the dialog), formula: \"=Sales*0.1\" (fields bare or quoted as "
                   "'Unit Price'; evaluated on each cell's sums), delete?: bool, values?: bool (default true: add it "
                   "to Values), replace?}",
         .enabled = has_doc, .run = calculated_field, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "insert.pivotChart", .label = "PivotChart", .menu = {"Insert", "Charts"},
         .params = "{pivot?: name | id | \"Sheet2!B5\" (a cell of the report), type?: column|bar|line|pie|.., "
                   "subtype?, title?: text | null, at?: \"H3\", width?, height?, mode?} → {chart, pivot, series}; "
                   "the chart follows the report",
         .enabled = has_doc, .run = insert_pivot_chart, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "pivot.fields", .label = "PivotTable Fields",
         .params = "{pivot?} → source fields (name, numeric, date, samples, areas) and the current layout",
         .enabled = has_doc, .run = fields},
        {.id = "pivot.fieldList", .label = "Field List", .menu = {"PivotTable Analyze", "Show"},
         .params = "{pivot?} (same as pivot.fields)", .enabled = has_doc, .run = fields},
        {.id = "pivot.list", .label = "PivotTables", .params = "{} → every PivotTable in the workbook",
         .enabled = has_doc, .run = list},
        {.id = "pivot.addField", .label = "Add Field",
         .params = "{pivot?, field, area: rows|columns|values|filters, func?: sum|count|average|max|min|product|"
                   "countNumbers|stdDev|stdDevP|var|varP, name?, position?: index, replace?}",
         .enabled = has_doc, .run = add_field, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "pivot.removeField", .label = "Remove Field",
         .params = "{pivot?, field (or value caption), area?: rows|columns|values|filters, replace?}",
         .enabled = has_doc, .run = remove_field, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "pivot.moveField", .label = "Move Field",
         .params = "{pivot?, field (\"Σ Values\" moves the value fields between rows and columns; in columns it "
                   "stays after the last field), from: rows|columns|values|filters, to: rows|columns|values|filters, "
                   "position?: index, replace?}",
         .enabled = has_doc, .run = move_field, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "pivot.valueSettings", .label = "Value Field Settings", .menu = {"PivotTable Analyze", "Active Field"},
         .params = "{pivot?, field: caption or source field | index: n, func?, name?, showAs?: normal|"
                   "percentOfGrandTotal|percentOfColumnTotal|percentOfRowTotal|runningTotal|rank, numberFormat?: "
                   "\"#,##0\" | null, replace?}",
         .enabled = has_doc, .run = value_settings, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "pivot.filter", .label = "Filter Items",
         .params = "{pivot?, field, selected: [\"East\", ..] | null (all), replace?}", .enabled = has_doc,
         .run = filter_field, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "pivot.sort", .label = "Sort Field", .params = "{pivot?, field, order: asc|desc|none, replace?}",
         .enabled = has_doc, .run = sort_field, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "pivot.group", .label = "Group Field", .menu = {"PivotTable Analyze", "Group"},
         .params = "{pivot?, field, by: years|quarters|months|days|none, replace?}", .enabled = has_doc,
         .run = group, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "pivot.collapse", .label = "Expand/Collapse Field", .menu = {"PivotTable Analyze", "Active Field"},
         .params = "{pivot?, field, items?: [labels] (default: all), collapse?: true, replace?}",
         .enabled = has_doc, .run = collapse, .journaled = true, .undoable = true},
        {.id = "pivot.layout", .label = "PivotTable Layout", .menu = {"PivotTable Design", "Layout"},
         .params = "{pivot?, layout?: compact|outline|tabular, grandTotalsRows?: bool, grandTotalsCols?: bool, "
                   "subtotals?: bool|top|bottom|none, style?: \"PivotStyleLight16\", showHeaders?: bool, replace?}",
         .enabled = has_doc, .run = layout, .journaled = true, .undoable = true},
        {.id = "pivot.grandTotals", .label = "Grand Totals", .menu = {"PivotTable Design", "Layout"},
         .params = "{pivot?, mode?: off|on|rows|columns, rows?: bool, cols?: bool}", .enabled = has_doc,
         .run = grand_totals, .journaled = true, .undoable = true},
        {.id = "pivot.subtotals", .label = "Subtotals", .menu = {"PivotTable Design", "Layout"},
         .params = "{pivot?, mode: none|top|bottom}", .enabled = has_doc, .run = subtotals, .journaled = true,
         .undoable = true},
        {.id = "pivot.reportLayout", .label = "Report Layout", .menu = {"PivotTable Design", "Layout"},
         .params = "{pivot?, layout: compact|outline|tabular}", .enabled = has_doc, .run = layout,
         .journaled = true, .undoable = true},
        {.id = "pivot.style", .label = "PivotTable Styles", .menu = {"PivotTable Design", "PivotTable Styles"},
         .params = "{pivot?, style: \"PivotStyleMedium9\"}", .enabled = has_doc, .run = layout, .journaled = true,
         .undoable = true},
        {.id = "pivot.refresh", .label = "Refresh", .menu = {"PivotTable Analyze", "Data"}, .shortcut = "Alt+F5",
         .params = "{pivot?, replace?}", .enabled = has_doc, .run = refresh_pivot, .journaled = true,
         .undoable = true, .reads = Reads::Values},
        {.id = "data.refreshAll", .label = "Refresh All", .menu = {"Data", "Queries & Connections"},
         .shortcut = "Cmd+Alt+F5", .params = "{replace?} refreshes every PivotTable → {refreshed, errors}",
         .enabled = has_doc, .run = refresh_all, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "pivot.changeSource", .label = "Change Data Source", .menu = {"PivotTable Analyze", "Data"},
         .params = "{pivot?, source: \"Sheet1!$A$1:$E$300\" | table name, replace?} (fields missing from the new "
                   "source are removed)",
         .enabled = has_doc, .run = change_source, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "pivot.delete", .label = "Delete PivotTable", .menu = {"PivotTable Analyze", "Actions"},
         .params = "{pivot?} clears the report and removes the PivotTable", .enabled = has_doc,
         .run = delete_pivot, .journaled = true, .undoable = true},
    };
}

}  // namespace orlith_engine::cmd::pivot
