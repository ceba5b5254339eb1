#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orlith_ui/gui/painter.h"
#include "orlith_ui/icons/icon.h"

namespace {

using namespace orlith_ui;
using gui::Rect;
using gui::Rgba;
using icons::Icon;

const Rgba INK = Rgba::opaque(0x242424);
const Rect SQUARE{{0, 0}, {16, 16}};  // s = 1 at the origin: points read as grid units

std::string num(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

std::string pt(gui::Vec2 p) { return num(p.x) + "," + num(p.y); }

std::string hex(Rgba c) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (std::uint8_t v : {c.r, c.g, c.b, c.a}) {
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

// One line per recorded shape: its kind, points, colour and width.
std::string describe(const gui::Shape& shape) {
    namespace s = gui::shape;
    if (const auto* r = std::get_if<s::Rectangle>(&shape.kind)) {
        std::string out = "rect " + pt(r->rect.min) + " " + num(r->rect.width()) + "x" + num(r->rect.height());
        if (r->fill) out += " fill " + hex(*r->fill);
        if (r->outline) out += " outline " + hex(*r->outline) + " w" + num(r->width);
        return out + " r" + num(r->radii.top_left);
    }
    if (const auto* l = std::get_if<s::Line>(&shape.kind))
        return "line " + pt(l->from) + " " + pt(l->to) + " " + hex(l->color) + " w" + num(l->width);
    if (const auto* p = std::get_if<s::Path>(&shape.kind)) {
        std::string out = p->closed ? "closed path" : "path";
        for (auto v : p->points) out += " " + pt(v);
        return out + " " + hex(p->color) + " w" + num(p->width);
    }
    if (const auto* p = std::get_if<s::Polygon>(&shape.kind)) {
        std::string out = "poly";
        for (auto v : p->points) out += " " + pt(v);
        return out + " " + hex(p->color);
    }
    if (const auto* c = std::get_if<s::Circle>(&shape.kind)) {
        if (c->ring_width)
            return "ring " + pt(c->centre) + " r" + num(c->radius) + " " + hex(c->color) + " w" + num(*c->ring_width);
        return "disc " + pt(c->centre) + " r" + num(c->radius) + " " + hex(c->color);
    }
    if (const auto* c = std::get_if<s::Cubic>(&shape.kind))
        return "curve " + pt(c->p0) + " " + pt(c->p1) + " " + pt(c->p2) + " " + pt(c->p3) + " " + hex(c->color) +
               " w" + num(c->width);
    if (const auto* t = std::get_if<s::Text>(&shape.kind))
        return "text \"" + t->text + "\" " + t->font.family + " " + num(t->font.size) + " at " + pt(t->pos) +
               " anchor " + pt(t->anchor) + " " + hex(t->color);
    return "other";
}

std::vector<gui::Shape> draw(Icon icon, Rect rect = SQUARE, Rgba color = INK) {
    gui::Painter painter({{-1000, -1000}, {1000, 1000}});
    icons::paint(painter, rect, icon, color);
    return {painter.shapes().begin(), painter.shapes().end()};
}

std::string described(Icon icon, Rect rect = SQUARE, Rgba color = INK) {
    std::string out;
    for (const auto& shape : draw(icon, rect, color)) out += describe(shape) + "\n";
    return out;
}

Icon nth(int number) { return static_cast<Icon>(number); }

TEST(Icons, DrawingsGivenInFullRecordTheirShapes) {
    struct Case {
        Icon icon;
        const char* shapes;
    };
    const Case cases[] = {
        {Icon::Paste,
         "rect 3,2.5 9x12 fill #C89B5CFF r1\n"
         "rect 5,1.5 5x2.5 fill #8A8A8AFF r1\n"
         "rect 6.5,6 7.5x9 fill #FFFFFFFF r1\n"
         "rect 7,6.5 6.5x8 outline #242424FF w1 r0.5\n"
         "line 8,8.5 12.5,8.5 #10101073 w1.15\n"
         "line 8,10.5 12.5,10.5 #10101073 w1.15\n"
         "line 8,12.5 12.5,12.5 #10101073 w1.15\n"},
        {Icon::Cut,
         "ring 5,12 r1.5 #242424FF w1\n"
         "ring 11,12 r1.5 #242424FF w1\n"
         "line 6.3,10.6 11.5,2 #242424FF w1.15\n"
         "line 9.7,10.6 4.5,2 #242424FF w1.15\n"},
        {Icon::AlignCenter,
         "line 2,3.5 14,3.5 #242424FF w1.15\n"
         "line 4,6.5 12,6.5 #242424FF w1.15\n"
         "line 2,9.5 14,9.5 #242424FF w1.15\n"
         "line 4,12.5 12,12.5 #242424FF w1.15\n"},
        {Icon::IndentIncrease,
         "line 2,3.5 14,3.5 #242424FF w1.15\n"
         "line 7,6.5 14,6.5 #242424FF w1.15\n"
         "line 7,9.5 14,9.5 #242424FF w1.15\n"
         "line 2,12.5 14,12.5 #242424FF w1.15\n"
         "poly 2,6 5,8 2,10 #2B7CD3FF\n"},
        {Icon::IndentDecrease,
         "line 2,3.5 14,3.5 #242424FF w1.15\n"
         "line 7,6.5 14,6.5 #242424FF w1.15\n"
         "line 7,9.5 14,9.5 #242424FF w1.15\n"
         "line 2,12.5 14,12.5 #242424FF w1.15\n"
         "poly 5,6 2,8 5,10 #2B7CD3FF\n"},
        {Icon::Undo,
         "curve 4,7 9,3 15,6 12,12.5 #242424FF w1.2\n"
         "poly 2.5,7.5 6.5,4.5 6.5,9.5 #242424FF\n"},
        {Icon::Redo,
         "curve 12,7 7,3 1,6 4,12.5 #242424FF w1.2\n"
         "poly 13.5,7.5 9.5,4.5 9.5,9.5 #242424FF\n"},
        {Icon::Header,
         "rect 4,2 8x12 outline #242424FF w1 r0.5\n"
         "rect 4.5,2.5 7x2.5 fill #2B7CD3FF r1\n"
         "line 5.5,7 10.5,7 #10101073 w1.15\n"
         "line 5.5,9.5 10.5,9.5 #10101073 w1.15\n"},
        {Icon::Footer,
         "rect 4,2 8x12 outline #242424FF w1 r0.5\n"
         "rect 4.5,11 7x2.5 fill #2B7CD3FF r1\n"
         "line 5.5,4.5 10.5,4.5 #10101073 w1.15\n"
         "line 5.5,7 10.5,7 #10101073 w1.15\n"},
        {Icon::DecimalDecrease,
         "text \".00\" cell 6.5 at 6,5 anchor 0.5,0.5 #242424FF\n"
         "text \".0\" cell 6.5 at 11,11 anchor 0.5,0.5 #242424FF\n"
         "line 2,12 5.5,12 #2B7CD3FF w1.15\n"
         "poly 7,12 5.2,10.6 5.2,13.4 #2B7CD3FF\n"},
        {Icon::Search,
         "ring 6.5,6.5 r3.5 #242424FF w1\n"
         "line 9.5,9.5 14,14 #242424FF w1.6\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(described(c.icon), c.shapes) << "icon " << static_cast<int>(c.icon);
}

TEST(Icons, DarkModeFillsTheRightHalfOfItsRing) {
    auto shapes = draw(Icon::DarkMode);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(describe(shapes[0]), "ring 8,8 r5 #242424FF w1");
    const auto& half = std::get<gui::shape::Polygon>(shapes[1].kind);
    ASSERT_EQ(half.points.size(), 13u);
    const gui::Vec2 expected[] = {{8, 2.5f}, {13.5f, 8}, {8, 13.5f}};
    const std::size_t at[] = {0, 6, 12};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(half.points[at[i]].x, expected[i].x, 1e-5);
        EXPECT_NEAR(half.points[at[i]].y, expected[i].y, 1e-5);
    }
    for (const auto& p : half.points) EXPECT_GE(p.x, 8 - 1e-5);
}

TEST(Icons, FitsTheCentredSquareOfTheRectangle) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Rect rect;
        const char* minus;
    };
    const Case cases[] = {
        {{{0, 0}, {32, 16}}, "line 11,8 21,8 #242424FF w1.3\n"},   // 8 points free each side
        {{{10, 20}, {26, nan}}, "line 13,28 23,28 #242424FF w1.3\n"},  // no height: the width
        {{{0, 0}, {8, 8}}, "line 1.5,4 6.5,4 #242424FF w1.3\n"},    // s = 0.5: no thinner
        {{{0, 0}, {48, 60}}, "line 9,30 39,30 #242424FF w2.6\n"},   // s = 3: at most twice
        {{{0, 0}, {0, 16}}, ""},
        {{{0, 0}, {nan, 16}}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(described(Icon::Minus, c.rect), c.minus) << c.rect.max.x << " x " << c.rect.max.y;
}

TEST(Icons, WidthsGrowWithTheScaleUpToTwiceButOutlinesStayOnePoint) {
    struct Case {
        float side;
        float line_1_3, stroke, handle;
    };
    const Case cases[] = {
        {8, 1.3f, 1.15f, 1.6f}, {16, 1.3f, 1.15f, 1.6f}, {24, 1.95f, 1.725f, 2.4f},
        {32, 2.6f, 2.3f, 3.2f}, {64, 2.6f, 2.3f, 3.2f},
    };
    auto width = [](Icon icon, float side, std::size_t index) {
        auto shapes = draw(icon, {{0, 0}, {side, side}});
        const auto& kind = shapes.at(index).kind;
        if (const auto* l = std::get_if<gui::shape::Line>(&kind)) return l->width;
        if (const auto* r = std::get_if<gui::shape::Rectangle>(&kind)) return r->width;
        return *std::get<gui::shape::Circle>(kind).ring_width;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_FLOAT_EQ(width(Icon::Close, c.side, 0), c.line_1_3);
        EXPECT_FLOAT_EQ(width(Icon::Paste, c.side, 4), c.stroke);
        EXPECT_FLOAT_EQ(width(Icon::Find, c.side, 1), c.handle);
        EXPECT_FLOAT_EQ(width(Icon::Copy, c.side, 1), 1);  // rectangle outline
        EXPECT_FLOAT_EQ(width(Icon::Cut, c.side, 0), 1);   // circle outline
    }
}

TEST(Icons, FadedColourScalesEveryPremultipliedChannel) {
    struct Case {
        Rgba main, faded;
    };
    const Case cases[] = {
        {{36, 36, 36, 255}, {16, 16, 16, 115}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{255, 255, 255, 255}, {115, 115, 115, 115}},
        {{100, 50, 0, 128}, {45, 23, 0, 58}},
    };
    for (const auto& c : cases) {
        auto shapes = draw(Icon::Paste, SQUARE, c.main);
        EXPECT_EQ(std::get<gui::shape::Line>(shapes.at(4).kind).color, c.faded) << hex(c.main);
    }
}

TEST(Icons, NamedLibraryIsExactAndInGalleryOrder) {
    auto named = icons::named();
    ASSERT_EQ(named.size(), 30u);
    EXPECT_EQ(named.front().name, "check");
    EXPECT_EQ(named[5].name, "line chart");
    EXPECT_EQ(named.back().name, "validation");
    for (const auto& entry : named) EXPECT_EQ(icons::by_name(entry.name), entry.icon) << entry.name;

    struct Case {
        const char* name;
        std::optional<Icon> icon;
    };
    const Case cases[] = {
        {"text", Icon::TextBox}, {"scatter", Icon::ScatterChart}, {"pie chart", Icon::PieChart},
        {"Text", std::nullopt},  {"grid", std::nullopt},          {"", std::nullopt},
        {"check ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(icons::by_name(c.name), c.icon) << '"' << c.name << '"';
}

TEST(Icons, VariantsDrawnAlikeRecordTheSameShapesAndUnusedOnesNothing) {
    const std::vector<std::vector<Icon>> groups = {
        {Icon::ColumnChart, Icon::Chart},
        {Icon::Sparklines, Icon::LineChart},
        {Icon::PaperSize, Icon::PageLayout},
        {Icon::Sheet, Icon::NormalView},
        {Icon::Find, Icon::Zoom, Icon::Search},
    };
    for (const auto& group : groups) {
        const std::string first = described(group.front());
        EXPECT_NE(first, "");
        for (Icon icon : group) EXPECT_EQ(described(icon), first) << static_cast<int>(icon);
    }
    for (Icon icon : {Icon::BordersAll, Icon::BordersNone, Icon::BordersOutside, Icon::BordersThickOutside,
                      Icon::Grid, nth(icons::ICON_COUNT), nth(255)})
        EXPECT_EQ(described(icon), "") << static_cast<int>(icon);
}

TEST(Icons, TextGlyphsUseTheCellFamiliesAtTheirScaledSize) {
    struct Case {
        Icon icon;
        const char* text;
    };
    const Rect DOUBLE{{0, 0}, {32, 32}};  // s = 2
    const Case cases[] = {
        {Icon::Bold, "text \"B\" cell-bold 24 at 16,17 anchor 0.5,0.5 #242424FF"},
        {Icon::Comma, "text \",\" cell-bold 28 at 16,14 anchor 0.5,0.5 #242424FF"},
        {Icon::Italic, "text \"I\" cell-italic 24 at 16,17 anchor 0.5,0.5 #242424FF"},
        {Icon::Fx, "text \"fx\" cell-italic 21 at 16,16 anchor 0.5,0.5 #242424FF"},
        {Icon::InsertFunction, "text \"fx\" cell-italic 22 at 16,16 anchor 0.5,0.5 #242424FF"},
        {Icon::Percent, "text \"%\" cell 22 at 16,17 anchor 0.5,0.5 #242424FF"},
        {Icon::Symbol, "text \"Ω\" cell 24 at 16,16 anchor 0.5,0.5 #242424FF"},
        {Icon::Group, "text \"+\" cell-bold 12 at 6,5 anchor 0.5,0.5 #2B7CD3FF"},
        {Icon::Ungroup, "text \"−\" cell-bold 12 at 6,5 anchor 0.5,0.5 #2B7CD3FF"},
        {Icon::Subtotal, "text \"Σ\" cell 12 at 22,26 anchor 0.5,0.5 #2B7CD3FF"},
    };
    for (const auto& c : cases) {
        std::string texts;
        for (const auto& shape : draw(c.icon, DOUBLE))
            if (std::holds_alternative<gui::shape::Text>(shape.kind)) texts += describe(shape);
        EXPECT_EQ(texts, c.text);
    }
}

double shoelace(const std::vector<gui::Vec2>& p) {
    double twice = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::abs(twice) / 2;
}

double triangulated_area(const gui::shape::Polygon& poly) {
    double area = 0;
    for (std::size_t i = 0; i + 2 < poly.triangles.size(); i += 3)
        area += shoelace({poly.points[poly.triangles[i]], poly.points[poly.triangles[i + 1]],
                          poly.points[poly.triangles[i + 2]]});
    return area;
}

TEST(Icons, CommentBubbleFillsItsWholeConcaveOutline) {
    auto shapes = draw(Icon::Comment);
    const auto& bubble = std::get<gui::shape::Polygon>(shapes.at(0).kind);
    EXPECT_DOUBLE_EQ(shoelace(bubble.points), 100.5);  // 12 × 8 and the tail
    EXPECT_NEAR(triangulated_area(bubble), 100.5, 1e-9);
}

// Catches a mistyped coordinate anywhere in the catalogue: every shape stays in
// its square and every filled polygon is covered by its triangles.
TEST(Icons, EveryDrawingStaysInItsSquareAndFillsItsPolygons) {
    const Rect square{{100, 200}, {148, 248}};
    auto inside = [&](gui::Vec2 p, float margin = 0) {
        return p.x >= square.min.x - margin && p.x <= square.max.x + margin && p.y >= square.min.y - margin &&
               p.y <= square.max.y + margin;
    };
    for (int number = 0; number < icons::ICON_COUNT; ++number) {
        SCOPED_TRACE(number);
        auto shapes = draw(nth(number), square);
        for (const auto& shape : shapes) {
            std::vector<gui::Vec2> points;
            namespace s = gui::shape;
            if (const auto* r = std::get_if<s::Rectangle>(&shape.kind)) points = {r->rect.min, r->rect.max};
            if (const auto* l = std::get_if<s::Line>(&shape.kind)) points = {l->from, l->to};
            if (const auto* p = std::get_if<s::Path>(&shape.kind)) points = p->points;
            if (const auto* c = std::get_if<s::Cubic>(&shape.kind)) points = {c->p0, c->p1, c->p2, c->p3};
            if (const auto* t = std::get_if<s::Text>(&shape.kind)) points = {t->pos};
            if (const auto* c = std::get_if<s::Circle>(&shape.kind))
                points = {{c->centre.x - c->radius, c->centre.y - c->radius},
                          {c->centre.x + c->radius, c->centre.y + c->radius}};
            if (const auto* p = std::get_if<s::Polygon>(&shape.kind)) {
                points = p->points;
                EXPECT_EQ(p->triangles.size(), 3 * (p->points.size() - 2)) << describe(shape);
                EXPECT_NEAR(triangulated_area(*p), shoelace(p->points), 1e-3) << describe(shape);
            }
            for (auto p : points) EXPECT_TRUE(inside(p, 1e-3f)) << describe(shape);
        }
    }
}

}  // namespace
