#pragma once

#include <cstdint>
#include <vector>

#include "orlith_ui/gui/rect.h"

namespace orlith_ui::chartview {

// The arc of a pie or doughnut wedge on screen: centre (cx, cy), radius r in
// chart units at view scale s, from angle a to b in radians, clockwise from
// the top, in n steps (n + 1 points). A doughnut's inner arc comes `reversed`,
// from b back to a, so outer and inner arcs close one polygon.
std::vector<gui::Vec2> wedge_points(float cx, float cy, float r, float s, float a, float b, std::uint32_t n,
                                    bool reversed = false);

}  // namespace orlith_ui::chartview
