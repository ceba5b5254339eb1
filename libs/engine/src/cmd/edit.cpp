#include "orlith_engine/cmd/edit.h"

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/edit/fill.h"

namespace orlith_engine::cmd::edit {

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
        {.id = "edit.fillDown", .label = "Fill Down", .menu = {"Home", "Editing", "Fill"}, .shortcut = "Cmd+D",
         .params = "{range?}", .enabled = has_doc, .run = fill_down, .journaled = true, .undoable = true},
        {.id = "edit.fillRight", .label = "Fill Right", .menu = {"Home", "Editing", "Fill"}, .shortcut = "Cmd+R",
         .params = "{range?}", .enabled = has_doc, .run = fill_right, .journaled = true, .undoable = true},
        {.id = "edit.fillUp", .label = "Fill Up", .menu = {"Home", "Editing", "Fill"}, .params = "{range?}",
         .enabled = has_doc, .run = fill_up, .journaled = true, .undoable = true},
        {.id = "edit.fillLeft", .label = "Fill Left", .menu = {"Home", "Editing", "Fill"}, .params = "{range?}",
         .enabled = has_doc, .run = fill_left, .journaled = true, .undoable = true},
        {.id = "edit.autoFill", .label = "AutoFill",
         .params = "{source: \"A1:A2\", target: \"A1:A10\", mode?: series|alternate|copy|formats|values}: the "
                   "fill-handle drag (alternate = Ctrl+drag: a lone number counts up, any other series copies)",
         .enabled = has_doc, .run = auto_fill, .journaled = true, .undoable = true},
        {.id = "edit.fillSeries", .label = "Series…", .menu = {"Home", "Editing", "Fill"},
         .params = "{range?, direction?: columns|rows, type?: linear|growth|date|autofill, step?: 1, stop?, "
                   "dateUnit?: day|weekday|month|year}",
         .enabled = has_doc, .run = fill_series, .journaled = true, .undoable = true},
        {.id = "edit.beginEdit", .label = "Edit Cell", .shortcut = "F2", .params = "{}", .enabled = has_doc,
         .run = begin_edit, .journaled = true},
    };
}

}  // namespace orlith_engine::cmd::edit
