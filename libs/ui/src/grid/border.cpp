/*
 * Paints one cell border between two points according to its style. Solid styles become a line
 * whose width grows with the weight, dotted ones a row of small circles, Double two parallel
 * lines, and the dashed family a dashed path.
 */
#include "orlith_ui/grid/border.h"

#include <algorithm>
#include <cmath>

namespace orlith_ui::grid {

namespace {

using orlith_model::style::BorderStyle;

constexpr float DOT_STEP = 2;
constexpr float DOT_RADIUS = 0.5f;
constexpr gui::Dash DASHES{4, 2, 0};
// A border is at most a cell edge long; a wild length must not make unbounded dots.
constexpr float MAX_DOTS = 100000;

void dots(gui::Painter& painter, gui::Vec2 from, gui::Vec2 to, gui::Rgba color) {
    float length = std::hypot(to.x - from.x, to.y - from.y);
    // A NaN or infinite length would give the dots no usable positions.
    if (!std::isfinite(length)) return;
    float count = std::min(std::floor(length / DOT_STEP), MAX_DOTS);
    // Both ends get a dot: length 10 gives count 5 and six dots, at 0, 2, 4, 6, 8 and 10. A zero
    // length gives a single dot at from.
    for (float i = 0; i <= count; ++i) {
        float t = length > 0 ? i * DOT_STEP / length : 0;
        painter.circle({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, DOT_RADIUS, color);
    }
}

void dashes(gui::Painter& painter, gui::Vec2 from, gui::Vec2 to, gui::Rgba color, float width) {
    painter.path({from, to}, false, color, width, DASHES);
}

}  // namespace

void paint_border(gui::Painter& painter, gui::Vec2 from, gui::Vec2 to, BorderStyle style, gui::Rgba color) {
    switch (style) {
        case BorderStyle::None: painter.line(from, to, color, 0); return;
        case BorderStyle::Thin: painter.line(from, to, color, 1); return;
        case BorderStyle::Medium: painter.line(from, to, color, 2); return;
        case BorderStyle::Thick: painter.line(from, to, color, 3); return;
        case BorderStyle::Dotted:
        case BorderStyle::Hair: dots(painter, from, to, color); return;
        case BorderStyle::Double: {
            // The two lines lie 1.5 to either side of the border. A slanted border counts as
            // vertical once its ends differ by 0.5 or more in y.
            bool horizontal = std::abs(to.y - from.y) < 0.5f;
            gui::Vec2 side = horizontal ? gui::Vec2{0, 1.5f} : gui::Vec2{1.5f, 0};
            painter.line({from.x - side.x, from.y - side.y}, {to.x - side.x, to.y - side.y}, color, 1);
            painter.line({from.x + side.x, from.y + side.y}, {to.x + side.x, to.y + side.y}, color, 1);
            return;
        }
        // The dash-dot styles share one dash pattern, so they differ from each other only in
        // width.
        case BorderStyle::Dashed:
        case BorderStyle::DashDot:
        case BorderStyle::DashDotDot: dashes(painter, from, to, color, 1); return;
        case BorderStyle::MediumDashed:
        case BorderStyle::MediumDashDot:
        case BorderStyle::MediumDashDotDot:
        case BorderStyle::SlantDashDot: dashes(painter, from, to, color, 2); return;
    }
}

}  // namespace orlith_ui::grid
