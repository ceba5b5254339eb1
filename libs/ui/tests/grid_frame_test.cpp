/*
 * Runs whole grid frames against a controller and checks what they leave behind: the scroll
 * position, the zoom and its undo entries, the rectangles of the layout and the painted shapes. A
 * test sets the sheet and the input, calls frame(), then reads the application state or the
 * painter. Since frame() clears events, scroll, zoom factor and modifiers and moves the clock on,
 * input has to be set again before each frame that needs it, while sheet and view state carry
 * over.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "grid_frame_fixture.h"
#include "orlith_ui/grid/coalesce_undo.h"
#include "orlith_ui/grid/panes.h"

namespace {

namespace gui = orlith_ui::gui;
namespace grid = orlith_ui::grid;

TEST_F(GridFrame, TheWheelScrollsTheViewOverTheGrid) {
    struct Case {
        const char* what;
        bool rtl, shift;
        float dx, dy;
        float x, y;  // from (100, 100), at 0.8 points per unit
    };
    // At zoom 100 a sheet unit is 0.8 points, so a wheel movement of -40 points scrolls 40 / 0.8 =
    // 50 units, from 100 to 150. Upward, 400 points would be 500 units and end at -400, which is
    // held at 0.
    const Case cases[] = {
        {"down", false, false, 0, -40, 100, 150},
        {"shift turns a vertical wheel sideways", false, true, 0, -40, 150, 100},
        {"a horizontal part is applied as it is", false, true, -8, -40, 110, 150},
        {"right to left: rightward moves left", true, false, -40, 0, 50, 100},
        {"up stops at 0", false, false, 0, 400, 100, 0},
    };
    for (const auto& c : cases) {
        // The sheet is shared by the cases, so the direction is set in each one, also when it is
        // false.
        sheet().right_to_left = c.rtl;
        scroll_to(100, 100);
        pointer_at(c.rtl ? 400 : 300, 300);
        ctx.input.scroll_x = c.dx;
        ctx.input.scroll_y = c.dy;
        ctx.input.modifiers.shift = c.shift;
        frame();
        EXPECT_EQ(app.view(), (orlith_ui::SheetView{c.x, c.y})) << c.what;
    }
}

TEST_F(GridFrame, ScrollingStopsAtTheLastScrollableColumnAndRow) {
    for (bool frozen : {false, true}) {
        // The pair is rows first, then columns: two frozen rows and three frozen columns.
        if (frozen) sheet().freeze = std::pair<std::uint32_t, std::uint32_t>{2, 3};
        scroll_to(1e9f, 1e9f);
        frame();
        // The limit is the same with and without frozen panes, because the scroll position counts
        // from the first line after the frozen ones. The same 16364 columns of scroll therefore
        // bring column index 16364 to the front without a freeze and 16367 with three frozen
        // columns.
        EXPECT_EQ(app.view(), (orlith_ui::SheetView{16364 * 64.0f, 1048536 * 20.0f})) << frozen;
        const auto& geo = *app.last_geo;
        const std::uint32_t shift_col = frozen ? 3 : 0, shift_row = frozen ? 2 : 0;
        EXPECT_EQ(geo.col_at(geo.cells.min.x + geo.frozen_width + 1), 16364 + shift_col) << frozen;
        EXPECT_EQ(geo.row_at(geo.cells.min.y + geo.frozen_height + 1), 1048536 + shift_row) << frozen;
    }
}

TEST_F(GridFrame, ZoomGoesToTheTargetInOneFrameWithoutAnimation) {
    struct Case {
        const char* what;
        bool animations, screenshot;
    };
    // Either condition alone makes the zoom jump: the second case has animations on, but a pending
    // screenshot must not catch a half-finished glide.
    for (auto c : {Case{"animations off", false, false}, Case{"a screenshot waiting", true, true}}) {
        app.state.animations = c.animations;
        app.shots.pending_shots.clear();
        if (c.screenshot) app.shots.pending_shots.push_back({.id = 1});
        sheet().zoom = 100;
        // Drops the glide of the previous case, so that each one starts at rest from 100 percent.
        app.zoom_glide.reset();
        pointer_at(300, 300);
        ctx.input.zoom_factor = static_cast<float>(std::exp(0.3));
        frame();
        EXPECT_EQ(sheet().zoom, 170) << c.what;
    }
}

TEST_F(GridFrame, OneGlideLeavesOneZoomUndoStep) {
    // Puts an unrelated entry on the undo stack first, which shows that merging the zoom steps
    // leaves it alone.
    ASSERT_TRUE(app.session.run("cell.set", {{"cell", "A1"}, {"input", "1"}}));
    pointer_at(300, 300);
    // Given for one frame only: frame() sets the factor back to 1, and the later frames just carry
    // the glide on. The time step is not reset and drives each of them.
    ctx.input.zoom_factor = static_cast<float>(std::exp(0.3));
    ctx.input.time_step = 1.0f / 60;
    int frames = 0;
    // The test for frame 0 comes first because zoom_glide may be empty until a frame has started
    // the glide. The bound of 100 ends the loop if the glide never settles.
    for (; frames < 100 && (frames == 0 || app.zoom_glide->gliding); ++frames) frame();
    EXPECT_GT(frames, 2) << "the glide takes several frames";
    EXPECT_EQ(sheet().zoom, 170);
    // One entry for the cell and one for the zoom, however many frames the glide took.
    ASSERT_EQ(doc().undo.size(), 2u);
    EXPECT_EQ(doc().undo.back().label, "Zoom");
    EXPECT_EQ(doc().undo.back().wb->sheet(0)->zoom, 100) << "undo returns to where the glide began";
}

TEST_F(GridFrame, AZoomFromElsewhereStopsTheGlide) {
    pointer_at(300, 300);
    ctx.input.zoom_factor = static_cast<float>(std::exp(0.3));
    ctx.input.time_step = 1.0f / 60;
    frame();
    ASSERT_TRUE(app.zoom_glide->gliding);
    // Sets the zoom in the middle of the glide. The next frames have to notice the foreign value
    // and give up their own target, or 85 would be overwritten.
    ASSERT_TRUE(app.session.run("view.zoom", {{"percent", 85}}));
    frame();
    frame();
    EXPECT_EQ(sheet().zoom, 85);
    EXPECT_FALSE(app.zoom_glide->gliding);
}

TEST(CoalesceLastUndo, MergesOnlyTwoEntriesOfOneLabel) {
    struct Case {
        std::vector<const char*> labels;
        std::size_t left;
    };
    // Different labels stay apart, and a stack with fewer than two entries is left as it is.
    const Case cases[] = {{{"Zoom", "Zoom"}, 1}, {{"Enter Cell", "Zoom"}, 2}, {{"Zoom"}, 1}, {{}, 0}};
    for (const auto& c : cases) {
        orlith_engine::Session session;
        session.new_workbook();
        auto& undo = session.active_doc()->undo;
        for (const char* label : c.labels) undo.push_back({label, {}, session.active_doc()->wb, {}, {}});
        grid::coalesce_last_undo(session);
        EXPECT_EQ(undo.size(), c.left) << c.labels.size();
    }
}

TEST_F(GridFrame, RevealBringsTheTargetCellIntoView) {
    using orlith_core::addr::CellRef;
    struct Case {
        const char* what;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> freeze;
        const char* selection;
        const char* active;
        bool extend;
        std::optional<CellRef> pointing;
        orlith_ui::SheetView from, to;
    };
    // For row 101 the bottom edge lies at 1616 points; less the 579 visible and plus 2 to spare,
    // that is 1039 points or 1298.75 units. Going up, the row's top edge is the goal: B3 has two
    // rows of 20 units above it, hence 40. With extend set, the corner opposite the active cell is
    // revealed, B101 and not B2.
    const Case cases[] = {
        // 600 high with a 21-point heading: 579 points show; row 100 ends at 101 × 16 points.
        {"below", std::nullopt, "B101", "B101", false, std::nullopt, {0, 0}, {0, (101 * 16 - 579 + 2) / 0.8f}},
        {"above", std::nullopt, "B3", "B3", false, std::nullopt, {0, 500}, {0, 40}},
        {"a frozen row scrolls nothing", std::pair{5u, 0u}, "B3", "B3", false, std::nullopt, {0, 500}, {0, 500}},
        {"the moving corner", std::nullopt, "B2:B101", "B2", true, std::nullopt, {0, 0},
         {0, (101 * 16 - 579 + 2) / 0.8f}},
        {"a pointing anchor wins", std::nullopt, "B2", "B2", false, CellRef{2, 1}, {0, 500}, {0, 40}},
    };
    for (const auto& c : cases) {
        sheet().freeze = c.freeze;
        ASSERT_TRUE(app.session.run("selection.set", {{"range", c.selection}, {"active", c.active}}));
        // Removes the editor of an earlier case, whose pointing anchor would otherwise win over
        // the selection.
        app.editor.reset();
        if (c.pointing) {
            app.editor.emplace();
            app.editor->point_anchor = c.pointing;
        }
        scroll_to(c.from.scroll_x, c.from.scroll_y);
        app.grid.reveal_active = true;
        app.grid.reveal_extend = c.extend;
        frame();
        EXPECT_NEAR(app.view().scroll_y, c.to.scroll_y, 0.01) << c.what;
        // Both requests hold for one frame and are cleared even when nothing had to scroll; a
        // request left standing would pull the view back after the user scrolls away.
        EXPECT_FALSE(app.grid.reveal_active);
        EXPECT_FALSE(app.grid.reveal_extend);
    }
}

TEST_F(GridFrame, AWideCellScrollsOnlyUntilItsLeftEdgeShows) {
    // At 0.8 points per unit column D is 1600 points wide and cannot fit in the view. Scrolling on
    // to its right edge would push the start of the cell out of sight, so the view stops at the
    // three columns of 64 units before it.
    sheet().cols.make_mut()[3].size = 2000;
    ASSERT_TRUE(app.session.run("selection.set", {{"range", "D1"}}));
    app.grid.reveal_active = true;
    frame();
    EXPECT_EQ(app.view().scroll_x, 3 * 64.0f);
}

TEST_F(GridFrame, TheStripKeepsFourteenPointsBesideTheGrid) {
    frame();
    EXPECT_EQ(app.grid_rect, (gui::Rect{{0, 0}, {800, 600}}));
    const auto* first = std::get_if<gui::shape::Rectangle>(&painter.shapes().front().kind);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rect, (gui::Rect{{800, 0}, {814, 600}})) << "the background is filled only beside the cells";
    sheet().right_to_left = true;
    frame();
    EXPECT_EQ(app.grid_rect, (gui::Rect{{14, 0}, {814, 600}}));
    const auto& geo = *app.last_geo;
    EXPECT_EQ(app.cells_rect, (gui::Rect{{14, geo.cells.min.y}, {814 - geo.row_header_width, 600}}))
        << "the cells lie mirrored, the row headings at the right";

    // The region is narrower than the strip itself, and the sheet still runs right to left. The
    // grid's width has to end at 0 and not go negative, and the strip must stay inside the ten
    // points there are.
    frame({{0, 0}, {10, 600}});
    EXPECT_EQ(app.grid_rect->width(), 0);
    for (const auto& shape : painter.shapes()) {
        const auto* r = std::get_if<gui::shape::Rectangle>(&shape.kind);
        ASSERT_NE(r, nullptr) << "only the scroll bar is drawn";
        EXPECT_GE(r->rect.min.x, 0);
        EXPECT_LE(r->rect.max.x, 10);
    }
}

TEST_F(GridFrame, FrozenPanesPaintFourQuadrantsWithFreezeLines) {
    sheet().freeze = std::pair<std::uint32_t, std::uint32_t>{2, 3};
    scroll_to(640, 200);
    frame();
    const auto& geo = *app.last_geo;
    const auto panes = grid::quadrants(geo);
    ASSERT_EQ(panes.size(), 4u);
    // The freeze lines: three columns of 64 and two rows of 20 units from the corner of the cells,
    // in points.
    const float sx = geo.cells.min.x + 3 * 64 * 0.8f, sy = geo.cells.min.y + 2 * 20 * 0.8f;
    struct Expect {
        std::uint32_t first_row, first_col;
        gui::Rect rect;
    };
    // The scrolled pane comes first and the frozen corner last. Scrolling by 640 and 200 units
    // passes ten columns and ten rows, so the scrolled panes start at column 3 + 10 = 13 and row 2
    // + 10 = 12.
    const Expect expected[] = {{12, 13, {{sx, sy}, geo.cells.max}},
                               {0, 13, {{sx, geo.cells.min.y}, {geo.cells.max.x, sy}}},
                               {12, 0, {{geo.cells.min.x, sy}, {sx, geo.cells.max.y}}},
                               {0, 0, {geo.cells.min, {sx, sy}}}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(panes[i].first_row, expected[i].first_row) << i;
        EXPECT_EQ(panes[i].first_col, expected[i].first_col) << i;
        EXPECT_EQ(panes[i].rect, expected[i].rect) << i;
    }
    EXPECT_EQ(panes[1].last_row, 1u);
    EXPECT_EQ(panes[2].last_col, 2u);
    for (const auto& pane : panes) {
        const bool painted = std::any_of(painter.shapes().begin(), painter.shapes().end(),
                                         [&](const gui::Shape& shape) { return shape.clip == pane.rect; });
        EXPECT_TRUE(painted) << "each pane's cells are painted clipped to it";
    }

    int freeze_lines = 0;
    for (const auto& line : shapes_of<gui::shape::Line>()) {
        // The colour tells the freeze lines from the other lines painted in the frame.
        if (line.color != gui::Rgba::opaque(0x969696)) continue;
        ++freeze_lines;
        EXPECT_TRUE((line.from.y == sy && line.to.y == sy) || (line.from.x == sx && line.to.x == sx));
    }
    EXPECT_EQ(freeze_lines, 2);
}

TEST_F(GridFrame, TheCopyMarqueeKeepsTimeOnlyWhileSomethingIsCopied) {
    ctx.input.time = 1.0;
    frame();
    EXPECT_EQ(app.copy_phase, 0);
    ASSERT_TRUE(app.session.run("edit.copy", {{"range", "A1"}}));
    // The frame before moved the clock on by a sixtieth of a second, so it is set back to get an
    // exact phase: 1 / 0.12 is 8.33, and modulo 8 that leaves 0.33.
    ctx.input.time = 1.0;
    frame();
    EXPECT_NEAR(app.copy_phase, std::fmod(1.0 / 0.12, 8), 1e-4);
    // The marquee moves without input, so the frame has to ask for the next repaint itself.
    EXPECT_TRUE(ctx.repaint->deadline().has_value());
}

}  // namespace
