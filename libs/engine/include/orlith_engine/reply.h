#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"

namespace orlith_engine {

// The reply objects of a control request; the transport adds the request's id.
nlohmann::json ok(nlohmann::json result);
nlohmann::json err(std::string message);
// A command's outcome: its result, or its error text.
nlohmann::json wrap(orlith_core::Result<nlohmann::json> result);

}  // namespace orlith_engine
