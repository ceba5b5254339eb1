#pragma once

#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/theme/tokens.h"

// The page layout view's rulers along the top and the side of the grid area.
namespace orlith_ui::paper_view {

inline constexpr float RULER_BAND = 18;
// Pages per ruler that are painted, from the first visible one.
inline constexpr std::size_t MAX_RULER_PAGES = 201;
inline constexpr double MAX_TICKS_PER_PAGE = 4000;

// A ruler's scale on screen: points per unit, ticks per unit and the units between labels.
struct RulerScale {
    double unit = 0;
    int ticks = 4;
    bool inches = true;
    int step = 1;

    static RulerScale make(double unit, bool inches) noexcept;
    // The scale of a page geometry at `scale` points per sheet unit; centimetres unless `inches`.
    static RulerScale of(float print_scale, float scale, bool inches) noexcept;
};

// One page's part of a ruler, in ruler coordinates: x on the horizontal ruler, y on the vertical one.
struct RulerSegment {
    gui::Rect band;     // the band beside the cells, which clips the segment
    bool horizontal = true;
    bool towards_min = false;  // the cells lie before the band: the vertical ruler on the right
    float page_from = 0, page_to = 0;
    float print_from = 0, print_to = 0;
    // Right-to-left sheets: horizontal positions become `mirror_axis` − x.
    bool mirrored = false;
    float mirror_axis = 0;
};

void paint_ruler_segment(gui::Painter& painter, const RulerSegment& segment, const RulerScale& scale,
                         const theme::Tokens& tokens);

// The two bands over the whole grid area: along the top, and along the left side (the right one
// in right-to-left sheets).
struct RulerBands {
    gui::Rect top, side;
    static RulerBands of(gui::Rect grid_area, bool rtl) noexcept;
};

// Whether a frame shows the rulers: pages, and the cells at least a band below the grid area's top.
bool rulers_shown(gui::Rect grid_area, const grid::Geo& geo) noexcept;
// Inches in the English interface, centimetres in the others.
bool ruler_in_inches() noexcept;

// Both rulers over the grid area; nothing unless `rulers_shown`.
void paint_rulers(gui::Painter& painter, gui::Rect grid_area, const grid::Geo& geo, const theme::Tokens& tokens);

}  // namespace orlith_ui::paper_view
