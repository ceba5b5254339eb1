/*
 * Checks how pointer positions map to parts of the grid: zones, resizable edges, freeze handles,
 * cells during a drag, and the selection's border and fill handle. The tests build a Geo from a
 * sheet, a fixed area and a scroll offset, then probe points just inside and just outside each
 * tolerance. The expected numbers depend on the shared area and on the default row and column
 * sizes. No frame is painted.
 */
#include <gtest/gtest.h>

#include "orlith_ui/grid/hit.h"
#include "orlith_ui/grid/selection_frame.h"

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;
using orlith_ui::grid::Axis;
using orlith_ui::grid::Edge;
using orlith_ui::grid::Geo;
using orlith_ui::grid::SelectionFrame;
using orlith_ui::grid::Zone;
using orlith_ui::gui::Rect;
using orlith_ui::gui::Vec2;

// At 100 %: headers 21 high and 28 wide, so the cells start at (38, 41);
// columns are 51.2 points wide and rows 16 high.
const Rect AREA{{10, 20}, {810, 420}};
// L and T are the top left corner of the cells, R and B the bottom right corner of AREA.
constexpr float L = 38, T = 41, R = 810, B = 420;

TEST(GridHit, ZonesOfThePointer) {
    Sheet s = Sheet::make("S");
    Geo g = Geo::make(s, AREA, 0, 0);
    struct Case {
        Vec2 at;
        Zone zone;
    };
    // Boundaries belong to the grid: both extreme corners of the cells count as cells, and T - 21,
    // the very top of the area, is still a header. Half a point higher is elsewhere.
    const Case cases[] = {
        {{L, T}, Zone::Cells},           {{R, B}, Zone::Cells},
        {{L + 5, T - 1}, Zone::ColumnHeaders}, {{L + 5, T - 21}, Zone::ColumnHeaders},
        {{L + 5, T - 21.5f}, Zone::Elsewhere}, {{L - 1, T + 5}, Zone::RowHeaders},
        {{L - 28, T + 5}, Zone::RowHeaders},   {{L - 1, T - 1}, Zone::Corner},
        {{L - 28, T - 21}, Zone::Corner},      {{R + 1, T + 5}, Zone::Elsewhere},
    };
    for (const Case& c : cases) EXPECT_EQ(orlith_ui::grid::zone_at(g, c.at), c.zone) << c.at.x << "," << c.at.y;
}

TEST(GridHit, EdgesHitWithinFourPointsAcrossAndThreeDown) {
    Sheet s = Sheet::make("S");
    Geo g = Geo::make(s, AREA, 0, 0);
    float b_right = L + 2 * 51.2f;  // column B's right edge
    float row3_bottom = T + 3 * 16.0f;
    struct Case {
        bool columns;
        float at;
        std::optional<std::uint32_t> line;
    };
    // The tolerance is inclusive on both sides of an edge, so 4 points hit and 4.5 miss for
    // columns, and 3 hit and 3.5 miss for rows. The line found is the one that ends at the edge: 1
    // for column B, 2 for row 3.
    const Case cases[] = {
        {true, b_right + 4, 1},     {true, b_right + 4.5f, std::nullopt}, {true, b_right - 4, 1},
        {true, b_right - 4.5f, std::nullopt}, {true, L + 2, std::nullopt},  // no edge left of column A
        {false, row3_bottom + 3, 2}, {false, row3_bottom + 3.5f, std::nullopt}, {false, row3_bottom - 3, 2},
    };
    for (const Case& c : cases) {
        auto edge = c.columns ? orlith_ui::grid::col_edge(g, s, c.at) : orlith_ui::grid::row_edge(g, s, c.at);
        // Both must agree on whether there is an edge before the expected line is dereferenced.
        ASSERT_EQ(edge.has_value(), c.line.has_value()) << c.columns << " " << c.at;
        if (edge) {
            EXPECT_EQ(edge->line, *c.line) << c.at;
        }
    }
    // A hidden column B left of the pointer has no width: its edge is where it starts.
    s.cols.make_mut()[1].hidden = true;
    // Made again after hiding the column, so that the geometry and the sheet passed with it agree
    // on the widths.
    Geo hidden = Geo::make(s, AREA, 0, 0);
    EXPECT_EQ(orlith_ui::grid::col_edge(hidden, s, L + 51.2f + 2), (Edge{1, L + 51.2f}));
}

