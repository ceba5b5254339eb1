#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"

namespace orlith_ui::control {

// What "engine.commands" lists: every row of the engine's table in table
// order, described against the session, then the commands the interface
// handles itself, marked "ui": true.
nlohmann::json command_list(const orlith_engine::Session& session);

// The entries a search finds, in order: the search, with ASCII letters lowered,
// within the lowered "id", else "label", else a text of the "menu" list. An
// empty search keeps every entry.
nlohmann::json filter_commands(const nlohmann::json& entries, std::string_view search);

}  // namespace orlith_ui::control
