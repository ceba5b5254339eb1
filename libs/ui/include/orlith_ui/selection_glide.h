#pragma once

#include <array>
#include <cstdint>

#include "orlith_core/addr.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui::selection_glide {

// One frame's facts for the glide.
struct GlideInput {
    std::uint64_t doc = 0;
    std::uint32_t sheet = 0;
    orlith_core::addr::RangeRef range;  // the selection's last range
    gui::Rect target;                   // its screen rectangle
    gui::Rect view;                     // the visible area
    double now = 0;                     // seconds, monotonic
    std::uint64_t frame_number = 0;
    bool animate = true;
};

// The selection outline sliding from its old place to a new one over 0.12 s.
struct SelectionGlide {
    bool seen = false;
    std::uint64_t doc = 0;
    std::uint32_t sheet = 0;
    orlith_core::addr::RangeRef range;
    gui::Rect drawn;
    std::array<float, 4> offset{};  // left, top, right, bottom: start place minus target
    double start = 0;
    std::uint64_t frame_number = 0;
    bool moving = false;  // more frames are needed

    // Where to draw the range this frame.
    gui::Rect frame(const GlideInput& in);
};

}  // namespace orlith_ui::selection_glide
