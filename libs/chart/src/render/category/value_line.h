#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "orlith_chart/render.h"

namespace orlith_chart::render {

// The smallest and largest of the values it takes, NaN ignored.
struct Extent {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void take(double v) {
        if (std::isnan(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    bool empty() const { return !(lo <= hi); }
};

// The canvas y of values on a vertical value axis across `plot`.
struct ValueLine {
    Box plot;
    axis::Scale scale;
    float y(double v) const { return plot.y + plot.h - frac(v, scale) * plot.h; }
};

// A straight line of two points.
inline Prim line(Point a, Point b, Rgba color, float width) {
    return Prim::Polyline{{a, b}, color, width, false};
}

}  // namespace orlith_chart::render
