/*
 * Checks the geometry that maps a sheet's rows and columns to points on the screen and back. Each
 * test builds a sheet, makes a Geo from it with an area and a scroll position in sheet units, and
 * compares edges, hits and panes with values worked out by hand. At zoom 100 a unit is 0.8 points,
 * so a default column of 64 units is 51.2 points wide and a default row of 20 units is 16 points
 * high. Rows and columns count from 0, and pairs and cell references give the row first.
 */
#include <gtest/gtest.h>

#include "orlith_ui/grid/geo.h"

namespace {

using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;
using orlith_ui::grid::Axis;
using orlith_ui::grid::Geo;
using orlith_ui::gui::Rect;
using orlith_ui::gui::Vec2;

// The area starts away from the origin, so a calculation that forgets its offset fails.
const Rect AREA{{10, 20}, {810, 420}};

Sheet sheet_with(std::uint16_t zoom = 100, bool headings = true) {
    Sheet s = Sheet::make("S");
    s.zoom = zoom;
    s.show_headings = headings;
    return s;
}

// Writing through make_mut gives the sheet its own copy of shared records; the entry for line i is
// created if there is none.
void hide(orlith_core::Shared<orlith_model::features::LineMap>& lines, std::uint32_t i) {
    lines.make_mut()[i].hidden = true;
}

TEST(GridGeo, HeaderBandsAndScaleFollowTheClampedZoom) {
    struct Case {
        std::uint16_t zoom;
        float scroll_y;
        float col_header, row_header, scale;
    };
    // The heading sizes are rounded to whole points. Scrolling by 2000 units passes 100 rows, so
    // the estimate grows from 36 to 136 and the third digit adds 7 points. At 50 percent the 75
    // percent floor gives 21 × 0.75 = 15.75, rounded to 16, while the cells do shrink to half.
    const Case cases[] = {
        {100, 0, 21, 28, 0.8f},        // last estimated row 36: two digits
        {100, 2000, 21, 35, 0.8f},     // row 136: three digits
        {50, 0, 16, 21, 0.4f},         // headers never shrink below 75 %
        {400, 0, 84, 112, 3.2f},
        {5, 0, 16, 26, 0.8f * 0.1f},   // clamped to 10 %; row 261 is three digits
        {0, 0, 16, 26, 0.8f * 0.1f},
    };
    for (const Case& c : cases) {
        Sheet s = sheet_with(c.zoom);
        Geo g = Geo::make(s, AREA, 0, c.scroll_y);
        EXPECT_EQ(g.col_header_height, c.col_header) << c.zoom;
        EXPECT_EQ(g.row_header_width, c.row_header) << c.zoom << " " << c.scroll_y;
        EXPECT_EQ(g.scale, c.scale) << c.zoom;
        // The headings take their room from the top and left; the far corner stays that of the
        // area.
        EXPECT_EQ(g.cells, (Rect{{AREA.min.x + c.row_header, AREA.min.y + c.col_header}, AREA.max}));
    }
    Geo hidden = Geo::make(sheet_with(100, false), AREA, 0, 0);
    EXPECT_EQ(hidden.cells, AREA);
}

TEST(GridGeo, HiddenLinesHaveNoWidthAndAreNeverHit) {
    Sheet s = sheet_with();
    hide(s.cols, 2);
    hide(s.rows, 2);
    Geo g = Geo::make(s, AREA, 0, 0);
    EXPECT_EQ(g.x(2), g.x(3));
    EXPECT_EQ(g.y(2), g.y(3));
    // Samples every quarter point from column 1 to column 4, edges included, since a hit on the
    // shared edge of a hidden column is the likely mistake.
    for (float at = g.x(1); at < g.x(4); at += 0.25f) EXPECT_NE(g.col_at(at), 2u) << at;
    for (float at = g.y(1); at < g.y(4); at += 0.25f) EXPECT_NE(g.row_at(at), 2u) << at;
    EXPECT_EQ(g.col_at(g.x(2) + 0.5f), 3u);
    // Positions outside the cells give the nearest end: the first line before the start, the last
    // line of the sheet beyond the end.
    EXPECT_EQ(g.col_at(AREA.min.x), 0u);
    EXPECT_EQ(g.row_at(-1e6f), 0u);
    EXPECT_EQ(g.col_at(1e9f), 16383u);
    EXPECT_EQ(g.row_at(1e12f), 1048575u);
    EXPECT_EQ(g.cell_at({g.x(4) + 1, g.y(5) + 1}), (orlith_core::addr::CellRef{5, 4}));
    // Row 1 and the hidden column 2: the rectangle keeps its height but has no width.
    EXPECT_EQ(g.cell_rect(s, 1, 2), (Rect{{g.x(2), g.y(1)}, {g.x(2), g.y(2)}}));
}

TEST(GridGeo, FrozenPanesStayPutWhileTheRestScrolls) {
    Sheet s = sheet_with();
    s.freeze = {{2, 3}};
    Geo g = Geo::make(s, AREA, 100, 30);
    EXPECT_EQ(g.frozen_width, 3 * 64 * 0.8f);
    EXPECT_EQ(g.frozen_height, 2 * 20 * 0.8f);
    EXPECT_EQ(g.x(1), g.cells.min.x + 64 * 0.8f);
    // Column 5 starts 320 units in; less the 192 frozen and the 100 scrolled, 28 units or 22.4
    // points remain to the right of the freeze line.
    EXPECT_EQ(g.x(5), g.cells.min.x + g.frozen_width + (5 * 64 - 3 * 64 - 100) * 0.8f);
    EXPECT_EQ(g.y(4), g.cells.min.y + g.frozen_height + (4 * 20 - 2 * 20 - 30) * 0.8f);
    // Just right of the frozen columns lies the first column scrolled into view.
    EXPECT_EQ(g.col_at(g.cells.min.x + g.frozen_width + 1), 4u);
    EXPECT_EQ(g.col_at(g.cells.min.x + 1), 0u);

    float fx = g.cells.min.x + g.frozen_width, fy = g.cells.min.y + g.frozen_height;
    const Rect top_left{g.cells.min, {fx, fy}}, top_right{{fx, g.cells.min.y}, {g.cells.max.x, fy}};
    const Rect bottom_left{{g.cells.min.x, fy}, {fx, g.cells.max.y}}, bottom_right{{fx, fy}, g.cells.max};
    // B2:E10 crosses both freeze lines and so touches all four panes. D3 is the first cell behind
    // both lines, so a range that starts there stays in one pane.
    EXPECT_EQ(g.range_panes(*RangeRef::parse("B2:E10")), (std::vector<Rect>{top_left, top_right, bottom_left, bottom_right}));
    EXPECT_EQ(g.range_panes(*RangeRef::parse("D3:E10")), (std::vector<Rect>{bottom_right}));
    EXPECT_EQ(g.range_panes(*RangeRef::parse("A1:A1")), (std::vector<Rect>{top_left}));

    Geo plain = Geo::make(sheet_with(), AREA, 0, 0);
    EXPECT_EQ(plain.range_panes(*RangeRef::parse("B2:E10")), (std::vector<Rect>{plain.cells}));
}

TEST(GridGeo, OutlineGuttersMakeRoomForTheLevelButtons) {
    Sheet s = sheet_with(100, false);
    s.rows.make_mut()[3].outline = 2;
    Geo g = Geo::make(s, AREA, 0, 0);
    // Level 2 needs three buttons of 15 points, one more than there are levels, and 3 points of
    // margin.
    EXPECT_EQ(g.row_gutter, 15 * 3 + 3);
    EXPECT_EQ(g.col_gutter, 15 + 3);  // the corner for the buttons
    EXPECT_EQ(g.cells.min, (Vec2{AREA.min.x + 48, AREA.min.y + 18}));
    EXPECT_EQ(g.row_outline->max_level, 2);
    // A row at level 2 belongs to a group at level 1 as well.
    EXPECT_EQ(g.row_outline->groups.size(), 2u);
    EXPECT_EQ(g.col_outline->max_level, 0);

    Sheet shown = sheet_with(200);
    shown.cols.make_mut()[1].outline = 1;
    Geo h = Geo::make(shown, AREA, 0, 0);
    // The buttons grow with the zoom, to 30 points at 200 percent, but the margin of 3 does not.
    EXPECT_EQ(h.col_gutter, 30 * 2 + 3);
    // With the headings shown, the side without an outline needs no gutter; without headings it
    // had one above.
    EXPECT_EQ(h.row_gutter, 0);
}

TEST(GridGeo, UnchangedRecordsShareTheirIndexAcrossFrames) {
    Sheet s = sheet_with();
    Geo first = Geo::make(s, AREA, 0, 0);
    Geo second = Geo::make(s, AREA, 0, 0);
    // Compares identity, not content: building an index for every frame would be costly, so
    // unchanged records must give the same object.
    EXPECT_TRUE(first.rows.ptr_eq(second.rows));
    EXPECT_TRUE(first.cols.ptr_eq(second.cols));
    s.cols.make_mut()[0].size = 100;
    Geo changed = Geo::make(s, AREA, 0, 0);
    // A changed record must lead to a new index, or the old column widths would stay on screen.
    EXPECT_FALSE(changed.cols.ptr_eq(first.cols));
    EXPECT_EQ(changed.x(1), changed.cells.min.x + 80);
}

TEST(GridGeo, FreezeBoundaryPicksTheNearerEdgeAndLeavesRoom) {
    Sheet s = sheet_with();
    // Adds the heading sizes of 28 and 21 points, which leaves exactly 200 by 100 points of cells.
    Geo g = Geo::make(s, Rect{{0, 0}, {28 + 200, 21 + 100}}, 0, 0);
    const float col = 64 * 0.8f, row = 20 * 0.8f;
    struct Case {
        Axis axis;
        float at;
        std::uint32_t expected;
    };
    // The nearer edge wins: 0.4 of a column goes back to 0 and 0.6 goes on to 1. At 3.9 columns
    // the nearer edge would be 4, but four columns take 204.8 points and three take 153.6, so the
    // result is held at 3.
    const Case cases[] = {
        {Axis::Columns, g.cells.min.x - 5, 0},
        {Axis::Columns, g.cells.min.x, 0},
        {Axis::Columns, g.cells.min.x + col * 0.4f, 0},
        {Axis::Columns, g.cells.min.x + col * 0.6f, 1},
        {Axis::Columns, g.cells.min.x + col * 1.6f, 2},
        {Axis::Columns, g.cells.min.x + col * 3.9f, 3},  // 160 points of cells leave room for three
        {Axis::Rows, g.cells.min.y + row * 0.6f, 1},
        {Axis::Rows, g.cells.min.y + row * 5.9f, 3},  // 100 points leave room for three rows
    };
    for (const Case& c : cases) {
        Vec2 point = c.axis == Axis::Columns ? Vec2{c.at, 50} : Vec2{50, c.at};
        EXPECT_EQ(orlith_ui::grid::freeze_boundary(g, c.axis, point), c.expected) << c.at;
    }
    // The pointer is 32 points into the cells, nearer to the edge at 51.2 than to 0, but 40 points
    // of cells leave no room for a frozen column.
    Geo narrow = Geo::make(s, Rect{{0, 0}, {28 + 40, 21 + 40}}, 0, 0);
    EXPECT_EQ(orlith_ui::grid::freeze_boundary(narrow, Axis::Columns, {60, 30}), 0u);
}

TEST(GridGeo, ValidationArrowSitsRightOfListCells) {
    using orlith_model::features::Validation;
    using orlith_model::features::ValidationKind;
    auto rule = [](ValidationKind kind, bool dropdown) {
        Validation v;
        v.ranges = {*RangeRef::parse("B2:C5")};
        v.kind = kind;
        v.in_cell_dropdown = dropdown;
        return v;
    };
    struct Case {
        const char* name;
        Validation v;
        std::uint32_t row, col;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> freeze;
        bool shown;
    };
    // The rule covers B2:C5. With two frozen columns B is the last of them, so its button lies
    // across the freeze line and still has to show.
    const Case cases[] = {
        {"list", rule(ValidationKind::List, true), 1, 1, {}, true},
        {"outside", rule(ValidationKind::List, true), 0, 1, {}, false},
        {"whole", rule(ValidationKind::Whole, true), 1, 1, {}, false},
        {"no drop-down", rule(ValidationKind::List, false), 1, 1, {}, false},
        {"frozen cell", rule(ValidationKind::List, true), 1, 1, {{0, 2}}, true},
        {"inside the frozen columns", rule(ValidationKind::List, true), 1, 2, {{0, 5}}, true},
    };
    for (const Case& c : cases) {
        Sheet s = sheet_with();
        s.validations = {c.v};
        s.freeze = c.freeze;
        Geo g = Geo::make(s, AREA, 0, 0);
        auto arrow = orlith_ui::grid::validation_arrow(s, g, c.row, c.col);
        ASSERT_EQ(arrow.has_value(), c.shown) << c.name;
        if (!arrow) continue;
        Rect r = g.cell_rect(s, c.row, c.col);
        // The button stands one point to the right of the cell, is 16 points square and is aligned
        // with the cell's bottom edge.
        EXPECT_EQ(*arrow, (Rect{{r.max.x + 1, r.max.y - 16}, {r.max.x + 17, r.max.y}})) << c.name;
    }
    // A cell scrolled under the frozen columns shows no button.
    Sheet s = sheet_with();
    s.validations = {rule(ValidationKind::List, true)};
    s.freeze = {{0, 1}};
    s.rows.make_mut()[1].size = 40;
    // Scrolling by 64 units moves column B completely under the frozen column A.
    Geo g = Geo::make(s, AREA, 64, 0);
    EXPECT_FALSE(orlith_ui::grid::validation_arrow(s, g, 1, 1));
    Geo unscrolled = Geo::make(s, AREA, 0, 0);
    // The row is 40 units or 32 points high here, but the button stops growing at 22.
    EXPECT_EQ(orlith_ui::grid::validation_arrow(s, unscrolled, 1, 1)->height(), 22);
}

}  // namespace

