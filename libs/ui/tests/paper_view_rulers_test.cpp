/*
 * Checks the rulers along the page view at two levels. The RulerSegment tests paint a single
 * page's stretch straight into a painter, with hand-picked positions and scales, and examine
 * rectangles, labels and ticks. The RulerPaint tests run whole frames and search the resulting
 * shapes for bands, borders, labels and header and footer markers, in both reading directions.
 * Expected places there are derived from the page geometry of the same frame, so a frame has to
 * run before they are computed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "page_layout_fixture.h"
#include "orlith_ui/paper_view/rulers.h"

namespace {

namespace gui = orlith_ui::gui;
namespace paper_view = orlith_ui::paper_view;

// Copies out the shapes of one kind and keeps their painting order, which the tests rely on when
// they index the result.
template <typename S>
std::vector<S> shapes_in(const gui::Painter& painter) {
    std::vector<S> found;
    for (const auto& shape : painter.shapes())
        if (const auto* s = std::get_if<S>(&shape.kind)) found.push_back(*s);
    return found;
}

// Labels count from print_from, not from the page's edge: at 76.8 points per inch the "1" stands
// at 10 + 76.8 = 86.8. When units get narrow, labels are thinned out: at 7.68 points only each
// third number is written, 23.04 points apart. At 1.9 points neither labels nor ticks remain.
TEST(RulerSegment, TicksAndLabelsFollowTheUnitOnScreen) {
    struct Case {
        const char* name;
        double unit;
        bool inches;
        std::vector<std::string> labels;  // the first ones, at their unit's position
        int label_every;
        std::set<float> tick_lengths;
    };
    const Case cases[] = {
        {"inches at 100 %", 76.8, true, {"1", "2", "3"}, 1, {6.0f, 4.0f, 2.5f}},
        {"inches at 10 %", 7.68, true, {"3", "6", "9"}, 3, {6.0f}},
        {"centimetres", 76.8 / 2.54, false, {"1", "2", "3"}, 1, {6.0f, 2.5f}},
        {"too small for ticks", 1.9, true, {}, 1, {}},
    };
    const auto tokens = orlith_ui::theme::Tokens::get(gui::Context{});
    for (const Case& c : cases) {
        gui::Painter painter({{0, 0}, {700, 18}});
        // The page starts at -40, left of the band, and its rectangle is expected at full length
        // all the same; the printable part is painted second, on top of it.
        const paper_view::RulerSegment segment{
            .band = {{0, 0}, {700, 18}}, .page_from = -40, .page_to = 640, .print_from = 10, .print_to = 600};
        paper_view::paint_ruler_segment(painter, segment, paper_view::RulerScale::make(c.unit, c.inches), tokens);

        const auto rects = shapes_in<gui::shape::Rectangle>(painter);
        ASSERT_EQ(rects.size(), 2u) << c.name;
        EXPECT_EQ(rects[0].rect, (gui::Rect{{-40, 2}, {640, 16}})) << c.name;
        EXPECT_EQ(rects[0].fill, tokens.header_highlight) << c.name;
        EXPECT_EQ(rects[1].rect, (gui::Rect{{10, 2}, {600, 16}})) << c.name;
        EXPECT_EQ(rects[1].fill, tokens.header_bg) << c.name;

        const auto texts = shapes_in<gui::shape::Text>(painter);
        // At least, not exactly, because a case lists just the first labels.
        ASSERT_GE(texts.size(), c.labels.size()) << c.name;
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.labels[i]) << c.name;
            const double number = static_cast<double>(i + 1) * c.label_every;
            EXPECT_NEAR(texts[i].pos.x, 10 + number * c.unit, 1e-3) << c.name;
            EXPECT_EQ(texts[i].pos.y, 9) << c.name;
        }
        // Comparing the whole set makes a missing length fail as well as an extra one. Exact
        // floats work here, since 16 minus 6, 4 or 2.5 has no rounding error.
        std::set<float> lengths;
        for (const auto& line : shapes_in<gui::shape::Line>(painter)) {
            EXPECT_EQ(line.from.y, 16) << c.name << ": ticks hang from the edge towards the cells";
            // Ticks stop where the printable part ends, at 600, with half a point of slack.
            EXPECT_LE(line.from.x, 600.5f) << c.name;
            lengths.insert(line.from.y - line.to.y);
        }
        EXPECT_EQ(lengths, c.tick_lengths) << c.name;
    }
}

// At 10 points per unit the page spans ten million units, yet the painter may hold just the two
// rectangles and 4001 further shapes. The cap keeps the work of a frame bounded however long the
// page is.
TEST(RulerSegment, TicksAreCappedPerPage) {
    gui::Painter painter({{0, 0}, {18, 1e9f}});
    const paper_view::RulerSegment segment{
        .band = {{0, 0}, {18, 1e9f}}, .horizontal = false, .page_to = 1e8f, .print_to = 1e8f};
    paper_view::paint_ruler_segment(painter, segment, paper_view::RulerScale::make(10, false), {});
    EXPECT_EQ(painter.len(), 2u + 4001u);
}

// Shapes of the frame's painter.
class RulerPaint : public RulerFrame {
protected:
    bool has_fill(gui::Rect r, gui::Rgba colour) const {
        const auto rects = shapes_of<gui::shape::Rectangle>();
        return std::any_of(rects.begin(), rects.end(), [&](const auto& s) { return s.rect == r && s.fill == colour; });
    }
    std::vector<gui::shape::Line> lines_in(gui::Rgba colour) const {
        std::vector<gui::shape::Line> found;
        for (const auto& l : shapes_of<gui::shape::Line>())
            if (l.color == colour) found.push_back(l);
        return found;
    }
};

// Right to left, the side ruler moves to the right edge, and horizontal places are mirrored while
// vertical ones stay as they are.
TEST_F(RulerPaint, BandsBordersLabelsAndHeaderMarkersLieAlongTheGridArea) {
    struct Case {
        bool rtl;
        gui::Rect top, side;
        float border_x;
    };
    const Case cases[] = {
        {false, {{0, 0}, {800, 18}}, {{0, 0}, {18, 600}}, 17.5f},
        {true, {{14, 0}, {814, 18}}, {{796, 0}, {814, 600}}, 796.5f},
    };
    for (const Case& c : cases) {
        sheet().right_to_left = c.rtl;
        frame();
        ASSERT_TRUE(geo().page);
        EXPECT_TRUE(has_fill(c.top, tokens.bg)) << c.rtl;
        EXPECT_TRUE(has_fill(c.side, tokens.bg)) << c.rtl;
        const auto borders = lines_in(tokens.header_line);
        ASSERT_GE(borders.size(), 2u) << c.rtl;
        // Taken from the end of the list because other lines of the same colour may come earlier;
        // the top ruler's border is followed by the side ruler's. Each lies half a point inside
        // the inner edge of its 18-point band, such as 18 - 0.5 = 17.5.
        EXPECT_EQ(borders[borders.size() - 2].from.y, 17.5f) << c.rtl;
        EXPECT_EQ(borders.back().from.x, c.border_x) << c.rtl;

        // Both rulers write a "1", so they are told apart by the middle line each one centres its
        // labels on: y = 9 on top, x = 9 or 805 at the side.
        const auto one = texts("1");
        const auto on_top = std::find_if(one.begin(), one.end(), [](const auto& t) { return t.pos.y == 9; });
        const float side_middle = (c.side.min.x + c.side.max.x) / 2;
        const auto on_side =
            std::find_if(one.begin(), one.end(), [&](const auto& t) { return t.pos.x == side_middle; });
        ASSERT_NE(on_top, one.end()) << c.rtl;
        ASSERT_NE(on_side, one.end()) << c.rtl;
        // The sum of both edges mirrors a position: x becomes axis - x.
        const float axis = geo().rect.min.x + geo().rect.max.x;
        const float across = print_left() + 76.8f;
        EXPECT_NEAR(on_top->pos.x, c.rtl ? axis - across : across, 1e-3) << c.rtl;
        EXPECT_NEAR(on_side->pos.y, page_top_plus(pages().margins_tb.first) + 76.8f, 1e-3) << c.rtl;

        std::vector<gui::shape::Polygon> markers;
        for (const auto& p : shapes_of<gui::shape::Polygon>())
            if (p.color == tokens.header_text) markers.push_back(p);
        ASSERT_GE(markers.size(), 2u) << c.rtl;
        // A marker is a triangle with its base 2 points in from the outer edge and its tip 6
        // points nearer the cells: 2 and 8 left to right, 812 and 806 right to left.
        const float base = c.rtl ? c.side.max.x - 2 : c.side.min.x + 2;
        const float tip = c.rtl ? base - 6 : base + 6;
        const float header_y = page_top_plus(pages().hf_margins.first);
        // The footer distance counts up from the bottom edge of the paper, hence the subtraction.
        const float footer_y = page_top_plus(pages().paper.second - pages().hf_margins.second);
        EXPECT_EQ(markers[0].points, (std::vector<gui::Vec2>{{base, header_y - 3.5f}, {tip, header_y},
                                                             {base, header_y + 3.5f}}))
            << c.rtl;
        // The tip is the middle one of the three points, and its height marks the footer line.
        EXPECT_NEAR(markers[1].points[1].y, footer_y, 1e-3) << c.rtl;
    }
}

// The band is 18 points thick, so a grid area of 17 cannot hold it. Absence is shown by what the
// test above finds: a border at 17.5 and markers in header_text.
TEST_F(RulerPaint, NothingIsPaintedWithoutTheBand) {
    struct Case {
        const char* name;
        bool hidden, headings;
        float height;
    };
    const Case cases[] = {
        {"hidden, headings pushing the cells down", true, true, 600},
        {"a grid area lower than the band", false, false, 17},
    };
    for (const Case& c : cases) {
        app.session.ruler_hidden = c.hidden;
        sheet().show_headings = c.headings;
        frame({{0, 0}, {814, c.height}});
        for (const auto& l : shapes_of<gui::shape::Line>()) EXPECT_NE(l.from.y, 17.5f) << c.name;
        for (const auto& p : shapes_of<gui::shape::Polygon>()) EXPECT_NE(p.color, tokens.header_text) << c.name;
    }
}

}  // namespace
