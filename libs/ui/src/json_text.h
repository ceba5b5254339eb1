#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace orlith_ui {

// The object's member `key` when it is text, else "".
inline std::string text_member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace orlith_ui
