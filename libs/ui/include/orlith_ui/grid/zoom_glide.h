#pragma once

#include <cstdint>
#include <optional>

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

// The sheet a glide is for, with its zoom as read this frame (10..400).
struct ZoomSubject {
    std::uint64_t doc = 0;
    std::uint32_t sheet = 0;
    std::uint16_t zoom = 100;
};

// Adds `steps` wheel steps given at `time` (seconds); a pause over 0.75 s forgets the remainder.
void take_zoom_input(std::optional<ZoomGlide>& glide, ZoomSubject subject, float steps, double time);

// One frame of the glide: the zoom to set now, if any. `dt` is the frame's time step; without
// `animate` the zoom jumps to the target.
std::optional<std::uint16_t> glide_zoom(std::optional<ZoomGlide>& glide, ZoomSubject subject, double time, float dt,
                                        bool animate);

}  // namespace orlith_ui::grid
