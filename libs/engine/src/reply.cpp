#include "orlith_engine/reply.h"

namespace orlith_engine {

nlohmann::json ok(nlohmann::json result) { return {{"ok", true}, {"result", std::move(result)}}; }

nlohmann::json err(std::string message) { return {{"ok", false}, {"error", std::move(message)}}; }

nlohmann::json wrap(orlith_core::Result<nlohmann::json> result) {
    if (!result) return err(result.error());
    return ok(std::move(result).value());
}

}  // namespace orlith_engine
