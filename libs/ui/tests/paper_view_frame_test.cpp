/*
 * Draws whole frames of the page layout view and checks the resulting geometry, shapes and scroll
 * position. Each test changes the sheet or the view, runs a frame, and then reads geo(), pages()
 * or the recorded shapes. These belong to the last frame, so a change shows only after another
 * one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "page_layout_fixture.h"
#include "orlith_ui/grid/geo.h"

namespace {

namespace gui = orlith_ui::gui;
using orlith_core::addr::CellRef;

TEST_F(PageLayoutFrame, TheRulersBandIsReservedUnlessHidden) {
    struct Case {
        bool hidden, rtl;
        gui::Rect cells;  // the grid is 800 × 600 beside its scroll bar strip
    };
    // The cells and the scroll bar strip fill 814 points either way. Left to right the strip takes
    // 800 to 814; right to left it takes 0 to 14, and the 18-point band takes 796 to 814.
    const Case cases[] = {
        {false, false, {{18, 18}, {800, 600}}},
        {true, false, {{0, 0}, {800, 600}}},
        {false, true, {{14, 18}, {796, 600}}},  // the band and the strip on the right and the left
    };
    for (const Case& c : cases) {
        app.session.ruler_hidden = c.hidden;
        sheet().right_to_left = c.rtl;
        frame();
        ASSERT_TRUE(geo().page) << c.hidden;
        EXPECT_EQ(*app.cells_rect, c.cells) << c.hidden << c.rtl;
        const auto rects = shapes_of<gui::shape::Rectangle>();
        const auto canvas = std::find_if(rects.begin(), rects.end(), [&](const auto& r) { return r.fill == tokens.shade; });
        ASSERT_NE(canvas, rects.end()) << c.hidden;
        EXPECT_EQ(canvas->rect, geo().cells) << c.hidden;
    }
}

TEST_F(PageLayoutFrame, AClickOnAPageSelectsTheCellPrintedThere) {
    // Starts away from A1, so that the click has to move the selection for the test to pass.
    ASSERT_TRUE(app.session.run("selection.set", {{"range", "C5"}}));
    frame();
    const gui::Vec2 o = app.cells_rect->min;
    click(o.x + 80, o.y + 80);
    EXPECT_EQ(doc().sel.active, (CellRef{0, 0}));
}

TEST_F(PageLayoutFrame, ScrollingStopsAfterTheLastPageOnceThePagesReachTheEnd) {
    scroll_to(0, 50000);
    frame();
    EXPECT_EQ(app.view().scroll_y, 50000) << "the pages grow with the view; no limit yet";
    EXPECT_FALSE(pages().rows_to_end);

    // A distance no page count can match forces the pages to the sheet's last row, and only then
    // is the scroll limited.
    scroll_to(0, 1e12f);
    frame();
    ASSERT_TRUE(pages().rows_to_end);
    const auto& g = pages();
    // The limit puts the last page's trailing gap at the bottom of the view: all pages with their
    // gaps, plus the leading gap, less the height of the view in units.
    const double end = (g.paper.second + g.gap) * static_cast<double>(g.row_bands.size()) + g.gap -
                       geo().cells.height() / geo().scale;
    EXPECT_FLOAT_EQ(app.view().scroll_y, static_cast<float>(end));
    EXPECT_EQ(app.view().scroll_x, 0);
}

TEST_F(PageLayoutFrame, RevealingACellGrowsThePagesToIt) {
    frame();
    ASSERT_LT(pages().row_bands.back().second, 3000u);
    ASSERT_TRUE(app.session.run("selection.set", {{"range", "B3000"}}));
    // The reveal is requested by hand here, since running the command through the session only
    // sets the selection.
    app.grid.reveal_active = true;
    frame();
    EXPECT_GE(pages().row_bands.back().second, 3064u);
    // Rows and columns count from 0, so B3000 is row 2999, column 1.
    const gui::Rect r = geo().cell_rect(*doc().wb->sheet(0), 2999, 1);
    EXPECT_GE(r.min.y, geo().cells.min.y);
    EXPECT_LE(r.max.y, geo().cells.max.y);
}

TEST_F(PageLayoutFrame, HeadingsLabelTheColumnsOfEachPage) {
    sheet().show_headings = true;
    frame();
    const auto labels = texts("A");
    ASSERT_FALSE(labels.empty());
    EXPECT_FLOAT_EQ(labels[0].pos.x, (geo().x(0) + geo().x(1)) / 2);
}

}  // namespace
