#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"
#include "orlith_engine/io/readers.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::file {

using Reply = orlith_core::Result<nlohmann::json, EngineError>;

// The rows of the file commands, in table order.
std::vector<CommandSpec> specs();

Reply new_workbook(Session& session, const nlohmann::json& params);
Reply open(Session& session, const nlohmann::json& params);
// The open command with the readers given, so that tests can fake decryption and legacy files.
Reply open_with(Session& session, const nlohmann::json& params, const io::Readers& readers);
Reply close(Session& session, const nlohmann::json& params);
Reply activate_window(Session& session, const nlohmann::json& params);

Reply save(Session& session, const nlohmann::json& params);
Reply save_as(Session& session, const nlohmann::json& params);
Reply save_bytes(Session& session, const nlohmann::json& params);
// One sheet as a file of `ext` ("csv" or "html"), leaving the document as it was.
Reply export_sheet(Session& session, const nlohmann::json& params, std::string_view ext);

Reply properties(Session& session, const nlohmann::json& params);
Reply options(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::file
