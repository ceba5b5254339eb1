/*
 * Checks what a read workbook keeps of package content the model does not hold: parts reached
 * through relationships, single XML elements, chart sheets and the VML behind controls. The
 * package tests build a small package in memory, read it through the importer, and compare a
 * one-line text of the kept record along with exact warnings. What cannot be kept is dropped
 * together with whatever it reaches, so no half-kept chain remains. The KeptXml tests call the
 * text helpers directly, and the last test reads a real fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "book_fixtures.h"
#include "orlith_xlsx/passthrough/kept_xml.h"
#include "orlith_xlsx/preserved.h"

namespace {

using namespace orlith_xlsx;
using namespace orlith_xlsx::passthrough;
namespace testing = orlith_xlsx::testing;

using testing::Part;
using testing::rel;
using testing::rels;

// The upper-case XML extension also covers .xml parts, so matching ignores case. There is
// deliberately no entry for .dat: two tests rely on such parts having no content type, and adding
// one would break them.
const std::string TYPES =
    "<Types><Default Extension=\"XML\" ContentType=\"application/xml\"/>"
    "<Default Extension=\"rels\" ContentType=\"application/rels\"/>"
    "<Default Extension=\"bin\" ContentType=\"application/bin\"/>"
    "<Default Extension=\"vml\" ContentType=\"application/vml\"/></Types>";

// Only the worksheet part declares this namespace; the workbook part declares urn:r. Where this
// address shows up in an expected workbook element, the reader put it there.
constexpr std::string_view R_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Its rS id is resolved by the relationship that book_bytes adds.
const std::string ONE_SHEET = "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rS\"/></sheets>";

// A short text of a kept record: what the tests compare.
std::string show(const orlith_model::preserved::PreservedRef& kept) {
    // An absent record reads as none, which differs from an empty record's empty text. Letters
    // mark the kind: P and R for package and workbook or sheet relationships, F for parts, E for
    // elements, S for chart sheets as name@position/state, V for VML. Items keep their stored
    // order, so the comparisons fix that order too. Content types and part data are not shown and
    // need checks of their own.
    if (!kept) return "none";
    std::string out;
    for (const auto& r : kept->package_rels) out += "P " + r.id + ">" + r.target + ";";
    for (const auto& r : kept->rels) out += "R " + r.id + ">" + r.target + (r.external ? "(x)" : "") + ";";
    for (const auto& p : kept->parts) out += "F " + p.path + ";";
    for (const auto& e : kept->elements) out += "E " + e.place + "=" + e.xml + ";";
    for (const auto& s : kept->sheets) out += "S " + s.name + "@" + std::to_string(s.position) + "/" + std::to_string(s.state) + ";";
    if (kept->vml) out += "V " + kept->vml->path + ";";
    return out;
}

// A package with content types, one worksheet "S" unless the body has its own sheets,
// and the extra parts.
std::vector<std::uint8_t> book_bytes(std::string body, std::vector<std::string> book_rels, std::vector<Part> extra,
                                     std::string sheet_body = "") {
    // This is added even when the caller passes its own sheets, so such a body must give its
    // worksheet the id rS, and no other relationship may use that id.
    book_rels.push_back(rel("rS", "worksheet", "worksheets/s.xml"));
    std::vector<Part> parts = {
        {"xl/workbook.xml", "<workbook xmlns:r=\"urn:r\">" + (body.empty() ? ONE_SHEET : body) + "</workbook>"},
        {"xl/_rels/workbook.xml.rels", rels(book_rels)},
        {"xl/worksheets/s.xml", "<worksheet xmlns:r=\"" + std::string(R_NS) + "\">" + sheet_body + "</worksheet>"}};
    // Content types and package relationships are added only if the extra parts do not bring their
    // own, so a name never occurs twice. A test that replaces the package relationships must
    // therefore include the officeDocument entry itself.
    for (const auto& [name, text] : {Part{"[Content_Types].xml", TYPES},
                                     Part{"_rels/.rels", rels({rel("rId1", "officeDocument", "xl/workbook.xml")})}}) {
        // The capture gives the structured binding a new name, since before C++20 a lambda could
        // not capture a binding directly.
        const auto given = [&name = name](const Part& p) { return p.first == name; };
        if (std::none_of(extra.begin(), extra.end(), given)) parts.emplace_back(name, text);
    }
    parts.insert(parts.end(), extra.begin(), extra.end());
    return testing::package_of(parts);
}

// The importer helper is given just the bytes, so the test that needs its own limits calls
// read_xlsx directly.
read::Imported read_book(std::string body, std::vector<std::string> book_rels, std::vector<Part> extra,
                         std::string sheet_body = "") {
    return testing::imported(book_bytes(std::move(body), std::move(book_rels), std::move(extra), std::move(sheet_body)));
}

std::vector<std::string> warnings(const read::Imported& read) { return read.report.warnings(); }

TEST(KeptWorkbook, WalksKeepPartsThroughRelationships) {
    struct Case {
        const char* name;
        std::vector<std::string> book_rels;
        std::vector<Part> extra;
        // Empty means the kept text is too long to spell out and the number of parts is checked
        // instead.
        std::string kept;
        // Empty means no warning is looked for, not that none may occur.
        std::string warning;
    };
    // Parts c0 to c17, each related to the next. The last one points at c18.xml, which does not
    // exist, so the nesting limit has to be reported before a missing part is.
    std::vector<Part> chain;
    for (int i = 0; i < 18; ++i) {
        const std::string from = "xl/c" + std::to_string(i) + ".xml";
        chain.emplace_back(from, "<c/>");
        chain.emplace_back("xl/_rels/c" + std::to_string(i) + ".xml.rels",
                           rels({rel("r", "thing", "c" + std::to_string(i + 1) + ".xml")}));
    }
    // Removing the last part and its relationships leaves c0 to c16. The relationships of c16 are
    // then emptied, or the chain would end in a missing part and be dropped for that reason.
    std::vector<Part> chain17(chain.begin(), chain.end() - 2);
    chain17.back().second = rels({});
    // External images are otherwise kept without being read, so only their number, 10,001, can
    // cause the refusal.
    std::string many;
    for (int i = 0; i < 10'001; ++i) many += rel("x" + std::to_string(i), "image", "http://e/", true);
    // In the first row /XL/A.xml and a.xml name the same part: paths are resolved and compared
    // without case. Both relationships are kept, each with its target as written, but the part is
    // stored once. In the dropping rows a fault anywhere along the walk removes the starting part
    // as well.
    const Case cases[] = {
        {"customXml reaching one part twice",
         {rel("r1", "customXml", "a.xml"), rel("r2", "customXml", "/XL/A.xml")},
         {{"xl/a.xml", "<a/>"}},
         "R r1>xl/a.xml;R r2>XL/A.xml;F xl/a.xml;",
         ""},
        {"no content type", {rel("r1", "connections", "c.dat")}, {{"xl/c.dat", "x"}}, "none",
         "connections part xl/c.dat was dropped: xl/c.dat has no content type"},
        {"missing", {rel("r1", "xmlMaps", "m.xml")}, {}, "none", "xmlMaps part xl/m.xml was dropped: xl/m.xml is missing"},
        {"refers to worksheet",
         {rel("r1", "customXml", "a.xml")},
         {{"xl/a.xml", "<a/>"}, {"xl/_rels/a.xml.rels", rels({rel("w", "worksheet", "worksheets/s.xml")})}},
         "none",
         "customXml part xl/a.xml was dropped: it refers to worksheet"},
        {"external image is kept unread",
         {rel("r1", "customXml", "a.xml")},
         {{"xl/a.xml", "<a/>"}, {"xl/_rels/a.xml.rels", rels({rel("i", "image", "http://x/i.png", true)})}},
         "R r1>xl/a.xml;F xl/a.xml;",
         ""},
        {"a chain of 17", {rel("r1", "customXml", "c0.xml")}, chain17, "", ""},
        {"a chain of 18", {rel("r1", "customXml", "c0.xml")}, chain, "none",
         "customXml part xl/c0.xml was dropped: its relationships are nested too deeply"},
        {"too many relationships",
         {rel("r1", "customXml", "a.xml")},
         {{"xl/a.xml", "<a/>"}, {"xl/_rels/a.xml.rels", rels({many})}},
         "none",
         "customXml part xl/a.xml was dropped: xl/_rels/a.xml.rels: too many relationships"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = read_book("", c.book_rels, c.extra);
        if (c.kept.empty()) {
            ASSERT_TRUE(read.workbook.preserved);
            EXPECT_EQ(read.workbook.preserved->parts.size(), 17u);
        } else {
            EXPECT_EQ(show(read.workbook.preserved), c.kept);
        }
        const auto& w = read.report.warnings();
        if (!c.warning.empty()) {
            EXPECT_NE(std::find(w.begin(), w.end(), c.warning), w.end()) << ::testing::PrintToString(w);
        }
    }
}

TEST(KeptWorkbook, APartPastThePartLimitDropsItsWholeWalk) {
    package::Limits limits;
    // The starting part is 4 bytes and fits, but b.xml, reached from it, has 5,000 bytes against a
    // limit of 4,096. The warning names the starting part, not the one that was too large.
    limits.part = 4'096;
    const auto bytes = book_bytes("", {rel("r1", "customXml", "a.xml")},
                                  {{"xl/a.xml", "<a/>"},
                                   {"xl/_rels/a.xml.rels", rels({rel("b", "thing", "b.xml")})},
                                   {"xl/b.xml", std::string(5'000, 'b')}});
    auto read = read::read_xlsx(bytes, limits);
    ASSERT_TRUE(read) << read.error().display();
    EXPECT_EQ(show(read->workbook.preserved), "none");
    const auto& w = read->report.warnings();
    EXPECT_NE(std::find_if(w.begin(), w.end(),
                           [](const std::string& t) {
                               // Only the beginning is compared because the message goes on with
                               // details after the colon.
                               return t.starts_with("customXml part xl/a.xml was dropped: the file is too large: ");
                           }),
              w.end())
        << ::testing::PrintToString(w);
}

TEST(KeptWorkbook, ContentTypesComeFromOverridesAndDefaults) {
    // The override is found for xl/foo.bin although its name starts with a slash and differs in
    // case. No default covers bin, so the type "o" can only come from the override, while a.xml
    // gets "d" from the XML default.
    const std::string types =
        "<Types><Default Extension=\"XML\" ContentType=\"d\"/><Override PartName=\"/XL/Foo.bin\" ContentType=\"o\"/></Types>";
    const auto read = read_book("", {rel("r1", "customXml", "a.xml"), rel("r2", "customXml", "foo.bin")},
                                {{"[Content_Types].xml", types}, {"xl/a.xml", "<a/>"}, {"xl/foo.bin", "b"}});
    ASSERT_TRUE(read.workbook.preserved);
    ASSERT_EQ(read.workbook.preserved->parts.size(), 2u);
    EXPECT_EQ(read.workbook.preserved->parts[0].content_type, "d");
    EXPECT_EQ(read.workbook.preserved->parts[1].content_type, "o");
    // The bytes are kept exactly as they were in the package.
    EXPECT_EQ(std::string(read.workbook.preserved->parts[1].data->begin(), read.workbook.preserved->parts[1].data->end()), "b");
}

TEST(KeptWorkbook, ChartSheetsLinksAndElements) {
    // Mixes what is kept with near misses. C0 spells its state with a capital V, which is not
    // recognised and counts as 0, while veryHidden gives 2. The sheet Lost has no relationship and
    // is left out of the record. Of the three ext elements only the first with the known uri is
    // kept, whatever the case of that uri; {other} and the repeat are ignored.
    const std::string body =
        "<fileVersion codeName=\"C&amp;\" appName=\"xl\"/>"
        "<sheets><sheet name=\"C0\" sheetId=\"3\" r:id=\"rC0\" state=\"VeryHidden\"/>"
        "<sheet name=\"S\" sheetId=\"1\" r:id=\"rS\"/>"
        "<sheet name=\"C1\" sheetId=\"4\" r:id=\"rC1\" state=\"veryHidden\"/>"
        "<sheet name=\"Lost\" sheetId=\"5\" r:id=\"rNone\"/></sheets>"
        "<externalReferences><externalReference r:id=\"rL\"/></externalReferences>"
        "<extLst><ext uri=\"{other}\"/><ext uri=\"{b58b0392-4f1f-4190-bb64-5df3571dce5f}\"><calcFeatures>"
        "<feature name=\"a\"/></calcFeatures></ext>"
        "<ext uri=\"{B58B0392-4F1F-4190-BB64-5DF3571DCE5F}\"><calcFeatures><feature name=\"b\"/></calcFeatures></ext></extLst>";
    const auto read = read_book(body,
                                {rel("rC0", "chartsheet", "chartsheets/c0.xml"), rel("rC1", "chartsheet", "chartsheets/c1.xml"),
                                 rel("rL", "externalLink", "externalLinks/l.xml")},
                                {{"xl/chartsheets/c0.xml", "<c/>"},
                                 {"xl/chartsheets/_rels/c0.xml.rels", rels({rel("d", "drawing", "../d.xml")})},
                                 {"xl/d.xml", "<d/>"},
                                 {"xl/chartsheets/c1.xml", "<c/>"},
                                 {"xl/externalLinks/l.xml", "<l/>"}});
    // A position counts the worksheets before the chart sheet, not its place among all sheets: C1
    // is third in the list but gets 1, because only S precedes it as a worksheet. The workbook
    // elements are built anew: attributes come in a fixed order, the ampersand is escaped again,
    // the uri is in upper case and calcFeatures gains its prefix. d.xml is there because the walk
    // from c0.xml reaches it.
    EXPECT_EQ(show(read.workbook.preserved),
              "R rC0>xl/chartsheets/c0.xml;R rC1>xl/chartsheets/c1.xml;R rL>xl/externalLinks/l.xml;"
              "F xl/chartsheets/c0.xml;F xl/d.xml;F xl/chartsheets/c1.xml;F xl/externalLinks/l.xml;"
              "E externalReferences=<externalReferences xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
              "relationships\"><externalReference r:id=\"rL\"/></externalReferences>;"
              "E fileVersion=<fileVersion appName=\"xl\" codeName=\"C&amp;\"/>;"
              "E ext=<ext uri=\"{B58B0392-4F1F-4190-BB64-5DF3571DCE5F}\" xmlns:xcalcf=\"http://schemas.microsoft.com/"
              "office/spreadsheetml/2018/calcfeatures\"><xcalcf:calcFeatures><xcalcf:feature name=\"a\"/>"
              "</xcalcf:calcFeatures></ext>;"
              "S C0@0/0;S C1@1/2;");
    // Kept links still produce a warning, and it is the last one of the read.
    EXPECT_EQ(warnings(read).back(), "links to external workbooks were kept; they are not followed or refreshed");
}

TEST(KeptWorkbook, DropsWhatCannotBeKept) {
    // The link list names rX, whose relationship is customXml rather than externalLink, and names
    // rL twice. It is dropped as a whole, so l.xml goes too although its own link resolves.
    const std::string links =
        "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rS\"/></sheets><externalReferences>"
        "<externalReference r:id=\"rL\"/><externalReference r:id=\"rX\"/><externalReference r:id=\"rL\"/>"
        "</externalReferences>";
    const auto read = read_book(links, {rel("rL", "externalLink", "l.xml"), rel("rX", "customXml", "a.xml")},
                                {{"xl/l.xml", "<l/>"}, {"xl/a.xml", "<a/>"},
                                 {"_rels/.rels", rels({rel("rId1", "officeDocument", "xl/workbook.xml"),
                                                       rel("p", "custom-properties", "docProps/custom.dat")})},
                                 {"docProps/custom.dat", "x"}});
    // rX is still kept for its own sake, as a customXml relationship of the workbook.
    EXPECT_EQ(show(read.workbook.preserved), "R rX>xl/a.xml;F xl/a.xml;");
    const auto& w = read.report.warnings();
    // Exactly one warning is expected, not one for each link.
    EXPECT_EQ(std::count(w.begin(), w.end(), "links to external workbooks were dropped: a link has no part"), 1);
    EXPECT_NE(std::find(w.begin(), w.end(), "custom-properties was dropped: docProps/custom.dat has no content type"),
              w.end());
}

TEST(KeptWorkbook, StrictOrPlainPackagesKeepNothing) {
    const std::string charts =
        "<sheets><sheet name=\"Chart1\" sheetId=\"2\" r:id=\"rC\"/><sheet name=\"S\" sheetId=\"1\" r:id=\"rS\"/>"
        "<sheet name=\"Chart2\" sheetId=\"3\" r:id=\"rC\"/></sheets>";
    // The relationship type in the Strict namespace is what marks the package as Strict. The part
    // c.xml exists and would otherwise be kept. Both chart sheets use the same relationship, yet
    // each gets its own warning by name.
    const auto strict = read_book(
        charts, {rel("rC", "chartsheet", "c.xml")},
        {{"xl/c.xml", "<c/>"},
         {"_rels/.rels", rels({"<Relationship Id=\"rId1\" Type=\"http://purl.oclc.org/ooxml/officeDocument/"
                                "relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"})}});
    EXPECT_EQ(show(strict.workbook.preserved), "none");
    for (const char* text : {"chart sheet \"Chart1\" was skipped and is not kept on save",
                             "chart sheet \"Chart2\" was skipped and is not kept on save",
                             "unmodelled content of a Strict Open XML workbook (custom XML, links, controls…) is "
                             "not kept on save"}) {
        EXPECT_NE(std::find(strict.report.warnings().begin(), strict.report.warnings().end(), text),
                  strict.report.warnings().end())
            << text;
    }
    // A package with nothing extra has no record at all, rather than an empty one.
    EXPECT_EQ(show(read_book("", {}, {}).workbook.preserved), "none");
}

TEST(KeptSheet, ControlsPicturesAndPrinterSettings) {
    // Targets are relative to the worksheets folder, so ../d/v.vml means xl/d/v.vml.
    const std::string ctrl_rels = rels({rel("rV", "vmlDrawing", "../d/v.vml"), rel("rC", "ctrlProp", "../c/p.xml"),
                                        rel("rP", "printerSettings", "../p/s.bin"), rel("rI", "image", "../m/i.png")});
    // Notes are modelled as comments, so their shapes have to leave the kept VML; the button
    // between them and the shape type must stay.
    const std::string vml =
        "<xml><v:shapetype id=\"t\"/><v:shape id=\"n1\"><x:ClientData ObjectType=\"Note\"/></v:shape>"
        "<v:shape id=\"b\"><x:ClientData ObjectType=\"Button\"/></v:shape>"
        "<v:shape id=\"n2\"><x:ClientData ObjectType=\"Note\"/></v:shape></xml>";
    // Controls occur twice, first inside AlternateContent and then plain. Only the first form is
    // kept, with its Choice and Fallback intact.
    const std::string sheet =
        "<pageSetup r:id=\"rP\"/><legacyDrawing r:id=\"rV\"/><picture r:id=\"rI\"/>"
        "<mc:AlternateContent xmlns:mc=\"urn:mc\"><mc:Choice Requires=\"x14\"><controls><control r:id=\"rC\"/>"
        "</controls></mc:Choice><mc:Fallback><controls/></mc:Fallback></mc:AlternateContent>"
        "<controls><control r:id=\"rC\"/></controls>";
    // These content types replace the defaults and have no entry for vml. The VML is kept all the
    // same, while the other parts each find their type here.
    const std::vector<Part> parts = {{"xl/worksheets/_rels/s.xml.rels", ctrl_rels},
                                     {"xl/d/v.vml", vml},
                                     {"xl/c/p.xml", "<p/>"},
                                     {"xl/p/s.bin", "P"},
                                     {"xl/m/i.png", "I"},
                                     {"[Content_Types].xml",
                                      "<Types><Default Extension=\"xml\" ContentType=\"x\"/><Default Extension=\"bin\" "
                                      "ContentType=\"b\"/><Default Extension=\"png\" ContentType=\"i\"/></Types>"}};
    const auto read = read_book("", {}, parts, sheet);
    ASSERT_EQ(read.workbook.sheets.size(), 1u);
    const auto& kept = read.workbook.sheets[0]->preserved;
    // The page setup is kept as just its relationship id. Copied elements gain xmlns:r because the
    // prefix was declared on the worksheet root and would be undefined in a fragment. The VML's
    // relationship rV is not among the R items, since the VML is held apart from the ordinary
    // parts.
    EXPECT_EQ(show(kept),
              "R rP>xl/p/s.bin;R rI>xl/m/i.png;R rC>xl/c/p.xml;F xl/p/s.bin;F xl/m/i.png;F xl/c/p.xml;"
              "E pageSetup=rP;E picture=<picture xmlns:r=\"" + std::string(R_NS) + "\" r:id=\"rI\"/>;"
              "E controls=<mc:AlternateContent xmlns:r=\"" + std::string(R_NS) + "\" xmlns:mc=\"urn:mc\"><mc:Choice Requires=\"x14\">"
              "<controls><control r:id=\"rC\"/></controls></mc:Choice><mc:Fallback><controls/></mc:Fallback>"
              "</mc:AlternateContent>;V xl/d/v.vml;");
    ASSERT_TRUE(kept && kept->vml);
    EXPECT_EQ(std::string(kept->vml->data->begin(), kept->vml->data->end()),
              "<xml><v:shapetype id=\"t\"/><v:shape id=\"b\"><x:ClientData ObjectType=\"Button\"/></v:shape></xml>");

    // The relationship to the VML part still exists here, but the sheet has no legacyDrawing
    // naming it, and that reference is what counts. The controls are dropped while the picture,
    // which does not depend on them, stays.
    const auto no_vml = read_book("", {}, parts, "<picture r:id=\"rI\"/><controls><control r:id=\"rC\"/></controls>");
    EXPECT_EQ(show(no_vml.workbook.sheets[0]->preserved),
              "R rI>xl/m/i.png;F xl/m/i.png;E picture=<picture xmlns:r=\"" + std::string(R_NS) + "\" r:id=\"rI\"/>;");
    // Here the VML is named but the control's rQ has no relationship. Without the controls the VML
    // is not kept either, so no record remains.
    const auto missing = read_book("", {}, parts, "<legacyDrawing r:id=\"rV\"/><controls><control r:id=\"rQ\"/></controls>");
    EXPECT_EQ(show(missing.workbook.sheets[0]->preserved), "none");
    const std::vector<std::string> expected = {
        "sheet \"S\": controls and embedded objects were dropped: the sheet has no VML drawing",
        "sheet \"S\": controls were dropped: it refers to a missing relationship"};
    EXPECT_NE(std::find(no_vml.report.warnings().begin(), no_vml.report.warnings().end(), expected[0]),
              no_vml.report.warnings().end());
    EXPECT_NE(std::find(missing.report.warnings().begin(), missing.report.warnings().end(), expected[1]),
              missing.report.warnings().end());
}

TEST(KeptXml, ShapeSpansAndNotes) {
    const std::string vml = "<v:shapetype/><v:shape id=\"a\"/><v:shape id=\"b\">x</v:shape><v:shape id=\"c\">";
    // Spans are half-open byte ranges. The shapetype takes bytes 0 to 14 and is not a shape; the
    // self-closed shape is 17 bytes long and ends at 31, the next is 27 long and ends at 58. The
    // last shape is never closed, so it gives no span.
    EXPECT_EQ(shape_spans(vml), (std::vector<std::pair<std::size_t, std::size_t>>{{14, 31}, {31, 58}}));
    // The note mark is found as plain text anywhere within a shape's span, here between the tags.
    // The unclosed shape has no span and stays although it carries the mark.
    EXPECT_EQ(strip_notes("<v:shape o=\"1\">ObjectType=\"Note\"</v:shape><v:shape ObjectType=\"Note\">"),
              "<v:shape ObjectType=\"Note\">");
}

TEST(KeptXml, MapRelIdsRewritesRelationshipAttributes) {
    const auto up = [](std::string_view v) -> std::optional<std::string> { return "N" + std::string(v); };
    const std::string r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string strict = "http://purl.oclc.org/ooxml/officeDocument/relationships";
    // The namespace decides, not the prefix: r and q are bound to the two relationship namespaces
    // and are rewritten, o is bound to another and is not. An attribute without a prefix is also
    // left alone, though its single quotes become double ones because the tags are written anew.
    EXPECT_EQ(map_rel_ids("<a xmlns:r=\"" + r + "\" xmlns:q=\"" + strict + "\" xmlns:o=\"urn:o\"><b r:id=\"1\" r:embed=\"2\" "
                          "q:link=\"3\" o:id=\"4\" id='5'>t</b></a>",
                          up),
              "<a xmlns:r=\"" + r + "\" xmlns:q=\"" + strict + "\" xmlns:o=\"urn:o\"><b r:id=\"N1\" r:embed=\"N2\" "
              "q:link=\"N3\" o:id=\"4\" id=\"5\">t</b></a>");
    std::string deep;
    // 257 open elements are one too many. Cutting off three characters removes one tag and leaves
    // 256, which is accepted even though none is closed.
    for (int i = 0; i < 257; ++i) deep += "<a>";
    EXPECT_EQ(map_rel_ids(deep, up), std::nullopt);
    EXPECT_NE(map_rel_ids(deep.substr(3), up), std::nullopt);
}

TEST(KeptSheet, DamagedInputKeepsWhatItCan) {
    struct Case {
        const char* name;
        std::string rels;
        std::string sheet;
        std::string kept;
        std::string warning;
    };
    // The copy carries the namespace declaration that the sheet had on its root.
    const std::string pic = "<picture xmlns:r=\"" + std::string(R_NS) + "\" r:id=\"rI\"/>";
    // With a repeated id the first target wins, so j.png is not kept. An unquoted value costs only
    // the picture, while bytes that are not UTF-8 cost everything the sheet would have kept, the
    // intact picture included.
    const std::vector<Case> cases = {
        {"a repeated relationship id names its first target",
         rels({rel("rI", "image", "../m/i.png"), rel("rI", "image", "../m/j.png")}), "<picture r:id=\"rI\"/>",
         "R rI>xl/m/i.png;F xl/m/i.png;E picture=" + pic + ";", ""},
        {"an unquoted attribute value",
         rels({rel("rI", "image", "../m/i.png")}), "<picture r:id=rI/>", "none",
         "sheet \"S\": picture were dropped: its XML is damaged"},
        {"a sheet that is not UTF-8",
         rels({rel("rI", "image", "../m/i.png")}), "<picture r:id=\"rI\"/><x>\xff</x>", "none",
         "sheet \"S\": controls and embedded objects could not be read and were dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Part> parts = {{"xl/worksheets/_rels/s.xml.rels", c.rels},
                                         {"xl/m/i.png", "I"},
                                         {"xl/m/j.png", "J"},
                                         {"[Content_Types].xml",
                                          "<Types><Default Extension=\"xml\" ContentType=\"x\"/>"
                                          "<Default Extension=\"png\" ContentType=\"i\"/></Types>"}};
        const auto read = read_book("", {}, parts, c.sheet);
        // In none of these cases may the damage cost the worksheet itself.
        ASSERT_EQ(read.workbook.sheets.size(), 1u);
        EXPECT_EQ(show(read.workbook.sheets[0]->preserved), c.kept);
        const auto all = warnings(read);
        if (!c.warning.empty()) {
            EXPECT_NE(std::find(all.begin(), all.end(), c.warning), all.end()) << ::testing::PrintToString(all);
        }
    }
}

// A real package from xlsxwriter: its chart sheet and custom properties are kept with the
// chart's parts; the notes are modelled, so the sheet keeps nothing of them.
TEST(KeptWorkbook, XlsxwriterChartSheetAndCustomProperties) {
    std::ifstream in(std::string(ORLITH_TESTS_DIR) + "/fixtures/xlsxwriter_kept.xlsx", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A fixture that cannot be opened gives an empty buffer, so stop here rather than fail later
    // with an unrelated import error.
    ASSERT_FALSE(bytes.empty());
    const auto read = testing::imported(bytes);
    ASSERT_EQ(read.workbook.sheets.size(), 2u);
    const std::string kept = show(read.workbook.preserved);
    // The items are searched for one by one, so other kept content in the fixture does not matter.
    // Chart1@1/0 means one worksheet comes before the chart sheet and its state is 0.
    for (const char* item : {"F docProps/custom.xml;", "F xl/chartsheets/sheet1.xml;", "F xl/drawings/drawing1.xml;",
                             "F xl/charts/chart1.xml;", "S Chart1@1/0;"}) {
        EXPECT_NE(kept.find(item), std::string::npos) << item << " in " << kept;
    }
    EXPECT_EQ(show(read.workbook.sheets[0]->preserved), "none");
    EXPECT_EQ(read.workbook.sheets[0]->comments->size(), 1u);
}

}  // namespace
