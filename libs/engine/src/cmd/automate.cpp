/*
 * Supplies the command table for scripts: recording, saving, listing, running and deleting them.
 * Each row ties an id to its label, parameter text and handler, and has_doc keeps the command
 * unavailable until a workbook is open.
 */
#include "orlith_engine/cmd/automate.h"

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::automate {

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> specs() {
    // The rows for saving, running and deleting are undoable because their handlers can change the
    // workbook. Recording is only journaled, since its handler saves through automate.newScript,
    // which has its own undoable row.
    return {
        {.id = "automate.recordActions", .label = "Record Actions", .menu = {"Automate", "Scripting Tools"},
         .params = "{stop?: bool, name?: script name when stopping}", .enabled = has_doc, .run = record,
         .journaled = true},
        {.id = "automate.newScript", .label = "New Script", .menu = {"Automate", "Scripting Tools"},
         .params = "{name, commands: [{command, params}] }", .enabled = has_doc, .run = new_script,
         .journaled = true, .undoable = true},
        {.id = "automate.allScripts", .label = "All Scripts", .menu = {"Automate", "Scripting Tools"},
         .params = "{} \u2192 saved scripts", .enabled = has_doc, .run = all_scripts},
        {.id = "automate.runScript", .label = "Run Script", .params = "{name, trusted?: bool}", .enabled = has_doc,
         .run = run_script, .journaled = true, .undoable = true},
        {.id = "automate.deleteScript", .label = "Delete Script", .params = "{name}", .enabled = has_doc,
         .run = delete_script, .journaled = true, .undoable = true},
    };
}

}  // namespace orlith_engine::cmd::automate
