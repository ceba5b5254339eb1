#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "orlith_pages/layout.h"
#include "orlith_pages/page_grid.h"
#include "orlith_model/sheet/workbook.h"
#include "sheet_values.h"

namespace {

using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_pages::PageGrid;
using orlith_testing::fill;
using orlith_testing::range;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// Letter portrait at 100 % with default margins: pages 816 × 1056 units, 14
// apart; cells from 67.2 right and 72 down of a page's corner; 10 default
// columns and 45 default rows a page.
constexpr double PAGE_W = 816;
constexpr double PAGE_H = 1056;
constexpr double LEFT = static_cast<float>(0.7 * 72) / 0.75;  // the layout keeps points as floats
constexpr double TOP = 72;

PageGrid grid_of(const std::function<void(Sheet&)>& setup, std::uint32_t need_row, std::uint32_t need_col) {
    Workbook book = Workbook::make();
    setup(*book.sheet_mut(0));
    return *PageGrid::build(book, 0, need_row, need_col);
}

PageGrid new_sheet_grid() {
    return grid_of([](Sheet&) {}, 50, 40);
}

TEST(PageGrid, PlacesPagesSideBySideWithCellsInsideTheMargins) {
    PageGrid g = new_sheet_grid();
    EXPECT_EQ(g.gap, 14);
    EXPECT_DOUBLE_EQ(g.paper.first, PAGE_W);
    EXPECT_DOUBLE_EQ(g.paper.second, PAGE_H);
    EXPECT_EQ(g.paper_points, (std::pair{612.0f, 792.0f}));
    EXPECT_NEAR(LEFT, 67.2, 1e-5);
    const std::pair<std::uint32_t, double> cols[] = {
        {0, 14 + LEFT},                          // A1's left edge, 81.2
        {3, 14 + LEFT + 3 * 64},
        {10, 844 + LEFT},                        // the second page column
        {40, 14 + 4 * (PAGE_W + 14) + LEFT},     // the last covered column, alone on its page
        {45, 14 + 4 * (PAGE_W + 14) + LEFT + 5 * 64},  // past the covered columns: on the last page
    };
    for (const auto& [col, x] : cols) EXPECT_NEAR(g.col_x(col), x, 1e-9) << col;
    const std::pair<std::uint32_t, double> rows[] = {
        {0, 14 + TOP},
        {44, 14 + TOP + 44 * 20},
        {45, 14 + PAGE_H + 14 + TOP},
        {60, 14 + PAGE_H + 14 + TOP + 15 * 20},
    };
    for (const auto& [row, y] : rows) EXPECT_NEAR(g.row_y(row), y, 1e-9) << row;
}

TEST(PageGrid, PagesGrowWithALowerPrintScale) {
    struct Case {
        const char* name;
        std::function<void(Sheet&)> setup;
        float scale;
    };
    const Case cases[] = {
        {"50 %", [](Sheet& s) { s.print.scale = 50; }, 0.5f},
        {"fitted one page wide",
         [](Sheet& s) {
             fill(s, "A1:AD2");
             s.print.fit_to = {{1, 0}};
         },
         // 30 columns of 64 on 511.2 points of paper
         static_cast<float>(511.2 / (30 * 64 * 0.75))},
    };
    for (const Case& c : cases) {
        PageGrid g = grid_of(c.setup, 10, 10);
        EXPECT_NEAR(g.scale, c.scale, 1e-6) << c.name;
        EXPECT_NEAR(g.paper.first, 612 / 0.75 / c.scale, 1e-3) << c.name;
        EXPECT_NEAR(g.gap, 14 / c.scale, 1e-4) << c.name;
        EXPECT_NEAR(g.margins_tb.first, 54 / 0.75 / c.scale, 1e-4) << c.name;
    }
    EXPECT_EQ(grid_of([](Sheet& s) { s.print.scale = 50; }, 10, 10).paper.first, 1632);
}

TEST(PageGrid, FindsTheLineUnderAPoint) {
    PageGrid g = new_sheet_grid();
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, std::uint32_t> cols[] = {
        {833, 9},                   // in the gap, left of its middle: the left page's last column
        {840, 10},                  // right of the middle: the right page's first column
        {20, 0},                    // in the left margin
        {-500, 0},                  // left of every page
        {14 + LEFT + 2 * 64 + 1, 2},
        {14 + LEFT + 640 + 30, 9},  // in the right margin
        {844 + LEFT + 64, 11},      // on a line: the line it starts
        {1e12, 40},                 // far right: the last page's last column
        {NaN, 0},
    };
    for (const auto& [x, col] : cols) EXPECT_EQ(g.col_at(x), col) << x;
    const std::pair<double, std::uint32_t> rows[] = {
        {14 + TOP + 20 * 3 + 5, 3},
        {14 + PAGE_H + 3, 44},  // in the gap below the first page
        {14 + PAGE_H + 14 + TOP + 1, 45},
        {1e12, 50},
    };
    for (const auto& [y, row] : rows) EXPECT_EQ(g.row_at(y), row) << y;
}

TEST(PageGrid, LineUnderAnEdgeIsThatLineForAnyGeometry) {
    PageGrid g = grid_of(
        [](Sheet& s) {
            auto& cols = s.cols.make_mut();
            cols[2].hidden = true;
            cols[5].size = 300;
            cols[12].size = 3;
            auto& rows = s.rows.make_mut();
            rows[1].size = 0;
            rows[7].size = 400;
            rows[46].hidden = true;
            s.print.row_breaks = {7, 30};
        },
        120, 60);
    for (std::uint32_t col = 0; col <= 60; ++col) {
        if (col == 2) continue;  // hidden: no span to land on
        EXPECT_EQ(g.col_at(g.col_x(col) + 0.5), col) << col;
    }
    EXPECT_EQ(g.col_x(2), g.col_x(3));
    for (std::uint32_t row = 0; row <= 120; ++row) {
        if (row == 1 || row == 46) continue;
        EXPECT_EQ(g.row_at(g.row_y(row) + 0.5), row) << row;
    }
    EXPECT_EQ(g.row_bands[1], (PageGrid::Band{7, 29}));  // manual breaks cut the view's pages too
}

TEST(PageGrid, OnlyPointsOnAPagesCellsAreOnCells) {
    PageGrid g = new_sheet_grid();  // rows 1-45 and 46-51, the second band short
    const double second_top = 14 + PAGE_H + 14;
    struct Case {
        const char* name;
        double x;
        double y;
        bool on;
    };
    const Case cases[] = {
        {"A1", 14 + LEFT, 14 + TOP, true},
        {"the left margin", 14 + LEFT - 1, 200, false},
        {"the header area", 200, 14 + 30, false},
        {"between pages", 836, 200, false},
        {"above every page", 200, 5, false},
        {"the right margin", 14 + LEFT + 640 + 2, 200, false},
        {"the last column of a full band", 14 + LEFT + 640 - 1, 200, true},
        {"a short band's last row", 200, second_top + TOP + 6 * 20 - 1, true},
        {"below a short band's last row", 200, second_top + TOP + 6 * 20 + 1, false},
        {"right of a narrow band", 14 + 4 * (PAGE_W + 14) + LEFT + 70, 200, false},
        {"far away", 1e9, 1e9, false},
    };
    for (const Case& c : cases) EXPECT_EQ(g.on_cells(c.x, c.y), c.on) << c.name;
}

TEST(PageGrid, ReportsWhetherTheBandsReachTheSheetsEnd) {
    struct Case {
        std::uint32_t need_row;
        std::uint32_t need_col;
        bool rows_to_end;
        bool cols_to_end;
    };
    const Case cases[] = {
        {100, 20, false, false},
        {MAX_ROW, 20, true, false},
        {std::numeric_limits<std::uint32_t>::max(), MAX_COL, true, true},
    };
    for (const Case& c : cases) {
        PageGrid g = grid_of([](Sheet&) {}, c.need_row, c.need_col);
        EXPECT_EQ(g.rows_to_end, c.rows_to_end) << c.need_row;
        EXPECT_EQ(g.cols_to_end, c.cols_to_end) << c.need_col;
    }
}

TEST(PageGrid, RemembersTheBandsThatPrint) {
    struct Case {
        const char* area;
        std::uint32_t need_row;
        std::pair<std::size_t, std::size_t> rows;
        std::pair<std::size_t, std::size_t> cols;
    };
    // Bands of 45 rows and 10 columns from A1.
    const Case cases[] = {
        {"A100:C120", 150, {2, 2}, {0, 0}},
        {"A100:A200", 50, {2, 4}, {0, 0}},  // the print range widens what is cut
        {"K1:Z10", 10, {0, 0}, {1, 2}},
    };
    for (const Case& c : cases) {
        const char* area = c.area;
        PageGrid g = grid_of([area](Sheet& s) { s.print.print_area = range(area); }, c.need_row, 5);
        EXPECT_EQ(g.row_bands.front().first, 0u) << c.area;
        EXPECT_EQ(g.print_row_bands, c.rows) << c.area;
        EXPECT_EQ(g.print_col_bands, c.cols) << c.area;
    }
}

TEST(PageGrid, NoSheetNoGrid) {
    EXPECT_FALSE(PageGrid::build(Workbook::make(), 1, 10, 10));
}

}  // namespace
