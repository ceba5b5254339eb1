#pragma once

namespace orlith::host {

struct Size {
    float width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

inline constexpr Size MIN_INNER_SIZE{640, 420};
inline constexpr float MAX_INNER_SIDE = 16384;

// An asked inner size in points, held to what the window allows. The host
// clamps itself: without a window manager nothing else enforces the limits.
Size clamp_inner_size(Size asked);

}  // namespace orlith::host
