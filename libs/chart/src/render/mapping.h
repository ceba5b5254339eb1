#pragma once

#include "orlith_chart/render.h"

namespace orlith_chart::render {

// Data (x, y) to canvas coordinates on the plot; passed by value, so a loop holds it in registers.
// Both are monotonic in finite values: x never decreases, y never increases.
struct Mapping {
    Box plot;
    axis::Scale xs;
    axis::Scale ys;
    float x(double v) const { return plot.x + frac(v, xs) * plot.w; }
    float y(double v) const { return plot.y + plot.h - frac(v, ys) * plot.h; }
};

}  // namespace orlith_chart::render
