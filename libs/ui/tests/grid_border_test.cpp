/*
 * Paints one border into a bare painter and compares the resulting shapes as text. drawn turns
 * lines, paths and circles into short strings in painting order, so a table can state what a style
 * looks like. The horizontal cases run from 0 to 10 at y 10, and one vertical case checks that the
 * double line is offset sideways.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "orlith_ui/grid/border.h"

namespace {

using orlith_model::style::BorderStyle;
using namespace orlith_ui::gui;

// The shapes as text: "line w1 0,10-10,10", "path w2 0,10-4,10", "dot 2,10".
std::string drawn(Vec2 from, Vec2 to, BorderStyle style) {
    Painter p({{0, 0}, {100, 100}});
    orlith_ui::grid::paint_border(p, from, to, style, Rgba::opaque(0));
    std::ostringstream out;
    for (const Shape& s : p.shapes()) {
        if (auto* l = std::get_if<shape::Line>(&s.kind))
            out << "line w" << l->width << " " << l->from.x << "," << l->from.y << "-" << l->to.x << "," << l->to.y << "; ";
        else if (auto* path = std::get_if<shape::Path>(&s.kind))
            out << "path w" << path->width << " " << path->points.front().x << "-" << path->points.back().x << "; ";
        else if (auto* c = std::get_if<shape::Circle>(&s.kind))
            out << "dot" << c->radius << " " << c->centre.x << "; ";
    }
    return out.str();
}

TEST(GridBorder, EachLineStyleDrawsItsShapes) {
    struct Case {
        BorderStyle style;
        const char* shapes;
    };
    // Dashes are 4 long with gaps of 2, giving 0-4 and 6-10. Dots stand every 2 units with both
    // ends included, so a length of 10 takes six. The medium styles keep the dash lengths and
    // double the width.
    const Case horizontal[] = {
        {BorderStyle::None, "line w0 0,10-10,10; "},
        {BorderStyle::Thin, "line w1 0,10-10,10; "},
        {BorderStyle::Medium, "line w2 0,10-10,10; "},
        {BorderStyle::Thick, "line w3 0,10-10,10; "},
        {BorderStyle::Double, "line w1 0,8.5-10,8.5; line w1 0,11.5-10,11.5; "},
        {BorderStyle::Hair, "dot0.5 0; dot0.5 2; dot0.5 4; dot0.5 6; dot0.5 8; dot0.5 10; "},
        {BorderStyle::Dotted, "dot0.5 0; dot0.5 2; dot0.5 4; dot0.5 6; dot0.5 8; dot0.5 10; "},
        {BorderStyle::Dashed, "path w1 0-4; path w1 6-10; "},
        {BorderStyle::DashDot, "path w1 0-4; path w1 6-10; "},
        {BorderStyle::DashDotDot, "path w1 0-4; path w1 6-10; "},
        {BorderStyle::MediumDashed, "path w2 0-4; path w2 6-10; "},
        {BorderStyle::MediumDashDot, "path w2 0-4; path w2 6-10; "},
        {BorderStyle::MediumDashDotDot, "path w2 0-4; path w2 6-10; "},
        {BorderStyle::SlantDashDot, "path w2 0-4; path w2 6-10; "},
    };
    for (const Case& c : horizontal)
        EXPECT_EQ(drawn({0, 10}, {10, 10}, c.style), c.shapes) << static_cast<int>(c.style);
    // The two lines lie 1.5 to either side of the border, across its direction: x 3.5 and 6.5
    // around 5 here, y 8.5 and 11.5 around 10 above.
    EXPECT_EQ(drawn({5, 0}, {5, 10}, BorderStyle::Double), "line w1 3.5,0-3.5,10; line w1 6.5,0-6.5,10; ");
}

}  // namespace
