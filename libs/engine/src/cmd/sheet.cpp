/*
 * Builds the table of commands that change rows, columns, cells and sheets. Each entry joins an id
 * and its menu texts to a handler in `run` and a predicate in `enabled`, so a caller can show,
 * gate and start a command from the table alone. The handlers for rows and columns are thin
 * wrappers that fix the axis of a shared function; the other handlers go into the table directly.
 */
#include "orlith_engine/cmd/sheet.h"

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::sheet {

namespace {

// `run` is called with a session and parameters only, so the axis that insert_lines also needs has
// to be fixed in a function of its own. The result and any error pass through unchanged, and so do
// the parameters, with no checks here.
CommandResult insert_rows(Session& session, const nlohmann::json& params) {
    return insert_lines(session, params, Axis::Rows);
}
CommandResult insert_columns(Session& session, const nlohmann::json& params) {
    return insert_lines(session, params, Axis::Cols);
}
// Works like the insert wrappers, but over delete_lines. The axis must agree with the entry that
// uses the wrapper: home.deleteRows runs this one, and a swapped axis would compile without
// complaint.
CommandResult delete_rows(Session& session, const nlohmann::json& params) {
    return delete_lines(session, params, Axis::Rows);
}
CommandResult delete_columns(Session& session, const nlohmann::json& params) {
    return delete_lines(session, params, Axis::Cols);
}

}  // namespace

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> specs() {
    // Designated initializers must follow the order in which CommandSpec declares its fields, so a
    // new entry keeps the sequence seen here; fields left out take their defaults. Commands that
    // alter the workbook set both `journaled` and `undoable`, while sheet.activate, sheet.next and
    // sheet.previous, which only change the active sheet, are journaled but leave `undoable` out.
    // home.insertCopiedCells is enabled by has_clipboard, the rest by has_doc. `params` is
    // descriptive text that the compiler cannot check against the handler, so a change to a
    // handler's parameters has to be repeated here by hand.
    return {
        {.id = "home.insertRows", .label = "Insert Sheet Rows", .menu = {"Home", "Cells", "Insert"},
         .shortcut = "Ctrl+Shift+=", .params = R"~({rows?: "3:5", count?})~", .enabled = has_doc,
         .run = insert_rows, .journaled = true, .undoable = true},
        {.id = "home.insertColumns", .label = "Insert Sheet Columns", .menu = {"Home", "Cells", "Insert"},
         .params = R"~({cols?: "B:C"})~", .enabled = has_doc, .run = insert_columns, .journaled = true,
         .undoable = true},
        {.id = "home.deleteRows", .label = "Delete Sheet Rows", .menu = {"Home", "Cells", "Delete"},
         .shortcut = "Cmd+-", .params = "{rows?}", .enabled = has_doc, .run = delete_rows, .journaled = true,
         .undoable = true},
        {.id = "home.deleteColumns", .label = "Delete Sheet Columns", .menu = {"Home", "Cells", "Delete"},
         .params = "{cols?}", .enabled = has_doc, .run = delete_columns, .journaled = true, .undoable = true},
        {.id = "sheet.moveColumns", .label = "Move Columns", .params = R"~({cols?: "B:C", before: zero-based column index})~",
         .enabled = has_doc, .run = move_columns, .journaled = true, .undoable = true},
        {.id = "home.insertCells", .label = "Insert Cells…", .menu = {"Home", "Cells", "Insert"},
         .params = "{range?, shift: right|down|row|column}", .enabled = has_doc,
         .run = insert_cells, .journaled = true, .undoable = true},
        {.id = "home.insertCopiedCells", .label = "Insert Copied Cells", .menu = {"Home", "Cells", "Insert"},
         .params = R"~({at?: "B3", shift?: down|right}: inserts the copied cells at `at` (the active cell) and pastes them )~"
                   "there. Whole copied rows or columns insert whole rows or columns; other blocks shift the cells "
                   "at `at` down (default) or right. A cut of whole rows or columns moves them (Insert Cut Cells)",
         .enabled = has_clipboard, .run = insert_copied_cells, .journaled = true, .undoable = true},
        {.id = "home.deleteCells", .label = "Delete Cells…", .menu = {"Home", "Cells", "Delete"},
         .params = "{range?, shift: left|up|row|column}", .enabled = has_doc,
         .run = delete_cells, .journaled = true, .undoable = true},
        {.id = "home.insertSheet", .label = "Insert Sheet", .menu = {"Home", "Cells", "Insert"}, .shortcut = "Shift+F11",
         .params = "{name?, before?: index}", .enabled = has_doc, .run = insert_sheet, .journaled = true,
         .undoable = true},
        {.id = "home.deleteSheet", .label = "Delete Sheet", .menu = {"Home", "Cells", "Delete"}, .params = "{sheet?}",
         .enabled = has_doc, .run = delete_sheet, .journaled = true, .undoable = true},
        {.id = "sheet.rename", .label = "Rename Sheet", .menu = {"Home", "Cells", "Format"}, .params = "{sheet?, name}",
         .enabled = has_doc, .run = rename_sheet, .journaled = true, .undoable = true},
        {.id = "sheet.move", .label = "Move or Copy Sheet…", .menu = {"Home", "Cells", "Format"},
         .params = "{sheet?, to: index, copy?: bool}", .enabled = has_doc, .run = move_sheet, .journaled = true,
         .undoable = true},
        {.id = "sheet.tabColor", .label = "Tab Color", .menu = {"Home", "Cells", "Format"},
         .params = R"~({sheet?, color: "#FF0000"|"none"})~", .enabled = has_doc, .run = tab_color, .journaled = true,
         .undoable = true},
        {.id = "sheet.hide", .label = "Hide Sheet", .menu = {"Home", "Cells", "Format", "Hide & Unhide"},
         .params = "{sheet?}", .enabled = has_doc, .run = hide_sheet, .journaled = true, .undoable = true},
        {.id = "sheet.unhide", .label = "Unhide Sheet…", .menu = {"Home", "Cells", "Format", "Hide & Unhide"},
         .params = "{sheet}", .enabled = has_doc, .run = unhide_sheet, .journaled = true, .undoable = true},
        {.id = "sheet.activate", .label = "Activate Sheet", .params = "{sheet: index | name}", .enabled = has_doc,
         .run = activate, .journaled = true},
        {.id = "sheet.next", .label = "Next Sheet", .shortcut = "Ctrl+PageDown", .params = "{}", .enabled = has_doc,
         .run = next_sheet, .journaled = true},
        {.id = "sheet.previous", .label = "Previous Sheet", .shortcut = "Ctrl+PageUp", .params = "{}",
         .enabled = has_doc, .run = previous_sheet, .journaled = true},
    };
}

}  // namespace orlith_engine::cmd::sheet
