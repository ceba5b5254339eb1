/*
 * Finds the zoom that one wheel step leads to, from a table that must stay in ascending order.
 * Stops less than 5% away are passed over, except 100.
 */
#include "orlith_ui/grid/zoom_step.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace orlith_ui::grid {

namespace {

constexpr std::array<std::uint16_t, 22> STOPS = {10,  12,  15,  18,  21,  25,  30,  35,  42,  50,  60,
                                                 70,  85,  100, 120, 140, 170, 200, 240, 280, 340, 400};

}  // namespace

std::uint16_t wheel_zoom_step(std::uint16_t current, bool zoom_in) noexcept {
    const std::uint32_t c = std::clamp<std::uint16_t>(current < 11 ? 10 : current, 10, 400);
    std::optional<std::uint16_t> last;
    const auto qualifies = [&](std::uint32_t s) {
        // From 20 up, 21 qualifies as 2100 >= 2100; from 98 up, only the exception lets 100
        // through.
        return s == 100 || (zoom_in ? s * 100 >= c * 105 : s * 105 <= c * 100);
    };
    if (zoom_in) {
        for (std::uint16_t s : STOPS) {
            if (s <= c) continue;
            if (qualifies(s)) return s;
            last = s;
        }
    } else {
        for (auto it = STOPS.rbegin(); it != STOPS.rend(); ++it) {
            if (*it >= c) continue;
            if (qualifies(*it)) return *it;
            last = *it;
        }
    }
    // From 390 up, 400 is too near to qualify but is still returned; from 400 up, 400 stays.
    return last.value_or(static_cast<std::uint16_t>(c));
}

}  // namespace orlith_ui::grid
