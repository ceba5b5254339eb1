/*
 * Builds small xlsx packages in memory from XML text, reads them and compares the resulting model,
 * often through the text that show() gives. A test fills a Drawn with anchors, relationships,
 * parts and defined names; parts_of wraps it in a one-sheet workbook, and package_of or forge_zip
 * turns that into bytes. The sheet keeps its default geometry, so expected positions follow from
 * columns of 64 pixels and rows of 20, at 9525 EMU to the pixel. The last test also saves what it
 * read and inspects the drawing part that comes out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "book_fixtures.h"
#include "orlith_model/sheet/stacking.h"
#include "orlith_xlsx/drawing/read.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/write/write_xlsx.h"
#include "orlith_xlsx/xml/parse.h"
#include "show_drawing.h"
#include "zip_fixtures.h"

// A sheet's drawing part read into pictures, shapes and charts: anchors against the
// sheet's geometry, alternate content, object ids, the warnings, and the failures that
// end a read or only lose one object.
using namespace orlith_xlsx;
using namespace orlith_xlsx::testing;
using orlith_model::features::Anchor;
using orlith_model::features::Shape;

namespace {

// The prefixes are bound to short URIs instead of the standard ones, so the expected results hold
// only while elements are matched without regard to their namespace URI.
const std::string NS = R"( xmlns:xdr="urn:xdr" xmlns:a="urn:a" xmlns:r="urn:r" xmlns:mc="urn:mc")"
                       R"( xmlns:c="urn:c" xmlns:cx="urn:cx")";
// The empty spPr matters: a shape without one is skipped, while this one reads as a plain
// rectangle.
const std::string PLAIN_SHAPE = "<xdr:sp><xdr:spPr/></xdr:sp>";
// Used both as the part to damage or replace and as the path looked up in a saved package, so it
// has to match the name the writer gives a first drawing.
const std::string DRAWING = "xl/drawings/drawing1.xml";

// Gives the children of a from or to marker. Column and row count from zero, so at(1, 1) is B2.
// The offsets are strings rather than numbers so that a test can pass text such as "abc" or "
// 95250 ".
std::string at(int col, int row, const std::string& col_off = "0", const std::string& row_off = "0") {
    return "<xdr:col>" + std::to_string(col) + "</xdr:col><xdr:colOff>" + col_off + "</xdr:colOff><xdr:row>" +
           std::to_string(row) + "</xdr:row><xdr:rowOff>" + row_off + "</xdr:rowOff>";
}

// A one-cell anchor at B2 around the objects.
std::string anchored(const std::string& objects) {
    // The extent is 952500 by 190500 EMU, which at 9525 EMU per pixel is the 100x20 seen in the
    // expectations.
    return "<xdr:oneCellAnchor><xdr:from>" + at(1, 1) + R"(</xdr:from><xdr:ext cx="952500" cy="190500"/>)" +
           objects + "<xdr:clientData/></xdr:oneCellAnchor>";
}

// Tests fill this by position, so the order of the fields is part of its use; the defaults let a
// test that needs only anchors write just those.
struct Drawn {
    std::string anchors;
    // Targets are relative to xl/drawings/, so "../media/a.png" means xl/media/a.png.
    std::vector<std::string> rels = {};   // of the drawing part
    // Paths here are full package paths, unlike the relative targets in rels. A relationship whose
    // part is not listed here makes the missing-part cases.
    std::vector<Part> parts = {};         // media and chart parts
    // Inserted as it stands after the sheets element, so it must be a whole definedNames element
    // or empty.
    std::string names = {};               // defined names of the workbook
};

// A workbook of one sheet "S" with 1 in A1 and the drawing; columns and rows at their
// defaults.
std::vector<Part> parts_of(const Drawn& drawn) {
    std::vector<Part> parts = {
        {"_rels/.rels", rels({rel("rId1", "officeDocument", "xl/workbook.xml")})},
        {"xl/workbook.xml", R"(<workbook xmlns:r="urn:r"><sheets><sheet name="S" r:id="rS"/></sheets>)" + drawn.names +
                                "</workbook>"},
        {"xl/_rels/workbook.xml.rels", rels({rel("rS", "worksheet", "s.xml")})},
        {"xl/s.xml", R"(<worksheet xmlns:r="urn:r"><sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData>)"
                     R"(<drawing r:id="rD"/></worksheet>)"},
        {"xl/_rels/s.xml.rels", rels({rel("rD", "drawing", "drawings/drawing1.xml")})},
        {DRAWING, "<xdr:wsDr" + NS + ">" + drawn.anchors + "</xdr:wsDr>"},
    };
    // Without relationships the drawing has no rels part at all, so the tests of plain shapes also
    // show that a drawing reads without one.
    if (!drawn.rels.empty()) parts.emplace_back("xl/drawings/_rels/drawing1.xml.rels", rels(drawn.rels));
    parts.insert(parts.end(), drawn.parts.begin(), drawn.parts.end());
    return parts;
}

std::vector<std::uint8_t> drawing_book(const Drawn& drawn) { return package_of(parts_of(drawn)); }

// The warnings besides the one for the styles part these small packages leave out.
std::vector<std::string> warnings_of(const read::Imported& imported) {
    // The order of the report is kept, since tests compare whole lists and an extra or swapped
    // warning has to fail them.
    std::vector<std::string> out;
    for (const std::string& warning : imported.report.warnings()) {
        if (warning != "no styles part") out.push_back(warning);
    }
    return out;
}

// The package stored with a wrong checksum on one part, so that reading that part fails.
std::vector<std::uint8_t> with_damaged(const Drawn& drawn, std::string_view damaged) {
    // Only the entry whose name equals damaged gets the forced checksum. A name that matches no
    // part leaves the package intact, so the name must be spelled exactly as in parts_of.
    std::vector<ForgedEntry> entries;
    for (const auto& [name, text] : parts_of(drawn)) {
        entries.push_back({.name = name, .data = text});
        if (name == damaged) entries.back().crc = 0x12345678u;
    }
    return forge_zip(entries);
}

// Takes the whole attribute, not just an id, so that a test can choose between r:embed and r:link.
// Each picture carries the same id="9" in the file, while the tests expect 1, 2, 3: ids in the
// model are not taken from the file. The descr attribute is left out when empty, which should read
// as an empty alt text.
std::string picture(const std::string& embed_attr, const std::string& descr = "") {
    return R"(<xdr:pic><xdr:nvPicPr><xdr:cNvPr id="9" name="P")" + (descr.empty() ? "" : " descr=\"" + descr + "\"") +
           "/></xdr:nvPicPr><xdr:blipFill><a:blip " + embed_attr + "/></xdr:blipFill><xdr:spPr/></xdr:pic>";
}

// The uri tells the reader what kind of object the frame holds; chart_element carries the
// relationship id of the chart part and may be empty.
std::string frame(const std::string& uri, const std::string& chart_element) {
    return R"(<xdr:graphicFrame><xdr:nvGraphicFramePr/><a:graphic><a:graphicData uri=")" + uri + "\">" +
           chart_element + "</a:graphicData></a:graphic></xdr:graphicFrame>";
}

// These two are spelled out in full because the uri of graphicData, unlike the namespace bindings
// above, decides how a frame is read.
const std::string CHART_URI = "http://schemas.openxmlformats.org/drawingml/2006/chart";
const std::string CHARTEX_URI = "http://schemas.microsoft.com/office/drawing/2014/chartex";
// One series with values but neither name nor categories, enough for a chart to be read with the
// reference S!$A$1:$A$3.
const std::string BAR_PART = R"(<c:chartSpace xmlns:c="urn:c"><c:chart><c:plotArea><c:barChart><c:ser><c:val>)"
                             R"(<c:numRef><c:f>S!$A$1:$A$3</c:f></c:numRef></c:val></c:ser><c:axId val="1"/>)"
                             R"(<c:axId val="2"/></c:barChart></c:plotArea></c:chart></c:chartSpace>)";
const std::string HISTOGRAM_PART =
    R"(<cx:chartSpace xmlns:cx="urn:cx"><cx:chartData><cx:data id="0"><cx:numDim type="val">)"
    R"(<cx:f>_xlchart.v1.0</cx:f></cx:numDim></cx:data></cx:chartData><cx:chart><cx:plotArea>)"
    R"(<cx:plotAreaRegion><cx:series layoutId="clusteredColumn"><cx:tx><cx:txData><cx:f>_xlchart.v1.1</cx:f>)"
    R"(<cx:v>Q</cx:v></cx:txData></cx:tx><cx:dataId val="0"/></cx:series></cx:plotAreaRegion></cx:plotArea>)"
    R"(</cx:chart></cx:chartSpace>)";
// Gives the two names used in HISTOGRAM_PART their ranges. The part reads as a chart without them
// too, as the alternate content test shows, but its references then have nothing to resolve to.
const std::string CHART_NAMES = R"(<definedNames><definedName name="_xlchart.v1.0" hidden="1">S!$A$1:$A$3)"
                                R"(</definedName><definedName name="_xlchart.v1.1" hidden="1">S!$B$1</definedName>)"
                                R"(</definedNames>)";

}  // namespace

// Covers the three anchor elements and the editAs values. A twoCellAnchor without editAs moves and
// sizes, a oneCellAnchor only moves, and an absoluteAnchor has its position turned into a cell and
// an offset from the sheet's geometry.
TEST(DrawingRead, AnchorsBecomeCellsAndOffsetsInPixels) {
    // In "two cells" the width is two columns of 64, plus the end offset of 2, minus the start
    // offset of 1, which is 129. In "absolute" x is 100 pixels, one column of 64 and 36 more, and
    // y is 22, one row of 20 and 2 more, hence B2 dx=36 dy=2. Column 20000 clamps to XFD, row -5
    // to the first row, and sizes that would be negative become 0.
    const struct {
        const char* what;
        std::string anchor;
        const char* expected;  // empty: skipped
    } cases[] = {
        {"two cells", "<xdr:twoCellAnchor><xdr:from>" + at(1, 1, "9525") + "</xdr:from><xdr:to>" + at(3, 2, "19050") +
                          "</xdr:to>",
         "B2 dx=1 dy=0 129x20 MoveAndSize"},
        {"to before from", "<xdr:twoCellAnchor editAs=\"twoCell\"><xdr:from>" + at(3, 4) + "</xdr:from><xdr:to>" +
                               at(1, 2) + "</xdr:to>",
         "D5 dx=0 dy=0 0x0 MoveAndSize"},
        {"limits", "<xdr:twoCellAnchor editAs=\"oneCell\"><xdr:from>" + at(20000, -5, "abc", "-10") + "</xdr:from>",
         "XFD1 dx=0 dy=0 0x0 MoveOnly"},
        {"absolute edit", "<xdr:twoCellAnchor editAs=\"absolute\"><xdr:from>" + at(0, 0, " 95250 ") + "</xdr:from>",
         "A1 dx=10 dy=0 0x0 Absolute"},
        {"no from", "<xdr:twoCellAnchor><xdr:to>" + at(1, 1) + "</xdr:to>", ""},
        {"one cell", "<xdr:oneCellAnchor><xdr:from>" + at(2, 3) + R"(</xdr:from><xdr:ext cx="952500" cy="-5"/>)",
         "C4 dx=0 dy=0 100x0 MoveOnly"},
        {"one cell without ext", "<xdr:oneCellAnchor><xdr:from>" + at(2, 3) + "</xdr:from>",
         "C4 dx=0 dy=0 0x0 MoveOnly"},
        {"absolute", R"(<xdr:absoluteAnchor><xdr:pos x="952500" y="209550"/><xdr:ext cx="95250" cy="95250"/>)",
         "B2 dx=36 dy=2 10x10 Absolute"},
    };
    for (const auto& c : cases) {
        // Cuts the element name out of the opening tag to build the closing one. For
        // "<xdr:oneCellAnchor>" the '>' is at index 18, so 17 characters from index 1 are taken; a
        // space ends the name where editAs follows.
        const std::string closing = c.anchor.substr(1, c.anchor.find_first_of(" >") - 1);
        const auto read = imported(drawing_book({c.anchor + PLAIN_SHAPE + "</" + closing + ">"}));
        const auto& shapes = read.workbook.sheets[0]->shapes;
        // An anchor without a from marker has no cell to sit at, so its shape is dropped, and
        // without a warning.
        if (*c.expected == '\0') {
            EXPECT_TRUE(shapes.empty()) << c.what;
            EXPECT_TRUE(warnings_of(read).empty()) << c.what;
            continue;
        }
        // Stops the test before shapes[0] is touched, as indexing an empty list would be
        // undefined.
        ASSERT_EQ(shapes.size(), 1u) << c.what;
        EXPECT_EQ(show(shapes[0].anchor), c.expected) << c.what;
    }
}

// Each case is one shape element and the text show() gives for it; a property missing from that
// text was not set. They share one drawing, so a single read covers the whole table.
TEST(DrawingRead, ShapesKeepTheirGeometryColoursAndText) {
    // Line widths are EMU at 12700 to the point: 9360 gives 0.74 and 35941 gives 2.83. Font sizes
    // are hundredths of a point, held between 1 and 4000, so 50 gives 1 and 900000 gives 4000. A
    // lumMod of 75000 on a theme colour becomes the tint -250, and 50000 becomes -500.
    const struct {
        // Where several hints compete, the cases fix which wins: txBox over the preset, the tail
        // end over the head end for telling an arrow from a line, the first join element over a
        // later one, and the first run's format over the second's.
        std::string element;
        // Text keeps one line per paragraph, including an empty one, while the a:br and the a:fld
        // add nothing: "A", a break and "1" give "A1". An unknown preset such as star5 falls back
        // to Rectangle but keeps its name.
        const char* expected;
    } cases[] = {
        {R"(<xdr:cxnSp><xdr:spPr><a:prstGeom prst="straightConnector1"/><a:ln><a:tailEnd type="triangle"/></a:ln>)"
         "</xdr:spPr></xdr:cxnSp>",
         "Arrow"},
        {R"(<xdr:sp><xdr:spPr><a:prstGeom prst="line"/><a:ln><a:tailEnd type="none"/><a:headEnd type="arrow"/>)"
         "</a:ln></xdr:spPr></xdr:sp>",
         "Line"},
        {R"(<xdr:sp><xdr:spPr><a:prstGeom prst="rightArrow"/></xdr:spPr></xdr:sp>)", "Arrow"},
        {R"(<xdr:sp><xdr:nvSpPr><xdr:cNvSpPr txBox="true"/></xdr:nvSpPr><xdr:spPr><a:prstGeom prst="ellipse"/>)"
         "</xdr:spPr></xdr:sp>",
         "TextBox"},
        {R"(<xdr:sp><xdr:spPr><a:prstGeom prst="roundRect"/></xdr:spPr></xdr:sp>)", "RoundedRectangle"},
        {R"(<xdr:sp><xdr:spPr><a:custGeom><a:pathLst/></a:custGeom></xdr:spPr></xdr:sp>)", "Freeform kept-geometry"},
        // LibreOffice's freeform line: a path without fill in its own space.
        {R"(<xdr:sp><xdr:spPr><a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:rect l="0" t="0" r="r" b="b"/>)"
         R"(<a:pathLst><a:path w="2000" h="1000" fill="none"><a:moveTo><a:pt x="0" y="0"/></a:moveTo>)"
         R"(<a:lnTo><a:pt x="2000" y="1000"/></a:lnTo></a:path></a:pathLst></a:custGeom><a:noFill/>)"
         R"(<a:ln w="9360"><a:solidFill><a:srgbClr val="3465A4"/></a:solidFill></a:ln></xdr:spPr></xdr:sp>)",
         "Freeform line=rgb 3465A4 line_w=0.74 path 2000x1000 nofill M 0,0 L 2000,1000 kept-geometry"},
        {R"(<xdr:sp><xdr:spPr><a:custGeom><a:pathLst><a:path w="10" h="10" stroke="0"><a:moveTo><a:pt x="0" y="5"/>)"
         R"(</a:moveTo><a:cubicBezTo><a:pt x="1" y="2"/><a:pt x="3" y="4"/><a:pt x="5" y="6"/></a:cubicBezTo>)"
         R"(<a:quadBezTo><a:pt x="7" y="8"/><a:pt x="9" y="10"/></a:quadBezTo>)"
         R"(<a:arcTo wR="5" hR="4" stAng="0" swAng="5400000"/><a:close/></a:path>)"
         // A point named by a guide: that path is left out, the file's geometry kept.
         R"(<a:path><a:moveTo><a:pt x="w" y="0"/></a:moveTo></a:path></a:pathLst></a:custGeom></xdr:spPr></xdr:sp>)",
         "Freeform path 10x10 nostroke M 0,5 C 1,2,3,4,5,6 Q 7,8,9,10 A 5,4,0,5400000 Z kept-geometry"},
        {R"(<xdr:sp><xdr:spPr><a:prstGeom prst="star5"><a:avLst/></a:prstGeom></xdr:spPr></xdr:sp>)",
         "Rectangle preset=star5"},
        {R"(<xdr:sp><xdr:spPr><a:prstGeom prst="roundRect"><a:avLst><a:gd name="adj" fmla="val 5000"/>)"
         R"(</a:avLst></a:prstGeom></xdr:spPr></xdr:sp>)",
         "RoundedRectangle preset=roundRect adj=val 5000"},
        // Transparency and every other modifier are kept in their order.
        {R"(<xdr:sp><xdr:spPr><a:solidFill><a:srgbClr val="FF0000"><a:alpha val="50000"/></a:srgbClr></a:solidFill>)"
         R"(<a:ln><a:solidFill><a:schemeClr val="accent1"><a:lumMod val="75000"/><a:alphaOff val="-10000"/>)"
         R"(</a:schemeClr></a:solidFill></a:ln></xdr:spPr></xdr:sp>)",
         "Rectangle fill=rgb FF0000 +alpha 50000 line=theme 4 -250 +alphaOff -10000"},
        {R"(<xdr:sp><xdr:spPr><a:prstGeom prst="triangle"/><a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>)"
         R"(<a:ln><a:solidFill><a:schemeClr val="accent2"><a:lumMod val="50000"/></a:schemeClr></a:solidFill></a:ln>)"
         "</xdr:spPr></xdr:sp>",
         "Triangle fill=rgb 00FF00 line=theme 5 -500"},
        // A modified colour that is no theme tint stays a theme colour with its modifiers.
        {R"(<xdr:sp><xdr:spPr><a:solidFill><a:schemeClr val="accent1"><a:tint val="50000"/><a:inv/></a:schemeClr>)"
         R"(</a:solidFill></xdr:spPr></xdr:sp>)",
         "Rectangle fill=theme 4 0 +tint 50000 +inv"},
        // The outline's width, dash and cap as read; a hairline is 0 wide.
        {R"(<xdr:sp><xdr:spPr><a:ln w="0"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln>)"
         "</xdr:spPr></xdr:sp>",
         "Rectangle line=rgb 000000 line_w=0"},
        {R"(<xdr:sp><xdr:spPr><a:ln w="35941" cap="rnd"><a:noFill/><a:prstDash val="sysDash"/></a:ln>)"
         "</xdr:spPr></xdr:sp>",
         "Rectangle no_line line_w=2.83 dash=sysDash cap=rnd"},
        {R"(<xdr:sp><xdr:spPr><a:ln w="-5" cap=""><a:prstDash/></a:ln></xdr:spPr></xdr:sp>)", "Rectangle line_w=0"},
        // The compound type and the join as read, a mitred join with its limit.
        {R"(<xdr:sp><xdr:spPr><a:ln cmpd="dbl"><a:noFill/><a:miter lim="800000"/></a:ln></xdr:spPr></xdr:sp>)",
         "Rectangle no_line cmpd=dbl join=miter/800000"},
        {R"(<xdr:sp><xdr:spPr><a:ln cmpd="thickThin"><a:prstDash val="dash"/><a:bevel/><a:round/></a:ln>)"
         "</xdr:spPr></xdr:sp>",
         "Rectangle dash=dash cmpd=thickThin join=bevel"},
        {"<xdr:sp><xdr:spPr><a:ln><a:noFill/></a:ln></xdr:spPr><xdr:txBody><a:bodyPr anchor=\"ctr\"/>"
         R"(<a:p><a:pPr algn="r"/><a:r><a:t>A</a:t></a:r><a:br/><a:r><a:t>1</a:t></a:r></a:p><a:p/>)"
         "<a:p><a:fld><a:t>no</a:t></a:fld><a:r><a:t>B</a:t></a:r></a:p></xdr:txBody></xdr:sp>",
         "Rectangle \"A1\\n\\nB\" no_line align=right anchor=middle"},
        {"<xdr:sp><xdr:spPr/><xdr:txBody><a:bodyPr anchor=\"b\"/><a:p><a:pPr algn=\"just\"/><a:r>"
         R"(<a:rPr sz="1100" b="1" i="0"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)"
         R"(<a:latin typeface="Arial"/></a:rPr><a:t>x</a:t></a:r><a:r><a:rPr sz="900"/></a:r></a:p></xdr:txBody></xdr:sp>)",
         "Rectangle \"x\" size=11 bold font=Arial text=rgb FF0000 align=left anchor=bottom"},
        {R"(<xdr:sp><xdr:spPr/><xdr:txBody><a:p><a:r><a:rPr sz="50" i="t"><a:latin typeface="+mn-lt"/>)"
         R"(<a:ln w="abc"><a:solidFill><a:srgbClr val="0000FF"/></a:solidFill></a:ln></a:rPr></a:r></a:p>)"
         "</xdr:txBody></xdr:sp>",
         "Rectangle size=1 italic outline=rgb 0000FF/0.75"},
        {R"(<xdr:sp><xdr:spPr/><xdr:txBody><a:p><a:r><a:rPr sz="900000"><a:ln w="25400"><a:solidFill>)"
         R"(<a:srgbClr val="0000FF"/></a:solidFill></a:ln></a:rPr></a:r></a:p></xdr:txBody></xdr:sp>)",
         "Rectangle size=4000 outline=rgb 0000FF/2"},
        {R"(<xdr:sp><xdr:spPr/><xdr:txBody><a:p><a:r><a:rPr sz="x"><a:ln w="9e9"><a:noFill/></a:ln>)"
         "</a:rPr></a:r></a:p></xdr:txBody></xdr:sp>",
         "Rectangle"},
    };
    std::string anchors;
    for (const auto& c : cases) anchors += anchored(c.element);
    // Placed last so that skipping it does not shift the shapes before it against the indices of
    // cases.
    anchors += anchored("<xdr:sp><xdr:nvSpPr/></xdr:sp>");  // no spPr: skipped
    const auto read = imported(drawing_book({anchors}));
    const auto& shapes = read.workbook.sheets[0]->shapes;
    // The size equals the number of cases although one more anchor was written, which proves the
    // last was skipped. It must hold before the loop, because shapes and cases are paired by index
    // alone.
    ASSERT_EQ(shapes.size(), std::size(cases));
    for (std::size_t i = 0; i < shapes.size(); ++i) EXPECT_EQ(show(shapes[i]), cases[i].expected) << i;
}

// Seven pictures, three of which can be read. The bytes are ordinary words with no image
// signature, so the media type has to come from the extension: PNG in capitals counts as png, jpe
// as jpeg, and a name without extension becomes application/octet-stream.
TEST(DrawingRead, PicturesTakeTheirBytesTypeAndDescription) {
    // The last four pictures have nothing to show: a link in place of an embed, an external
    // relationship, a part that is not in the package and an id with no relationship.
    const Drawn drawn = {
        anchored(picture(R"(r:embed="rA")", "Logo")) + anchored(picture(R"(r:embed="rB")")) +
            anchored(picture(R"(r:embed="rC")")) + anchored(picture(R"(r:link="rA")")) +
            anchored(picture(R"(r:embed="rX")")) + anchored(picture(R"(r:embed="rM")")) +
            anchored(picture(R"(r:embed="rNone")")),
        {rel("rA", "image", "../media/a.PNG"), rel("rB", "image", "../media/b.jpe"), rel("rC", "image", "../media/c"),
         rel("rX", "image", "http://example.com/x.png", true), rel("rM", "image", "../media/x.png")},
        {{"xl/media/a.PNG", "png bytes"}, {"xl/media/b.jpe", "jpeg"}, {"xl/media/c", "?"}},
    };
    const auto read = imported(drawing_book(drawn));
    std::vector<std::string> images;
    for (const auto& image : read.workbook.sheets[0]->images) {
        // Puts id, type, byte count, alt text and anchor in one string, so that a mismatch prints
        // the whole picture. "png bytes" counts 9 bytes and "jpeg" 4.
        images.push_back(std::to_string(image.id) + " " + image.mime + " " + std::to_string(image.data.size()) + " \"" +
                         image.alt + "\" " + show(image.anchor));
    }
    EXPECT_EQ(images, (std::vector<std::string>{"1 image/png 9 \"Logo\" B2 dx=0 dy=0 100x20 MoveOnly",
                                                "2 image/jpeg 4 \"\" B2 dx=0 dy=0 100x20 MoveOnly",
                                                "3 application/octet-stream 1 \"\" B2 dx=0 dy=0 100x20 MoveOnly"}));
    // Four pictures are skipped but two warnings are expected, so a skipped picture does not
    // always add a line of its own.
    EXPECT_EQ(warnings_of(read),
              (std::vector<std::string>{"a linked (not embedded) picture was skipped", "missing picture xl/media/x.png"}));
}

// Pictures, shapes and charts draw their ids from one sequence. The group between the first two
// pictures uses no number, so the second picture is 2, and the shape that shares its anchor is 3.
TEST(DrawingRead, IdsRunInDocumentOrderAndSkippedObjectsTakeNone) {
    const Drawn drawn = {
        anchored(picture(R"(r:embed="rA")")) + anchored("<xdr:grpSp>" + PLAIN_SHAPE + "</xdr:grpSp>") +
            anchored(picture(R"(r:embed="rA")") + PLAIN_SHAPE) + anchored(frame(CHART_URI, R"(<c:chart r:id="rC"/>)")),
        {rel("rA", "image", "../media/a.png"), rel("rC", "chart", "../charts/chart1.xml")},
        {{"xl/media/a.png", "png"}, {"xl/charts/chart1.xml", BAR_PART}},
    };
    const auto read = imported(drawing_book(drawn));
    const auto& sheet = *read.workbook.sheets[0];
    // The three sizes are checked before the indexing below, and they show that the shape inside
    // the group was not picked up: one shape is read although two were written.
    ASSERT_EQ(sheet.images.size(), 2u);
    ASSERT_EQ(sheet.shapes.size(), 1u);
    ASSERT_EQ(sheet.charts.size(), 1u);
    EXPECT_EQ(sheet.images[0].id, 1u);
    EXPECT_EQ(sheet.images[1].id, 2u);
    EXPECT_EQ(sheet.shapes[0].id, 3u);
    EXPECT_EQ(sheet.charts[0].id, 4u);
    EXPECT_EQ(show(sheet.charts[0].anchor), "B2 dx=0 dy=0 100x20 MoveOnly");
    // The reference is read through the relationship rC, so this also shows that the frame was
    // joined to its own chart part.
    EXPECT_EQ(sheet.charts[0].series.at(0).values, "S!$A$1:$A$3");
    EXPECT_EQ(warnings_of(read), std::vector<std::string>{"grouped shapes are not supported and were skipped"});
}

// The limit of 16 cuts the list of modifiers but costs neither the colour nor the shape.
TEST(DrawingRead, AColourPastSixteenModifiersIsReadWithAWarning) {
    std::string mods;
    // Seventeen is one past the limit, the smallest number that has to give the warning.
    for (int i = 0; i < 17; ++i) mods += R"(<a:alpha val="50000"/>)";
    const auto read = imported(drawing_book(
        {anchored(R"(<xdr:sp><xdr:spPr><a:solidFill><a:srgbClr val="FF0000">)" + mods +
                  "</a:srgbClr></a:solidFill></xdr:spPr></xdr:sp>")}));
    ASSERT_EQ(read.workbook.sheets[0]->shapes.size(), 1u);
    EXPECT_EQ(read.workbook.sheets[0]->shapes[0].fill_mods.size(), 16u);
    EXPECT_EQ(warnings_of(read), std::vector<std::string>{"a colour with more than 16 modifiers kept its first 16"});
}

// A Choice is taken when it holds a graphic frame, whatever its Requires says. Otherwise the
// Fallback is read, and with no Fallback the anchor yields nothing.
TEST(DrawingRead, AlternateContentIsReadFromTheChoiceOnlyForAGraphicFrame) {
    const std::string chartex_frame = frame(CHARTEX_URI, R"(<cx:chart r:id="rX"/>)");
    const struct {
        const char* what;
        std::string content;
        // The first case expects "1 0", not "1 1": once the Choice has been taken, the Fallback
        // must not be read as well, or the chart would come with a second object on top of it.
        const char* expected;  // charts and shapes read
    } cases[] = {
        {"extended chart", "<mc:Choice Requires=\"cx1\">" + chartex_frame + "</mc:Choice><mc:Fallback>" + PLAIN_SHAPE +
                               "</mc:Fallback>",
         "1 0"},
        {"content part", R"(<mc:Choice Requires="a14"><xdr:contentPart r:id="rI"/></mc:Choice><mc:Fallback>)" +
                             PLAIN_SHAPE + "</mc:Fallback>",
         "0 1"},
        {"no fallback", R"(<mc:Choice Requires="a14"><xdr:contentPart r:id="rI"/></mc:Choice>)", "0 0"},
    };
    for (const auto& c : cases) {
        // The relationships and the chart part are the same for each case, so the results differ
        // only by what AlternateContent holds.
        const Drawn drawn = {anchored("<mc:AlternateContent>" + c.content + "</mc:AlternateContent>"),
                             {rel("rX", "chartEx", "../charts/chartEx1.xml")},
                             {{"xl/charts/chartEx1.xml", HISTOGRAM_PART}}};
        const auto read = imported(drawing_book(drawn));
        const auto& sheet = *read.workbook.sheets[0];
        EXPECT_EQ(std::to_string(sheet.charts.size()) + " " + std::to_string(sheet.shapes.size()), c.expected) << c.what;
    }
}

// The series name must come out as S!$B$1, the range behind _xlchart.v1.1, and not as the cached
// Q. A histogram has no categories, which show() prints as a dash between name and values.
TEST(DrawingRead, ExtendedChartsResolveTheirDataNames) {
    // The frame uses c:chart where the alternate content test uses cx:chart; with the same uri,
    // both have to lead to the part.
    const Drawn drawn = {anchored(frame(CHARTEX_URI, R"(<c:chart r:id="rX"/>)")),
                         {rel("rX", "chartEx", "../charts/chartEx1.xml")},
                         {{"xl/charts/chartEx1.xml", HISTOGRAM_PART}},
                         CHART_NAMES};
    const auto read = imported(drawing_book(drawn));
    const auto& charts = read.workbook.sheets[0]->charts;
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_EQ(name(charts[0].kind), "Histogram");
    ASSERT_EQ(charts[0].series.size(), 1u);
    EXPECT_EQ(show(charts[0].series[0]), "S!$B$1 - S!$A$1:$A$3");
}

// Each way a frame can fail to lead to a chart has its own outcome. A relationship to an absent
// part and a part without a plot are reported by path, while an unknown relationship id or a frame
// without graphic data passes silently.
TEST(DrawingRead, FramesWithoutAChartPartAreSkippedWithAWarning) {
    const struct {
        std::string frame;
        const char* warning;  // empty: silently
    } cases[] = {
        {frame(CHARTEX_URI, ""), "a histogram, waterfall, treemap… chart without its chart part was skipped"},
        {frame("http://schemas.openxmlformats.org/drawingml/2006/diagram", "<dgm:relIds/>"),
         "an embedded object (SmartArt, OLE…) was skipped"},
        {frame(CHART_URI, R"(<c:chart r:id="rEmpty"/>)"), "chart xl/charts/chart2.xml has no supported plot and was skipped"},
        {frame(CHART_URI, R"(<c:chart r:id="rMissing"/>)"), "missing part xl/charts/chart9.xml"},
        {frame(CHART_URI, R"(<c:chart r:id="rNone"/>)"), ""},
        {"<xdr:graphicFrame/>", ""},
    };
    for (const auto& c : cases) {
        // Both relationships exist in each case, but only chart2.xml is in the package, and its
        // plot area is empty. This separates a part that is missing from one that holds nothing to
        // draw.
        const Drawn drawn = {anchored(c.frame),
                             {rel("rEmpty", "chart", "../charts/chart2.xml"), rel("rMissing", "chart", "../charts/chart9.xml")},
                             {{"xl/charts/chart2.xml", R"(<c:chartSpace xmlns:c="urn:c"><c:chart><c:plotArea/>)"
                                                       "</c:chart></c:chartSpace>"}}};
        const auto read = imported(drawing_book(drawn));
        EXPECT_TRUE(read.workbook.sheets[0]->charts.empty()) << c.frame;
        // Compares the whole list, so a case that should be silent fails on any warning besides
        // the one for styles.
        EXPECT_EQ(warnings_of(read), *c.warning == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.warning})
            << c.frame;
    }
}

// A drawing that cannot be read loses all its objects and nothing else: the sheet
// opens with its cells.
TEST(DrawingRead, ADamagedDrawingIsSkippedAndTheSheetKept) {
    // The plain shape needs no relationship, yet it is lost too when this part cannot be read,
    // because the drawing is skipped as a whole.
    const std::string rels_part = "xl/drawings/_rels/drawing1.xml.rels";
    const Drawn drawn = {anchored(PLAIN_SHAPE) + anchored(picture(R"(r:embed="rA")")),
                         {rel("rA", "image", "../media/a.png")},
                         {{"xl/media/a.png", "good"}}};
    // The package with the named part's text replaced, or without the part.
    const auto replaced = [&](const std::string& name, std::optional<std::string> text) {
        std::vector<Part> parts;
        for (Part& part : parts_of(drawn)) {
            // Leaving the part out here also protects the next line: past this point a matching
            // name implies that text has a value, so *text is valid.
            if (part.first == name && !text) continue;
            parts.emplace_back(part.first, part.first == name ? *text : part.second);
        }
        return package_of(parts);
    };
    const struct {
        const char* what;
        std::vector<std::uint8_t> package;
        // Only the start is compared, as the rest is detail from the zip or XML layer that these
        // tests do not fix.
        std::string warning_start;
    } cases[] = {
        {"relationships part unreadable", with_damaged(drawn, rels_part), "the file is not a valid zip package: "},
        {"relationships part not XML", replaced(rels_part, "<Relationships><Relationship"),
         "the file contains invalid XML: " + rels_part + ": "},
        {"drawing part unreadable", with_damaged(drawn, DRAWING), "the file is not a valid zip package: "},
        {"drawing part not XML", replaced(DRAWING, "<xdr:wsDr><a"), "the file contains invalid XML: " + DRAWING + ": "},
        {"drawing part missing", replaced(DRAWING, std::nullopt), "missing part " + DRAWING},
    };
    for (const auto& c : cases) {
        // Calls read_xlsx directly so that a failed read can be reported with the name of the
        // case.
        const auto read = read::read_xlsx(c.package);
        ASSERT_TRUE(read) << c.what << ": " << read.error().display();
        ASSERT_EQ(read->workbook.sheets.size(), 1u) << c.what;
        const auto& sheet = *read->workbook.sheets[0];
        EXPECT_EQ(sheet.name, "S") << c.what;
        const auto* a1 = sheet.cells.get(0, 0);
        // get returns a pointer, checked here because the next line dereferences it.
        ASSERT_NE(a1, nullptr) << c.what;
        EXPECT_EQ(a1->value, orlith_core::value::Value::number(1)) << c.what;
        EXPECT_TRUE(sheet.shapes.empty() && sheet.images.empty()) << c.what;
        const auto warnings = warnings_of(*read);
        // Exactly one warning: the lost picture and shape are not reported one by one beside the
        // drawing they belonged to.
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_TRUE(warnings[0].starts_with("skipped the drawing of sheet S: " + c.warning_start)) << warnings[0];
    }
}

// Contrasts with a damaged picture, which is merely skipped: a part over the size limit makes the
// whole read fail.
TEST(DrawingRead, OversizedPicturesEndTheRead) {
    const Drawn big = {anchored(picture(R"(r:embed="rA")")), {rel("rA", "image", "../media/a.png")},
                       {{"xl/media/a.png", std::string(5000, 'p')}}};
    // The picture's 5000 bytes exceed the limit of 4096, while the XML built for the other parts
    // stays well below it, so the picture is what trips the limit.
    const auto read = read::read_xlsx(drawing_book(big), package::Limits{.part = 4096});
    ASSERT_FALSE(read);
    EXPECT_TRUE(read.error().display().starts_with("the file is too large")) << read.error().display();
}

// One corrupt picture loses only itself: the cells and the other pictures still open.
TEST(DrawingRead, ADamagedPictureEntryIsSkippedWithAWarning) {
    const Drawn drawn = {anchored(picture(R"(r:embed="rA")")) + anchored(picture(R"(r:embed="rB")")),
                         {rel("rA", "image", "../media/a.png"), rel("rB", "image", "../media/b.png")},
                         {{"xl/media/a.png", "good"}, {"xl/media/b.png", "damaged"}}};
    const auto read = imported(with_damaged(drawn, "xl/media/b.png"));
    const auto& sheet = *read.workbook.sheets.at(0);
    EXPECT_EQ(sheet.cells.get(0, 0)->value, orlith_core::value::Value::number(1));
    ASSERT_EQ(sheet.images.size(), 1u);
    // Four bytes are the length of "good"; the damaged picture would have given 7, so this tells
    // which of the two survived.
    EXPECT_EQ(sheet.images[0].data.size(), 4u);
    ASSERT_EQ(warnings_of(read).size(), 1u);
    EXPECT_TRUE(warnings_of(read)[0].starts_with("skipped xl/media/b.png: ")) << warnings_of(read)[0];
}

// Calls marker directly, on elements without a namespace prefix. The fields of Marker are row,
// column, then the two offsets in pixels.
TEST(DrawingRead, MarkersClampAndTrimTheirNumbers) {
    const auto read = [](const std::string& children) {
        auto root = xml::parse("<from>" + children + "</from>");
        // A parse failure gives nines, which neither expectation contains, so broken test XML
        // fails instead of passing as a marker of zeros.
        return root ? drawing::marker(*root) : drawing::Marker{9, 9, 9, 9};
    };
    // Row 1048576 is one past the last zero-based index and clamps to 1048575. " +3 " is trimmed
    // and its sign accepted, 9525 EMU is one pixel, and "1e3" is not taken as a number, so it
    // gives 0.
    EXPECT_EQ(read("<col> +3 </col><row>1048576</row><colOff>9525</colOff><rowOff>1e3</rowOff>"),
              (drawing::Marker{1'048'575, 3, 1.0f, 0.0f}));
    // A number too long to hold gives 0, not the last row, unlike one that is merely past the
    // grid. A negative offset becomes 0, and so does the column that is not given.
    EXPECT_EQ(read("<row>99999999999999999999</row><colOff>-9525</colOff>"), (drawing::Marker{0, 0, 0.0f, 0.0f}));
}

namespace {

// The objects of a drawing part's anchors in document order, by element name.
std::string drawn_objects(std::string_view drawing_xml) {
    auto root = xml::parse(drawing_xml);
    // Returning the error text makes the comparison in the test fail with the reason printed.
    if (!root) return root.error().display();
    std::string out;
    // Looks exactly two levels down, at the children of each anchor. Markers, extents and
    // clientData are passed over by name, and an object wrapped in alternate content would not be
    // listed.
    for (const xml::El& anchor : root->children)
        for (const xml::El& object : anchor.children)
            if (object.name == "pic" || object.name == "graphicFrame" || object.name == "sp")
                out += (out.empty() ? "" : " ") + object.name;
    return out;
}

}  // namespace

// The model holds charts, images and shapes in separate lists, so the order across kinds has to
// survive on its own. Writing the lists one after another would still keep every object but could
// put the picture behind the charts.
TEST(DrawingRead, ObjectsStackInAnchorOrderAndASaveKeepsIt) {
    // As LibreOffice writes it: two charts, a picture dragged over them, then a shape on top.
    const Drawn drawn = {
        anchored(frame(CHART_URI, R"(<c:chart r:id="rC"/>)")) + anchored(frame(CHART_URI, R"(<c:chart r:id="rD"/>)")) +
            anchored(picture(R"(r:embed="rA")")) + anchored(PLAIN_SHAPE),
        {rel("rA", "image", "../media/a.png"), rel("rC", "chart", "../charts/chart1.xml"),
         rel("rD", "chart", "../charts/chart2.xml")},
        {{"xl/media/a.png", "png"}, {"xl/charts/chart1.xml", BAR_PART}, {"xl/charts/chart2.xml", BAR_PART}},
    };
    const auto read = imported(drawing_book(drawn));
    const auto& sheet = *read.workbook.sheets[0];
    std::string kinds;
    // Spells the order as kind names, since the two charts use the same part content and their
    // kind is what the expected string tells apart.
    for (const auto& object : orlith_model::sheet::stacking_order(sheet))
        kinds += std::string(kinds.empty() ? "" : " ") +
                 std::string(orlith_model::features::OBJECT_KIND_NAMES[static_cast<int>(object.kind)]);
    EXPECT_EQ(kinds, "chart chart image shape");

    const auto saved = write::write_xlsx(read.workbook, XlsxKind::Xlsx);
    ASSERT_TRUE(saved) << saved.error().display();
    // Opens the saved bytes as a package instead of reading them back as a workbook, so the order
    // is checked in the file itself and not through the same reader again.
    auto package = package::Package::open(*saved);
    ASSERT_TRUE(package) << package.error().display();
    const auto part = package->read_limited(DRAWING, 1 << 20);
    // Two checks in one: the read succeeded, and the part exists. Both are needed before **part.
    ASSERT_TRUE(part && *part);
    EXPECT_EQ(drawn_objects(**part), "graphicFrame graphicFrame pic sp");
}
