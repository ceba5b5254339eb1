/*
 * Splits the cell area into up to four panes: the scrolled cells, the frozen rows above, the
 * frozen columns to the left and the corner where both meet. Each pane carries its inclusive line
 * ranges and its rectangle on screen.
 */
#include "orlith_ui/grid/panes.h"

#include <algorithm>

#include "orlith_model/sheet/sheet.h"

namespace orlith_ui::grid {

namespace {

struct Lines {
    std::uint32_t first = 0, last = 0;
};

// The scrolled lines of one axis that a pane of `extent` points shows.
Lines scrolled(const orlith_model::sheet::LineIndex& index, std::uint32_t frozen, float scroll, float extent,
               float scale, std::uint32_t count) {
    // The scroll counts from the end of the frozen lines, in unscaled units, hence the division of
    // `extent` by `scale`. With rows 20 high, 2 frozen, scroll 55, extent 300 and scale 2, the
    // view runs from 95 to 245, which is rows 4 to 12.
    const double top = index.start_of(frozen) + static_cast<double>(scroll);
    const std::uint32_t first = std::max(index.line_at(top), frozen);
    const std::uint32_t last = std::min(index.line_at(top + static_cast<double>(extent / scale)), count - 1);
    return {first, last};
}

}  // namespace

std::vector<Pane> quadrants(const Geo& geo) {
    using orlith_model::sheet::COL_COUNT;
    using orlith_model::sheet::ROW_COUNT;
    const gui::Rect& c = geo.cells;
    const Lines rows = scrolled(*geo.rows, geo.frozen_rows, geo.scroll_y, c.height() - geo.frozen_height, geo.scale,
                                ROW_COUNT);
    const Lines cols = scrolled(*geo.cols, geo.frozen_cols, geo.scroll_x, c.width() - geo.frozen_width, geo.scale,
                                COL_COUNT);
    const float split_x = c.min.x + geo.frozen_width;
    const float split_y = c.min.y + geo.frozen_height;
    std::vector<Pane> panes;
    const auto add = [&](Lines r, Lines k, gui::Rect rect) {
        if (r.first <= r.last && k.first <= k.last) panes.push_back({r.first, r.last, k.first, k.last, rect});
    };
    add(rows, cols, {{split_x, split_y}, c.max});
    // The test also keeps 0 - 1 from wrapping to the largest unsigned number. The strip reuses
    // `cols`, so its columns line up with the scrolled pane below.
    if (geo.frozen_rows > 0) add({0, geo.frozen_rows - 1}, cols, {{split_x, c.min.y}, {c.max.x, split_y}});
    if (geo.frozen_cols > 0) add(rows, {0, geo.frozen_cols - 1}, {{c.min.x, split_y}, {split_x, c.max.y}});
    if (geo.frozen_rows > 0 && geo.frozen_cols > 0)
        add({0, geo.frozen_rows - 1}, {0, geo.frozen_cols - 1}, {c.min, {split_x, split_y}});
    return panes;
}

}  // namespace orlith_ui::grid
