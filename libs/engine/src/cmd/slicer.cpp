/*
 * Builds the command table that ties slicer command ids, menu places and parameter hints to the
 * functions that carry them out. Several ids share one function: both insert commands run
 * insert_slicer, and slicer.selectAll and slicer.clear both run slicer_select_all.
 */
#include "orlith_engine/cmd/slicer.h"

#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::slicer {

// A change to a shared function therefore shows under both of its ids. The commands are all
// journaled and undoable and need an open document; slicer.delete is the one entry that leaves
// `reads` at its default.
std::vector<CommandSpec> specs() {
    return {
        {.id = "insert.slicer", .label = "Slicer", .menu = {"Insert", "Filters"},
         .params = "{table?, column?: \"Region\", columns?: 1, at?: \"H2\", width?, height?}", .enabled = has_doc,
         .run = insert_slicer, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "table.insertSlicer", .label = "Insert Slicer", .menu = {"Table", "Tools"},
         .params = "{table?, column?: \"Region\", columns?: 1, at?, width?, height?}", .enabled = has_doc,
         .run = insert_slicer, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "slicer.toggle", .label = "Toggle Slicer Value", .params = "{slicer?: id, value: \"East\", multi?: false}",
         .enabled = has_doc, .run = slicer_toggle, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "slicer.selectAll", .label = "Clear Slicer Filter", .params = "{slicer?: id}", .enabled = has_doc,
         .run = slicer_select_all, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "slicer.clear", .label = "Clear Slicer Filter", .params = "{slicer?: id}", .enabled = has_doc,
         .run = slicer_select_all, .journaled = true, .undoable = true, .reads = Reads::Values},
        {.id = "slicer.delete", .label = "Delete Slicer", .params = "{slicer?: id}", .enabled = has_doc,
         .run = slicer_delete, .journaled = true, .undoable = true},
    };
}

}  // namespace orlith_engine::cmd::slicer
