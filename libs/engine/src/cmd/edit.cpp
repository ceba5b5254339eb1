#include "orlith_engine/cmd/edit.h"

#include <string_view>

#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::edit {
namespace {

constexpr std::string_view COPY_PARAMS =
    "{range?, html?: bool} \u2192 {range, text, html?} (html: a styled HTML table, only when requested and small "
    "enough)";
constexpr MenuPath CLEAR_MENU{"Home", "Editing", "Clear"};

}  // namespace

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> specs() {
    return {
        {.id = "cell.set", .label = "Enter Cell",
         .params = "{cell?: \"B2\", input: \"text, number or =formula\", sheet?, array?: bool}", .enabled = has_doc,
         .run = cell_set, .journaled = true, .undoable = true},
        {.id = "range.setValues", .label = "Set Values",
         .params = "{range?: \"A1\", values: [[...]] (rows of numbers/strings/bools/null; strings starting with = are "
                   "formulas)}",
         .enabled = has_doc, .run = range_set_values, .journaled = true, .undoable = true},
        {.id = "range.fill", .label = "Fill Range With Input", .shortcut = "Ctrl+Enter",
         .params = "{range?, input}: enters the same input in every selected cell (relative formulas adjust)",
         .enabled = has_doc, .run = range_fill, .journaled = true, .undoable = true},
        {.id = "edit.undo", .label = "Undo", .menu = {"Edit"}, .shortcut = "Cmd+Z", .params = "{steps?: 1}",
         .enabled = can_undo, .run = undo, .journaled = true},
        {.id = "edit.redo", .label = "Redo", .menu = {"Edit"}, .shortcut = "Cmd+Y", .params = "{steps?: 1}",
         .enabled = can_redo, .run = redo, .journaled = true},
        {.id = "edit.copy", .label = "Copy", .menu = {"Home", "Clipboard"}, .shortcut = "Cmd+C", .params = COPY_PARAMS,
         .enabled = has_doc, .run = copy, .journaled = true},
        {.id = "edit.cut", .label = "Cut", .menu = {"Home", "Clipboard"}, .shortcut = "Cmd+X", .params = COPY_PARAMS,
         .enabled = has_doc, .run = cut, .journaled = true},
        {.id = "edit.pasteSpecial", .label = "Paste Special\u2026", .menu = {"Home", "Clipboard"},
         .shortcut = "Ctrl+Cmd+V",
         .params = "{what: all|formulas|values|formats|comments|validation|allExceptBorders|columnWidths|"
                   "formulasAndNumberFormats|valuesAndNumberFormats, operation?: none|add|subtract|multiply|divide, "
                   "skipBlanks?, transpose?, link?}",
         .enabled = has_clipboard, .run = paste_special, .journaled = true, .undoable = true},
        {.id = "edit.clearClipboard", .label = "Cancel Copy", .shortcut = "Escape", .params = "{}", .enabled = has_doc,
         .run = clear_clipboard, .journaled = true},
        {.id = "edit.clearAll", .label = "Clear All", .menu = CLEAR_MENU, .params = "{range?}", .enabled = has_doc,
         .run = clear_all, .journaled = true, .undoable = true},
        {.id = "edit.clearFormats", .label = "Clear Formats", .menu = CLEAR_MENU, .params = "{range?}",
         .enabled = has_doc, .run = clear_formats, .journaled = true, .undoable = true},
        {.id = "edit.clearContents", .label = "Clear Contents", .menu = CLEAR_MENU, .shortcut = "Delete",
         .params = "{range?}", .enabled = has_doc, .run = clear_contents, .journaled = true, .undoable = true},
        {.id = "edit.clearComments", .label = "Clear Comments and Notes", .menu = CLEAR_MENU, .params = "{range?}",
         .enabled = has_doc, .run = clear_comments, .journaled = true, .undoable = true},
        {.id = "edit.clearHyperlinks", .label = "Clear Hyperlinks", .menu = CLEAR_MENU, .params = "{range?}",
         .enabled = has_doc, .run = clear_hyperlinks, .journaled = true, .undoable = true},
        {.id = "edit.beginEdit", .label = "Edit Cell", .shortcut = "F2", .params = "{}", .enabled = has_doc,
         .run = begin_edit, .journaled = true},
    };
}

}  // namespace orlith_engine::cmd::edit
