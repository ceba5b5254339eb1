/*
 * Builds the command tables for inserting and editing tables, charts, pictures, shapes, links,
 * notes, comments and conditional formats, and for arranging objects. Each row ties a command id
 * to its label, menu place, parameter description, availability test and handler; building a table
 * runs none of the handlers. Most handlers are named directly, while a few small wrappers below
 * adapt a shared function or another command to the plain handler form. Both functions return a
 * fresh list on each call, so a caller owns what it gets and keeps no link to shared state.
 */
#include "orlith_engine/cmd/insert.h"

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::insert {

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> specs() {
    // The fields are designated initializers, which C++ requires in the order CommandSpec declares
    // them, so a new field must go in at its place. A field left out takes its default: rows
    // without a menu, such as "chart.delete", or without a shortcut rely on that. Two ids may
    // share a handler, as "insert.table" and "home.formatAsTable" do with insert_table. Every row
    // here needs has_doc. The journaled and undoable flags are true except for
    // "insert.chartRecommendations", which describes itself as returning suggestions.
    return {
        {.id = "insert.table", .label = "Table", .menu = {"Insert", "Tables"}, .shortcut = "Cmd+T",
         .params = "{range?, header?: true, style?: \"TableStyleMedium2\", name?}", .enabled = has_doc,
         .run = insert_table, .journaled = true, .undoable = true},
        {.id = "home.formatAsTable", .label = "Format as Table", .menu = {"Home", "Styles"},
         .params = "{range?, style: \"TableStyleMedium2\", header?}", .enabled = has_doc, .run = insert_table,
         .journaled = true, .undoable = true},
        {.id = "table.totalRow", .label = "Total Row", .menu = {"Table", "Table Style Options"},
         .params = "{table?, on?: bool}", .enabled = has_doc, .run = total_row, .journaled = true, .undoable = true},
        {.id = "table.bandedRows", .label = "Banded Rows", .menu = {"Table", "Table Style Options"},
         .params = "{table?, on?}", .enabled = has_doc, .run = banded_rows, .journaled = true, .undoable = true},
        {.id = "table.bandedColumns", .label = "Banded Columns", .menu = {"Table", "Table Style Options"},
         .params = "{table?, on?}", .enabled = has_doc, .run = banded_columns, .journaled = true, .undoable = true},
        {.id = "table.headerRow", .label = "Header Row", .menu = {"Table", "Table Style Options"},
         .params = "{table?, on?}", .enabled = has_doc, .run = header_row, .journaled = true, .undoable = true},
        {.id = "table.firstColumn", .label = "First Column", .menu = {"Table", "Table Style Options"},
         .params = "{table?, on?}", .enabled = has_doc, .run = first_column, .journaled = true, .undoable = true},
        {.id = "table.lastColumn", .label = "Last Column", .menu = {"Table", "Table Style Options"},
         .params = "{table?, on?}", .enabled = has_doc, .run = last_column, .journaled = true, .undoable = true},
        {.id = "table.style", .label = "Table Styles", .menu = {"Table", "Table Styles"}, .params = "{table?, style}",
         .enabled = has_doc, .run = table_style, .journaled = true, .undoable = true},
        {.id = "table.rename", .label = "Table Name", .menu = {"Table", "Properties"}, .params = "{table?, name}",
         .enabled = has_doc, .run = table_rename, .journaled = true, .undoable = true},
        {.id = "table.convertToRange", .label = "Convert to Range", .menu = {"Table", "Tools"},
         .params = "{table?}", .enabled = has_doc, .run = convert_to_range, .journaled = true, .undoable = true},
        {.id = "table.totalFunction", .label = "Totals Function",
         .params = "{table?, column: \"Sales\", function: sum|average|count|countNums|max|min|stdDev|var|none}",
         .enabled = has_doc, .run = total_function, .journaled = true, .undoable = true},
        {.id = "insert.chart", .label = "Insert Chart", .menu = {"Insert", "Charts"},
         .params = "{range?, type?: column|bar|line|pie|doughnut|area|scatter|bubble|radar|combo|histogram|waterfall|"
                   "funnel|treemap|sunburst|boxWhisker|stock, subtype?: clustered|stacked|stacked100|markers, title?, "
                   "at?: \"H2\", width?, height?}",
         .enabled = has_doc, .run = insert_chart, .journaled = true, .undoable = true},
        {.id = "insert.recommendedCharts", .label = "Recommended Charts", .menu = {"Insert", "Charts"},
         .params = "{range?, type?, subtype?} (no type: the first of insert.chartRecommendations; the ribbon button "
                   "opens the dialog)",
         .enabled = has_doc, .run = recommended_charts, .journaled = true, .undoable = true},
        {.id = "insert.chartRecommendations", .label = "Chart Recommendations",
         .params = "{range?} \u2192 [{type, subtype, label}] chart types that suit the data's shape, best first",
         .enabled = has_doc, .run = chart_recommendations, .journaled = false, .undoable = false},
        {.id = "chart.set", .label = "Chart Properties", .menu = {"Chart Design"},
         .params = "{chart?: id, type?, title?, legend?: none|bottom|top|left|right, dataLabels?, gridlines?, style?, "
                   "xTitle?, yTitle?, at?, width?, height?, dx?, dy?}",
         .enabled = has_doc, .run = chart_set, .journaled = true, .undoable = true},
        {.id = "chart.switchRowColumn", .label = "Switch Row/Column", .menu = {"Chart Design", "Data"},
         .params = "{chart?}", .enabled = has_doc, .run = chart_switch, .journaled = true, .undoable = true},
        {.id = "chart.delete", .label = "Delete Chart", .params = "{chart?}", .enabled = has_doc,
         .run = chart_delete, .journaled = true, .undoable = true},
        {.id = "insert.sparkline", .label = "Sparklines", .menu = {"Insert", "Sparklines"},
         .params = "{range: \"B2:M2\", location: \"N2\", type?: line|column|winLoss, markers?}",
         .enabled = has_doc, .run = insert_sparkline, .journaled = true, .undoable = true},
        {.id = "insert.picture", .label = "Picture", .menu = {"Insert", "Illustrations"},
         .params = "{path? | base64?: \"...\", mime?, at?: \"B2\", width?, height?, alt?, "
                   "mode?: moveOnly|moveAndSize|absolute, placement?: cell|overCells}",
         .enabled = has_doc, .run = insert_picture, .journaled = true, .undoable = true},
        {.id = "insert.shape", .label = "Shapes", .menu = {"Insert", "Illustrations"},
         .params = "{kind: rectangle|roundedRectangle|ellipse|triangle|line|arrow|textBox, at?, width?, height?, "
                   "text?, fill?, line?}",
         .enabled = has_doc, .run = insert_shape, .journaled = true, .undoable = true},
        {.id = "insert.icons", .label = "Icons", .menu = {"Insert", "Illustrations"},
         .params = "{name: chart|table|sum|filter|lock|comment|picture|book|folder|search|calc|check|\u2026 , at?, "
                   "size?: 48, color?: hex}",
         .enabled = has_doc, .run = insert_icon, .journaled = true, .undoable = true},
        {.id = "insert.textBox", .label = "Text Box", .menu = {"Insert", "Text"},
         .params = "{at?, width?, height?, text?}", .enabled = has_doc, .run = insert_text_box, .journaled = true,
         .undoable = true},
        {.id = "shape.setText", .label = "Edit Text Box", .params = "{id: textBox id, text: string}",
         .enabled = has_doc, .run = shape_set_text, .journaled = true, .undoable = true},
        {.id = "object.delete", .label = "Delete Object", .params = "{kind: chart|image|shape, id}",
         .enabled = has_doc, .run = delete_object, .journaled = true, .undoable = true},
        {.id = "object.move", .label = "Move Object",
         .params = "{kind: chart|image|shape, id, at?: \"C3\", dx?, dy?, width?, height?}", .enabled = has_doc,
         .run = move_object, .journaled = true, .undoable = true},
        {.id = "object.setAnchorMode", .label = "Object Properties",
         .params = "{kind: chart|image|shape, id, mode: moveAndSize|moveOnly|absolute}", .enabled = has_doc,
         .run = set_anchor_mode, .journaled = true, .undoable = true},
        {.id = "insert.link", .label = "Link", .menu = {"Insert", "Links"}, .shortcut = "Cmd+K",
         .params = "{cell?, target: \"https://…\" | \"Book.xlsx\" | \"Sheet2!A1\" | \"mailto:…\", text?, "
                   "tooltip?, remove?: bool}",
         .enabled = has_doc, .run = insert_link, .journaled = true, .undoable = true},
        {.id = "link.open", .label = "Open Hyperlink",
         .params = "{url?: \"https://…\" | \"mailto:…\" | \"Sheet2!A1\", cell?} (default: the cell's link); "
                   "only http, https and mailto are opened, any other scheme is an error; the UI asks before opening",
         .enabled = has_doc, .run = open_link, .journaled = true, .undoable = true},
        {.id = "review.newNote", .label = "New Note", .menu = {"Review", "Notes"}, .shortcut = "Shift+F2",
         .params = "{cell?, text, author?}", .enabled = has_doc, .run = new_note, .journaled = true,
         .undoable = true},
        {.id = "review.newComment", .label = "New Comment", .menu = {"Review", "Comments"},
         .shortcut = "Cmd+Shift+F2", .params = "{cell?, text, author?}", .enabled = has_doc, .run = new_comment,
         .journaled = true, .undoable = true},
        {.id = "review.replyComment", .label = "Reply", .params = "{cell?, text, author?}", .enabled = has_doc,
         .run = reply_comment, .journaled = true, .undoable = true},
        {.id = "review.resolveComment", .label = "Resolve Thread", .params = "{cell?, resolved?: true}",
         .enabled = has_doc, .run = resolve_comment, .journaled = true, .undoable = true},
        {.id = "review.deleteComment", .label = "Delete Comment", .menu = {"Review", "Comments"},
         .params = "{cell?}", .enabled = has_doc, .run = delete_comment, .journaled = true, .undoable = true},
        {.id = "review.showNote", .label = "Show/Hide Note", .menu = {"Review", "Notes"}, .params = "{cell?}",
         .enabled = has_doc, .run = show_note, .journaled = true, .undoable = true},
        {.id = "insert.symbol", .label = "Symbol", .menu = {"Insert", "Symbols"},
         .params = "{char: \"\u20ac\"} (inserted at the end of the active cell's text)", .enabled = has_doc,
         .run = insert_symbol, .journaled = true, .undoable = true},
        {.id = "home.conditionalFormat", .label = "Conditional Formatting", .menu = {"Home", "Styles"},
         .params = "{range?, rule: {type: cellIs|expression|containsText|beginsWith|endsWith|blanks|noBlanks|errors|"
                   "noErrors|duplicate|unique|top10|aboveAverage|timePeriod|colorScale|dataBar|iconSet, operator?, "
                   "value?, value2?, formula?, text?, rank?, bottom?, percent?, below?, period?, colors?: [..], "
                   "color?, set?, style?: {font..fill..}|preset: lightRedFill|redText|yellowFill|greenFill|redBorder|"
                   "lightRedFillDarkRedText…}}",
         .enabled = has_doc, .run = add_cf, .journaled = true, .undoable = true},
        {.id = "home.clearRules", .label = "Clear Rules", .menu = {"Home", "Styles", "Conditional Formatting"},
         .params = "{range?|sheet: true}", .enabled = has_doc, .run = clear_cf, .journaled = true,
         .undoable = true},
        {.id = "home.manageRules", .label = "Manage Rules…", .menu = {"Home", "Styles", "Conditional Formatting"},
         .params = "{delete?: index, moveUp?: index, moveDown?: index}", .enabled = has_doc, .run = manage_cf,
         .journaled = true, .undoable = true},
    };
}

namespace {

// The kind change is "chart.set"'s, run as its own command.
CommandResult change_type(Session& session, const nlohmann::json& params) { return session.execute("chart.set", params); }

// Binds the direction, since a table row can name a handler but cannot pass it an extra argument.
// The parameters go on untouched, so "toFront" from the command's description is left for arrange
// to interpret.
CommandResult bring_forward(Session& session, const nlohmann::json& params) {
    return arrange(session, params, Direction::Forward);
}
// The counterpart with the opposite direction; its row describes "toBack" in place of "toFront". A
// change to how objects are reordered belongs in arrange, so that both commands follow it.
CommandResult send_backward(Session& session, const nlohmann::json& params) {
    return arrange(session, params, Direction::Backward);
}

}  // namespace

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> chart_and_arrange_specs() {
    // The params texts are descriptions for the reader of a command: a question mark follows an
    // optional key and a bar separates choices. They are plain strings here, so changing one does
    // not change what a handler accepts, and the two must be kept in step by hand. Long ones are
    // adjacent literals that the compiler joins with nothing between them, so each piece carries
    // its own trailing space. "arrange.selectionPane" sets neither journaled nor undoable and
    // takes the defaults of CommandSpec, as it is described as listing objects. The wrappers above
    // must be declared before this table names them.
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
    };
}

}  // namespace orlith_engine::cmd::insert
