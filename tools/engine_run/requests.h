#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"

namespace engine_run {

// The reply to one request line, in the control channel's form: {"ok", "result"
// or "error", "id"}; a line that is not JSON gets no "id".
nlohmann::json reply_to(orlith_engine::Session& session, std::string_view line);

}  // namespace engine_run
