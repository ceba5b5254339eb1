#include "orlith_engine/cmd/insert.h"

#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::insert {

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> specs() {
    return {
        {.id = "insert.table", .label = "Table", .menu = {"Insert", "Tables"}, .shortcut = "Cmd+T",
         .params = "{range?, header?: true, style?: \"TableStyleMedium2\", name?}", .enabled = has_doc,
         .run = insert_table, .journaled = true, .undoable = true},
        {.id = "home.formatAsTable", .label = "Format as Table", .menu = {"Home", "Styles"},
         .params = "{range?, style: \"TableStyleMedium2\", header?}", .enabled = has_doc, .run = insert_table,
         .journaled = true, .undoable = true},
    };
}

}  // namespace orlith_engine::cmd::insert
