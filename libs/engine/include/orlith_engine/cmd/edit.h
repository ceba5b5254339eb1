#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::edit {

// The rows of the editing commands, in table order.
std::vector<CommandSpec> specs();

// Take "steps" entries (default 1, 0 counts as 1) from the active document's
// undo (redo) stack, putting back each entry's workbook and selection; the
// watch list stays as it is. {"undone": the older label} / {"redone": …}.
orlith_core::Result<nlohmann::json, EngineError> undo(Session& session, const nlohmann::json& params);
orlith_core::Result<nlohmann::json, EngineError> redo(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::edit
