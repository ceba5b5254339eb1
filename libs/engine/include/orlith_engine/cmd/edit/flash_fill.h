#pragma once

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::edit {

// Flash fill from the top-left cell of the first target range: {"filled": n},
// or a message when nothing was learnt or filled.
orlith_core::Result<nlohmann::json, EngineError> flash_fill(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::edit
