// What prints over the cells: pictures in cells and over them, shapes with
// their text, charts and sparklines, placed through a page's body block.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "orlith_pages/objects.h"
#include "orlith_pdf/doc.h"
#include "orlith_pdf/text.h"
#include "picture_files.h"
#include "print_fixture.h"
#include "command_output.h"

namespace {

using namespace orlith_engine::testing::printing;
using orlith_testing::jpeg_file;
using orlith_testing::jpeg_file_with_fill;
using orlith_testing::png_file;
using orlith_model::features::Anchor;
using orlith_model::features::Image;
using orlith_model::features::SharedBytes;
using orlith_model::features::Shape;
using orlith_model::features::ShapeKind;
using orlith_model::style::Color;
using Bytes = std::vector<std::uint8_t>;
using orlith_core::value::Value;

// Where a picture landed, top-down page points.
struct Placed {
    // Equality compares the floats exactly, so expected positions should be values such as 112.5
    // that survive printing and the subtraction from the page height.
    float x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Placed&, const Placed&) = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << p.x << "," << p.y << " " << p.w << "x" << p.h;
}

// Reads the matrix in front of each image: width, height, left edge and bottom edge. With height
// 112.5 and bottom 887.5 the top is 1000 - 887.5 - 112.5 = 0. Only upright images whose matrix
// directly follows the q are found.
std::vector<Placed> placed(const std::string& content) {
    static const std::regex drawn(R"(q ([-\d.]+) 0 0 ([-\d.]+) ([-\d.]+) ([-\d.]+) cm /Im)");
    std::vector<Placed> out;
    for (std::sregex_iterator it(content.begin(), content.end(), drawn), end; it != end; ++it) {
        const float w = std::stof((*it)[1]), h = std::stof((*it)[2]);
        out.push_back({std::stof((*it)[3]), PAGE_HEIGHT - std::stof((*it)[4]) - h, w, h});
    }
    return out;
}

// Counts matches that do not overlap. The part must not be empty, or the search would never move
// on.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Takes the size before the offset into the cell, the reverse of Anchor's own order. All four are
// pixels, so a width of 100 prints 75 points wide at scale 1.
Anchor anchor(std::string_view a1, float w, float h, float dx = 0, float dy = 0) {
    return Anchor{at(a1), dx, dy, w, h};
}