namespace {

TEST(GridGeo, PageLayoutUsesThePrintScaleAndFreezesNothing) {
    Sheet s = sheet_with();
    s.freeze = {{2, 3}};
    using orlith_pages::PageGrid;
    using orlith_model::sheet::LineIndex;
    // Two pages side by side, with columns 0 to 4 on the first and 5 to 9 on the second; both ends
    // of a band belong to it.
    auto grid = orlith_core::Shared<PageGrid>::make(PageGrid{
        .row_bands = {{0, 29}},
        .col_bands = {{0, 4}, {5, 9}},
        .row_index = LineIndex(*s.rows, orlith_model::sheet::ROW_COUNT, 20),
        .col_index = LineIndex(*s.cols, orlith_model::sheet::COL_COUNT, 64),
        .paper = {500, 700},
        .margins_lr = {20, 20},
        .margins_tb = {30, 30},
        .gap = 10,
        .scale = 0.5f,
    });
    Geo g = Geo::paged(s, AREA, grid, 5, 0);
    // The print scale of 0.5 takes the place of the zoom and is multiplied by 0.8 points per unit.
    EXPECT_EQ(g.scale, 0.4f);
    EXPECT_EQ(g.frozen_cols, 0u);
    EXPECT_EQ(g.frozen_rows, 0u);
    EXPECT_EQ(g.frozen_width, 0);
    // The first column comes after the gap of 10 and the left margin of 20, less the 5 units
    // scrolled: 25 units or 10 points. The second page adds its paper width of 500 and another gap
    // of 10.
    EXPECT_EQ(g.x(0), g.cells.min.x + (10 + 20 - 5) * 0.4f);
    EXPECT_EQ(g.x(5), g.cells.min.x + (10 + 510 + 20 - 5) * 0.4f);  // the second page
    EXPECT_EQ(g.y(1), g.cells.min.y + (10 + 30 + 20) * 0.4f);
    EXPECT_EQ(g.col_at(g.x(6) + 1), 6u);
    EXPECT_EQ(g.row_at(g.y(2) + 1), 2u);
    EXPECT_EQ(g.col_at(g.cells.min.x), 0u);  // in the margin: the page's first column
    EXPECT_EQ(g.range_panes(*RangeRef::parse("A1:B2")), (std::vector<Rect>{g.cells}));
}

}  // namespace
