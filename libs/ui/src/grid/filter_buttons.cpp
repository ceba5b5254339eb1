/*
 * Draws the drop-down buttons on the header cells of the sheet's AutoFilter and its tables.
 * header_cells gathers the candidates from the whole sheet, and paint_filter_buttons skips those
 * outside the pane or without any size before drawing the rest. Each button sits in its cell's
 * bottom right corner, limited by the row's height and by the width that filter_button_reserve
 * gives.
 */
#include "filter_buttons.h"

#include <algorithm>
#include <vector>

#include "orlith_ui/icons/icon.h"

namespace orlith_ui::grid {

namespace {

constexpr gui::Rgba FACE = gui::Rgba::opaque(0xFAFAFA);
constexpr gui::Rgba BUTTON_OUTLINE = gui::Rgba::opaque(0xAAAAAA);
constexpr gui::Rgba GLYPH = gui::Rgba::opaque(0x464646);

struct HeaderCell {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    bool filtered = false;
};

std::vector<HeaderCell> header_cells(const orlith_model::sheet::Sheet& sheet) {
    std::vector<HeaderCell> cells;
    if (const auto& filter = sheet.autofilter) {
        const auto& range = filter->range;
        for (std::uint32_t c = range.start.col; c <= range.end.col; ++c) {
            bool filtered = std::ranges::any_of(filter->criteria,
                                                [&](const auto& entry) { return entry.first == c - range.start.col; });
            cells.push_back({range.start.row, c, filtered});
        }
    }
    for (const auto& table : sheet.tables) {
        // A table needs both a header row and its buttons switched on, and its cells are listed as
        // not filtered.
        if (!table.header_row || !table.filter_button) continue;
        for (std::uint32_t c = table.range.start.col; c <= table.range.end.col; ++c)
            cells.push_back({table.range.start.row, c, false});
    }
    return cells;
}

}  // namespace

float filter_button_reserve(const orlith_model::sheet::Sheet& sheet, float scale) noexcept {
    // The floor keeps a zoom of 0 from dividing by zero.
    float zoom = std::max(static_cast<float>(sheet.zoom) / 100.0f, 0.1f);
    // Below 100% the division cancels the shrinking in `scale`, so the reserve keeps its size on
    // screen. From 100% up it grows with the zoom.
    return 16.666666f / std::min(1.0f, zoom) * scale;
}

void paint_filter_buttons(gui::Painter& painter, const Geo& geo, const orlith_model::sheet::Sheet& sheet,
                          std::uint32_t row_first, std::uint32_t row_last, std::uint32_t col_first,
                          std::uint32_t col_last) {
    float s = geo.scale;
    float w = filter_button_reserve(sheet, s);
    for (const HeaderCell& cell : header_cells(sheet)) {
        if (cell.row < row_first || cell.row > row_last || cell.col < col_first || cell.col > col_last) continue;
        gui::Rect r = geo.cell_rect(sheet, cell.row, cell.col);
        // Written as a negated test so that a NaN size is skipped too.
        if (!(r.width() > 0 && r.height() > 0)) continue;  // a hidden line
        // At 100% zoom and scale 0.8 the reserve is 13.33, which leaves 11.73 after the margin. A
        // row 20 high would allow 16, so the button is 11.73 wide. filter_button_rect repeats this
        // sum for presses, so change both together.
        float b = std::min(std::clamp(r.height() - 4, 10.0f, 18.0f), std::max(w - 2 * s, 0.0f));
        gui::Vec2 corner{r.max.x - 2 * s, r.max.y - 2 * s};
        gui::Rect button{{corner.x - b, corner.y - b}, corner};
        gui::Corners round{2, 2, 2, 2};
        painter.rect(button, FACE, BUTTON_OUTLINE, 1, round);
        icons::paint(painter, {{button.min.x + 1.5f, button.min.y + 1.5f}, {button.max.x - 1.5f, button.max.y - 1.5f}},
                     cell.filtered ? icons::Icon::Filter : icons::Icon::ChevronDown, GLYPH);
    }
}

}  // namespace orlith_ui::grid
