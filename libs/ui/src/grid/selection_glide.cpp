#include "orlith_ui/selection_glide.h"

#include <algorithm>
#include <cmath>

namespace orlith_ui::selection_glide {

namespace {

constexpr double DURATION = 0.12;
constexpr float REACH = 48;  // how far past the view an old or new place may lie and still glide

bool within(gui::Rect r, gui::Rect area) noexcept {
    return area.min.x - REACH <= r.min.x && r.max.x <= area.max.x + REACH && area.min.y - REACH <= r.min.y &&
           r.max.y <= area.max.y + REACH;
}

std::array<float, 4> edges(gui::Rect r) noexcept { return {r.min.x, r.min.y, r.max.x, r.max.y}; }

std::array<float, 4> start_offset(gui::Rect from, gui::Rect to, gui::Rect view) noexcept {
    const auto a = edges(from), b = edges(to);
    const float w = view.width(), h = view.height();
    std::array<float, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        const float limit = i % 2 == 0 ? w : h;
        const float d = a[i] - b[i];
        if (!std::isfinite(d)) return {};
        out[i] = std::clamp(d, -limit, limit);
    }
    return out;
}

}  // namespace

gui::Rect SelectionGlide::frame(const GlideInput& in) {
    const std::uint64_t previous = frame_number;
    frame_number = in.frame_number;
    const bool same_place = doc == in.doc && sheet == in.sheet;
    if (!seen || !same_place || !(range == in.range)) {
        const bool glides = seen && same_place && in.frame_number - previous <= 1 && within(drawn, in.view) &&
                            within(in.target, in.view);
        offset = glides ? start_offset(drawn, in.target, in.view) : std::array<float, 4>{};
        start = in.now;
        doc = in.doc;
        sheet = in.sheet;
        range = in.range;
        seen = true;
    }
    if (!in.animate) offset = {};
    const double p = (in.now - start) / DURATION;
    moving = offset != std::array<float, 4>{} && 0 <= p && p < 1;
    const float k = moving ? static_cast<float>(std::pow(1 - p, 3)) : 0;
    drawn = {{in.target.min.x + offset[0] * k, in.target.min.y + offset[1] * k},
             {in.target.max.x + offset[2] * k, in.target.max.y + offset[3] * k}};
    return drawn;
}

}  // namespace orlith_ui::selection_glide
