#pragma once

#include <cstddef>

#include "orlith_chart/prim.h"
#include "orlith_pages/block.h"
#include "orlith_pdf/page.h"

namespace orlith_pages {

inline constexpr orlith_chart::Rgba SPARKLINE_AUTO_COLOR{0x15, 0x60, 0x82, 255};
inline constexpr std::size_t MAX_SPARKLINE_POINTS = 10'000;
// Floating pictures whose header states more pixels than this are left out.
inline constexpr std::uint64_t MAX_PICTURE_PIXELS = 60'000'000;

// What lies over the cells of one page: sparklines, pictures, shapes and
// charts, in that order, placed from the body block (the last row segment by
// the last column segment). The caller clips to the body block, so objects
// reaching over titles or past the page are cut there.
void draw_objects(orlith_pdf::Page& page, const Block& body);

}  // namespace orlith_pages
