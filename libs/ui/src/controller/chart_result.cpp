#include "orlith_ui/chart_result.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace orlith_ui {

std::optional<std::uint32_t> chart_of(const nlohmann::json& result) {
    if (!result.is_object()) return std::nullopt;
    const auto chart = result.find("chart");
    if (chart == result.end() || !chart->is_number_integer()) return std::nullopt;
    // A whole number may be held signed (7 built in code) or unsigned (7 read from text).
    constexpr std::uint32_t MAX = std::numeric_limits<std::uint32_t>::max();
    if (chart->is_number_unsigned()) {
        const auto id = chart->get<std::uint64_t>();
        return id <= MAX ? std::optional(static_cast<std::uint32_t>(id)) : std::nullopt;
    }
    const auto id = chart->get<std::int64_t>();
    return id >= 0 && id <= std::int64_t{MAX} ? std::optional(static_cast<std::uint32_t>(id)) : std::nullopt;
}

}  // namespace orlith_ui
