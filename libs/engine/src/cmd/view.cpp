#include "orlith_engine/cmd/view.h"

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::view {

namespace {

orlith_core::Result<nlohmann::json, EngineError> zoom100(Session& session, const nlohmann::json&) {
    return zoom(session, {{"percent", 100}});
}

}  // namespace

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> specs() {
    return {
        {.id = "view.zoom", .label = "Zoom", .menu = {"View", "Zoom"}, .params = "{percent: 10..400}",
         .enabled = has_doc, .run = zoom, .journaled = true, .undoable = true},
        {.id = "view.zoom100", .label = "100%", .menu = {"View", "Zoom"}, .params = "{}", .enabled = has_doc,
         .run = zoom100, .journaled = true, .undoable = true},
    };
}

}  // namespace orlith_engine::cmd::view
