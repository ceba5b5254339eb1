#pragma once

#include <span>

#include "orlith_chart/prim.h"
#include "orlith_pdf/page.h"

namespace orlith_pages {

// Where a primitive list lands: a point (x, y) prints at (x × scale + x,
// y × scale + y) in page points, and lengths scale by `scale`.
struct Placement {
    float x = 0, y = 0;
    float scale = 1;
};

// Thinnest printed primitive line, in points.
inline constexpr float MIN_PRIM_WIDTH = 0.1f;

// A primitive colour without its alpha, which the page's opacity carries.
orlith_pdf::Rgb rgb_of(orlith_chart::Rgba color) noexcept;

// Paints the primitives in order, translucent ones under their opacity; chart text in
// Helvetica or Helvetica-Bold.
void draw_prims(orlith_pdf::Page& page, std::span<const orlith_chart::Prim> prims, const Placement& placement);

}  // namespace orlith_pages
