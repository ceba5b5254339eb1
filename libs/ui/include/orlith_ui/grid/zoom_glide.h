#pragma once

#include <cstdint>

namespace orlith_ui::grid {

// The wheel and pinch zoom of one sheet: steps gathered and the glide to a zoom stop.
struct ZoomGlide {
    std::uint64_t doc = 0;
    std::uint32_t sheet = 0;
    double last_time = 0;  // seconds
    float steps = 0;  // within -32..32
    bool gliding = false;
    std::uint16_t target = 100;  // percent
    std::uint16_t base = 100;  // the sheet's zoom when the target was set
};

}  // namespace orlith_ui::grid
