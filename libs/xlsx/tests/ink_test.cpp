/*
 * Checks how ink strokes are written as drawing shapes and which shapes read back as strokes. The
 * helpers build a Shape, ink::write turns it into an element with one path at 9525 EMU per pixel,
 * and ink::read takes the parsed element together with an anchor. The reading tests make their
 * variants by editing written text, so a change in the writer's attribute order or spelling breaks
 * those edits too. Writer and reader share one rule: a pen wider than 8 is translucent, a narrower
 * one is not.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "orlith_xlsx/drawing/ink.h"
#include "orlith_xlsx/xml/parse.h"

// Ink strokes as custom-geometry shapes: what is written, what reads back as a stroke,
// and the near misses that stay ordinary shapes.
using namespace orlith_xlsx;
namespace ink = orlith_xlsx::drawing::ink;
using orlith_model::features::Anchor;
using orlith_model::features::Shape;
using orlith_model::features::ShapeKind;
using orlith_model::style::Color;
using orlith_model::style::Theme;

namespace {

// The cell and the 1.5 offset do not appear in the written element, whose offset is 0,0. Position
// therefore comes back only through the anchor handed to the reader.
Anchor box(float width, float height) {
    Anchor anchor;
    anchor.cell = {3, 2};
    anchor.set_dx(1.5f);
    anchor.set_width(width);
    anchor.set_height(height);
    return anchor;
}

// A red stroke on a 10 × 5 box with the pen width in the fill's red channel.
Shape stroke(std::string points = "0,0;10,5", Color fill = Color::Rgb(2u << 16)) {
    Shape shape;
    shape.kind = ShapeKind::Ink;
    shape.anchor = box(10, 5);
    shape.fill = fill;
    shape.line = Color::Rgb(0xFF0000);
    shape.text = std::move(points);
    return shape;
}

// A refused shape yields a readable marker, so a comparison fails with a message instead of
// reading an empty optional.
std::string written(const Shape& shape) { return ink::write(shape, Theme{}, 7).value_or("(not written)"); }

// A parse error is reported as a failure of its own. Otherwise a variant with broken XML would
// return nothing and pass as a correctly refused near miss.
std::optional<Shape> read_back(const std::string& text, const Anchor& anchor) {
    auto root = xml::parse(text);
    if (!root) {
        ADD_FAILURE() << root.error().display();
        return std::nullopt;
    }
    return ink::read(*root, anchor);
}

// The element text with every `from` replaced by `to` (which must occur).
std::string edited(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // EXPECT is used because ASSERT needs a void function. A missing match would leave the text
    // unedited, and only the first match is replaced.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Ends in a space because the next attribute of the written element follows directly.
constexpr const char* DECLARED = R"(<xdr:sp xmlns:xdr="urn:x" xmlns:a="urn:a" )";

// Our writer leaves namespaces to the drawing root; the parser wants them declared.
std::string declared(std::string text) { return edited(std::move(text), "<xdr:sp ", DECLARED); }

}  // namespace

// The 10 × 5 box becomes 95250 × 47625 EMU. The path has the same size as the extent, so its
// points are plain EMU, and pen width 2 gives 19050.
TEST(InkWrite, AStrokeIsOnePathInEmuWithAFlatOutline) {
    EXPECT_EQ(written(stroke()),
              "<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"7\" name=\"Ink 7\"/><xdr:cNvSpPr/>"
              "</xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"95250\" cy=\"47625\"/></a:xfrm>"
              "<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:pathLst><a:path w=\"95250\" h=\"47625\" "
              "fill=\"none\"><a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo><a:lnTo><a:pt x=\"95250\" y=\"47625\"/>"
              "</a:lnTo></a:path></a:pathLst></a:custGeom><a:noFill/><a:ln w=\"19050\" cap=\"flat\"><a:solidFill>"
              "<a:srgbClr val=\"FF0000\"></a:srgbClr></a:solidFill><a:miter/></a:ln></xdr:spPr></xdr:sp>");
}

TEST(InkWrite, PenWidthComesFromTheFillAndWidePensAreTranslucent) {
    struct Case {
        Color fill;
        const char* outline;  // the ln element's start, or empty when not written
        bool alpha;
    };
    // Width is the red channel times 9525: 9 gives 85725 and 8 gives 76200. A red channel of 0 is
    // raised to 1, 41 is refused, and a fill that is not RGB falls back to 2. Alpha appears at 9
    // but not at 8, which fixes the boundary.
    const Case cases[] = {
        {Color::Rgb(9u << 16), "<a:ln w=\"85725\"", true},   {Color::Rgb(8u << 16), "<a:ln w=\"76200\"", false},
        {Color::Rgb(0x00FF00), "<a:ln w=\"9525\"", false},    {Color::Rgb(41u << 16), "", false},
        {Color::Theme(4, 0), "<a:ln w=\"19050\"", false},    {Color::Auto(), "<a:ln w=\"19050\"", false},
    };
    for (const Case& c : cases) {
        const auto text = ink::write(stroke("0,0;10,5", c.fill), Theme{}, 1);
        if (*c.outline == '\0') {
            EXPECT_FALSE(text) << *text;
            continue;
        }
        ASSERT_TRUE(text) << c.outline;
        EXPECT_NE(text->find(c.outline), std::string::npos) << *text;
        EXPECT_EQ(text->find("<a:alpha val=\"45000\"/>") != std::string::npos, c.alpha) << c.outline;
    }
}

TEST(InkWrite, OnlyWellFormedPointListsAreWritten) {
    std::string most = "0,0";
    // Counting starts at 1 because the string already holds a point, so the list has exactly
    // 20,000. That is still written; one more point is refused.
    for (int i = 1; i < 20'000; ++i) most += ";" + std::to_string(i % 10) + ",1";
    const struct {
        std::string points;
        bool written;
    } cases[] = {
        {"1,2", false},      {"0,0;1,1;", false}, {"0,0; 1,1", false}, {"0,0;11", false},
        {"0,0;1e8,1", false}, {"-0.5,0;2.25,1", true}, {most, true},   {most + ";1,1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ink::write(stroke(c.points), Theme{}, 1).has_value(), c.written) << c.points.substr(0, 40);
    }
}

// A stroke needs an explicit RGB line colour, a visible line, the Ink kind and a box with some
// height. Each shape here breaks one of these.
TEST(InkWrite, ShapesThatAreNotStrokesAreRefused) {
    Shape auto_line = stroke();
    auto_line.line = Color::Auto();
    Shape no_line = stroke();
    no_line.format.no_line = true;
    Shape rectangle = stroke();
    rectangle.kind = ShapeKind::Rectangle;
    Shape flat = stroke();
    flat.anchor.set_height(0);
    for (const Shape& shape : {auto_line, no_line, rectangle, flat}) EXPECT_FALSE(ink::write(shape, Theme{}, 1));
}

TEST(InkRead, AWrittenStrokeReadsBackWhole) {
    struct Case {
        Shape shape;
        const char* text;  // as read
    };
    const Case cases[] = {
        {stroke(), "0,0;10,5"},
        {stroke("0.2,1;10,2.4;3,4", Color::Rgb(9u << 16)), "0.2,1;10,2.4;3,4"},
        // Points come back as exact as the EMU grid allows: 0.5 px is 4762.5 EMU.
        {stroke("0.5,1;10,5"), "0.5000525,1;10,5"},
        {stroke("0,0;10,5", Color::Auto()), "0,0;10,5"},
    };
    for (const Case& c : cases) {
        const auto read = read_back(declared(written(c.shape)), c.shape.anchor);
        ASSERT_TRUE(read) << c.text;
        Shape expected = c.shape;
        // The written id 7 is not taken over by the reader.
        expected.id = 0;
        expected.text = c.text;
        // A fill without RGB was written with the default pen of 2, and the reader can only state
        // that width as red channel 2.
        if (expected.fill.kind() != Color::Kind::Rgb) expected.fill = Color::Rgb(2u << 16);
        EXPECT_EQ(*read, expected) << c.text;
    }
}

// Each row changes one thing. Alpha has to agree with the pen: 9 needs the 45000 value, while 8
// accepts none or a fully opaque one. The outline width must be a multiple of 9525, so 19051 is
// refused. The anchor may differ from the written extent by 0.0005 but not by 0.002.
TEST(InkRead, NearMissesAreOrdinaryShapes) {
    const std::string plain = declared(written(stroke()));
    const std::string wide = declared(written(stroke("0,0;10,5", Color::Rgb(9u << 16))));
    const std::string narrow = declared(written(stroke("0,0;10,5", Color::Rgb(8u << 16))));
    const std::string opaque_alpha = R"(<a:alpha val="100000"/></a:srgbClr>)";
    const struct {
        const char* what;
        std::string text;
        Anchor anchor;
        bool stroke;
    } cases[] = {
        {"pen 9 without alpha", edited(wide, R"(<a:alpha val="45000"/>)", ""), box(10, 5), false},
        {"pen 9 opaque", edited(wide, R"(<a:alpha val="45000"/>)", R"(<a:alpha val="100000"/>)"), box(10, 5), false},
        {"pen 8 opaque alpha", edited(narrow, "</a:srgbClr>", opaque_alpha), box(10, 5), true},
        {"pen 8 translucent", edited(narrow, "</a:srgbClr>", R"(<a:alpha val="45000"/></a:srgbClr>)"), box(10, 5),
         false},
        {"extent within 0.001", plain, box(10.0005f, 5), true},
        {"extent off", plain, box(10.002f, 5), false},
        {"second moveTo", edited(edited(plain, "<a:lnTo>", "<a:moveTo>"), "</a:lnTo>", "</a:moveTo>"), box(10, 5),
         false},
        {"close", edited(plain, "</a:path>", "<a:close/></a:path>"), box(10, 5), false},
        {"prstGeom", edited(plain, "<xdr:spPr>", R"(<xdr:spPr><a:prstGeom prst="rect"/>)"), box(10, 5), false},
        {"style", edited(plain, "</xdr:sp>", "<xdr:style/></xdr:sp>"), box(10, 5), false},
        {"macro", edited(plain, R"(macro="")", R"(macro="x")"), box(10, 5), false},
        {"text box", edited(plain, "<xdr:cNvSpPr/>", R"(<xdr:cNvSpPr txBox="1"/>)"), box(10, 5), false},
        {"round cap", edited(plain, R"(cap="flat")", R"(cap="rnd")"), box(10, 5), false},
        {"pen not whole", edited(plain, R"(w="19050")", R"(w="19051")"), box(10, 5), false},
        {"one point", edited(plain, R"(<a:lnTo><a:pt x="95250" y="47625"/></a:lnTo>)", ""), box(10, 5), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_back(c.text, c.anchor).has_value(), c.stroke) << c.what;
    }
}

// With a path 1000 units wide over a box of 10, x = 500 gives 500 / 1000 × 10 = 5. The path height
// is untouched, so y stays 5. The trailing h in the first edit makes it hit the path's width and
// no other attribute.
TEST(InkRead, PointsAreScaledFromThePathToTheAnchor) {
    const std::string text =
        edited(edited(declared(written(stroke())), R"(w="95250" h)", R"(w="1000" h)"), R"(pt x="95250")", R"(pt x="500")");
    const auto read = read_back(text, box(10, 5));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "0,0;5,5");
}