TEST(GridHit, FreezeHandlesSitOnTheFrozenBoundaryInTheHeadersOuterPart) {
    Sheet s = Sheet::make("S");
    s.freeze = {{2, 1}};
    Geo g = Geo::make(s, AREA, 0, 0);
    // One frozen column of 51.2 points and two frozen rows of 16 points place the boundaries.
    float cols_x = L + 51.2f, rows_y = T + 32;
    struct Case {
        Vec2 at;
        std::optional<Axis> handle;
    };
    // A handle reaches 3 points to either side of the boundary and covers the outer 40 % of the
    // header: 0.4 * 21 = 8.4 points down and 0.4 * 28 = 11.2 points across. Depths of 9 and 12
    // therefore miss.
    const Case cases[] = {
        {{cols_x + 3, T - 21}, Axis::Columns}, {{cols_x - 3, T - 21 + 8.4f}, Axis::Columns},
        {{cols_x + 3.5f, T - 21}, std::nullopt}, {{cols_x, T - 21 + 9}, std::nullopt},
        {{L - 28, rows_y + 3}, Axis::Rows},      {{L - 28 + 11.2f, rows_y}, Axis::Rows},
        {{L - 28 + 12, rows_y}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(orlith_ui::grid::freeze_handle_at(g, c.at), c.handle) << c.at.x << "," << c.at.y;
}

TEST(GridHit, DraggingNearTheEdgesScrollsAndClampsThePointerCell) {
    Sheet s = Sheet::make("S");
    Geo g = Geo::make(s, AREA, 0, 0);
    struct Case {
        Vec2 at;
        Vec2 scroll;
        CellRef cell;
    };
    // Scrolling steps by 30 across and 20 down, and starts inside the cells too, as the point 5
    // from both edges shows. The cell is found after clamping the pointer to the cell area: at B +
    // 30 the row is (420 - 41) / 16 = 23.7, so 23, and at R + 5 the column is (810 - 38) / 51.2 =
    // 15.08, so 15.
    const Case cases[] = {
        {{L + 100, T - 10}, {0, -20}, {0, 1}},
        {{L + 100, B + 30}, {0, 20}, {23, 1}},
        {{L - 5, T + 100}, {-30, 0}, {6, 0}},
        {{R + 5, T + 100}, {30, 0}, {6, 15}},
        {{L + 100, T + 100}, {0, 0}, {6, 1}},
        {{L + 5, T + 5}, {-30, -20}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orlith_ui::grid::auto_scroll(g, c.at), c.scroll) << c.at.x << "," << c.at.y;
        EXPECT_EQ(orlith_ui::grid::clamped_cell(g, c.at), c.cell) << c.at.x << "," << c.at.y;
    }
}

TEST(GridHit, RightToLeftSheetsMirrorThePointerInTheGrid) {
    Sheet s = Sheet::make("S");
    s.right_to_left = true;
    Geo g = Geo::make(s, AREA, 0, 0);
    // The area runs from 10 to 810, so x becomes 10 + 810 - 20 = 800, while y is kept.
    EXPECT_EQ(orlith_ui::grid::mirrored(g, {20, 50}), (Vec2{800, 50}));
    g.rtl = false;
    EXPECT_EQ(orlith_ui::grid::mirrored(g, {20, 50}), (Vec2{20, 50}));
}

TEST(GridHit, FillHandleAndBorderOfTheSelection) {
    Sheet s = Sheet::make("S");
    auto sel = orlith_engine::selection::Selection::at({1, 1});
    sel.ranges = {RangeRef{{1, 1}, {2, 2}}};  // B2:C3
    SelectionFrame f = SelectionFrame::make(Geo::make(s, AREA, 0, 0), s, sel);
    // Bottom right corner of C3, three columns and three rows from the start of the cells.
    Vec2 corner{L + 3 * 51.2f, T + 3 * 16.0f};
    EXPECT_TRUE(f.on_fill_handle({corner.x + 4.4f, corner.y - 4.4f}));
    EXPECT_FALSE(f.on_fill_handle({corner.x + 5, corner.y}));
    Vec2 top_left{L + 51.2f, T + 16};
    EXPECT_TRUE(f.on_border({top_left.x - 3, top_left.y + 10}));
    EXPECT_TRUE(f.on_border({top_left.x + 2.9f, top_left.y + 10}));
    EXPECT_FALSE(f.on_border({top_left.x + 3, top_left.y + 10}));  // exactly 3 inside counts as inside
    EXPECT_FALSE(f.on_border({top_left.x - 3.5f, top_left.y + 10}));

    // With two rows frozen, B1's corner lies behind the frozen pane once scrolled away.
    s.freeze = {{2, 0}};
    // Row 4, column 1 is B5, which lies below the two frozen rows as long as the sheet is not
    // scrolled.
    auto frozen_sel = orlith_engine::selection::Selection::at({4, 1});
    Geo scrolled = Geo::make(s, AREA, 0, 200);
    SelectionFrame hidden = SelectionFrame::make(scrolled, s, frozen_sel);
    // The pointer is put exactly on the frame's own corner, so distance cannot be why the handle
    // is missed. The unscrolled frame below passes the same probe.
    EXPECT_FALSE(hidden.on_fill_handle({hidden.rect.max.x, hidden.rect.max.y}));
    SelectionFrame shown = SelectionFrame::make(Geo::make(s, AREA, 0, 0), s, frozen_sel);
    EXPECT_TRUE(shown.on_fill_handle({shown.rect.max.x, shown.rect.max.y}));
}

}  // namespace
