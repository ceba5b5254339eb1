/*
 * Checks how a sheet's pictures, charts and shapes are turned into drawing parts of a saved
 * workbook. Two of the tests run whole sheets through write_sheet and look at the parts collected
 * in a shared write::Out. The others hand objects or anchors straight to the drawing functions and
 * compare the markup. The helpers build minimal model objects, write them on the first sheet of a
 * fresh workbook and cut out the piece of interest, so the expected strings depend on that sheet's
 * 64 × 20 pixel cells. Lengths are expected in EMU: 9525 to a pixel, 12700 to a point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/drawing/media_type.h"
#include "orlith_xlsx/drawing/write.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/sheet_write/write_sheet.h"
#include "orlith_xlsx/xml/parse.h"

using namespace orlith_xlsx;
using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::Anchor;
using orlith_model::features::AnchorMode;
using orlith_model::features::Image;
using orlith_model::features::Shape;
using orlith_model::features::PathVerb;
using orlith_model::features::ShapeKind;
using orlith_model::features::ShapePath;
using orlith_model::features::ShapePreset;
using orlith_model::features::ShapeTextAlign;
using orlith_model::features::ShapeTextAnchor;
using orlith_model::features::SharedBytes;
using orlith_model::style::Color;
using orlith_model::style::ColorModKind;
using orlith_model::workbook::Workbook;

namespace {

// Keeps the order in which the parts were added, so a comparison checks the order of writing as
// well as the names.
std::vector<std::string> names(const write::Out& out) {
    std::vector<std::string> all;
    for (const auto& p : out.parts) all.push_back(p.name);
    return all;
}

// The bytes need not form a real picture: the tests pass a few leading bytes, or none, since the
// type is settled from the MIME string and the start of the data.
Image image(std::vector<std::uint8_t> bytes, std::string mime) {
    Image i;
    i.data = SharedBytes(std::move(bytes));
    i.mime = std::move(mime);
    return i;
}

Chart chart(ChartKind kind) {
    Chart c;
    c.kind = kind;
    return c;
}

}  // namespace

// Numbers run through the whole save because the three calls share one Out. The second sheet's
// picture becomes image2 and its drawing drawing2, so the order of the write_sheet calls decides
// the expected names. Charts of both families share one counter: the pie is chart1 and the
// histogram chartEx2, whose style and colour parts take the same 2.
TEST(DrawingWrite, MediaAndChartPartsNumberedAcrossTheSave) {
    auto book = Workbook::make();
    book.sheets.push_back(orlith_model::workbook::SheetHandle(orlith_model::sheet::Sheet::make("Two")));
    book.sheets.push_back(orlith_model::workbook::SheetHandle(orlith_model::sheet::Sheet::make("Three")));
    // The first picture has no bytes and gets neither a media part nor a relationship id, so the
    // second one becomes image1 and rId1. Its MIME type names no picture format, so the leading FF
    // D8 makes it a jpeg.
    book.sheet_mut(0)->images = {image({}, "image/png"), image({0xFF, 0xD8, 0xFF}, "application/octet-stream")};
    book.sheet_mut(0)->charts = {chart(ChartKind::Pie), chart(ChartKind::Histogram)};
    // The bytes match no known signature, so the gif extension can come only from the MIME type,
    // which is compared without regard to case.
    book.sheet_mut(1)->images = {image({1, 2, 3, 4}, "IMAGE/GIF")};
    // A shape refers to no other part, so drawing3 is expected without a relationships part beside
    // it.
    book.sheet_mut(2)->shapes.emplace_back();
    write::Out out;
    const auto first = sheet_write::write_sheet(book, 0, false, out);
    const auto second = sheet_write::write_sheet(book, 1, false, out);
    const auto third = sheet_write::write_sheet(book, 2, false, out);
    // Each sheet adds its media and chart parts first, then its drawing, then the drawing's
    // relationships. The indexes 5 and 7 used below are positions in this list and must move with
    // it.
    EXPECT_EQ(names(out), (std::vector<std::string>{
                              "xl/media/image1.jpeg", "xl/charts/chart1.xml", "xl/charts/chartEx2.xml",
                              "xl/charts/style2.xml", "xl/charts/colors2.xml", "xl/charts/_rels/chartEx2.xml.rels",
                              "xl/drawings/drawing1.xml", "xl/drawings/_rels/drawing1.xml.rels", "xl/media/image2.gif",
                              "xl/drawings/drawing2.xml", "xl/drawings/_rels/drawing2.xml.rels",
                              "xl/drawings/drawing3.xml"}));
    const std::string& drawing_rels = out.parts[7].bytes;
    EXPECT_NE(drawing_rels.find("Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                "relationships/image\" Target=\"../media/image1.jpeg\""),
              std::string::npos);
    // Relationship ids count pictures before charts: the jpeg takes rId1, the pie rId2 and the
    // histogram rId3. They belong to the one drawing and so differ from the part numbers, as rId3
    // pointing at chartEx2 shows.
    EXPECT_NE(drawing_rels.find("Id=\"rId3\" Type=\"http://schemas.microsoft.com/office/2014/relationships/chartEx\" "
                                "Target=\"../charts/chartEx2.xml\""),
              std::string::npos);
    EXPECT_NE(out.parts[5].bytes.find("Target=\"colors2.xml\""), std::string::npos);
    // All three sheets use rId1 for their drawing although the drawings are numbered 1 to 3,
    // because relationship ids start again for each sheet. The piece ends with the closing
    // worksheet tag, which pins the drawing element as the last child here.
    for (const auto* sheet : {&first, &second, &third}) {
        EXPECT_NE(sheet->xml.find("<drawing r:id=\"rId1\"/></worksheet>"), std::string::npos);
    }
    // Asked for only after all sheets are written, since the types are gathered from what has been
    // added to the Out by then.
    const std::string types = out.content_types();
    EXPECT_NE(types.find("Extension=\"jpeg\" ContentType=\"image/jpeg\""), std::string::npos);
    EXPECT_NE(types.find("Extension=\"gif\" ContentType=\"image/gif\""), std::string::npos);
}

// A known MIME type decides by itself, even with no data. Otherwise the leading bytes decide, and
// png is the answer when they say nothing. The last rows mark the shortest signatures: GIF needs
// its fourth byte '8', and a lone FF is not yet a jpeg, so both fall back to png.
TEST(DrawingWrite, PictureExtensionsAndTypes) {
    struct Case {
        const char* mime;
        std::vector<std::uint8_t> data;
        const char* ext;
        const char* type;
    };
    const Case cases[] = {
        {"image/PNG", {}, "png", "image/png"},
        {"image/jpg", {}, "jpeg", "image/jpeg"},
        {"image/svg+xml", {}, "svg", "image/svg+xml"},
        {"image/x-emf", {}, "emf", "image/x-emf"},
        {"", {0x89, 'P', 'N', 'G'}, "png", "image/png"},
        {"", {0xFF, 0xD8}, "jpeg", "image/jpeg"},
        {"x", {'G', 'I', 'F', '8'}, "gif", "image/gif"},
        {"x", {'G', 'I', 'F'}, "png", "image/png"},
        {"x", {0xFF}, "png", "image/png"},
    };
    for (const auto& c : cases) {
        const auto ext = drawing::image_ext(c.mime, c.data);
        EXPECT_EQ(ext, c.ext) << c.mime;
        // The content type is derived from the extension just found, not from the MIME string.
        // That is how "image/jpg" ends up as "image/jpeg".
        EXPECT_EQ(drawing::image_content_type(ext), c.type) << c.mime;
    }
}

namespace {

using Obj = drawing::Obj;

// Row comes before column, both counted from zero, so at(1, 1, …) is cell B2. Width and height are
// in pixels, and the mode and the offsets dx and dy keep their defaults unless a test sets them.
Anchor at(std::uint32_t row, std::uint32_t col, float width, float height) {
    Anchor a;
    a.cell = {row, col};
    a.width = width;
    a.height = height;
    return a;
}

// At 100 × 50 pixels from A1, the size appears in the expected markup as cx 952500 and cy 476250.
// Tests that compare the transform rely on these numbers.
Shape shape(ShapeKind kind, std::string text = "") {
    Shape s;
    s.kind = kind;
    s.anchor = at(0, 0, 100, 50);
    s.text = std::move(text);
    return s;
}

// The drawing part of the objects on a sheet of 64 × 20 pixel cells.
std::string drawn(const std::vector<Obj>& objects) {
    const auto book = Workbook::make();
    return drawing::write_drawing(*book.sheet(0), book.theme, objects);
}

// The text between the anchor's markers and its client data: the object element alone.
std::string element(const Obj& object) {
    // Works for a single object only, because the search takes the first marker of each kind. The
    // 9 is the length of "</xdr:to>". If a marker is not found the whole part is returned, so that
    // the failing comparison prints it.
    const std::string part = drawn({object});
    const std::size_t start = part.find("</xdr:to>");
    const std::size_t stop = part.find("<xdr:clientData/>");
    if (start == std::string::npos || stop == std::string::npos) return part;
    return part.substr(start + 9, stop - start - 9);
}

// Shapes are passed without a relationship id, since their markup embeds no other part.
std::string element(const Shape& s) { return element(Obj{Obj::Kind::Shape, s, "", ""}); }

// Each piece, in order, must occur in the text; the first one missing, or "".
std::string missing_in_order(const std::string& text, const std::vector<std::string>& pieces) {
    // The search goes on behind the end of the last match, so pieces must not overlap in the text,
    // and a piece listed twice must occur twice.
    std::size_t from = 0;
    for (const auto& piece : pieces) {
        const std::size_t at_ = text.find(piece, from);
        if (at_ == std::string::npos) return piece;
        from = at_ + piece.size();
    }
    return "";
}

}  // namespace

// Drawing ids start at 2, so an object's id is its position plus one. Pictures, charts and
// ordinary shapes carry the position in their name, whereas an ink stroke carries its id: the
// third object is "Ink 4" with id 4, and the fourth is "Shape 4" with id 5.
TEST(DrawingWrite, RootDeclaresItsFourPrefixesAndEveryObjectNumbersByPosition) {
    Image picture = image({0x89, 'P', 'N', 'G'}, "image/png");
    // An ink shape keeps its points as text, "x,y" pairs parted by semicolons, and its pen width
    // in the red byte of the fill, here 2. Two points make a stroke that can be drawn, hence the
    // custom geometry expected below.
    Shape stroke = shape(ShapeKind::Ink, "0,0;10,5");
    stroke.fill = Color::Rgb(2u << 16);
    stroke.line = Color::Rgb(0xFF0000);
    const std::string part = drawn({{Obj::Kind::Picture, picture, "rId1", ""},
                                    {Obj::Kind::Chart, chart(ChartKind::Pie), "rId2", ""},
                                    {Obj::Kind::Shape, stroke, "", ""},
                                    {Obj::Kind::Shape, shape(ShapeKind::Rectangle), "", ""}});
    const std::vector<std::string> pieces = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<xdr:wsDr "
        "xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><xdr:twoCellAnchor>",
        "<xdr:cNvPr id=\"2\" name=\"Picture 1\"",
        "<a:blip r:embed=\"rId1\"/>",
        "<xdr:clientData/></xdr:twoCellAnchor><xdr:twoCellAnchor>",
        "<xdr:cNvPr id=\"3\" name=\"Chart 2\"/>",
        "<c:chart r:id=\"rId2\"/>",
        "<xdr:cNvPr id=\"4\" name=\"Ink 4\"/>",
        "<a:custGeom>",
        "<xdr:cNvPr id=\"5\" name=\"Shape 4\"/>",
        "</xdr:twoCellAnchor></xdr:wsDr>",
    };
    EXPECT_EQ(missing_in_order(part, pieces), "");
    // The pieces leave gaps between them, so parsing the whole part confirms that what lies in the
    // gaps is well formed too.
    EXPECT_TRUE(xml::parse(part)) << part;
}

TEST(DrawingWrite, AnchorsInEmuFromTheSheetGeometry) {
    struct Case {
        const char* what;
        Anchor anchor;
        const char* open;
    };
    // The left edge is at 64 + 10 = 74 pixels and the right edge at 174 = 2 × 64 + 46, giving
    // column 2 with offset 46 × 9525 = 438150. The bottom is 20 + 50 = 70 = 3 × 20 + 10, giving
    // row 3 with offset 95250.
    Anchor b2 = at(1, 1, 100, 50);
    b2.dx = 10;
    // With no size the end marker equals the start marker. The mode changes only the editAs
    // attribute: the element is a twoCellAnchor in all of these cases, which is why the closing
    // tag is compared with one fixed text.
    Anchor move_only = at(0, 0, 0, 0);
    move_only.mode = AnchorMode::MoveOnly;
    Anchor absolute = move_only;
    absolute.mode = AnchorMode::Absolute;
    // The start keeps column 3 with its offset held at 0, but the end is worked out from the true
    // left edge: 3 × 64 - 5 = 187 = 2 × 64 + 59, so column 2 with 59 × 9525 = 561975. Vertically,
    // 2.5 × 9525 = 23812.5 rounds up to 23813, and the height of -1 counts as 0.
    Anchor negative = at(2, 3, -3, -1);
    negative.dx = -5;
    negative.dy = 2.5f;
    // A width beyond the grid ends in the last column, 16383 counted from zero, and the rest of it
    // goes into the offset, which stops at the largest 64-bit signed value instead of overflowing.
    // The row is worked out separately and stays ordinary.
    const Anchor huge = at(0, 0, std::numeric_limits<float>::max(), 1);
    const Case cases[] = {
        {"B2 dx 10, 100 x 50", b2,
         "<xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>95250</xdr:colOff><xdr:row>1</xdr:row>"
         "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>2</xdr:col><xdr:colOff>438150</xdr:colOff>"
         "<xdr:row>3</xdr:row><xdr:rowOff>95250</xdr:rowOff></xdr:to>"},
        {"move only", move_only,
         "<xdr:twoCellAnchor editAs=\"oneCell\"><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff>"
         "<xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>0</xdr:col>"
         "<xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"},
        {"absolute", absolute, "<xdr:twoCellAnchor editAs=\"absolute\"><xdr:from>"},
        // The right edge lies 5 pixels left of the column: the offset stays 0, the size 0.
        {"negative offset and sizes", negative,
         "<xdr:twoCellAnchor><xdr:from><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>2</xdr:row>"
         "<xdr:rowOff>23813</xdr:rowOff></xdr:from><xdr:to><xdr:col>2</xdr:col><xdr:colOff>561975</xdr:colOff>"
         "<xdr:row>2</xdr:row><xdr:rowOff>23813</xdr:rowOff></xdr:to>"},
        {"past the last column", huge,
         "<xdr:to><xdr:col>16383</xdr:col><xdr:colOff>9223372036854775807</xdr:colOff><xdr:row>0</xdr:row>"
         "<xdr:rowOff>9525</xdr:rowOff></xdr:to>"},
    };
    const auto book = Workbook::make();
    for (const auto& c : cases) {
        const auto tags = drawing::anchor_open(*book.sheet(0), c.anchor);
        // Searched for, not compared as a whole, because some cases give only the part of the
        // opening markup that matters to them.
        EXPECT_NE(tags.open.find(c.open), std::string::npos) << c.what << "\n" << tags.open;
        EXPECT_EQ(tags.close, "</xdr:twoCellAnchor>") << c.what;
    }
}

// The offset stays 0, 0 wherever the object sits, here in row 4 and column 4, since the position
// is carried by the anchor's markers. Negative and not-a-number sizes become 0, a huge one stops
// at the 64-bit limit, and half a pixel, 4762.5, rounds up to 4763.
TEST(DrawingWrite, TransformsStateOnlyTheSize) {
    struct Case {
        float width;
        float height;
        const char* text;
    };
    const Case cases[] = {
        {100, 50, "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"952500\" cy=\"476250\"/></a:xfrm>"},
        {-3, 0.5f, "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"4763\"/></a:xfrm>"},
        {std::numeric_limits<float>::max(), std::nanf(""),
         "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"9223372036854775807\" cy=\"0\"/></a:xfrm>"},
    };
    for (const auto& c : cases) EXPECT_EQ(drawing::xfrm(at(4, 4, c.width, c.height), "a:xfrm"), c.text);
    // The tag name is the caller's because a chart frame wants its transform in the xdr namespace
    // while pictures and shapes use a. The children keep the a prefix either way.
    EXPECT_EQ(drawing::xfrm(at(0, 0, 1, 2), "xdr:xfrm"),
              "<xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"9525\" cy=\"19050\"/></xdr:xfrm>");
}

// Compares the complete elements, so a change in the order of attributes or children shows up
// here. The relationship ids are written as handed in, without being renumbered.
TEST(DrawingWrite, PicturesAndChartFrames) {
    Image picture = image({1}, "image/png");
    // Contains a quote and angle brackets because the alternative text lands in an attribute,
    // where they must be escaped to keep the markup well formed.
    picture.alt = "a \"b\" <c>";
    picture.anchor = at(0, 0, 1, 1);
    EXPECT_EQ(element({Obj::Kind::Picture, picture, "rId7", ""}),
              "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"2\" name=\"Picture 1\" descr=\"a &quot;b&quot; &lt;c&gt;\"/>"
              "<xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr><xdr:blipFill>"
              "<a:blip r:embed=\"rId7\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr>"
              "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"9525\" cy=\"9525\"/></a:xfrm>"
              "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>");
    Chart line = chart(ChartKind::Line);
    line.anchor = at(0, 0, 2, 1);
    EXPECT_EQ(element({Obj::Kind::Chart, line, "rId3", ""}),
              "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"Chart 1\"/>"
              "<xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/>"
              "<a:ext cx=\"19050\" cy=\"9525\"/></xdr:xfrm><a:graphic><a:graphicData "
              "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart r:id=\"rId3\"/>"
              "</a:graphicData></a:graphic></xdr:graphicFrame>");
}

// Charts of the extended family are wrapped in AlternateContent: a reader that knows the required
// namespace takes the frame, and any other draws the fallback rectangle with its message. The
// frame carries the object's id 2, while the fallback uses id 0 and an empty name. Both state the
// same size.
TEST(DrawingWrite, ExtendedChartsOfferTheirFrameWithAFallbackShape) {
    Chart funnel = chart(ChartKind::Funnel);
    funnel.anchor = at(0, 0, 1, 1);
    EXPECT_EQ(element({Obj::Kind::Chart, funnel, "rId4", ""}),
              "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
              "<mc:Choice xmlns:cx2=\"http://schemas.microsoft.com/office/drawing/2015/10/21/chartex\" "
              "Requires=\"cx2\"><xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" "
              "name=\"Chart 1\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/>"
              "<a:ext cx=\"9525\" cy=\"9525\"/></xdr:xfrm><a:graphic><a:graphicData "
              "uri=\"http://schemas.microsoft.com/office/drawing/2014/chartex\"><cx:chart "
              "xmlns:cx=\"http://schemas.microsoft.com/office/drawing/2014/chartex\" r:id=\"rId4\"/>"
              "</a:graphicData></a:graphic></xdr:graphicFrame></mc:Choice><mc:Fallback><xdr:sp macro=\"\" "
              "textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"0\" name=\"\"/><xdr:cNvSpPr><a:spLocks noTextEdit=\"1\"/>"
              "</xdr:cNvSpPr></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"9525\" "
              "cy=\"9525\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr><xdr:txBody>"
              "<a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\"/><a:t>This chart type can't be shown by "
              "this application.</a:t></a:r></a:p></xdr:txBody></xdr:sp></mc:Fallback></mc:AlternateContent>");
    // These kinds require the cx1 namespace, unlike the funnel, which requires cx2. Both the
    // prefix declaration and the Requires value have to change together, so they are checked as
    // one piece.
    for (const ChartKind kind : {ChartKind::Histogram, ChartKind::Waterfall, ChartKind::Treemap, ChartKind::Sunburst,
                                 ChartKind::BoxWhisker}) {
        EXPECT_EQ(missing_in_order(element({Obj::Kind::Chart, chart(kind), "rId1", ""}),
                                   {"<mc:Choice xmlns:cx1=\"http://schemas.microsoft.com/office/drawing/2015/9/8/"
                                    "chartex\" Requires=\"cx1\">",
                                    "<cx:chart ", "<mc:Fallback>", "This chart type can't be shown"}),
                  "")
            << name(kind);
    }
}

// Each case lists pieces that must occur in the given order and pieces that must not occur at all.
// The second list matters where something is to be left out, since a missing element cannot be
// shown by what is present.
TEST(DrawingWrite, ShapeGeometryFillAndOutline) {
    struct Case {
        const char* what;
        Shape shape;
        std::vector<std::string> has;
        std::vector<std::string> lacks;
    };
    std::vector<Case> cases;
    // Takes the shape by value, so a named shape stays intact after it is added and can serve as
    // the start of a later case, as freeform does for redrawn.
    const auto add = [&](const char* what, Shape s, std::vector<std::string> has, std::vector<std::string> lacks = {}) {
        cases.push_back({what, std::move(s), std::move(has), std::move(lacks)});
    };
    add("rectangle", shape(ShapeKind::Rectangle),
        {"<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"2\" name=\"Shape 1\"/><xdr:cNvSpPr/>"
         "</xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"952500\" cy=\"476250\"/></a:xfrm>"
         "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:sp>"});
    add("rounded", shape(ShapeKind::RoundedRectangle), {"prst=\"roundRect\""});
    add("ellipse", shape(ShapeKind::Ellipse), {"prst=\"ellipse\""});
    add("triangle", shape(ShapeKind::Triangle), {"prst=\"triangle\""});
    add("icon", shape(ShapeKind::Icon), {"prst=\"rect\""});
    add("text box", shape(ShapeKind::TextBox), {"<xdr:cNvSpPr txBox=\"1\"/>", "prst=\"rect\""});
    // An arrow needs an outline element to hold its head, so an automatic colour is written out as
    // black. A plain line has nothing to hold and leaves the outline to the reader's default.
    add("arrow, line Auto", shape(ShapeKind::Arrow),
        {"prst=\"line\"", "<a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"
                          "<a:tailEnd type=\"triangle\"/></a:ln></xdr:spPr>"});
    add("line, line Auto", shape(ShapeKind::Line), {"prst=\"line\"><a:avLst/></a:prstGeom></xdr:spPr>"}, {"<a:ln"});
    Shape coloured = shape(ShapeKind::Line);
    coloured.line = Color::Rgb(0x00FF00);
    add("line, green", coloured,
        {"<a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill></a:ln>"}, {"tailEnd"});
    // no_line wins over a set colour, and the arrow head goes with it: neither the green nor the
    // tail end may appear. With no width given, the element has no w attribute either.
    Shape unlined = shape(ShapeKind::Arrow);
    unlined.line = Color::Rgb(0x00FF00);
    unlined.format.no_line = true;
    add("no line", unlined, {"</a:prstGeom><a:ln><a:noFill/></a:ln></xdr:spPr>"}, {"tailEnd", "00FF00"});
    // The outline's width, dash and cap as read; a hairline stays 0 wide.
    Shape hairline = shape(ShapeKind::Line);
    hairline.line = Color::Rgb(0x00FF00);
    hairline.format.line_width = 0;
    add("hairline", hairline, {"<a:ln w=\"0\"><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill></a:ln>"});
    Shape dashed = shape(ShapeKind::Arrow);
    // Widths are kept in points and written in EMU. The quotient, about 2.83 points, has no exact
    // float form, so getting 35941 back shows that the product is rounded and not cut off.
    dashed.format.line_width = 35941.0f / 12700;
    dashed.format.line_dash = "sysDash";
    dashed.format.line_cap = "rnd";
    add("dashed arrow", dashed,
        {"<a:ln w=\"35941\" cap=\"rnd\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"
         "<a:prstDash val=\"sysDash\"/><a:tailEnd type=\"triangle\"/></a:ln>"});
    // With the line switched off, a width and dash that were set are still written beside noFill.
    Shape invisible = shape(ShapeKind::Rectangle);
    invisible.format.no_line = true;
    invisible.format.line_width = 1;
    invisible.format.line_dash = "dot";
    add("no line, sized", invisible, {"<a:ln w=\"12700\"><a:noFill/><a:prstDash val=\"dot\"/></a:ln>"});
    // The compound type and the join as read, the join after the dash.
    Shape doubled = shape(ShapeKind::Rectangle);
    doubled.line = Color::Rgb(0x00FF00);
    doubled.format.line_dash = "dash";
    doubled.format.line_compound = "dbl";
    doubled.format.line_join = "miter";
    doubled.format.line_miter_limit = 800000;
    add("double, mitred", doubled,
        {"<a:ln w=\"9525\" cmpd=\"dbl\"><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill>"
         "<a:prstDash val=\"dash\"/><a:miter lim=\"800000\"/></a:ln>"});
    Shape rounded = shape(ShapeKind::Ellipse);
    rounded.format.line_join = "round";
    add("round join, colour Auto", rounded, {"</a:prstGeom><a:ln w=\"9525\"><a:round/></a:ln></xdr:spPr>"});
    // Only a known join is written. An unknown one is dropped, and as nothing else is set on the
    // line, the whole outline element disappears with it.
    Shape forged_join = shape(ShapeKind::Ellipse);
    forged_join.format.line_join = "<evil";
    add("join that is none", forged_join, {"</a:prstGeom></xdr:spPr>"}, {"evil"});
    // A width alone is enough to call for the element, 2 points being 25400. The automatic colour
    // adds no fill, so it has no children.
    Shape default_colour = shape(ShapeKind::Ellipse);
    default_colour.format.line_width = 2;
    add("width, colour Auto", default_colour, {"</a:prstGeom><a:ln w=\"25400\"></a:ln></xdr:spPr>"});
    Shape tinted = shape(ShapeKind::Ellipse);
    // The second number is a tint in thousandths: -250 leaves 75 percent of the luminance, written
    // as lumMod 75000.
    tinted.fill = Color::Theme(4, -250);
    tinted.line = Color::Theme(12, 0);  // past the palette: black
    // The theme's accent 1 darkened by a quarter stays a theme colour; past the palette it is black.
    add("theme fill and line", tinted,
        {"</a:prstGeom><a:solidFill><a:schemeClr val=\"accent1\"><a:lumMod val=\"75000\"/></a:schemeClr>"
         "</a:solidFill><a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln>"},
        {"104862"});
    // Modifiers follow the colour in their order: a theme tint's, then the kept ones.
    Shape see_through = shape(ShapeKind::Rectangle);
    see_through.fill = Color::Theme(4, -250);
    see_through.fill_mods = {{ColorModKind::Alpha, 50000}, {ColorModKind::Inv, 0}};
    see_through.line = Color::Rgb(0x112233);
    see_through.line_mods = {{ColorModKind::SatMod, 120000}};
    add("modified fill and line", see_through,
        {"<a:solidFill><a:schemeClr val=\"accent1\"><a:lumMod val=\"75000\"/><a:alpha val=\"50000\"/><a:inv/>"
         "</a:schemeClr></a:solidFill><a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"112233\">"
         "<a:satMod val=\"120000\"/></a:srgbClr></a:solidFill></a:ln>"});
    // A geometry kept from the file takes the preset's place, well formed again.
    Shape freeform = shape(ShapeKind::Freeform);
    // The coordinate y="w" names a guide instead of a number. It occurs only in this kept text, so
    // it tells the kept geometry from one rebuilt out of the paths.
    const std::string kept = "<a:custGeom><a:pathLst><a:path w=\"2\" h=\"1\" fill=\"none\"><a:moveTo><a:pt x=\"0\" "
                             "y=\"0\"/></a:moveTo><a:lnTo><a:pt x=\"2\" y=\"w\"/></a:lnTo></a:path></a:pathLst>"
                             "</a:custGeom>";
    freeform.kept_geometry = std::make_shared<const orlith_model::preserved::KeptGeometry>(
        orlith_model::preserved::KeptGeometry{kept, {}});
    add("kept geometry", freeform, {"</a:xfrm>" + kept + "</xdr:spPr>"}, {"prstGeom"});
    // Paths no longer as read are written for themselves.
    Shape redrawn = freeform;
    // The copy still holds the kept geometry, but its paths now differ from those recorded with
    // it, so the writer builds a custom geometry from them. The absence of y="w" shows that the
    // kept text was not used.
    redrawn.paths = {ShapePath{2, 1, true, true, {{PathVerb::MoveTo, {0, 0}}}}};
    add("kept geometry, paths changed", redrawn, {"<a:path w=\"2\" h=\"1\"><a:moveTo><a:pt x=\"0\" y=\"0\"/>"},
        {"y=\"w\""});
    // A named preset goes before the shape's kind: the kind is Rectangle, yet star5 is written.
    // The adjust values follow in the order given.
    Shape star = shape(ShapeKind::Rectangle);
    star.preset = ShapePreset{"star5", {{"adj", "val 19098"}, {"hf", "val 105146"}}};
    add("preset with adjust values", star,
        {"</a:xfrm><a:prstGeom prst=\"star5\"><a:avLst><a:gd name=\"adj\" fmla=\"val 19098\"/>"
         "<a:gd name=\"hf\" fmla=\"val 105146\"/></a:avLst></a:prstGeom>"});
    // Preset and guide names are not matched against a list, so they reach the attributes as given
    // and have to be escaped there.
    Shape forged = shape(ShapeKind::Ellipse);
    forged.preset = ShapePreset{"<evil/>", {{"\"", "<evil/>"}}};
    add("preset names that are markup", forged,
        {"<a:prstGeom prst=\"&lt;evil/&gt;\"><a:avLst><a:gd name=\"&quot;\" fmla=\"&lt;evil/&gt;\"/>"}, {"<evil"});
    // A refused stroke keeps its pen width as a red fill.
    Shape refused = shape(ShapeKind::Ink, "1,2");
    refused.fill = Color::Rgb(3u << 16);
    refused.line = Color::Rgb(0x0000FF);
    add("refused ink", refused,
        {"name=\"Shape 1\"", "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr "
                             "val=\"030000\"/></a:solidFill><a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"0000FF\"/>",
         "<a:t>1,2</a:t>"},
        {"Ink", "custGeom"});
    for (const auto& c : cases) {
        const std::string text = element(c.shape);
        EXPECT_EQ(missing_in_order(text, c.has), "") << c.what << "\n" << text;
        for (const auto& piece : c.lacks) EXPECT_EQ(text.find(piece), std::string::npos) << c.what << ": " << piece;
    }
}

// A line feed parts paragraphs, and an empty paragraph holds only its end properties instead of a
// run. Each expected text is searched for within the element, so a case may begin at the body
// properties or at the first paragraph.
TEST(DrawingWrite, ShapeTextParagraphsAndRuns) {
    struct Case {
        const char* what;
        Shape shape;
        const char* body;
    };
    std::vector<Case> cases;
    // A text box without an anchor setting states the top explicitly, while the rectangle in the
    // next case leaves the attribute out.
    cases.push_back({"text box without anchoring", shape(ShapeKind::TextBox, "A"),
                     "<xdr:txBody><a:bodyPr wrap=\"square\" rtlCol=\"0\" anchor=\"t\"/><a:lstStyle/><a:p><a:r>"
                     "<a:rPr lang=\"en-US\"/><a:t>A</a:t></a:r></a:p></xdr:txBody>"});
    cases.push_back({"rectangle without anchoring, trailing line feed", shape(ShapeKind::Rectangle, "A\n"),
                     "<xdr:txBody><a:bodyPr wrap=\"square\" rtlCol=\"0\"/><a:lstStyle/><a:p><a:r><a:rPr "
                     "lang=\"en-US\"/><a:t>A</a:t></a:r></a:p><a:p><a:endParaRPr lang=\"en-US\"/></a:p></xdr:txBody>"});
    // Size is written in hundredths of a point, 11 becoming 1100, and the outline in EMU, 1 point
    // becoming 12700. Inside the run properties the outline comes before the fill and the font, an
    // order the schema demands.
    Shape formatted = shape(ShapeKind::Rectangle, "x < y & z");
    formatted.format.font_size = 11;
    formatted.format.bold = true;
    formatted.format.text_color = Color::Rgb(0xFF0000);
    formatted.format.text_outline = std::make_pair(Color::Rgb(0x0000FF), 1.0f);
    formatted.format.font = "Ar\"ial";
    cases.push_back({"size, bold, colour, outline, font", formatted,
                     "<a:p><a:r><a:rPr lang=\"en-US\" sz=\"1100\" b=\"1\"><a:ln w=\"12700\"><a:solidFill><a:srgbClr "
                     "val=\"0000FF\"/></a:solidFill></a:ln><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"
                     "<a:latin typeface=\"Ar&quot;ial\"/></a:rPr><a:t>x &lt; y &amp; z</a:t></a:r></a:p>"});
    // Both limits are hit: 5000 points are held at 4000, written 400000, and the 250 point outline
    // at 100, written 1270000. The leading line feed gives an empty first paragraph, which keeps
    // size, italic and alignment but not the outline. An automatic text colour writes no fill.
    Shape limited = shape(ShapeKind::Ellipse, "\nB");
    limited.format.font_size = 5000;
    limited.format.italic = true;
    limited.format.text_outline = std::make_pair(Color::Theme(1, 0), 250.0f);
    limited.format.text_color = Color::Auto();
    limited.format.align = ShapeTextAlign::Center;
    limited.format.anchor = ShapeTextAnchor::Middle;
    cases.push_back({"limits, alignment, empty first line", limited,
                     "<a:bodyPr wrap=\"square\" rtlCol=\"0\" anchor=\"ctr\"/><a:lstStyle/><a:p><a:pPr algn=\"ctr\"/>"
                     "<a:endParaRPr lang=\"en-US\" sz=\"400000\" i=\"1\"/></a:p><a:p><a:pPr algn=\"ctr\"/><a:r><a:rPr "
                     "lang=\"en-US\" sz=\"400000\" i=\"1\"><a:ln w=\"1270000\"><a:solidFill><a:schemeClr "
                     "val=\"tx1\"/></a:solidFill></a:ln></a:rPr><a:t>B</a:t></a:r></a:p>"});
    // A size of 0.25 is raised to 1 point, written 100. An outline whose colour is automatic is
    // left out altogether, whatever its width.
    Shape small = shape(ShapeKind::TextBox, "s");
    small.format.font_size = 0.25f;
    small.format.text_outline = std::make_pair(Color::Auto(), 2.0f);
    small.format.align = ShapeTextAlign::Right;
    small.format.anchor = ShapeTextAnchor::Bottom;
    cases.push_back({"smallest size, outline without colour", small,
                     "<a:bodyPr wrap=\"square\" rtlCol=\"0\" anchor=\"b\"/><a:lstStyle/><a:p><a:pPr algn=\"r\"/><a:r>"
                     "<a:rPr lang=\"en-US\" sz=\"100\"/><a:t>s</a:t></a:r></a:p>"});
    Shape no_size = shape(ShapeKind::Rectangle, "n");
    // A size that is not a number cannot be brought into the range, so the attribute is omitted
    // and the reader's default size applies.
    no_size.format.font_size = std::nanf("");
    no_size.format.align = ShapeTextAlign::Left;
    no_size.format.anchor = ShapeTextAnchor::Top;
    cases.push_back({"size not a number", no_size,
                     "<a:bodyPr wrap=\"square\" rtlCol=\"0\" anchor=\"t\"/><a:lstStyle/><a:p><a:pPr algn=\"l\"/><a:r>"
                     "<a:rPr lang=\"en-US\"/><a:t>n</a:t></a:r></a:p>"});
    for (const auto& c : cases) {
        const std::string text = element(c.shape);
        EXPECT_NE(text.find(c.body), std::string::npos) << c.what << "\n" << text;
    }
    // Formatting alone does not bring about a text body: with the text empty, the element is left
    // out.
    Shape formatted_without_text = formatted;
    formatted_without_text.text.clear();
    EXPECT_EQ(element(formatted_without_text).find("txBody"), std::string::npos);
}

// The stacking list refers to objects by kind and id. The order it gives decides the drawing ids,
// the names and also the relationship ids, so the chart is rId2 in the first case and rId1 in the
// second, where it comes before the picture.
TEST(DrawingWrite, SheetObjectsAreWrittenInStackingOrder) {
    using orlith_model::features::ObjectKey;
    using orlith_model::features::ObjectKind;
    auto book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    sheet.images = {image({0x89, 'P', 'N', 'G'}, "image/png")};
    sheet.images[0].id = 1;
    sheet.charts = {chart(ChartKind::ColumnClustered)};
    sheet.charts[0].id = 2;
    Shape stroke = shape(ShapeKind::Ink, "0,0;10,5");
    stroke.line = Color::Rgb(0x112233);
    stroke.id = 4;
    sheet.shapes = {shape(ShapeKind::Rectangle), stroke};
    // The ids 1 to 4 are spread over the three lists, so each stacking key picks out exactly one
    // object.
    sheet.shapes[0].id = 3;
    const struct {
        std::vector<ObjectKey> stacking;
        std::vector<std::string> in_order;
    } cases[] = {
        // Unnamed objects: shapes, pictures, then charts.
        {{},
         {"id=\"2\" name=\"Shape 1\"", "id=\"3\" name=\"Ink 3\"", "<a:custGeom>", "id=\"4\" name=\"Picture 3\"",
          "r:embed=\"rId1\"", "id=\"5\" name=\"Chart 4\"", "<c:chart r:id=\"rId2\"/>"}},
        {{{ObjectKind::Shape, 4}, {ObjectKind::Chart, 2}, {ObjectKind::Shape, 3}, {ObjectKind::Image, 1}},
         {"id=\"2\" name=\"Ink 2\"", "<a:custGeom>", "id=\"3\" name=\"Chart 2\"", "<c:chart r:id=\"rId1\"/>",
          "id=\"4\" name=\"Shape 3\"", "id=\"5\" name=\"Picture 4\"", "r:embed=\"rId2\""}},
    };
    for (const auto& c : cases) {
        // sheet refers to the sheet inside book, so the change is seen by the call below. A new
        // Out for each case starts the numbering afresh, which keeps the part's name at
        // drawing1.xml.
        sheet.stacking = c.stacking;
        write::Out out;
        (void)sheet_write::write_sheet(book, 0, false, out);
        const auto part = std::find_if(out.parts.begin(), out.parts.end(),
                                       [](const auto& p) { return p.name == "xl/drawings/drawing1.xml"; });
        // Ends the test when the part is not there, because the next line reads through the
        // iterator.
        ASSERT_NE(part, out.parts.end());
        EXPECT_EQ(missing_in_order(part->bytes, c.in_order), "") << part->bytes;
    }
}
