/*
 * Calls the functions behind kept content one at a time on small hand-made lists, without saving a
 * workbook. KeptOut gives out part names; write_parts writes parts with their relationships and
 * returns the names that attach needs to link an owner to them. The other tests cover which parts
 * a relationship reaches and whether a chart sheet can still be saved, which depends on the sheet
 * names in its chart formulas.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "orlith_xlsx/passthrough/chart_sheets.h"
#include "orlith_xlsx/passthrough/kept_reader.h"
#include "orlith_xlsx/passthrough/kept_writer.h"
#include "orlith_xlsx/preserved.h"

namespace {

using namespace orlith_xlsx;
using namespace orlith_xlsx::passthrough;

using orlith_model::preserved::Preserved;
using orlith_model::preserved::PreservedPart;
using orlith_model::preserved::PreservedRel;

// Compared byte for byte together with the opening tag, so a change in quoting or spacing fails
// the tests.
const std::string DECL = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const std::string RELS_OPEN = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";

PreservedRel to(std::string id, std::string target, bool external = false) {
    return {std::move(id), "urn:t/x", std::move(target), external};
}

PreservedPart part(std::string path, std::vector<PreservedRel> rels = {}, std::string text = "<p/>") {
    return {std::move(path), "application/x", std::move(rels), shared_bytes(text)};
}

std::string text_of(const write::Out& out, std::string_view name) {
    for (const auto& p : out.parts) {
        if (p.name == name) return std::string(p.view());
    }
    return "(none)";
}

// Names come in the order the parts were written, so the tests fix that order too.
std::vector<std::string> names_of(const write::Out& out) {
    std::vector<std::string> names;
    for (const auto& p : out.parts) names.push_back(p.name);
    return names;
}

TEST(KeptOut, ClaimKeepsWellKnownNamesAndNumbersTheRest) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> claimed;
    };
    // Names clash regardless of case, but the suffix is added to the spelling asked for:
    // sample.bin becomes sample_1.bin. Names outside the well-known places share one counter
    // across folders and keep their extension, if any.
    const Case cases[] = {
        {{"xl/embeddings/oleObject1.bin", "xl/embeddings/oleObject1.bin"},
         {"xl/embeddings/oleObject1.bin", "xl/embeddings/oleObject1_1.bin"}},
        {{"xl/Embeddings/Sample.bin", "XL/EMBEDDINGS/sample.bin"}, {"xl/Embeddings/Sample.bin", "XL/EMBEDDINGS/sample_1.bin"}},
        {{"xl/chartsheets/sheet1.xml", "xl/custom/data", "extra.xml"},
         {"xl/chartsheets/kept1.xml", "xl/custom/kept2", "kept3.xml"}},
        // Named like a relationships part, a well-known part would clash with a generated one.
        {{"customXml/_rels/item1.xml.rels", "xl/printerSettings/a.RELS", "customXml/item1.xml"},
         {"customXml/_rels/kept1.rels", "xl/printerSettings/kept2.RELS", "customXml/item1.xml"}},
    };
    for (const Case& c : cases) {
        KeptOut kept;
        std::vector<std::string> got;
        for (const auto& name : c.names) got.push_back(kept.claim(name));
        EXPECT_EQ(got, c.claimed) << c.names.front();
    }

    KeptOut full;
    // The first claim raises the counter from 4294967294 to its maximum; the second must stay
    // there and not wrap round to 0.
    full.counter = std::numeric_limits<std::uint32_t>::max() - 1;
    EXPECT_EQ(full.claim("a/b.xml"), "a/kept4294967295.xml");
    EXPECT_EQ(full.claim("a/c.xml"), "a/kept4294967295.xml");  // saturated: taken although claimed
}

TEST(KeptParts, WrittenOnceWithRelationshipsToWhatWasWritten) {
    write::Out out;
    // Case, a leading slash and backslashes do not make a different part, so the first entry wins.
    // a.xml refers to b.xml, listed after it, so names have to be settled before relationships are
    // written.
    const std::vector<PreservedPart> parts = {
        part("xl/custom/a.xml", {to("r1", "xl/custom/b.xml"), to("r2", "xl/missing.xml"),
                                 to("r3", "http://x/?a&b", true)}),
        part("/XL\\custom\\A.xml", {}, "<other/>"),  // the same part, listed again
        part("xl/custom/b.xml"),
    };
    const PartNames names = write_parts(out, parts);
    EXPECT_EQ(names_of(out), (std::vector<std::string>{"xl/custom/kept1.xml", "xl/custom/_rels/kept1.xml.rels",
                                                       "xl/custom/kept2.xml"}));
    // Ids are preserved, since the part's own content may refer to them. r2 is left out because
    // its target was not written; the external r3 stays.
    EXPECT_EQ(text_of(out, "xl/custom/_rels/kept1.xml.rels"),
              DECL + RELS_OPEN +
                  "<Relationship Id=\"r1\" Type=\"urn:t/x\" Target=\"/xl/custom/kept2.xml\"/>"
                  "<Relationship Id=\"r3\" Type=\"urn:t/x\" Target=\"http://x/?a&amp;b\" TargetMode=\"External\"/>"
                  "</Relationships>");
    EXPECT_EQ(out.parts[0].shared, parts[0].data);  // the bytes are shared, not copied
    EXPECT_EQ(out.overrides.size(), 2u);
    EXPECT_EQ(out.overrides[0].part_name, "/xl/custom/kept1.xml");

    write::Rels owner;
    // styles takes rId1, so the kept relationship gets rId2. The result maps old ids to new ones
    // and omits b, whose target was not written.
    owner.add("styles", "styles.xml");
    const RelIds ids = attach(owner, std::vector<PreservedRel>{to("a", "xl/custom/b.xml"), to("b", "nowhere.xml")}, names);
    EXPECT_EQ(ids, (RelIds{{"a", "rId2"}}));
}

TEST(KeptParts, RelationshipsPartNamesAreNeverGivenTwice) {
    // A kept part named like the relationships part of another kept part.
    write::Out out;
    write_parts(out, std::vector<PreservedPart>{part("customXml/item1.xml", {to("p", "customXml/itemProps1.xml")}),
                                                part("customXml/_rels/item1.xml.rels"),
                                                part("customXml/itemProps1.xml")});
    // The generated relationships part has the name that item1.xml requires, so the kept part
    // asking for it is renumbered.
    EXPECT_EQ(names_of(out), (std::vector<std::string>{"customXml/item1.xml", "customXml/_rels/item1.xml.rels",
                                                       "customXml/_rels/kept1.rels", "customXml/itemProps1.xml"}));
    EXPECT_TRUE(out.archive());
}

TEST(KeptParts, ReachableFollowsInternalRelationshipsOnce) {
    Preserved kept;
    // a.xml and b.xml refer to each other, so the walk ends only if it visits each once. c.xml has
    // no part but still counts as reached, as does the missing start none.xml.
    kept.parts = {part("a.xml", {to("1", "B.xml"), to("2", "c.xml"), to("3", "http://x", true)}),
                  part("b.xml", {to("1", "a.xml")})};
    const auto from_a = reachable(kept, to("s", "/A.xml"));
    EXPECT_EQ(from_a, (std::unordered_set<std::string>{"a.xml", "b.xml", "c.xml"}));
    EXPECT_EQ(reachable(kept, to("s", "none.xml")), (std::unordered_set<std::string>{"none.xml"}));
}

TEST(ChartSheets, SheetNamesInFormulas) {
    // A doubled quote in a quoted name stands for one. A reference into another workbook or an
    // unclosed quote gives no name, a range of sheets comes back as one string, and repeats are
    // kept.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"Data!$B$2:$B$9", {"Data"}},
        {"'Q1 ''24'!$A$1", {"Q1 '24"}},
        {"[1]Data!A1", {}},
        {"Data:Other!A1", {"Data:Other"}},
        {"(A!B1,'C D'!E2)", {"A", "C D"}},
        {"'open!A1", {}},
        {"A!B1 A!C1", {"A", "A"}},
    };
    for (const auto& [formula, names] : cases) EXPECT_EQ(sheet_names_in(formula), names) << formula;
}

TEST(ChartSheets, FormulasOfAChartPart) {
    std::vector<std::string> formulas;
    // Text is trimmed, entities and CDATA are resolved, and empty or blank formulas are skipped.
    // The c:v element looks like a reference but is not a formula.
    EXPECT_TRUE(chart_formulas("<c:chart xmlns:c=\"urn:c\"><c:f> 'Q1 &apos;&apos;24'!A1\n</c:f><c:f/><c:v>X!A1</c:v>"
                               "<c:f><![CDATA[B!C1]]></c:f><f>  </f></c:chart>",
                               formulas));
    EXPECT_EQ(formulas, (std::vector<std::string>{"'Q1 ''24'!A1", "B!C1"}));
    // A part that breaks anywhere contributes nothing, not what came before the break.
    EXPECT_FALSE(chart_formulas("<c><f>Gone!A1</f><f>Z!A1</f><!x></c>", formulas));
    EXPECT_EQ(formulas.size(), 2u);
}

TEST(ChartSheets, UsableOnlyWhileItsNameIsFreeAndItsSheetsExist) {
    struct Case {
        std::vector<std::string> worksheets;
        std::string name;
        std::string chart;
        bool usable;
    };
    const std::string long_name(31, 'L');
    // Case is ignored both for name clashes and for references. The 32-character name equals the
    // worksheet's once cut to 31. One missing sheet among valid ones is enough to refuse, but a
    // reference into another workbook is not held against the chart sheet.
    const Case cases[] = {
        {{"Sales"}, "Chart1", "<f>Sales!$A$1</f>", true},
        {{"Revenue"}, "Chart1", "<f>Sales!$A$1</f>", false},
        {{"Sales"}, "sales", "<f>Sales!$A$1</f>", false},
        {{long_name}, long_name + "X", "<f/>", false},
        {{"Sales"}, "Chart1", "<f>SALES!A1</f><f>[1]Far!A1</f>", true},
        {{"Sales"}, "Chart1", "<f>Gone!A1</f><", true},  // an unreadable part names nothing
        {{"Sales"}, "Chart1", "<f>Sales!A1</f><f> Sales!A1</f><f>Gone!A1</f><f>Sales!A1</f>", false},
        {{"Sales"}, "Chart1", "<f>Gone<f>Sales!A1</f>!A1</f><f>Sales!A1</f>", false},
    };
    for (const Case& c : cases) {
        auto book = orlith_model::workbook::Workbook::make();
        book.sheets.clear();
        for (const auto& name : c.worksheets) {
            book.sheets.emplace_back(orlith_model::sheet::Sheet::make(name));
        }
        Preserved kept;
        kept.rels = {to("rC", "xl/chartsheets/c.xml")};
        // The chart is reached from rC through the chart sheet, so both links are needed. part()
        // sets a general content type, so the chart type is filled in afterwards.
        kept.parts = {part("xl/chartsheets/c.xml", {to("d", "xl/charts/chart1.xml")}), part("xl/charts/chart1.xml", {}, c.chart)};
        kept.parts[1].content_type = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
        EXPECT_EQ(chart_sheet_usable(book, kept, {c.name, "rC", 0, 0}), c.usable) << c.name << " " << c.chart;
    }
}

}  // namespace
