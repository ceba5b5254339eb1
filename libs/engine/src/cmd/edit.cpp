#include "orlith_engine/cmd/edit.h"

#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::edit {

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> specs() {
    return {
        {.id = "edit.undo", .label = "Undo", .menu = {"Edit"}, .shortcut = "Cmd+Z", .params = "{steps?: 1}",
         .enabled = can_undo, .run = undo, .journaled = true},
        {.id = "edit.redo", .label = "Redo", .menu = {"Edit"}, .shortcut = "Cmd+Y", .params = "{steps?: 1}",
         .enabled = can_redo, .run = redo, .journaled = true},
    };
}

}  // namespace orlith_engine::cmd::edit
