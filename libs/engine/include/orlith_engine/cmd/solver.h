#pragma once

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::solver {

// The handler of "data.solver".
orlith_core::Result<nlohmann::json, EngineError> run(Session& session, const nlohmann::json& params);
// The handler of "data.solverReport".
orlith_core::Result<nlohmann::json, EngineError> report(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::solver
