#include "border_preview/guide.h"

#include <cmath>

namespace orlith_ui::border_preview::detail {

void guide(gui::Painter& painter, gui::Vec2 from, gui::Vec2 to, float step, float radius, gui::Rgba color) {
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    // Guides are a few dozen points long; a length that is not finite draws nothing.
    if (!std::isfinite(length) || step <= 0 || length > 10000) return;
    const int count = static_cast<int>(std::floor(length / step));
    for (int i = 0; i <= count; ++i) {
        const float t = length > 0 ? static_cast<float>(i) * step / length : 0;
        painter.circle({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, radius, color);
    }
}

}  // namespace orlith_ui::border_preview::detail
