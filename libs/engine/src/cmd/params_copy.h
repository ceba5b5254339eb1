#pragma once

#include <nlohmann/json.hpp>

namespace orlith_engine::cmd {

// The parameters as an object a translator adds its keys to; anything else gives an empty one.
inline nlohmann::json params_copy(const nlohmann::json& params) {
    return params.is_object() ? params : nlohmann::json::object();
}

}  // namespace orlith_engine::cmd
