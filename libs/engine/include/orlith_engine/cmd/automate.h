#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/doc_state.h"
#include "orlith_engine/error.h"
#include "orlith_model/sheet/names.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::automate {

// The rows of the command script commands, in table order.
std::vector<CommandSpec> specs();

using CommandResult = orlith_core::Result<nlohmann::json, EngineError>;

// --- The hidden-name store (src/cmd/automate/store.cpp) ---

// The JSON kept under `key`: the first name equal to it byte for byte, read as
// one quoted literal. Whatever cannot be read is the empty object.
nlohmann::json stash_get(const std::vector<orlith_model::workbook::DefinedName>& names, std::string_view key);
// Replaces every name equal to `key` with one hidden, workbook-wide name, last
// in the list, whose formula is the value's compact text quoted as a literal.
void stash_set(orlith_model::workbook::Workbook& book, std::string_view key, const nlohmann::json& value);

// --- Command scripts (src/cmd/automate/scripts.cpp) ---

// Starts a recording, or ends one and saves its steps as a script.
CommandResult record(Session& session, const nlohmann::json& params);
CommandResult new_script(Session& session, const nlohmann::json& params);
// The scripts as {"name", "steps"}, then the workbook's VBA project when it keeps one.
CommandResult all_scripts(Session& session, const nlohmann::json& params);
// Runs the script's steps through `Session::execute`, stopping at the first failure.
CommandResult run_script(Session& session, const nlohmann::json& params);
CommandResult delete_script(Session& session, const nlohmann::json& params);

// --- Watch window (src/cmd/automate/watch.cpp) ---

// Adds or removes a watched address, then answers every watch with its cell's
// current value and formula. The list changes without undo.
CommandResult watch_window(Session& session, const nlohmann::json& params);

// Gives `restored` the watch list (the "_vq_watch" name) of `earlier`, so undo
// and redo never change it; copies `restored` only when the lists differ.
void keep_watch_list(const WorkbookHandle& earlier, WorkbookHandle& restored);

}  // namespace orlith_engine::cmd::automate
