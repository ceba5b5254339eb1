#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::view {

// The rows of the view and page-setup commands, in table order.
std::vector<CommandSpec> specs();

// Sets the active sheet's zoom from "percent", clamped to 10..400: {"zoom": stored percent}.
// Written straight into the workbook, so a saved document stays unedited.
orlith_core::Result<nlohmann::json, EngineError> zoom(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::view
