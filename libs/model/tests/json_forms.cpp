/*
 * Edits JSON text key by key and strips the position from failure messages.
 */
#include "json_forms.h"

#include <nlohmann/json.hpp>

namespace orlith_model::testing {

std::string without_position(const std::string& message) { return message.substr(0, message.rfind(" at line ")); }

std::string with_key(const std::string& text, const std::string& key, const std::string& value) {
    // ordered_json keeps the remaining keys in their given order.
    auto doc = nlohmann::ordered_json::parse(text);
    if (value.empty())
        doc.erase(key);
    else
        doc[key] = nlohmann::ordered_json::parse(value);
    return doc.dump();
}

}  // namespace orlith_model::testing
