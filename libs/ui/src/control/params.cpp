#include "orlith_ui/control/params.h"

#include <array>
#include <charconv>
#include <limits>

namespace orlith_ui::control {
namespace {

using nlohmann::json;

const json* member(const json& params, std::string_view key) {
    if (!params.is_object()) return nullptr;
    const auto it = params.find(key);
    return it != params.end() ? &*it : nullptr;
}

}  // namespace

const std::string* text_param(const json& params, std::string_view key) {
    const json* value = member(params, key);
    return value != nullptr && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

float number_param(const json& params, std::string_view key) {
    const json* value = member(params, key);
    if (value == nullptr || !value->is_number()) return 0;
    constexpr double largest = std::numeric_limits<float>::max();
    // A double outside the float range does not convert: that would be undefined.
    const double number = value->get<double>();
    if (number > largest) return std::numeric_limits<float>::max();
    if (number < -largest) return -std::numeric_limits<float>::max();
    return static_cast<float>(number);
}

std::optional<std::uint64_t> count_param(const json& params, std::string_view key) {
    const json* value = member(params, key);
    if (value == nullptr) return std::nullopt;
    if (value->is_number_unsigned()) return value->get<std::uint64_t>();
    // Values built in code hold small integers as signed.
    if (value->is_number_integer() && value->get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(value->get<std::int64_t>());
    return std::nullopt;
}

std::optional<bool> flag_param(const json& params, std::string_view key) {
    const json* value = member(params, key);
    if (value == nullptr || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

json position_json(float value) {
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    double shortest = value;
    std::from_chars(text.data(), written.ptr, shortest);
    return shortest;
}

}  // namespace orlith_ui::control
