/*
 * Spreads an icon set's default thresholds evenly as rounded percentages, with the icon count
 * taken from the digit that starts the set's name.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "orlith_core/utf8.h"
#include "orlith_model/features/cf_value.h"

namespace orlith_model::features {

std::vector<CfValueKind> default_icon_thresholds(std::string_view set) {
    std::uint32_t icons = 3;
    if (!set.empty()) {
        std::size_t pos = 0;
        // Wraps below "0", so only the ASCII digits stay under 10.
        const std::uint32_t digit = static_cast<std::uint32_t>(orlith_core::utf8::decode(set, pos)) - U'0';
        // Digits outside 3 to 5 are pulled to the nearer end; a name without a leading digit keeps
        // 3.
        if (digit < 10) icons = std::clamp<std::uint32_t>(digit, 3, 5);
    }
    std::vector<CfValueKind> thresholds;
    thresholds.reserve(icons);
    // Three icons give 0, 33 and 67.
    for (std::uint32_t i = 0; i < icons; ++i)
        thresholds.emplace_back(CfValueKind::Percent{std::round(i * 100.0 / icons)});
    return thresholds;
}

}  // namespace orlith_model::features
