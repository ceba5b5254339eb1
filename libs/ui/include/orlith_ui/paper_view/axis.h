#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "orlith_core/num.h"
#include "orlith_pages/page_grid.h"
#include "orlith_ui/grid/geo.h"

namespace orlith_ui::paper_view {

// One axis of the page plane as the frame sees it.
struct Axis {
    double paper = 0;
    double gap = 0;
    double margin_before = 0;
    double margin_after = 0;
    std::size_t pages = 0;
    double scroll = 0;
    float origin = 0;  // the cell rectangle's leading edge on screen
    float scale = 1;

    // The pages across (columns) and down (rows) of the frame's geometry, which must carry pages.
    static Axis across(const grid::Geo& geo) noexcept {
        const orlith_pages::PageGrid& g = **geo.page;
        return {g.paper.first, g.gap, g.margins_lr.first, g.margins_lr.second,
                g.col_bands.size(), geo.scroll_x, geo.cells.min.x, geo.scale};
    }
    static Axis down(const grid::Geo& geo) noexcept {
        const orlith_pages::PageGrid& g = **geo.page;
        return {g.paper.second, g.gap, g.margins_tb.first, g.margins_tb.second,
                g.row_bands.size(), geo.scroll_y, geo.cells.min.y, geo.scale};
    }

    double page_start(std::size_t page) const noexcept { return gap + static_cast<double>(page) * (paper + gap); }
    float screen(double at) const noexcept { return static_cast<float>((at - scroll) * scale) + origin; }
    // The plane position under a screen position.
    double plane(float at) const noexcept { return static_cast<double>((at - origin) / scale) + scroll; }
    // The page under a plane position, clamped to the pages; `pages` > 0.
    std::size_t page_at(double at) const noexcept {
        const double page = std::floor((at - gap / 2) / (paper + gap));
        return std::min(orlith_core::num::saturating_cast<std::size_t>(page), pages - 1);
    }
    // The first page on screen and the last one, at most `most` pages on; an empty range without pages.
    std::pair<std::size_t, std::size_t> visible(float extent, std::size_t most) const noexcept {
        if (pages == 0 || most == 0) return {1, 0};
        const std::size_t first = page_at(scroll);
        return {first, std::min(page_at(scroll + static_cast<double>(extent / scale)), first + (most - 1))};
    }
    // A page's cells along this axis: never less than one unit, however wide the margins.
    double cells_extent() const noexcept { return std::max(paper - margin_before - margin_after, 1.0); }
};

// Calls visit(page row, page column) for each page on screen, column by column, at most `most` of them.
template <typename Visit>
void visit_pages(const grid::Geo& geo, const Axis& across, const Axis& down, std::size_t most, Visit visit) {
    if (across.pages == 0 || down.pages == 0) return;
    const double width = geo.cells.width() / geo.scale, height = geo.cells.height() / geo.scale;
    const std::size_t c0 = across.page_at(across.scroll), c1 = across.page_at(across.scroll + width);
    const std::size_t r0 = down.page_at(down.scroll), r1 = down.page_at(down.scroll + height);
    std::size_t visited = 0;
    for (std::size_t c = c0; c <= c1; ++c)
        for (std::size_t r = r0; r <= r1; ++r) {
            if (visited++ == most) return;
            visit(r, c);
        }
}

}  // namespace orlith_ui::paper_view
