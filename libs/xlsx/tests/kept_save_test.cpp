/*
 * Saves workbooks that carry kept content and checks the text of the resulting package. Most tests
 * build a Workbook in memory, attach a Preserved to the book or to a sheet, and pass it through
 * saved() and testing::unpack() to a list of name and data pairs that entry() searches. One test
 * imports a hand-written package instead and saves it twice, to compare the two results. Expected
 * names and ids follow the order of the lists in the fixtures, so reordering a kept part,
 * relationship or sheet changes the expected strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "book_fixtures.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/passthrough/kept_reader.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/write/write_xlsx.h"
#include "orlith_xlsx/xml/tokenizer.h"

// Kept content put back by the package writer.
namespace {

using namespace orlith_xlsx;
using namespace orlith_xlsx::passthrough;
namespace testing = orlith_xlsx::testing;

using orlith_model::preserved::Preserved;
using orlith_model::preserved::PreservedPart;
using orlith_model::preserved::PreservedRel;
using orlith_model::workbook::Workbook;
using testing::Part;
using testing::rel;
using testing::rels;

constexpr std::string_view R_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view CHART_TYPE = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";

// Returns the first entry with this exact name. A missing entry gives "(none)", so an equality
// check fails with a readable value and a search for expected markup finds nothing.
std::string entry(const std::vector<std::pair<std::string, std::string>>& all, std::string_view name) {
    for (const auto& [n, data] : all) {
        if (n == name) return data;
    }
    return "(none)";
}

// True only if every token reads without error and each opened element is closed by the end. Depth
// alone cannot see an element closed under the wrong name, so the tokenizer is asked to match end
// tags itself.
bool well_formed(std::string_view text) {
    xml::Tokenizer tokens(text, {.match_end_tags = true});
    xml::Event ev;
    int depth = 0;
    for (;;) {
        if (!tokens.next(ev)) return false;
        if (ev.kind == xml::EventKind::Start) ++depth;
        if (ev.kind == xml::EventKind::End && --depth < 0) return false;
        if (ev.kind == xml::EventKind::Eof) return depth == 0;
    }
}

// Saves with default options. A function that returns a value can use EXPECT but not ASSERT, so
// after a failed save the test goes on with an empty byte vector.
std::vector<std::uint8_t> saved(const Workbook& book) {
    auto bytes = write::write_xlsx(book, {});
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().display());
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>();
}

// Builds a kept part from literal text. Its path and internal targets are full package paths,
// unlike the relative targets in rich_package.
PreservedPart part(std::string path, std::vector<PreservedRel> part_rels, std::string text,
                   std::string_view type = "application/xml") {
    return {std::move(path), std::string(type), std::move(part_rels), shared_bytes(text)};
}

PreservedRel to(std::string id, std::string target) { return {std::move(id), "urn:t/x", std::move(target), false}; }

// Two worksheets and two kept chart sheets: Chart1 before the first worksheet, charting
// Sales, and Chart2 (hidden) after the last, charting Other through a chart part that
// Chart1 reaches too.
Workbook with_chart_sheets(std::string first_sheet, std::uint32_t second_position) {
    // make() already puts a sheet in the book, so the list is cleared to leave just the two
    // worksheets.
    auto book = Workbook::make();
    book.sheets.clear();
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make(std::move(first_sheet)));
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Other"));
    // The index counts worksheets only, so 1 is Other whatever kept sheets stand around it.
    book.active_sheet = 1;
    auto kept = std::make_shared<Preserved>();
    kept->rels = {to("rC1", "xl/chartsheets/sheet1.xml"), to("rC2", "xl/chartsheets/sheet2.xml")};
    // Numbered names are given in list order: when both chart sheets are kept, shared.xml is the
    // fourth part and becomes kept4.xml.
    kept->parts = {
        part("xl/chartsheets/sheet1.xml", {to("d", "xl/drawings/drawing1.xml")}, "<c1/>"),
        part("xl/drawings/drawing1.xml", {to("a", "xl/charts/chart1.xml"), to("b", "xl/charts/shared.xml")}, "<d1/>"),
        part("xl/charts/chart1.xml", {}, "<c:chartSpace xmlns:c=\"urn:c\"><c:f>Sales!$B$2:$B$9</c:f></c:chartSpace>",
             CHART_TYPE),
        part("xl/charts/shared.xml", {}, "<c:chartSpace xmlns:c=\"urn:c\"><c:f>Other!$A$1</c:f></c:chartSpace>",
             CHART_TYPE),
        part("xl/chartsheets/sheet2.xml", {to("d", "xl/drawings/drawing2.xml")}, "<c2/>"),
        part("xl/drawings/drawing2.xml", {to("b", "xl/charts/shared.xml")}, "<d2/>"),
    };
    // The fields are name, relationship id, position and state. Position is the number of
    // worksheets before the sheet, not counting kept ones: 0 puts it first, and 3 with only two
    // worksheets puts it after the last. State 0 is visible, 1 hidden and 2 veryHidden.
    kept->sheets = {{"Chart1", "rC1", 0, 0}, {"Chart2", "rC2", second_position, 1}};
    book.preserved = kept;
    return book;
}

// Cuts out the sheets element with both tags; 9 is the length of the closing tag. Without the
// element the whole text is returned, so a failed comparison shows what was written.
std::string sheets_of(const std::string& workbook) {
    const auto from = workbook.find("<sheets>");
    const auto to = workbook.find("</sheets>");
    return from == std::string::npos || to == std::string::npos ? workbook : workbook.substr(from, to + 9 - from);
}

TEST(KeptSave, ChartSheetsTakeTheirPlacesAmongTheWorksheets) {
    const auto all = testing::unpack(saved(with_chart_sheets("Sales", 3)));
    const std::string workbook = entry(all, "xl/workbook.xml");
    // sheetId is numbered afresh in tab order, while relationship ids go to the kept sheets first:
    // rId1 and rId2 for the chart sheets, then rId3 and rId4 for the worksheets.
    EXPECT_EQ(sheets_of(workbook),
              "<sheets><sheet name=\"Chart1\" sheetId=\"1\" r:id=\"rId1\"/>"
              "<sheet name=\"Sales\" sheetId=\"2\" r:id=\"rId3\"/><sheet name=\"Other\" sheetId=\"3\" r:id=\"rId4\"/>"
              "<sheet name=\"Chart2\" sheetId=\"4\" state=\"hidden\" r:id=\"rId2\"/></sheets>");
    // Other is worksheet 1 and Chart1 stands before it, so the tab index is 1 + 1 = 2. Chart2
    // comes later and does not count.
    EXPECT_NE(workbook.find("activeTab=\"2\""), std::string::npos);
    EXPECT_EQ(entry(all, "xl/chartsheets/kept1.xml"), "<c1/>");
    // drawing1.xml is the second part and becomes kept2.xml. Its relationships must point to the
    // new name of the shared chart, because the old path is no longer in the package.
    EXPECT_NE(entry(all, "xl/drawings/_rels/kept2.xml.rels").find("Target=\"/xl/charts/kept4.xml\""), std::string::npos);
    EXPECT_NE(entry(all, "[Content_Types].xml").find("<Override PartName=\"/xl/charts/kept4.xml\" ContentType=\"" +
                                                       std::string(CHART_TYPE) + "\"/>"),
              std::string::npos);
}

TEST(KeptSave, AChartSheetOfARenamedSheetIsLeftOutWithWhatOnlyItReaches) {
    // chart1.xml names Sales, and no worksheet has that name once the first is called Revenue, so
    // Chart1 cannot be kept. Position 1 puts Chart2 between the worksheets.
    const auto book = with_chart_sheets("Revenue", 1);
    const auto all = testing::unpack(saved(book));
    const std::string workbook = entry(all, "xl/workbook.xml");
    EXPECT_EQ(sheets_of(workbook),
              "<sheets><sheet name=\"Revenue\" sheetId=\"1\" r:id=\"rId2\"/>"
              "<sheet name=\"Chart2\" sheetId=\"2\" state=\"hidden\" r:id=\"rId1\"/>"
              "<sheet name=\"Other\" sheetId=\"3\" r:id=\"rId3\"/></sheets>");
    // The dropped Chart1 must not count: Other is worksheet 1 with only Chart2 before it, which
    // gives 2.
    EXPECT_NE(workbook.find("activeTab=\"2\""), std::string::npos);
    // Only parts that are written take a number, so with the first three gone the shared chart
    // becomes kept1.xml, and sheet2.xml and drawing2.xml follow as 2 and 3.
    std::vector<std::string> kept;
    for (const auto& [name, data] : all) {
        if (name.find("kept") != std::string::npos) kept.push_back(name + "=" + data.substr(0, 4));
    }
    // The shared chart stays: Chart2 still reaches it.
    EXPECT_EQ(kept, (std::vector<std::string>{"xl/charts/kept1.xml=<c:c", "xl/chartsheets/kept2.xml=<c2/",
                                              "xl/chartsheets/_rels/kept2.xml.rels=<?xm",
                                              "xl/drawings/kept3.xml=<d2/", "xl/drawings/_rels/kept3.xml.rels=<?xm"}));
    EXPECT_EQ(book.preserved->sheets.size(), 2u);  // saving changes nothing kept
}

TEST(KeptSave, TheActiveTabCountsTheKeptSheetsBeforeIt) {
    auto book = Workbook::make();
    book.sheets.clear();
    for (const char* name : {"A", "B", "C"}) book.sheets.emplace_back(orlith_model::sheet::Sheet::make(name));
    // C is worksheet 2. K0 at position 0 and the long name at position 2 come before it, while K&3
    // at position 3 follows, so the active tab is 2 + 2 = 4.
    book.active_sheet = 2;
    auto kept = std::make_shared<Preserved>();
    // 33 characters, two more than Excel allows in a sheet name; the saved name is cut to the
    // first 31.
    const std::string long_name = std::string(31, 'x') + "yz";
    // Each tuple is id, position, state and name, not the field order of the kept sheet built
    // below. K&3 also checks that the ampersand is escaped.
    for (const auto& [id, position, state, name] :
         {std::tuple{"r0", 0u, 0, std::string("K0")}, std::tuple{"r2", 2u, 2, long_name},
          std::tuple{"r3", 3u, 1, std::string("K&3")}}) {
        kept->rels.push_back(to(id, std::string("xl/chartsheets/") + id + ".xml"));
        kept->parts.push_back(part(std::string("xl/chartsheets/") + id + ".xml", {}, "<c/>"));
        kept->sheets.push_back({name, id, position, std::uint8_t(state)});
    }
    book.preserved = kept;
    const std::string workbook = entry(testing::unpack(saved(book)), "xl/workbook.xml");
    EXPECT_EQ(sheets_of(workbook),
              "<sheets><sheet name=\"K0\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"A\" sheetId=\"2\" r:id=\"rId4\"/>"
              "<sheet name=\"B\" sheetId=\"3\" r:id=\"rId5\"/><sheet name=\"" + std::string(31, 'x') +
                  "\" sheetId=\"4\" state=\"veryHidden\" r:id=\"rId2\"/><sheet name=\"C\" sheetId=\"5\" r:id=\"rId6\"/>"
                  "<sheet name=\"K&amp;3\" sheetId=\"6\" state=\"hidden\" r:id=\"rId3\"/></sheets>");
    EXPECT_NE(workbook.find("activeTab=\"4\""), std::string::npos);
}

TEST(KeptSave, NotesMergedIntoAKeptDrawingTakeBlocksNoOtherSheetUses) {
    auto book = Workbook::make();
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet2"));
    auto kept = std::make_shared<Preserved>();
    // The kept drawing claims block 1 in its idmap. A block covers 1024 shape ids from its number
    // times 1024, so shape 1025 lies in block 1 and a new shape placed there could clash with it.
    kept->vml = part("xl/drawings/vmlDrawing1.vml", {},
                     "<xml><o:shapelayout><o:idmap data=\"1\"/></o:shapelayout><v:shape id=\"_x0000_s1025\"/></xml>");
    book.sheet_mut(0)->preserved = kept;
    for (std::size_t i = 0; i < 2; ++i) {
        orlith_model::features::Comment note;
        note.author = "A";
        note.text = "n";
        book.sheet_mut(i)->comments.make_mut()[orlith_core::addr::CellRef{0, 0}] = note;
    }
    const auto all = testing::unpack(saved(book));
    const std::string merged = entry(all, "xl/drawings/vmlDrawing1.vml");
    // The note of the first sheet goes into block 2 with shape id 2 * 1024 + 1 = 2049. The idmap
    // must then list both blocks, and the kept shape stays as it was.
    EXPECT_NE(merged.find("data=\"1,2\""), std::string::npos) << merged;
    EXPECT_NE(merged.find("<v:shape id=\"_x0000_s1025\"/>"), std::string::npos);
    EXPECT_NE(merged.find("id=\"_x0000_s2049\""), std::string::npos);
    const std::string second = entry(all, "xl/drawings/vmlDrawing2.vml");
    // Block 2 is taken by the merged drawing, so the second sheet uses block 3 and its note gets 3
    // * 1024 + 1 = 3073.
    EXPECT_NE(second.find("data=\"3\""), std::string::npos) << second;
    EXPECT_NE(second.find("id=\"_x0000_s3073\""), std::string::npos);
}

// A package with custom XML, custom properties, a chart sheet, printer settings, an OLE
// object with its VML drawing, an external link, fileVersion and calcFeatures.
std::vector<std::uint8_t> rich_package() {
    // The ids rP, rV and rO are resolved through the sheet's relationships below. shapeId 1025
    // ties the OLE object to the shape _x0000_s1025 in the VML, so the two must stay in step.
    const std::string sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + std::string(R_NS) +
        "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData><pageSetup orientation=\"landscape\" "
        "r:id=\"rP\"/><legacyDrawing r:id=\"rV\"/><oleObjects><oleObject progId=\"Package\" shapeId=\"1025\" "
        "r:id=\"rO\"/></oleObjects></worksheet>";
    // The image belongs to the drawing, not the sheet: rI is looked up in the relationships of
    // vmlDrawing1.vml.
    const std::string vml =
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" "
        "data=\"1\"/></o:shapelayout><v:shape id=\"_x0000_s1025\" type=\"#_x0000_t75\"><v:imagedata o:relid=\"rI\"/>"
        "<x:ClientData ObjectType=\"Pict\"/></v:shape></xml>";
    const std::string workbook =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + std::string(R_NS) +
        "\"><fileVersion appName=\"xl\" lastEdited=\"7\"/><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rS\"/>"
        "<sheet name=\"Chart1\" sheetId=\"2\" r:id=\"rC\"/></sheets><externalReferences><externalReference "
        "r:id=\"rL\"/></externalReferences><extLst><ext uri=\"{B58B0392-4F1F-4190-BB64-5DF3571DCE5F}\" "
        "xmlns:xcalcf=\"http://schemas.microsoft.com/office/spreadsheetml/2018/calcfeatures\"><xcalcf:calcFeatures>"
        "<xcalcf:feature name=\"microsoft.com:RD\"/></xcalcf:calcFeatures></ext></extLst></workbook>";
    // Targets are relative to the folder of the owning part. Some parts are reached only in steps:
    // itemProps1.xml through item1.xml, and chart1.xml through the chart sheet and its drawing.
    // The link to the other workbook is external and has no part here.
    const std::vector<Part> parts = {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"bin\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.oleObject\"/><Default Extension=\"vml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.vmlDrawing\"/><Default Extension=\"png\" "
         "ContentType=\"image/png\"/><Override PartName=\"/xl/charts/chart1.xml\" ContentType=\"" +
             std::string(CHART_TYPE) + "\"/></Types>"},
        {"_rels/.rels", rels({rel("rId1", "officeDocument", "xl/workbook.xml"),
                              rel("rId2", "custom-properties", "docProps/custom.xml")})},
        {"docProps/custom.xml", "<Properties><property name=\"P\"/></Properties>"},
        {"xl/workbook.xml", workbook},
        {"xl/_rels/workbook.xml.rels",
         rels({rel("rS", "worksheet", "worksheets/sheet1.xml"), rel("rC", "chartsheet", "chartsheets/sheet1.xml"),
               rel("rL", "externalLink", "externalLinks/externalLink1.xml"),
               rel("rX", "customXml", "../customXml/item1.xml")})},
        {"xl/worksheets/sheet1.xml", sheet},
        {"xl/worksheets/_rels/sheet1.xml.rels",
         rels({rel("rP", "printerSettings", "../printerSettings/printerSettings1.bin"),
               rel("rV", "vmlDrawing", "../drawings/vmlDrawing1.vml"),
               rel("rO", "oleObject", "../embeddings/oleObject1.bin")})},
        {"xl/printerSettings/printerSettings1.bin", "PRINTER"},
        {"xl/embeddings/oleObject1.bin", "OLE"},
        {"xl/drawings/vmlDrawing1.vml", vml},
        {"xl/drawings/_rels/vmlDrawing1.vml.rels", rels({rel("rI", "image", "../media/image1.png")})},
        {"xl/media/image1.png", "PNG"},
        {"xl/chartsheets/sheet1.xml", "<chartsheet/>"},
        {"xl/chartsheets/_rels/sheet1.xml.rels", rels({rel("rD", "drawing", "../drawings/drawing1.xml")})},
        {"xl/drawings/drawing1.xml", "<wsDr/>"},
        {"xl/drawings/_rels/drawing1.xml.rels", rels({rel("rK", "chart", "../charts/chart1.xml")})},
        {"xl/charts/chart1.xml", "<c:chartSpace xmlns:c=\"urn:c\"><c:f>Data!$A$1</c:f></c:chartSpace>"},
        {"xl/externalLinks/externalLink1.xml", "<externalLink/>"},
        {"xl/externalLinks/_rels/externalLink1.xml.rels",
         rels({rel("rId1", "externalLinkPath", "Other%20Book.xlsx", true)})},
        {"customXml/item1.xml", "<data/>"},
        {"customXml/_rels/item1.xml.rels", rels({rel("rId1", "customXmlProps", "itemProps1.xml")})},
        {"customXml/itemProps1.xml", "<ds:datastoreItem xmlns:ds=\"urn:ds\"/>"},
    };
    return testing::package_of(parts);
}

// The saved entries that are kept content (every name the writer does not make itself).
std::map<std::string, std::string> kept_entries(const std::vector<std::pair<std::string, std::string>>& all) {
    // The map sorts by name, so two saves compare equal whatever the order of their entries. A
    // repeated name would vanish here, which is why the test looks for duplicates first.
    std::map<std::string, std::string> out;
    for (const auto& [name, data] : all) {
        // The prefixes cover numbered parts too, and xl/worksheets/ takes in the worksheets'
        // relationships. Any further part the writer makes itself has to be added, or it would be
        // checked as kept content.
        const bool own = name == "[Content_Types].xml" || name == "_rels/.rels" || name.starts_with("docProps/core") ||
                         name.starts_with("docProps/app") || name.starts_with("xl/worksheets/") ||
                         name.starts_with("xl/workbook") || name.starts_with("xl/_rels/workbook") ||
                         name.starts_with("xl/styles") || name.starts_with("xl/theme") ||
                         name.starts_with("xl/sharedStrings");
        if (!own) out.emplace(name, data);
    }
    return out;
}

TEST(KeptSave, OpenAndSaveKeepsThePackageContent) {
    const auto first = testing::imported(rich_package());
    const auto once = saved(first.workbook);
    const auto all = testing::unpack(once);

    // After sorting, equal names stand side by side, so no equal neighbours means no name is used
    // twice in the archive.
    std::vector<std::string> names;
    for (const auto& [name, data] : all) names.push_back(name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());

    const auto kept = kept_entries(all);
    const std::string types = entry(all, "[Content_Types].xml");
    // Each kept part needs an Override of its own, whatever its extension; relationships parts are
    // exempt.
    for (const auto& [name, data] : kept) {
        if (name.ends_with(".rels") || name.ends_with(".vml")) {
            EXPECT_TRUE(well_formed(data)) << name << ": " << data;
        }
        if (!name.ends_with(".rels")) {
            EXPECT_NE(types.find("<Override PartName=\"/" + name + "\""), std::string::npos) << name;
        }
    }
    // Parts in well-known places keep their names, while the chart sheet and the VML drawing take
    // numbers from one counter shared by all folders.
    for (const char* name : {"docProps/custom.xml", "customXml/item1.xml", "customXml/itemProps1.xml",
                             "xl/printerSettings/printerSettings1.bin", "xl/embeddings/oleObject1.bin",
                             "xl/externalLinks/externalLink1.xml", "xl/chartsheets/kept1.xml", "xl/drawings/kept5.vml"}) {
        EXPECT_TRUE(kept.contains(name)) << name;
    }

    const std::string workbook = entry(all, "xl/workbook.xml");
    EXPECT_NE(workbook.find("<fileVersion appName=\"xl\" lastEdited=\"7\"/>"), std::string::npos);
    // The workbook schema fixes the order of child elements, and external references come after
    // the sheets.
    EXPECT_NE(workbook.find("</sheets><externalReferences"), std::string::npos);
    EXPECT_NE(workbook.find("<xcalcf:feature name=\"microsoft.com:RD\"/>"), std::string::npos);
    const std::string sheet = entry(all, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<legacyDrawing r:id=\""), std::string::npos);
    EXPECT_NE(sheet.find("<oleObjects"), std::string::npos);
    EXPECT_NE(entry(all, "_rels/.rels").find("Target=\"/docProps/custom.xml\""), std::string::npos);

    // A second round trip leaves every kept part as the first wrote it.
    const auto second = testing::imported(once);
    EXPECT_EQ(second.workbook.sheets[0]->cells.get(0, 0)->value, first.workbook.sheets[0]->cells.get(0, 0)->value);
    // The maps compare names as well as bytes, so a part read back as kept1.xml has to receive the
    // same number again.
    EXPECT_EQ(kept_entries(testing::unpack(saved(second.workbook))), kept);
}

TEST(KeptSave, WorksheetElementsAndPrinterSettingsGetTheirNewIds) {
    auto book = Workbook::make();
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet2"));
    const auto ns = " xmlns:r=\"" + std::string(R_NS) + "\"";
    // Both sheets keep the same paths and ids, but the OLE bytes differ, OLE0 and OLE1, so mixing
    // up the sheets would show.
    for (std::size_t i = 0; i < 2; ++i) {
        auto kept = std::make_shared<Preserved>();
        kept->rels = {{"rO", "urn:t/oleObject", "xl/embeddings/oleObject1.bin", false},
                      {"rP", "urn:t/printerSettings", "xl/printerSettings/printerSettings1.bin", false},
                      {"rC", "urn:t/ctrlProp", "xl/ctrlProps/ctrlProp1.xml", false}};
        kept->parts = {part("xl/embeddings/oleObject1.bin", {}, "OLE" + std::to_string(i)),
                       part("xl/printerSettings/printerSettings1.bin", {}, "P"),
                       part("xl/ctrlProps/ctrlProp1.xml", {}, "<c/>")};
        // Most elements are kept as XML that declares the r namespace itself; for pageSetup the
        // text is just the relationship id. controls is listed before oleObjects, yet the saved
        // sheet must have them the other way round, as the worksheet schema requires.
        kept->elements = {{"controls", "<controls" + ns + "><control r:id=\"rC\"/></controls>"},
                          {"oleObjects", "<oleObjects" + ns + "><oleObject r:id=\"rO\"/></oleObjects>"},
                          {"pageSetup", "rP"},
                          {"picture", "<picture" + ns + " r:id=\"rMissing\"/>"}};
        book.sheet_mut(i)->preserved = kept;
    }
    const auto all = testing::unpack(saved(book));
    const std::string first = entry(all, "xl/worksheets/sheet1.xml");
    // New ids follow the order of the relationships: rO becomes rId1, rP rId2 and rC rId3.
    EXPECT_NE(first.find("r:id=\"rId2\"/>"), std::string::npos) << first;  // pageSetup
    const auto ole = first.find("<oleObjects");
    EXPECT_NE(ole, std::string::npos);
    EXPECT_LT(ole, first.find("<controls"));
    EXPECT_EQ(first.find("<picture"), std::string::npos);  // its relationship was not kept
    // Ids start again at rId1 for each sheet, but part names must be unique in the whole package,
    // so the second object gets the suffix _1.
    EXPECT_NE(entry(all, "xl/worksheets/_rels/sheet2.xml.rels")
                  .find("Id=\"rId1\" Type=\"urn:t/oleObject\" Target=\"/xl/embeddings/oleObject1_1.bin\""),
              std::string::npos);
    EXPECT_NE(entry(all, "xl/worksheets/sheet2.xml").find("<oleObject r:id=\"rId1\"/>"), std::string::npos);
    EXPECT_EQ(entry(all, "xl/embeddings/oleObject1_1.bin"), "OLE1");
}

}  // namespace
