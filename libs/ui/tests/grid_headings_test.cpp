/*
 * Paints frames through the GridFrame fixture and inspects the resulting shapes to check the row
 * and column headings. A test changes the sheet, the selection or the gesture, calls frame(), and
 * then looks up texts, rectangles and lines. Expected positions come from app.last_geo, read after
 * frame() so that it describes the layout just painted. Labels are found by their text, and the
 * tint behind one is found from the rectangles that contain its position.
 */
#include <string>

#include "grid_frame_fixture.h"
#include "orlith_ui/grid/headings.h"

namespace {

namespace gui = orlith_ui::gui;
namespace grid = orlith_ui::grid;

// The fill painted under a heading's label: the last rectangle covering its centre.
class Headings : public GridFrame {
protected:
    // Walks the rectangles in paint order and keeps overwriting the result, so the topmost fill
    // wins. The result stays empty when no filled rectangle contains the label.
    std::optional<gui::Rgba> fill_under(const gui::shape::Text& label) const {
        std::optional<gui::Rgba> fill;
        for (const auto& r : shapes_of<gui::shape::Rectangle>()) {
            // The comparisons are strict, so a rectangle that merely touches the label's position
            // with its edge does not count.
            const bool under = r.rect.min.x < label.pos.x && label.pos.x < r.rect.max.x && r.rect.min.y < label.pos.y &&
                               label.pos.y < r.rect.max.y;
            if (under && r.fill) fill = r.fill;
        }
        return fill;
    }
    gui::shape::Text label(const std::string& text) const {
        auto found = texts(text);
        // A missing or doubled label is recorded as a failure, but the test carries on. An empty
        // text is returned when nothing was found, which keeps front() off an empty list.
        EXPECT_EQ(found.size(), 1u) << text;
        return found.empty() ? gui::shape::Text{} : found.front();
    }
};

TEST_F(Headings, AColumnSharedByTwoPanesIsLabelledOnce) {
    // The pair is rows, then columns. Two frozen rows and no frozen columns put column A in both
    // the upper and the lower pane, while row 1 lies in the frozen pane and row 3 is the first row
    // below it.
    sheet().freeze = std::pair<std::uint32_t, std::uint32_t>{2, 0};
    frame();
    EXPECT_EQ(texts("A").size(), 1u);
    EXPECT_EQ(texts("1").size(), 1u);
    EXPECT_EQ(texts("3").size(), 1u);
}

TEST_F(Headings, TheSelectionTintsTheHeadingsItTouches) {
    struct Case {
        const char* range;
        std::vector<std::pair<const char*, gui::Rgba>> fills;
        std::vector<const char*> plain;
    };
    // A heading whose entire line is selected gets the stronger header_selected fill, and a
    // heading the selection merely crosses gets header_highlight. B:B therefore selects B and
    // highlights rows as far apart as 1 and 30. The label colour is the same for both fills.
    const Case cases[] = {
        {"B2:C3",
         {{"B", tokens.header_highlight}, {"C", tokens.header_highlight}, {"2", tokens.header_highlight},
          {"3", tokens.header_highlight}},
         {"A", "D", "1", "4"}},
        {"B:B", {{"B", tokens.header_selected}, {"1", tokens.header_highlight}, {"30", tokens.header_highlight}},
         {"A", "C"}},
        {"2:2", {{"2", tokens.header_selected}, {"A", tokens.header_highlight}, {"K", tokens.header_highlight}},
         {"1", "3"}},
    };
    for (const auto& c : cases) {
        // Stops the test if the command fails, since the frame would then show the previous
        // selection.
        ASSERT_TRUE(app.session.run("selection.set", {{"range", c.range}}));
        frame();
        for (const auto& [text, fill] : c.fills) {
            EXPECT_EQ(fill_under(label(text)), fill) << c.range << " " << text;
            EXPECT_EQ(label(text).color, tokens.header_highlight_text) << c.range << " " << text;
        }
        for (const char* text : c.plain) {
            EXPECT_EQ(fill_under(label(text)), tokens.header_bg) << c.range << " " << text;
            EXPECT_EQ(label(text).color, tokens.header_text) << c.range << " " << text;
        }
    }
    // The accent edge runs along the cells: under column B, one point above them.
    ASSERT_TRUE(app.session.run("selection.set", {{"range", "B2"}}));
    frame();
    const auto& geo = *app.last_geo;
    int edges = 0;
    for (const auto& line : shapes_of<gui::shape::Line>())
        if (line.color == tokens.accent && line.width == 2) {
            ++edges;
            // The line must span exactly column B, from its left edge geo.x(1) to the left edge of
            // C, geo.x(2).
            const bool under_b = line.from == gui::Vec2{geo.x(1), geo.cells.min.y - 1} && line.to.x == geo.x(2);
            // The row counterpart stands one point left of the cells and spans exactly row 2.
            const bool beside_2 = line.from == gui::Vec2{geo.cells.min.x - 1, geo.y(1)} && line.to.y == geo.y(2);
            EXPECT_TRUE(under_b || beside_2);
        }
    // One edge for the column and one for the row. The count also catches an edge that is missing
    // or drawn twice.
    EXPECT_EQ(edges, 2);
}

TEST_F(Headings, LabelsFollowTheZoomWithinLimits) {
    struct Case {
        std::uint16_t zoom;
        float points;
    };
    // The size is 11.5 points at 100 %. Plain scaling would give 5.75 at 50 % and 23 at 200 %, but
    // the expected sizes stop at 8.625, which is 0.75 * 11.5, and at 16.
    for (auto c : {Case{50, 8.625f}, Case{100, 11.5f}, Case{200, 16}}) {
        sheet().zoom = c.zoom;
        frame();
        EXPECT_FLOAT_EQ(label("A").font.size, c.points) << c.zoom;
        EXPECT_EQ(label("A").font.family, "ui");
    }
}

TEST_F(Headings, AHiddenColumnHasNoHeading) {
    sheet().cols.make_mut()[2].hidden = true;
    frame();
    EXPECT_TRUE(texts("C").empty());
    const auto& geo = *app.last_geo;
    // Labels are centred: half of a 64 pixel column is 32, times the 0.8 scale.
    EXPECT_EQ(label("D").pos.x, geo.x(3) + 32 * 0.8f) << "the next column starts where C would have";
}

TEST_F(Headings, TheFreezeGripsMarkTheBoundary) {
    // The grips are expected without frozen panes too, where they sit at the corner of the cells.
    // With two rows and three columns frozen they move to the frozen boundary.
    for (bool frozen : {false, true}) {
        if (frozen) sheet().freeze = std::pair<std::uint32_t, std::uint32_t>{2, 3};
        frame();
        const auto& geo = *app.last_geo;
        const float xf = geo.cells.min.x + geo.frozen_width, yf = geo.cells.min.y + geo.frozen_height;
        std::vector<gui::Rect> grips;
        for (const auto& r : shapes_of<gui::shape::Rectangle>())
            if (r.fill == gui::Rgba::opaque(0x969696)) grips.push_back(r.rect);
        // The checks below index the list, so a wrong count has to stop the test here. They also
        // rely on the paint order: the column grip first, then the row grip.
        ASSERT_EQ(grips.size(), 2u) << frozen;
        EXPECT_EQ((grips[0].min.x + grips[0].max.x) / 2, xf) << frozen;
        EXPECT_EQ(grips[0].width(), 3) << frozen;
        EXPECT_EQ((grips[1].min.y + grips[1].max.y) / 2, yf) << frozen;
        EXPECT_EQ(grips[1].height(), 3) << frozen;
    }
}

TEST_F(Headings, AFreezeDragShowsWhereItLands) {
    // Sets the gesture directly instead of simulating a press and a drag.
    app.grid.gesture = orlith_ui::grid::GridGesture::Freeze{.columns = true, .active = true, .boundary = 2};
    frame();
    const auto& geo = *app.last_geo;
    // Boundary 2 lies after two default columns: 2 * 64 pixels * 0.8 = 102.4 points right of where
    // the cells start.
    const float x = geo.cells.min.x + 2 * 64 * 0.8f;
    int previews = 0;
    for (const auto& line : shapes_of<gui::shape::Line>())
        if (line.color == tokens.accent && line.from.x == x && line.to.x == x && line.to.y == geo.cells.max.y) ++previews;
    EXPECT_EQ(previews, 1);
}

TEST_F(Headings, ARightToLeftSheetMirrorsTheHeadings) {
    sheet().right_to_left = true;
    frame();
    const auto& geo = *app.last_geo;
    // Sum of the left and right edges. Subtracting an x from it reflects that x across the middle
    // of the grid, which is needed because geo.x() still gives the left-to-right position.
    const float axis = geo.rect.min.x + geo.rect.max.x;
    EXPECT_FLOAT_EQ(label("A").pos.x, axis - (geo.x(0) + 32 * 0.8f));
    EXPECT_GT(label("1").pos.x, label("A").pos.x) << "row numbers stand at the right";
}

}  // namespace
