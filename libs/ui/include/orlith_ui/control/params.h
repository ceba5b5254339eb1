#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orlith_ui::control {

// How every control method reads its parameters. When the parameters are not
// an object, every key reads as absent.

// Present only when the value is a JSON string.
const std::string* text_param(const nlohmann::json& params, std::string_view key);
// Any JSON number, narrowed to single precision (beyond the float range it
// becomes the largest float of its sign); anything else reads as 0.
float number_param(const nlohmann::json& params, std::string_view key);
// Only a non-negative JSON integer counts: 3.0 and -1 do not.
std::optional<std::uint64_t> count_param(const nlohmann::json& params, std::string_view key);
// Only JSON true or false.
std::optional<bool> flag_param(const nlohmann::json& params, std::string_view key);

// A float written back as the shortest decimal that reads as it: 123.4, not 123.40000152587891.
nlohmann::json position_json(float value);

}  // namespace orlith_ui::control
