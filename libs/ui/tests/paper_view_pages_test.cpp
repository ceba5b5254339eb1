/*
 * Paints pages of cells onto a canvas and checks the shapes that come out. grid() builds a page
 * geometry, a test fills in paper, margins and printed bands, and paint() runs paint_pages with a
 * new painter. That gives two results to compare: the returned PageCells, one per visited page,
 * and the painter's shape list, from which the helpers pick by colour, position or text. Expected
 * coordinates are page units times 0.8.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "controller_fixture.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/paper_view/pages.h"
#include "orlith_ui/theme/tokens.h"

namespace {

namespace gui = orlith_ui::gui;
namespace paper_view = orlith_ui::paper_view;
using orlith_pages::PageGrid;

constexpr gui::Rect CELLS{{0, 0}, {800, 600}};
// rects_filled matches colours exactly, so this has to equal what paint_pages lays over the cells
// of unprinted pages.
constexpr gui::Rgba VEIL{191, 191, 191, 191};

// Pages painted into an 800 × 600 cell rectangle at 100 % zoom (0.8 points per unit),
// headings off, from a page geometry built by hand: `pages` × `pages` pages of one
// band each, rows and columns of the default size (20 and 64 units).
class PagesTest : public Controller {
protected:
    // Without headings the page units start at the corner of CELLS, so expected positions need no
    // further offset.
    PagesTest() { sheet().show_headings = false; }

    PageGrid grid(std::uint32_t pages, std::uint32_t rows_per_page, std::uint32_t cols_per_page) {
        const auto& shown = *doc().wb->sheet(0);
        PageGrid g{.row_bands = {},
                   .col_bands = {},
                   .row_index = {*shown.rows, orlith_model::sheet::ROW_COUNT, shown.default_row_height},
                   .col_index = {*shown.cols, orlith_model::sheet::COL_COUNT, shown.default_col_width}};
        // Bands are inclusive and follow each other directly: with 10 rows per page, page row 1
        // covers rows 10 to 19. Both per-page counts must be at least 1, as the unsigned `- 1`
        // would wrap for k = 0. The same number of bands goes both ways, so 3 makes 9 pages.
        for (std::uint32_t k = 0; k < pages; ++k) {
            g.row_bands.push_back({k * rows_per_page, (k + 1) * rows_per_page - 1});
            g.col_bands.push_back({k * cols_per_page, (k + 1) * cols_per_page - 1});
        }
        g.gap = 14;
        return g;
    }

    std::vector<paper_view::PageCells> paint(PageGrid g, float scroll_x = 0, float scroll_y = 0) {
        const auto& shown = *doc().wb->sheet(0);
        const auto geo = orlith_ui::grid::Geo::paged(shown, CELLS, orlith_core::Shared<PageGrid>(std::move(g)),
                                                     scroll_x, scroll_y);
        // Replaced on each call, so the helpers below see the shapes of the last paint alone.
        painter = gui::Painter(CELLS);
        return paper_view::paint_pages(app, painter, geo, shown, *doc().wb, 0, doc().sel, {}, tokens);
    }

    // Returns whole shapes rather than bare rectangles because the selection test also needs their
    // clip.
    std::vector<gui::Shape> rects_filled(gui::Rgba colour) const {
        std::vector<gui::Shape> found;
        for (const gui::Shape& s : painter.shapes())
            if (const auto* r = std::get_if<gui::shape::Rectangle>(&s.kind); r && r->fill == colour) found.push_back(s);
        return found;
    }

    // The paper painted right after each page's shadow.
    std::vector<gui::Shape> papers() const {
        std::vector<gui::Shape> found;
        const auto shapes = painter.shapes();
        // Finding the paper by its place after the shadow, not by its colour, lets a test check
        // that colour. The bound k + 1 keeps shapes[k + 1] inside the list.
        for (std::size_t k = 0; k + 1 < shapes.size(); ++k) {
            const auto* r = std::get_if<gui::shape::Rectangle>(&shapes[k].kind);
            if (r && r->fill == tokens.shadow) found.push_back(shapes[k + 1]);
        }
        return found;
    }

    std::vector<gui::shape::Text> hints() const {
        std::vector<gui::shape::Text> found;
        for (const gui::Shape& s : painter.shapes())
            if (const auto* t = std::get_if<gui::shape::Text>(&s.kind); t && t->text == "Click to add data")
                found.push_back(*t);
        return found;
    }

    const orlith_ui::theme::Tokens& tokens = orlith_ui::theme::LIGHT;
    gui::Painter painter{CELLS};
};

// A paper of 200 × 300 units is 160 × 240 points and starts after the gap at 14 × 0.8 = 11.2. One
// page and its gap take 171.2 points across and 251.2 down, so the third page row starts at 513.6,
// still inside the 600 points of height, and all nine pages are visible.
TEST_F(PagesTest, PagesOnTheCanvasWithShadowsAndAVeilBeyondThePrintedRange) {
    PageGrid g = grid(3, 10, 2);
    g.paper = {200, 300};
    g.margins_lr = {20, 20};
    g.margins_tb = {30, 30};
    g.print_row_bands = {0, 0};
    g.print_col_bands = {0, 1};
    const auto pieces = paint(std::move(g));

    const auto& first = std::get<gui::shape::Rectangle>(painter.shapes().front().kind);
    EXPECT_EQ(first.rect, CELLS);
    EXPECT_EQ(first.fill, tokens.shade);
    // Page (0, 0): the gap of 14 units before it, 0.8 points each.
    const auto shadows = rects_filled(tokens.shadow);
    const auto papers = this->papers();
    ASSERT_EQ(shadows.size(), 9u) << "three page columns and three page rows meet the screen";
    ASSERT_EQ(papers.size(), 9u);
    // The shadow is the paper's rectangle moved 1.5 points right and 2 down.
    EXPECT_EQ(std::get<gui::shape::Rectangle>(shadows[0].kind).rect, (gui::Rect{{12.7f, 13.2f}, {172.7f, 253.2f}}));
    for (const gui::Shape& p : papers) EXPECT_EQ(std::get<gui::shape::Rectangle>(p.kind).fill, tokens.cell_bg);
    EXPECT_EQ(std::get<gui::shape::Rectangle>(papers[0].kind).rect, (gui::Rect{{11.2f, 11.2f}, {171.2f, 251.2f}}));

    // Pages are visited column by column; page row 0 of columns 0 and 1 is printed.
    ASSERT_EQ(pieces.size(), 9u);
    // Cells begin after gap and margin, (14 + 20) × 0.8 = 27.2 and (14 + 30) × 0.8 = 35.2, and end
    // a margin before the paper does: 171.2 - 16 = 155.2 and 251.2 - 24 = 227.2.
    EXPECT_EQ(pieces[0].rect, (gui::Rect{{27.2f, 35.2f}, {155.2f, 227.2f}}));
    EXPECT_EQ(std::make_pair(pieces[0].first_row, pieces[0].last_row), std::make_pair(0u, 9u));
    // With three page rows per column, index 3 is the top page of page column 1 and index 1 the
    // second page of column 0.
    EXPECT_EQ(std::make_pair(pieces[3].first_col, pieces[3].last_col), std::make_pair(2u, 3u));
    EXPECT_EQ(std::make_pair(pieces[1].first_row, pieces[1].last_row), std::make_pair(10u, 19u));
    const auto veils = rects_filled(VEIL);
    ASSERT_EQ(veils.size(), 7u) << "every page but the two printed ones";
    const auto hint = hints();
    ASSERT_EQ(hint.size(), 7u);
    // Pieces 0 and 3 are the printed pages, so the first veil belongs to piece 1; its hint sits at
    // the centre of the cells, not of the paper.
    const gui::Rect veiled = std::get<gui::shape::Rectangle>(veils[0].kind).rect;
    EXPECT_EQ(veiled, pieces[1].rect);
    EXPECT_EQ(hint[0].pos, (gui::Vec2{(veiled.min.x + veiled.max.x) / 2, (veiled.min.y + veiled.max.y) / 2}));
    EXPECT_EQ(hint[0].color, gui::Rgba::opaque(0x969696));
    EXPECT_FLOAT_EQ(hint[0].font.size, 14);
}

// A page and its gap take 11 units, or 8.8 points, so 50 of them need 440 points and fit both
// ways. Visiting column by column, the limit is reached after 40 full columns of 50 pages.
TEST_F(PagesTest, ManyPagesAreBoundedPerFrame) {
    // 2,500 pages of 10 × 10 units meet the screen; none is printed.
    PageGrid g = grid(50, 1, 1);
    g.paper = {10, 10};
    g.gap = 1;
    // Band 60 lies past the last band, 49, so no page counts as printed and each page whose cells
    // are painted gets a veil that can be counted.
    g.print_row_bands = g.print_col_bands = {60, 60};
    const auto pieces = paint(std::move(g));
    ASSERT_EQ(pieces.size(), paper_view::MAX_VISITED_PAGES);
    EXPECT_EQ(pieces.back().first_col, 39u) << "forty page columns of fifty pages";
    EXPECT_EQ(pieces.back().first_row, 49u);
    EXPECT_EQ(rects_filled(VEIL).size(), paper_view::MAX_PAINTED_PAGES) << "cells in the first 96 pages only";
    // Pages beyond the cell limit still get their paper, so the canvas has no holes among the
    // visited pages.
    EXPECT_EQ(papers().size(), paper_view::MAX_VISITED_PAGES);
}

// The margins add up to 300 of 200 units across and 400 of 300 down. The cell area must stay at
// one unit, 0.8 points, instead of turning negative.
TEST_F(PagesTest, MarginsWiderThanThePaperLeaveOneUnitOfCells) {
    PageGrid g = grid(1, 10, 2);
    g.paper = {200, 300};
    g.margins_lr = {150, 150};
    g.margins_tb = {200, 200};
    const auto pieces = paint(std::move(g));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(pieces[0].rect.height(), 0.8f, 1e-4);
    EXPECT_NEAR(pieces[0].rect.width(), 0.8f, 1e-4);
}

// The clip reaches 3 points past the cells on each side, leaving room for the parts of the
// selection that overhang a cell's edge.
TEST_F(PagesTest, TheSelectionIsClippedToTheCellAreaGrownByThree) {
    PageGrid g = grid(1, 10, 2);
    g.paper = {200, 300};
    g.margins_lr = {20, 20};
    g.margins_tb = {30, 30};
    const auto pieces = paint(std::move(g));
    ASSERT_EQ(pieces.size(), 1u);
    const gui::Rect area = pieces[0].rect;
    const gui::Rect grown{{area.min.x - 3, area.min.y - 3}, {area.max.x + 3, area.max.y + 3}};
    const auto handles = rects_filled(tokens.selection_border);
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(handles.empty()) << "the fill handle of the active cell";
    for (const gui::Shape& s : handles) EXPECT_EQ(s.clip, grown);
}

// Geo::make, unlike Geo::paged, is given no page geometry; paint_pages then has to return no
// pieces and leave the painter untouched.
TEST_F(PagesTest, NoPageGeometryPaintsNothing) {
    const auto& shown = *doc().wb->sheet(0);
    const auto geo = orlith_ui::grid::Geo::make(shown, CELLS, 0, 0);
    EXPECT_TRUE(paper_view::paint_pages(app, painter, geo, shown, *doc().wb, 0, doc().sel, {}, tokens).empty());
    EXPECT_TRUE(painter.shapes().empty());
}

}  // namespace