// Takes a real 2 × 2 PNG and overwrites the size in its header, so the file claims far more pixels
// than it holds. Width starts at byte 16 and height at byte 20, after the signature and the
// chunk's length and type, highest byte first: 9000 becomes 00 00 23 28.
Bytes png_claiming(std::uint32_t width, std::uint32_t height) {
    Bytes b = png_file(2, 2);
    for (int i = 0; i < 4; ++i) {
        b[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        b[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    return b;
}

// The default cell is 64 × 20 pixels: 48 × 15 points at scale 1.
class PrintObjects : public PrintFixture {
protected:
    // Holds the result of the latest objects() or cells() call, which tests inspect for images,
    // opacities and fonts beside the returned content.
    orlith_pdf::Page page;

    void SetUp() override { page.height = PAGE_HEIGHT; }

    void picture(Anchor where, Bytes bytes) {
        // Every picture gets id 1; a test that refers to pictures by id has to set its own.
        sheet().images.push_back(Image{1, where, SharedBytes(std::move(bytes)), "", "", nullptr});
    }
    // Returns the stored shape so that a test can go on setting it up. The tests finish with one
    // shape before adding the next, since adding may move those already stored.
    Shape& shape(ShapeKind kind, Anchor where, std::string text = "") {
        Shape s;
        s.kind = kind;
        s.anchor = where;
        s.text = std::move(text);
        return sheet().shapes.emplace_back(std::move(s));
    }
    // The objects of a page whose body block is `cells`, its first cell at (x0, y0).
    std::string objects(std::string_view cells, float scale = 1, float x0 = 0, float y0 = 0) {
        // Starting from an empty page keeps the images and operators of an earlier call out of the
        // counts and whole-string comparisons.
        page = {};
        page.height = PAGE_HEIGHT;
        orlith_pages::draw_objects(page, block(cells, scale, x0, y0));
        return page.content;
    }
    // Draws the cells themselves, which is where pictures set into a cell print; objects() covers
    // what lies over them.
    std::string cells(std::string_view range) {
        page = {};
        page.height = PAGE_HEIGHT;
        orlith_pages::draw_block(page, block(range), false, nullptr);
        return page.content;
    }
};

TEST_F(PrintObjects, PicturesPrintAt150DotsPerInchAtMost) {
    picture(anchor("A1", 200, 150), jpeg_file(4000, 3000));
    picture(anchor("E1", 200, 150), png_file(16, 16));
    const std::string out = objects("A1:J30");
    ASSERT_EQ(page.images.size(), 2u);
    // 200 pixels are 150 points, or 2.083 inches, which at 150 dots per inch is 312.5 and rounds
    // up to 313. The height of 112.5 points gives 234.375, which becomes 235, so sizes round up
    // and not to the nearest.
    EXPECT_EQ(page.images[0].width, 313u);
    EXPECT_EQ(page.images[0].height, 235u);
    EXPECT_EQ(page.images[1].width, 16u);  // never enlarged
    EXPECT_EQ(page.images[1].height, 16u);
    // The raster size has no effect on the placing: both pictures fill their anchors. E1 starts
    // after four columns of 48 points, at 192.
    EXPECT_EQ(placed(out), (std::vector<Placed>{{0, 0, 150, 112.5f}, {192, 0, 150, 112.5f}}));
}

TEST_F(PrintObjects, JpegsWithFillBytesBeforeTheirMarkersPrint) {
    // A JPEG marker may be preceded by extra FF bytes, which the reader has to skip to reach the
    // size. At 40 × 30 the picture is below the resolution limit and keeps its own size.
    picture(anchor("A1", 200, 150), jpeg_file_with_fill(40, 30));
    objects("A1:J30");
    ASSERT_EQ(page.images.size(), 1u);
    EXPECT_EQ(page.images[0].width, 40u);
    EXPECT_EQ(page.images[0].height, 30u);
}

TEST_F(PrintObjects, PicturesThatCannotPrintAreLeftOut) {
    const Bytes jpeg = jpeg_file(64, 64);
    picture(anchor("A1", 100, 100), png_claiming(9000, 7000));  // 63 MP
    // Starts as a proper JPEG but ends halfway through its bytes.
    picture(anchor("A1", 100, 100), Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2));
    picture(anchor("A1", 100, 100), {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0});
    // The file is a good one, but its box has no height to draw into.
    picture(anchor("A1", 100, 0), png_file(4, 4));
    // A picture that is left out must leave no trace, neither drawing operators nor an unused
    // image on the page.
    EXPECT_EQ(objects("A1:J30"), "");
    EXPECT_TRUE(page.images.empty());
}

TEST_F(PrintObjects, PicturesArePlacedByThePagesBody) {
    // 64 pixels across C's right half and D's left half.
    picture(anchor("C1", 64, 40, 32), png_file(4, 4));
    struct Case {
        const char* body;
        float x0, y0;
        std::vector<Placed> at;
    };
    // The left edge is 2 × 64 + 32 = 160 pixels, or 120 points, and the size 48 × 30. With D as
    // first column, which starts at 144, and x0 = 10 it lands at 120 - 144 + 10 = -14. A body from
    // row 3 starts at 30 points, just where the picture ends, so touching edges do not count as
    // overlap.
    const Case cases[] = {
        {"A1:C30", 0, 0, {{120, 0, 48, 30}}},
        {"D1:H30", 10, 0, {{-14, 0, 48, 30}}},  // the part left of the body is cut by the clip
        {"E1:H30", 0, 0, {}},                   // entirely left of this page
        {"A2:C30", 0, 15, {{120, 0, 48, 30}}},  // over the title row above the body
        {"A3:C30", 0, 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(placed(objects(c.body, 1, c.x0, c.y0)), c.at) << c.body;
}

TEST_F(PrintObjects, PicturesInCells) {
    // Rows and columns count from 0 here, so (1, 1) is B2.
    sheet().set_picture(1, 1, orlith_core::Shared<orlith_model::cell::CellPicture>(
                                  orlith_model::cell::CellPicture{png_file(16, 16), "image/png", ""}));
    const std::string out = cells("A1:D4");
    // B2's box is 45 × 12 points: a 94 × 25 raster at most, the picture 12 points square in its middle.
    ASSERT_EQ(page.images.size(), 1u);
    // 12 points at 150 dots per inch are 25 pixels. The 16 pixel source is enlarged to that,
    // unlike pictures over the cells, which keep their own size when it is smaller.
    EXPECT_EQ(page.images[0].width, 25u);
    EXPECT_EQ(page.images[0].height, 25u);
    // B2 starts at (48, 15) and its box is inset by 1.5 points. Centring 12 points in the width of
    // 45 gives 48 + 1.5 + 16.5 = 66; the height is filled, so the top is 16.5.
    EXPECT_EQ(placed(out), (std::vector<Placed>{{66, 16.5f, 12, 12}}));
    EXPECT_EQ(out.find("Tj"), std::string::npos) << "the cell's stand-in value printed";

    const Bytes jpeg = jpeg_file(32, 32);
    // Each bad file replaces B2's picture. The size 8193 × 1 has few pixels but one very long
    // side, so it is a different case from a picture with too many pixels in all.
    for (Bytes bad : {Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, png_claiming(8193, 1),
                      Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)}) {
        sheet().set_picture(1, 1, orlith_core::Shared<orlith_model::cell::CellPicture>(
                                      orlith_model::cell::CellPicture{bad, "", ""}));
        cells("A1:D4");
        EXPECT_TRUE(page.images.empty());
    }
}

TEST_F(PrintObjects, LinesAndArrows) {
    shape(ShapeKind::Line, anchor("A1", 100, 50));
    EXPECT_NE(objects("A1:J30").find("0 0 0 RG\n0.75 w [] 0 d"), std::string::npos) << page.content;
    // Scaling alone would give 0.75 × 0.25 = 0.1875 points; the width stops at 0.3 so that thin
    // lines stay visible.
    EXPECT_NE(objects("A1:J30", 0.25f).find("0.3 w"), std::string::npos) << page.content;

    sheet().shapes.clear();
    shape(ShapeKind::Arrow, anchor("A1", 100, 50));
    const std::string out = objects("A1:J30");
    // Matches a closed path of three points, which is the arrow's head with its tip first. The
    // shaft has only one line segment and no closing h, so it cannot match.
    static const std::regex head(R"(([-\d.]+) ([-\d.]+) m ([-\d.]+) ([-\d.]+) l ([-\d.]+) ([-\d.]+) l h)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, head)) << out;
    const float tip_x = std::stof(m[1]), tip_y = PAGE_HEIGHT - std::stof(m[2]);
    EXPECT_FLOAT_EQ(tip_x, 75);
    EXPECT_FLOAT_EQ(tip_y, 37.5f);
    // The shaft runs from the box's top left to its bottom right corner, so this is its angle,
    // about 0.464 radians measured top-down.
    const float direction = std::atan2(37.5f, 75.0f);
    // Groups 3 and 5 hold the x of the two back corners, each followed by its y. Both corners lie
    // 6 points from the tip, at 0.4 radians to the shaft.
    for (int corner : {3, 5}) {
        const float dx = tip_x - std::stof(m[corner]), dy = tip_y - (PAGE_HEIGHT - std::stof(m[corner + 1]));
        EXPECT_NEAR(std::hypot(dx, dy), 6, 0.002);
        EXPECT_NEAR(std::abs(std::atan2(dy, dx) - direction), 0.4, 0.001);
    }
}

TEST_F(PrintObjects, StraightLinesPrintButFlatShapesDoNot) {
    shape(ShapeKind::Line, anchor("A1", 100, 0, 0, 10));
    shape(ShapeKind::Arrow, anchor("A1", 0, 50, 10, 0));
    shape(ShapeKind::Rectangle, anchor("A1", 100, 0, 0, 10)).fill = Color::Rgb(0xFF0000);
    picture(anchor("A1", 100, 0, 0, 10), png_file(4, 4));
    const std::string out = objects("A1:J30");
    // One stroke for the level line and one for the upright arrow's shaft. Lines need only one
    // side of their box above zero, while the rectangle and the picture need both.
    EXPECT_EQ(count(out, " l S"), 2u) << out;

    EXPECT_EQ(count(out, "h f"), 1u) << "only the arrow's head is filled\n" << out;
    EXPECT_TRUE(page.images.empty());
}

TEST_F(PrintObjects, ShapeOutlinesAndFills) {
    Shape& filled = shape(ShapeKind::Triangle, anchor("A1", 100, 40));
    filled.fill = Color::Rgb(0x00FF00);
    filled.line = Color::Rgb(0x0000FF);
    Shape& ellipse = shape(ShapeKind::Ellipse, anchor("A1", 100, 40));
    ellipse.line = Color::Rgb(0x0000FF);
    ellipse.format.no_line = true;  // and no fill: nothing
    shape(ShapeKind::Rectangle, anchor("A1", 100, 40));  // automatic: nothing
    const std::string out = objects("A1:J30");
    // The comparison covers the whole page, so it also shows that the ellipse and the second
    // rectangle add nothing. The box is 75 × 30 points, which puts the apex at 37.5 and the base
    // at 1000 - 30 = 970; B fills and strokes the path in one step.
    EXPECT_EQ(out, "0 1 0 rg\n0 0 1 RG\n0.563 w [] 0 d 1 j\n37.5 1000 m 75 970 l 0 970 l h B\n");
}

// A see-through fill prints under a graphics state of its opacity, the outline under its own.
TEST_F(PrintObjects, TranslucentShapesPrintUnderTheirOpacity) {
    using orlith_model::style::ColorModKind;
    Shape& half = shape(ShapeKind::Rectangle, anchor("A1", 100, 40));
    half.fill = Color::Rgb(0xFF0000);
    // 50000 is half opacity: 127.5 of 255, kept as 128 in the page's list below.
    half.fill_mods = {{ColorModKind::Alpha, 50000}};
    half.line = Color::Theme(4, 0);
    // A luminance factor of 0 turns whatever the theme colour is into black, so the expected
    // output does not depend on the theme.
    half.line_mods = {{ColorModKind::LumMod, 0}};
    const std::string out = objects("A1:J30");
    // The q and Q around the shape end its opacity with it, so later objects are not drawn
    // see-through.
    EXPECT_EQ(out, "q\n/GS1 gs\n1 0 0 rg\n0 0 0 RG\n0.563 w [] 0 d 1 j\n0 1000 m 75 1000 l 75 970 l 0 970 l h B\nQ\n");
    ASSERT_EQ(page.opacities.size(), 1u);
    EXPECT_EQ(page.opacities[0], (orlith_pdf::Opacity{128, 255}));
    // The outline keeps its own modifier, which shows that it takes an alpha, not just any
    // modifier, to bring in a graphics state.
    half.fill_mods.clear();
    EXPECT_EQ(objects("A1:J30").find("gs"), std::string::npos) << "opaque shapes set no state";
}

// A freeform prints its paths stretched over its box: a line without fill as a stroke.
TEST_F(PrintObjects, FreeformsPrintTheirPaths) {
    using orlith_model::features::PathVerb;
    Shape& line = shape(ShapeKind::Freeform, anchor("A1", 100, 40));
    line.line = Color::Rgb(0x3465A4);
    // The path has its own 2000 × 1000 space, stretched to the box of 75 × 30 points, so its far
    // corner (2000, 1000) lands at (75, 970). The path is set to stroke but not to fill, hence the
    // plain S.
    line.paths = {{2000, 1000, false, true, {{PathVerb::MoveTo, {0, 0}}, {PathVerb::LineTo, {2000, 1000}}}}};
    EXPECT_EQ(objects("A1:J30"), "0.204 0.396 0.643 RG\n0.563 w [] 0 d 1 j\n0 1000 m 75 970 l  S\n");
    line.format.line_width = 2.83f;  // the outline's width as read, in points
    EXPECT_EQ(objects("A1:J30"), "0.204 0.396 0.643 RG\n2.83 w [] 0 d 1 j\n0 1000 m 75 970 l  S\n");
    line.format.line_width.reset();
    line.line = Color::Auto();
    line.paths[0].fill = true;
    line.fill = Color::Rgb(0x00FF00);
    // Adds the bottom left corner and closes the path. Now that it may fill as well, the operator
    // changes from S to B.
    line.paths[0].steps.push_back({PathVerb::LineTo, {0, 1000}});
    line.paths[0].steps.push_back({PathVerb::Close, {}});
    const std::string closed = objects("A1:J30");
    EXPECT_NE(closed.find("0 1 0 rg"), std::string::npos) << closed;
    EXPECT_NE(closed.find("0.376 0.376 0.376 RG"), std::string::npos) << "the automatic outline\n" << closed;
    EXPECT_NE(closed.find("0 1000 m 75 970 l 0 970 l h B"), std::string::npos) << closed;
}

TEST_F(PrintObjects, InkPrintsAsItsStrokeNotItsPointText) {
    // The text holds the points in pixels from the box's corner: 50,20 becomes 37.5 points across
    // and 15 down, at y 985. The last piece is not a point and is skipped without losing the rest.
    Shape& pen = shape(ShapeKind::Ink, anchor("A1", 100, 40), "0,0;50,0;50,20;junk");
    pen.line = Color::Rgb(0x0000FF);
    pen.fill = Color::Rgb(0x040000);  // 4 pixels wide
    const std::string out = objects("A1:J30");
    EXPECT_EQ(out, "0 0 1 RG\n3 w [] 0 d 1 j\n0 1000 m 37.5 1000 l 37.5 985 l  S\n");
    EXPECT_EQ(out.find("Tj"), std::string::npos);

    pen.fill = Color::Rgb(0x100000);  // a highlighter: the colour as it shows through on white
    // Red and green rise from 0 to 0.549 while blue stays at 1, as when the ink is mixed with
    // white. The colour is written already mixed.
    EXPECT_NE(objects("A1:J30").find("0.549 0.549 1 RG"), std::string::npos) << page.content;
    pen.text = "5,5";
    EXPECT_EQ(objects("A1:J30"), "") << "a single point draws nothing";
}

TEST_F(PrintObjects, ShapeText) {
    struct Line {
        float x, baseline;
    };
    auto first_line = [&](const std::string& out) {
        // Accepts -0 as well as 0 in the matrix, as a zero may be printed with a sign; other
        // values would mean turned text.
        static const std::regex run(R"(Tf\n1 -?0 -?0 1 ([-\d.]+) ([-\d.]+) Tm)");
        std::smatch m;
        EXPECT_TRUE(std::regex_search(out, m, run)) << out;
        // Without a match the positions are zero, so the test reports failed comparisons and does
        // not convert empty text.
        return m.empty() ? Line{} : Line{std::stof(m[1]), PAGE_HEIGHT - std::stof(m[2])};
    };
    shape(ShapeKind::TextBox, anchor("A1", 100, 50), "xx");
    const Line box = first_line(objects("A1:J30"));
    EXPECT_FLOAT_EQ(box.x, 1.5f);
    // A text box starts at its top left with an inset of 1.5 points, and the baseline lies 0.8 of
    // the 11 point size lower: 1.5 + 8.8 = 10.3.
    EXPECT_NEAR(box.baseline, 1.5f + 0.8f * 11, 0.002);

    sheet().shapes.clear();
    shape(ShapeKind::Rectangle, anchor("A1", 100, 50), "xx");  // 11 points wide
    const Line centred = first_line(objects("A1:J30"));
    EXPECT_NEAR(centred.x, (75 - 11) / 2.0, 0.002);
    // Other shapes centre their text both ways. A line is 1.2 × 11 = 13.2 points high, so it
    // starts at (37.5 - 13.2) / 2 = 12.15 and its baseline is at 20.95.
    EXPECT_NEAR(centred.baseline, (37.5 - 1.2 * 11) / 2 + 0.8 * 11, 0.002);

    sheet().shapes.clear();
    std::string many;
    for (int i = 0; i < 600; ++i) many += "line\n";
    shape(ShapeKind::TextBox, anchor("A1", 100, 50), many);
    // The box is only 37.5 points high, yet lines far below it are still written; the text ends at
    // a cap of 500 lines, not at the box's edge.
    EXPECT_EQ(count(objects("A1:J30"), " Tj"), 500u);
}

TEST_F(PrintObjects, Sparklines) {
    using orlith_model::features::Sparkline;
    using orlith_model::features::SparklineKind;
    // The source is a bare number and not a range, and still gives one column. The automatic
    // colour is the one checked below.
    sheet().sparklines.push_back(Sparkline{at("B2"), "7", SparklineKind::Column, Color::Auto(), false});
    const std::string one = objects("A1:J30");
    EXPECT_EQ(count(one, "re f"), 1u) << one;
    EXPECT_NE(one.find(orlith_pdf::rgb_op({0x15, 0x60, 0x82}, false)), std::string::npos) << one;

    put("A1", Value::number(1));
    put("A2", Value::number(-2));
    put("A3", Value::from("gap"));
    put("A4", Value::number(3));
    sheet().sparklines[0] = Sparkline{at("B2"), "A1:A4", SparklineKind::Column, Color::Rgb(0x112233), false};
    // Four cells but three columns: the text in A3 gets none, while the negative value in A2 does.
    EXPECT_EQ(count(objects("A1:J30"), "re f"), 3u) << page.content;
    EXPECT_EQ(objects("C1:J30"), "") << "the location cell is off this page";
}

TEST_F(PrintObjects, Charts) {
    using orlith_model::features::Chart;
    put("A1", Value::number(1));
    put("A2", Value::number(2));
    Chart chart;
    // With no height the chart prints nothing at all, not even its title.
    chart.anchor = anchor("C1", 300, 0);
    chart.title = "Sales";
    chart.source = "Sheet1!A1:A2";
    orlith_model::features::Series series;
    series.values = "Sheet1!$A$1:$A$2";
    chart.series.push_back(series);
    sheet().charts.push_back(chart);
    EXPECT_EQ(objects("A1:J30"), "");

    sheet().charts[0].anchor.height = 200;
    const std::string out = objects("A1:J30");
    EXPECT_NE(out.find("(Sales) Tj"), std::string::npos) << out;
    // objects() began with an empty page, so these flags come from this chart alone: its text may
    // use the first two fonts and no other.
    for (unsigned font = 2; font < orlith_pdf::Font::COUNT; ++font) EXPECT_FALSE(page.fonts_used[font]) << font;

    // The axis numbers print at 9 points times the print scale, as the window shows them at 100 %.
    for (const auto& [scale, size] : {std::pair{1.0f, "/F1 9 Tf"}, std::pair{0.5f, "/F1 4.5 Tf"}})
        EXPECT_NE(objects("A1:J30", scale).find(size), std::string::npos) << scale << ": " << page.content;
}

TEST_F(PrintObjects, ObjectsPrintInTheSheetsStackingOrder) {
    using orlith_model::features::ObjectKind;
    put("A1", Value::number(1));
    put("A2", Value::number(2));
    orlith_model::features::Chart chart;
    chart.id = 1;
    // The chart spans pixels 128 to 428 across and 20 to 220 down, so the picture at D4 lies
    // wholly within it and the order decides which one is seen.
    chart.anchor = anchor("C2", 300, 200);
    chart.title = "Sales";
    orlith_model::features::Series series;
    series.values = "Sheet1!$A$1:$A$2";
    chart.series.push_back(series);
    sheet().charts.push_back(chart);
    picture(anchor("D4", 60, 40), png_file(4, 4));
    // Matches the picture to the key {Image, 2} used in the stacking lists below.
    sheet().images[0].id = 2;
    const struct {
        std::vector<orlith_model::features::ObjectKey> stacking;
        bool picture_on_top;
    } cases[] = {
        {{{ObjectKind::Chart, 1}, {ObjectKind::Image, 2}}, true},
        {{{ObjectKind::Image, 2}, {ObjectKind::Chart, 1}}, false},
    };
    for (const auto& c : cases) {
        // Only this list changes between the cases, so the order on the page has to come from it
        // and not from the order in which objects were added.
        sheet().stacking = c.stacking;
        const std::string out = objects("A1:J30");
        const auto chart_at = out.find("(Sales) Tj");
        const auto picture_at = out.find("/Im");
        ASSERT_NE(chart_at, std::string::npos);
        ASSERT_NE(picture_at, std::string::npos);
        // What comes later in a page's content paints over what came before, so the later position
        // is the one on top. The list therefore runs from bottom to top.
        EXPECT_EQ(picture_at > chart_at, c.picture_on_top) << out;
    }
}

TEST_F(PrintObjects, PdfimagesSeesTheRaster) {
    if (std::system("command -v pdfimages >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdfimages is not installed";
    picture(anchor("A1", 200, 150), jpeg_file(4000, 3000));
    orlith_pdf::PdfDoc doc;
    // The page belongs to the document, so it has to be drawn before finish(), which consumes the
    // document.
    orlith_pdf::Page& out = doc.add_page(612, 792);
    orlith_pages::draw_objects(out, block("A1:J30", 1, 36, 36));
    const Bytes bytes = std::move(doc).finish();
    // The process id keeps test runs at the same time from writing to the same file.
    const auto path = std::filesystem::temp_directory_path() / ("print_objects_" + std::to_string(getpid()) + ".pdf");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before pdfimages opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::string listed = orlith_test::command_output("pdfimages -list '" + path.string() + "' 2>&1");
    std::filesystem::remove(path);
    // An outside reader finds the same 313 × 235 raster that the page reports for this picture and
    // size.
    EXPECT_NE(listed.find("image     313   235  rgb"), std::string::npos) << listed;
}

}  // namespace
