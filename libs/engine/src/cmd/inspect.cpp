/*
 * Describes the commands that report on the workbook, its cells, the undo history and the command
 * list itself, tying each id to a handler, its help text and the test that enables it.
 */
#include "orlith_engine/cmd/inspect.h"

#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::inspect {

// Only app.commands is enabled without the has_doc test. The params strings are plain text that
// nothing here checks against the handlers, so a handler's change of parameters must be repeated
// in them by hand.
std::vector<CommandSpec> specs() {
    return {
        {.id = "document.inspect", .label = "Inspect Workbook",
         .params = "{} → sheets, selection, names, tables, charts, dirty, history", .enabled = has_doc, .run = inspect,
         .reads = Reads::Answer},
        {.id = "sheet.read", .label = "Read Range",
         .params = "{range?: \"A1:D10\" (default: used range), sheet?, formulas?: bool, formatted?: bool} → rows of values",
         .enabled = has_doc, .run = read, .reads = Reads::Answer},
        {.id = "cell.get", .label = "Get Cell",
         .params = "{cell?, sheet?} → value, formula, display text, style, comment, link", .enabled = has_doc,
         .run = cell_get, .reads = Reads::Answer},
        {.id = "selection.stats", .label = "Selection Statistics", .params = "{} → count, sum, average, min, max",
         .enabled = has_doc, .run = sel_stats, .reads = Reads::Answer},
        {.id = "history.list", .label = "Undo History", .params = "{} → undo/redo labels", .enabled = has_doc,
         .run = history},
        {.id = "app.commands", .label = "List Commands", .params = "{search?} → ids, labels, params", .enabled = always,
         .run = list_commands},
    };
}

}  // namespace orlith_engine::cmd::inspect
