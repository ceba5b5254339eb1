// Chart primitives on a PDF page: the operators each kind becomes, wedge
// outlines, text placement and translucent colours.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "orlith_pages/draw_prims.h"
#include "orlith_pages/wrap.h"

namespace {

using orlith_chart::Prim;
using orlith_chart::Rgba;
using orlith_pages::draw_prims;
using orlith_pages::Placement;

constexpr Rgba RED{255, 0, 0, 255};

std::string drawn(std::vector<Prim> prims, Placement at = {}) {
    orlith_pdf::Page page;
    page.height = 1000;
    draw_prims(page, prims, at);
    return page.content;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The points of the one path drawn: its move and its lines.
std::size_t path_points(const std::string& content) { return count(content, "m ") + count(content, " l "); }

TEST(PrintPrims, OperatorsByKind) {
    struct Case {
        const char* name;
        std::vector<Prim> prims;
        Placement at;
        std::vector<std::string> parts;  // in this order
    };
    const orlith_chart::Stroke thin{RED, 0.01f};
    const std::vector<Case> cases = {
        {"fill then outline", {Prim::Rect{thin, 10, 10, 20, 5, 0, RED}}, {}, {"re f", "0.1 w", "re S"}},
        {"width floor", {Prim::Polyline{{{0, 0}, {10, 0}}, RED, 0.01f, false}}, {}, {"0.1 w []"}},
        {"dash scales", {Prim::Polyline{{{0, 0}, {10, 0}}, RED, 1, true}}, {0, 0, 2}, {"2 w [6 4] 0 d"}},
        {"circle placed", {Prim::Circle{std::nullopt, 10, 20, 5, RED}}, {100, 0, 2}, {"130 960 m"}},
        {"polygon", {Prim::Polygon{{{0, 0}, {10, 0}, {0, 10}}, std::nullopt, RED}}, {}, {"0 1000 m", "h f"}},
    };
    for (const Case& c : cases) {
        const std::string out = drawn(c.prims, c.at);
        std::size_t from = 0;
        for (const std::string& part : c.parts) {
            const auto at = out.find(part, from);
            ASSERT_NE(at, std::string::npos) << c.name << ": " << part << " in\n" << out;
            from = at + part.size();
        }
    }
    EXPECT_EQ(drawn({Prim::Rect{std::nullopt, 10, 10, 20, 5, 0, std::nullopt}}), "");
    EXPECT_EQ(drawn({}), "");
}

TEST(PrintPrims, WedgeOutlines) {
    constexpr float PI = std::numbers::pi_v<float>;
    struct Case {
        float start, end, inner;
        std::size_t points;
    };
    const Case cases[] = {
        {0, PI / 2, 0, 19 + 1},     // 18 segments and the centre
        {0, 0.01f, 0, 3 + 1},       // never fewer than 2 segments
        {0, 2 * PI, 0, 73 + 1},     // a full turn: 72
        {0, 100, 0, 73 + 1},        // a span past a turn is one turn
        {0, PI / 2, 10, 2 * 19},    // a doughnut segment: both arcs, no centre
        {PI / 2, 0, 0, 19 + 1},     // counter-clockwise spans count the same
    };
    for (const Case& c : cases) {
        const std::string out = drawn({Prim::Wedge{std::nullopt, 50, 50, 40, c.inner, c.start, c.end, RED}});
        EXPECT_EQ(path_points(out), c.points) << c.start << " to " << c.end << " inner " << c.inner;
    }
    // Clockwise from twelve o'clock: a quarter starts straight up and ends to the right.
    const std::string quarter = drawn({Prim::Wedge{std::nullopt, 50, 50, 40, 0, 0, PI / 2, RED}});
    EXPECT_NE(quarter.find("50 990 m"), std::string::npos) << quarter;
    EXPECT_NE(quarter.find("90 950 l 50 950 l h"), std::string::npos) << quarter;
}

TEST(PrintPrims, TextPlacementAndFont) {
    // Eight x's are 4000 thousandths: 40 points wide at size 10.
    auto text = [](float angle, bool bold) {
        return drawn({Prim::Text{"xxxxxxxx", 100, 50, 10, Rgba{}, angle, bold, 1, 1}});
    };
    const std::string plain = text(0, false);
    EXPECT_NE(plain.find("/F1 10 Tf"), std::string::npos) << plain;
    EXPECT_NE(plain.find(" 80 946.5 Tm"), std::string::npos) << plain;
    EXPECT_NE(text(0, true).find("/F2 10 Tf"), std::string::npos);
    EXPECT_EQ(text(std::nanf(""), false), plain);

    struct Case {
        std::uint8_t halign, valign;
        float scale;
        const char* start;  // baseline start, bottom-up
    };
    const Case cases[] = {
        {0, 0, 1, " 100 942.2 Tm"},  // start, top: 0.78 of the size down
        {2, 2, 1, " 60 952.1 Tm"},   // end, bottom: 0.21 up
        {1, 1, 2, " 160 893 Tm"},    // everything doubles, anchor included
    };
    for (const Case& c : cases) {
        const std::string out =
            drawn({Prim::Text{"xxxxxxxx", 100, 50, 10, Rgba{}, 0, false, c.halign, c.valign}}, {0, 0, c.scale});
        EXPECT_NE(out.find(c.start), std::string::npos) << out;
    }
    // Printed widths are the ones the chart was laid out with.
    const float bold = orlith_pages::PdfMeasure().text_width("xxxxxxxx", true, 10);
    const std::string end_bold = drawn({Prim::Text{"xxxxxxxx", 100, 50, 10, Rgba{}, 0, true, 2, 2}});
    char start[32];
    std::snprintf(start, sizeof start, " %g 952.1 Tm", 100 - bold);
    EXPECT_NE(end_bold.find(start), std::string::npos) << start << " in " << end_bold;

    // A quarter turn clockwise moves the middle shift from down to left.
    const std::string turned = text(std::numbers::pi_v<float> / 2, false);
    EXPECT_NE(turned.find(" 96.5 970 Tm"), std::string::npos) << turned;
}

// A translucent primitive prints its own colour under a graphics state of its opacity:
// fills take /ca, strokes /CA, and equal opacities share one state.
TEST(PrintPrims, TranslucentColoursPrintUnderTheirOpacity) {
    orlith_pdf::Page page;
    page.height = 1000;
    const Rgba half_red{255, 0, 0, 128};
    draw_prims(page,
               std::vector<Prim>{Prim::Rect{std::nullopt, 0, 0, 10, 10, 0, half_red},
                                 Prim::Circle{std::nullopt, 5, 5, 2, half_red},
                                 Prim::Polyline{{{0, 0}, {1, 1}}, Rgba{0, 0, 255, 64}, 1},
                                 Prim::Rect{std::nullopt, 0, 0, 10, 10, 0, RED}},
               {});
    EXPECT_EQ(page.opacities, (std::vector<orlith_pdf::Opacity>{{128, 255}, {255, 64}}));
    EXPECT_EQ(count(page.content, "q\n/GS1 gs\n1 0 0 rg"), 2u) << page.content;
    EXPECT_EQ(count(page.content, "q\n/GS2 gs\n0 0 1 RG"), 1u) << page.content;
    EXPECT_EQ(count(page.content, "gs"), 3u) << "the opaque rectangle sets none\n" << page.content;
    EXPECT_EQ(count(page.content, "Q\n"), 3u) << page.content;
}

}  // namespace
