/*
 * Checks the package parts written for pivot tables: cache definitions, cache records, table
 * definitions and the relationships that join them. Small grids of values become a workbook,
 * pivots are attached to its first sheet, and the pivot writer runs over it while its output is
 * gathered into one struct of strings. One example is compared in full; the other tests change a
 * base pivot and search the XML for fragments that must or must not appear. The last test calls
 * the axis field writer directly, without a workbook.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/pivot/table_xml.h"
#include "orlith_xlsx/pivot/writer.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/write/write_xlsx.h"

using namespace orlith_xlsx;
using namespace orlith_model::features;
using orlith_core::addr::CellRef;
using orlith_xlsx::pivot::axis_fields_xml;
using orlith_xlsx::pivot::Pending;
using orlith_xlsx::pivot::PivotWriter;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

namespace {

using Rows = std::vector<std::vector<Value>>;

Value t(const char* text) { return Value::from(text); }
Value n(double x) { return Value::number(x); }
const Value blank;

// 5 January, 10 February and 1 March 2024.
const Rows SALES = {{t("Region"), t("Date"), t("Sales")},
                    {t("East"), n(45296), n(10)},
                    {t("West"), n(45332), n(20.5)},
                    {t("East"), n(45352), n(5)}};

// Rows may differ in length, and an empty value leaves its cell unset. An empty row therefore
// still takes up its row number, which is how a blank data row is made.
Workbook grid(const Rows& rows) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].is_empty()) sheet.set_value(std::uint32_t(r), std::uint32_t(c), rows[r][c]);
    return book;
}

// Ascending is the default here, which is why the expected row fields carry sortType="ascending"
// without a test asking for it.
PivotField axis(const char* column, PivotDateGroup group = PivotDateGroup::None) {
    return PivotField{column, PivotSort::Asc, group, {}};
}

// Sums the column unless the caller changes func afterwards. A value given no name of its own
// appears as "Sum of" and the column, as in "Sum of Sales".
PivotValue value(const char* column, const char* name = "", PivotShowAs show = PivotShowAs::Normal) {
    return PivotValue{column, PivotFunc::Sum, name, show, std::nullopt};
}

// Region on rows, a sum of Sales, over the sales rows, anchored at E3.
PivotTable sales_pivot() {
    PivotTable table;
    table.source = "Sheet1!A1:C4";
    // Row first, then column, both counted from zero: {2, 4} is E3.
    table.anchor = CellRef{2, 4};
    table.rows = {axis("Region")};
    table.values = {value("Sales")};
    return table;
}

// Everything one run produces, copied out as text so that it outlives the writer and the output
// buffers.
struct Written {
    // Keyed by the full path in the package, such as xl/pivotTables/pivotTable1.xml.
    std::map<std::string, std::string> parts;
    std::string sheet_rels;
    std::string workbook;
    std::string workbook_rels;
    std::vector<Pending> pending;  // as add_sheet left them
};

// Everything the pivot writer puts into a package of `book`.
Written written(Workbook book, const std::map<std::string, std::uint32_t>& format_ids = {}) {
    PivotWriter writer{book};
    write::Out out;
    write::Rels sheet_rels;
    write::Rels workbook_rels;
    Written w;
    // Sheets go in first, in workbook order, because cache and table numbers run on across the
    // whole workbook. One relationship list serves all of them here, which is enough for tests
    // that use a single sheet.
    for (std::size_t i = 0; i < book.sheets.size(); ++i) writer.add_sheet(book, i, out, sheet_rels);
    // Copied before finish, which is called on the moved writer and may use it up. The same holds
    // for the workbook XML below.
    w.pending = writer.pending;
    w.workbook = writer.workbook_xml(workbook_rels);
    std::move(writer).finish(book, out, format_ids);
    // The parts are read after finish, so those from both add_sheet and finish are included.
    for (const auto& part : out.parts) w.parts[part.name] = std::string(part.view());
    w.sheet_rels = sheet_rels.empty() ? "" : sheet_rels.xml();
    w.workbook_rels = workbook_rels.empty() ? "" : workbook_rels.xml();
    return w;
}

Written written_with(Rows rows, std::vector<PivotTable> tables) {
    Workbook book = grid(rows);
    book.sheet_mut(0)->pivots = std::move(tables);
    return written(std::move(book));
}

// A part that was not written comes back as a message with its path. A failed match then shows
// which part it was, and two absent parts never compare equal, since their paths differ.
std::string part(const Written& w, const std::string& name) {
    const auto found = w.parts.find(name);
    return found != w.parts.end() ? found->second : "(no part " + name + ")";
}

const std::string DEF1 = "xl/pivotCache/pivotCacheDefinition1.xml";
const std::string TABLE1 = "xl/pivotTables/pivotTable1.xml";

}  // namespace

// Written by hand from the rules of the cache and table formats for this example.
TEST(PivotWrite, TheSalesExampleExactly) {
    // Region is the grouped column, so its labels are listed once as shared items, East as 0 and
    // West as 1. Date has no grouping and is described as plain whole numbers from 45296 to 45352.
    // Sales runs from 5 to 20.5, and the fraction is why containsInteger is missing there.
    const Written w = written_with(SALES, {sales_pivot()});
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const std::string ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                           R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
    EXPECT_EQ(part(w, DEF1),
              head + "<pivotCacheDefinition " + ns +
                  R"( r:id="rId1" recordCount="3" refreshOnLoad="1" refreshedBy="Plenara Zarara" createdVersion="6" )"
                  R"(refreshedVersion="6" minRefreshableVersion="3"><cacheSource type="worksheet">)"
                  R"(<worksheetSource ref="A1:C4" sheet="Sheet1"/></cacheSource><cacheFields count="3">)"
                  R"(<cacheField name="Region" numFmtId="0"><sharedItems count="2"><s v="East"/><s v="West"/>)"
                  R"(</sharedItems></cacheField><cacheField name="Date" numFmtId="0"><sharedItems )"
                  R"(containsSemiMixedTypes="0" containsString="0" containsNumber="1" containsInteger="1" )"
                  R"(minValue="45296" maxValue="45352"/></cacheField><cacheField name="Sales" numFmtId="0">)"
                  R"(<sharedItems containsSemiMixedTypes="0" containsString="0" containsNumber="1" minValue="5" )"
                  R"(maxValue="20.5"/></cacheField></cacheFields></pivotCacheDefinition>)");
    // A record refers to Region by shared item index (x) but holds Date and Sales as values (n),
    // because those two columns list no shared items. The third row, East again, reuses index 0.
    EXPECT_EQ(part(w, "xl/pivotCache/pivotCacheRecords1.xml"),
              head + "<pivotCacheRecords " + ns +
                  R"( count="3"><r><x v="0"/><n v="45296"/><n v="10"/></r><r><x v="1"/><n v="45332"/>)"
                  R"(<n v="20.5"/></r><r><x v="0"/><n v="45352"/><n v="5"/></r></pivotCacheRecords>)");
    // Three items for two regions: the last is the default subtotal. Fields are numbered by source
    // column from zero, so Sales is fld="2". The location is the anchor cell alone, as the pivot
    // has no last range yet.
    EXPECT_EQ(part(w, TABLE1),
              head +
                  R"(<pivotTableDefinition xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                  R"(name="PivotTable1" cacheId="1" applyNumberFormats="0" applyBorderFormats="0" )"
                  R"(applyFontFormats="0" applyPatternFormats="0" applyAlignmentFormats="0" )"
                  R"(applyWidthHeightFormats="1" dataCaption="Values" updatedVersion="6" minRefreshableVersion="3" )"
                  R"(useAutoFormatting="1" itemPrintTitles="1" createdVersion="6" indent="0" outline="1" )"
                  R"(outlineData="1" multipleFieldFilters="0"><location ref="E3" firstHeaderRow="1" )"
                  R"(firstDataRow="1" firstDataCol="1"/><pivotFields count="3"><pivotField axis="axisRow" )"
                  R"(showAll="0" sortType="ascending"><items count="3"><item x="0"/><item x="1"/>)"
                  R"(<item t="default"/></items></pivotField><pivotField showAll="0"/><pivotField dataField="1" )"
                  R"(showAll="0"/></pivotFields><rowFields count="1"><field x="0"/></rowFields>)"
                  R"(<dataFields count="1"><dataField name="Sum of Sales" fld="2" baseField="0" baseItem="0"/>)"
                  R"(</dataFields><pivotTableStyleInfo name="PivotStyleLight16" showRowHeaders="1" )"
                  R"(showColHeaders="1" showRowStripes="0" showColStripes="0" showLastColumn="1"/>)"
                  R"(</pivotTableDefinition>)");
    // From here the links are followed: definition to records, table to definition, sheet to
    // table, and workbook to definition. Each target is relative to the folder of the part that
    // owns the link, hence the ../ in some of them.
    EXPECT_NE(part(w, "xl/pivotCache/_rels/pivotCacheDefinition1.xml.rels").find(R"(Target="pivotCacheRecords1.xml")"),
              std::string::npos);
    EXPECT_NE(part(w, "xl/pivotTables/_rels/pivotTable1.xml.rels")
                  .find(R"(/pivotCacheDefinition" Target="../pivotCache/pivotCacheDefinition1.xml")"),
              std::string::npos);
    EXPECT_NE(w.sheet_rels.find(R"(/pivotTable" Target="../pivotTables/pivotTable1.xml")"), std::string::npos);
    EXPECT_EQ(w.workbook, R"(<pivotCaches><pivotCache cacheId="1" r:id="rId1"/></pivotCaches>)");
    EXPECT_NE(w.workbook_rels.find(R"(Target="pivotCache/pivotCacheDefinition1.xml")"), std::string::npos);
}

TEST(PivotWrite, CachesAndTablesAreNumberedAcrossTheWorkbook) {
    // The grid has no sheet of this name, so the source cannot be resolved and the pivot is left
    // out.
    PivotTable lost = sales_pivot();
    lost.source = "Nowhere!A1:C4";
    {
        // Two pivots over the same range do not share a cache: each gets its own definition and
        // its own cacheId. The two definitions are still identical text, since the number appears
        // in the path and not in the content.
        const Written w = written_with(SALES, {sales_pivot(), sales_pivot()});
        EXPECT_EQ(part(w, DEF1), part(w, "xl/pivotCache/pivotCacheDefinition2.xml"));
        EXPECT_NE(part(w, "xl/pivotTables/pivotTable2.xml").find(R"(cacheId="2")"), std::string::npos);
        EXPECT_NE(part(w, "xl/pivotTables/_rels/pivotTable2.xml.rels").find("pivotCacheDefinition2.xml"),
                  std::string::npos);
        EXPECT_EQ(w.workbook, R"(<pivotCaches><pivotCache cacheId="1" r:id="rId1"/>)"
                              R"(<pivotCache cacheId="2" r:id="rId2"/></pivotCaches>)");
    }
    {
        // The pivot left out uses up no number. The one behind it is index 1 on its sheet, yet it
        // is written as pivotTable1.xml with the first cache.
        const Written w = written_with(SALES, {lost, sales_pivot()});
        ASSERT_EQ(w.pending.size(), 1u);
        EXPECT_EQ(w.pending[0].pivot, 1u);
        EXPECT_EQ(w.pending[0].path, TABLE1);
        EXPECT_TRUE(w.parts.contains(DEF1));
        EXPECT_FALSE(w.parts.contains("xl/pivotCache/pivotCacheDefinition2.xml"));
        // The second of its sheet: the default name counts the one left out.
        PivotTable unnamed = sales_pivot();
        // A name of spaces counts as no name, so the default is used. That default follows the
        // position on the sheet, giving PivotTable2 inside pivotTable1.xml.
        unnamed.name = " ";
        const Written named = written_with(SALES, {lost, unnamed});
        EXPECT_NE(part(named, TABLE1).find(R"(name="PivotTable2")"), std::string::npos);
    }
    {
        // With no pivot resolved there is no trace at all: no part, no relationship and no
        // pivotCaches element that would point at nothing.
        const Written w = written_with(SALES, {lost});
        EXPECT_TRUE(w.parts.empty());
        EXPECT_EQ(w.sheet_rels, "");
        EXPECT_EQ(w.workbook, "");
    }
}

TEST(PivotWrite, SharedItemsDescribeTheirColumn) {
    // One character more than the 255 a shared text may have before its column has to be marked
    // longText.
    const std::string long_text(256, 'x');
    PivotTable grouped = sales_pivot();
    // Grouping turns the same numbers into dates: the cache field gets number format 14, and its
    // records hold d elements instead of n.
    grouped.rows = {axis("Date", PivotDateGroup::Months)};
    PivotTable calculated = sales_pivot();
    // The leading equals sign belongs to the input only; the cache stores the formula as Sales*2.
    calculated.calculated_fields = {PivotCalcField{"Double", "=Sales*2"}};
    struct Case {
        const char* what;
        Rows rows;
        PivotTable table;
        // Fragments that must occur somewhere in the definition or the records; the two texts are
        // joined before the search.
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // The flags describe the data below the header. Values a, 1 and 2.5 are mixed and not all
    // whole, so containsInteger is absent; 10, blank and 5 keep it and add containsBlank. Rows
    // that are blank throughout are not counted as records. For months, the end date is the day
    // after the last value, 1 March becoming 2 March, and the 14 group items are the twelve months
    // plus one at each end for dates outside the range.
    const std::vector<Case> cases = {
        {"all data rows blank",
         {{t("Region"), t("Date"), t("Sales")}, {}, {}},
         sales_pivot(),
         {R"(recordCount="0")",
          R"(<cacheField name="Region" numFmtId="0"><sharedItems containsSemiMixedTypes="0" containsString="0" )"
          R"(count="0"></sharedItems>)",
          R"(<cacheField name="Sales" numFmtId="0"><sharedItems containsSemiMixedTypes="0" containsString="0"/>)"},
         {}},
        {"numbers and text",
         {{t("Region"), t("Sales")}, {t("a"), n(1)}, {n(1), n(2)}, {n(2.5), n(3)}},
         sales_pivot(),
         {R"(<sharedItems containsMixedTypes="1" containsNumber="1" minValue="1" maxValue="2.5" count="3">)"
          R"(<s v="a"/><n v="1"/><n v="2.5"/></sharedItems>)"},
         {}},
        {"whole numbers with a blank",
         {{t("Region"), t("Sales")}, {t("a"), n(10)}, {t("b"), blank}, {t("c"), n(5)}},
         sales_pivot(),
         {R"(<cacheField name="Sales" numFmtId="0"><sharedItems containsString="0" containsBlank="1" )"
          R"(containsNumber="1" containsInteger="1" minValue="5" maxValue="10"/>)"},
         {}},
        {"a long text",
         {{t("Region"), t("Sales")}, {Value::from(long_text), n(1)}},
         sales_pivot(),
         {R"(<sharedItems longText="1" count="1">)"},
         {}},
        {"months of a date",
         SALES,
         grouped,
         {R"(<cacheField name="Date" numFmtId="14"><sharedItems containsSemiMixedTypes="0" containsNonDate="0" )"
          R"(containsDate="1" containsString="0" minDate="2024-01-05T00:00:00" maxDate="2024-03-01T00:00:00"/>)"
          R"(<fieldGroup base="1"><rangePr groupBy="months" startDate="2024-01-05T00:00:00" )"
          R"(endDate="2024-03-02T00:00:00"/><groupItems count="14"><s v="&lt;1/5/2024"/><s v="Jan"/>)",
          R"(<r><x v="0"/><d v="2024-01-05T00:00:00"/><n v="10"/></r>)"},
         {}},
        {"a calculated field",
         SALES,
         calculated,
         {R"(<cacheField name="Double" numFmtId="0" formula="Sales*2" databaseField="0"></cacheField>)"},
         {}},
    };
    for (const Case& c : cases) {
        const Written w = written_with(c.rows, {c.table});
        const std::string text = part(w, DEF1) + part(w, "xl/pivotCache/pivotCacheRecords1.xml");
        for (const std::string& fragment : c.present) EXPECT_NE(text.find(fragment), std::string::npos) << c.what << "\n" << text;
        for (const std::string& fragment : c.absent) EXPECT_EQ(text.find(fragment), std::string::npos) << c.what;
    }
}

TEST(PivotWrite, ACacheTooLargeForRecordsIsWrittenWithoutThem) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    sheet.set_value(0, 0, t("Region"));
    // Header and 2,001 data rows fill A1:A2002. Across 1,000 columns that makes 2,001,000 cells
    // for the cache, though just the first column holds anything.
    for (std::uint32_t r = 1; r <= 2001; ++r) sheet.set_value(r, 0, n(r));
    PivotTable table = sales_pivot();
    table.source = "Sheet1!A1:ALL2002";  // 1,000 columns
    // This sheet has no Sales column to sum.
    table.values = {};
    sheet.pivots = {table};
    const Written w = written(std::move(book));
    EXPECT_NE(part(w, DEF1).find(R"(<pivotCacheDefinition )"), std::string::npos);
    // saveData="0" says that the cache comes without records, and refreshOnLoad has the
    // application build them from the source when it opens the file.
    EXPECT_NE(part(w, DEF1).find(R"( saveData="0" refreshOnLoad="1")"), std::string::npos);
    EXPECT_FALSE(w.parts.contains("xl/pivotCache/pivotCacheRecords1.xml"));
    // The definition's relationship serves to reach the records, so it goes together with them.
    EXPECT_FALSE(w.parts.contains("xl/pivotCache/_rels/pivotCacheDefinition1.xml.rels"));
}

namespace {

// The sales rows with a Kind column: a, b, c.
const Rows KINDS = {{t("Region"), t("Date"), t("Sales"), t("Kind")},
                    {t("East"), n(45296), n(10), t("a")},
                    {t("West"), n(45332), n(20.5), t("b")},
                    {t("East"), n(45352), n(5), t("c")}};

PivotTable kinds_pivot() {
    PivotTable table = sales_pivot();
    // Widened by one column so that Kind is in the cache, as field 3. Region, Date and Sales keep
    // the numbers 0, 1 and 2.
    table.source = "Sheet1!A1:D4";
    return table;
}

}  // namespace

// Filter labels are matched without regard to case. A filter on a field already on rows hides the
// other items there and adds no page field. On a field of its own it becomes a page field: one
// label is stored as the selected item, while two labels switch on multiple selection and hide the
// rest. A filter that matches no label hides nothing, so the report is not emptied.
TEST(PivotWrite, TableDefinitions) {
    struct Case {
        const char* what;
        // Applied to a fresh kinds_pivot(), so each case states just its difference from that
        // base.
        std::function<void(PivotTable&)> change;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Field -2 stands for the list of values on an axis, and a single value needs none. Value
    // names are made unique without regard to case: after "Sum of Sales" and "Sum of Sales2", a
    // third value named "sum of sales" becomes "sum of sales3". Months on rows have 15 items, the
    // 14 groups and the default one.
    const std::vector<Case> cases = {
        {"one value", [](PivotTable&) {}, {}, {R"(x="-2")"}},
        {"two values on columns",
         [](PivotTable& p) {
             // The values field follows Kind on the column axis, and with two column fields the
             // data starts at row 3 of the report instead of row 1.
             p.columns = {axis("Kind")};
             p.values = {value("Sales"), value("Sales")};
         },
         {R"(<colFields count="2"><field x="3"/><field x="-2"/></colFields>)", R"(firstDataRow="3")"},
         {}},
        {"two values on rows first",
         [](PivotTable& p) {
             p.values = {value("Sales"), value("Sales")};
             p.values_on_rows = true;
             // Position 0 puts the values field before Region, giving the order -2, 0.
             p.values_position = 0;
         },
         {R"( dataOnRows="1")", R"(<rowFields count="2"><field x="-2"/><field x="0"/></rowFields>)"},
         {}},
        {"two values on rows past the row fields",
         [](PivotTable& p) {
             p.rows = {axis("Region"), axis("Kind")};
             p.values = {value("Sales"), value("Sales")};
             p.values_on_rows = true;
             // Past the two row fields, so the position is cut to the end and the order is 0, 3,
             // -2.
             p.values_position = 9;
         },
         {R"(<rowFields count="3"><field x="0"/><field x="3"/><field x="-2"/></rowFields>)"},
         {}},
        {"value names made unique",
         [](PivotTable& p) { p.values = {value("Sales"), value("Sales"), value("Sales", "sum of sales")}; },
         {R"(name="Sum of Sales" fld="2")", R"(name="Sum of Sales2" fld="2")", R"(name="sum of sales3" fld="2")"},
         {}},
        {"functions",
         [](PivotTable& p) {
             // No column is called Nothing, so that value is dropped and the count is 2, not 3.
             p.values = {value("Region"), value("Sales"), value("Nothing")};
             p.values[0].func = PivotFunc::Count;
             p.values[1].func = PivotFunc::CountNumbers;
         },
         {R"(<dataFields count="2"><dataField name="Count of Region" fld="0" subtotal="count" )",
          R"(<dataField name="Count of Sales" fld="2" subtotal="countNums" )"},
         {}},
        {"a filter on a row field",
         [](PivotTable& p) { p.filters = {PivotFilter{"region", std::vector<std::string>{"EAST"}}}; },
         {R"(<items count="3"><item x="0"/><item x="1" h="1"/><item t="default"/></items>)"},
         {"<pageFields"}},
        {"a filter selecting one item",
         [](PivotTable& p) { p.filters = {PivotFilter{"Kind", std::vector<std::string>{"b"}}}; },
         {R"( rowPageCount="1" colPageCount="1"/>)", R"(<pageFields count="1"><pageField fld="3" item="1" hier="-1"/>)",
          R"(<pivotField axis="axisPage" showAll="0"><items count="4"><item x="0"/><item x="1"/>)"},
         {R"(h="1")"}},
        {"a filter selecting two items",
         [](PivotTable& p) { p.filters = {PivotFilter{"Kind", std::vector<std::string>{"a", "c"}}}; },
         {R"(<pivotField axis="axisPage" multipleItemSelectionAllowed="1" showAll="0"><items count="4"><item x="0"/>)"
          R"(<item x="1" h="1"/><item x="2"/><item t="default"/></items>)",
          R"(<pageField fld="3" hier="-1"/>)"},
         {}},
        {"a filter matching no label",
         [](PivotTable& p) { p.filters = {PivotFilter{"Region", std::vector<std::string>{"North"}}}; },
         {},
         {R"(h="1")"}},
        {"no subtotals",
         [](PivotTable& p) { p.subtotals = false; },
         {R"(<pivotField axis="axisRow" showAll="0" sortType="ascending" defaultSubtotal="0"><items count="2">)",
          R"(<pivotField showAll="0" defaultSubtotal="0"/>)"},
         {R"(t="default")"}},
        {"sorting, collapsing and totals",
         [](PivotTable& p) {
             // The items keep their cache order, 0 then 1, even when descending; the order is
             // stated by sortType and not by moving them.
             p.rows[0].sort = PivotSort::Desc;
             // Matched without regard to case: West is item 1, and sd="0" marks it as collapsed.
             p.rows[0].collapsed_items = {"WEST"};
             p.subtotals_top = false;
             p.grand_totals_rows = false;
             p.grand_totals_cols = false;
             p.show_headers = false;
             p.style = "";
         },
         {R"( showHeaders="0" rowGrandTotals="0" colGrandTotals="0" multipleFieldFilters="0">)",
          R"(sortType="descending" subtotalTop="0"><items count="3"><item x="0"/><item x="1" sd="0"/>)",
          R"(<pivotTableStyleInfo showRowHeaders="1")"},
         {}},
        {"months of a date on rows",
         [](PivotTable& p) { p.rows = {axis("Date", PivotDateGroup::Months)}; },
         {R"(<pivotField axis="axisRow" numFmtId="14" showAll="0" sortType="ascending"><items count="15">)"
          R"(<item x="0"/>)",
          R"(<item x="13"/><item t="default"/>)"},
         {}},
        {"rank",
         [](PivotTable& p) {
             p.rows = {axis("Kind")};
             // Rank has no showDataAs word in the basic format, so it is written as an extension
             // of the data field. Its base field is 3, the Kind field on rows.
             p.values = {value("Sales", "", PivotShowAs::Rank)};
         },
         {R"(<dataField name="Sum of Sales" fld="2" baseField="3" baseItem="0"><extLst>)"
          R"(<ext uri="{E15A36E0-9728-4e99-A89B-3F7291B0FE68}" )"
          R"(xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main">)"
          R"(<x14:dataField pivotShowAs="rankDescending"/></ext></extLst></dataField>)"},
         {"showDataAs"}},
        {"running total and shares",
         [](PivotTable& p) {
             p.rows = {axis("Kind")};
             // A running total needs a field to run along and takes Kind, field 3. A share of the
             // column total needs none, and its baseField stays 0.
             p.values = {value("Sales", "a", PivotShowAs::RunningTotal),
                         value("Sales", "b", PivotShowAs::PercentOfColumnTotal)};
         },
         {R"(showDataAs="runTotal" baseField="3" baseItem="0"/>)",
          R"(showDataAs="percentOfCol" baseField="0" baseItem="0"/>)"},
         {}},
        {"a calculated field as value",
         [](PivotTable& p) {
             // Calculated fields are numbered after the source columns: with A to D as 0 to 3,
             // this one is 4. The value below finds it although the case differs.
             p.calculated_fields = {PivotCalcField{"Double", "=Sales*2"}};
             p.values = {value("double")};
         },
         {R"(<pivotField dataField="1" dragToRow="0" dragToCol="0" dragToPage="0" showAll="0"/>)",
          R"(<dataField name="Sum of Double" fld="4" )"},
         {}},
        {"outline",
         [](PivotTable& p) { p.layout = PivotLayout::Outline; },
         {R"( indent="0" compact="0" compactData="0" outline="1" outlineData="1" multipleFieldFilters="0">)",
          R"(<pivotField axis="axisRow" compact="0" showAll="0")", R"(firstDataCol="1")"},
         {}},
        {"tabular",
         [](PivotTable& p) {
             p.layout = PivotLayout::Tabular;
             // In tabular form each row field has a column of its own, so two of them move the
             // first data column to 2.
             p.rows = {axis("Region"), axis("Kind")};
         },
         {R"( indent="0" compact="0" compactData="0" multipleFieldFilters="0">)",
          R"(<pivotField axis="axisRow" compact="0" outline="0" showAll="0")", R"(firstDataCol="2")"},
         {}},
        {"the report's last range",
         [](PivotTable& p) {
             p.anchor = CellRef{2, 0};
             // Once a range from an earlier layout is known, the location covers all of it, A3:B6,
             // in place of the anchor cell alone.
             p.last_range = RangeRef{CellRef{2, 0}, CellRef{5, 1}};
         },
         {R"(<location ref="A3:B6" firstHeaderRow="1" firstDataRow="1" firstDataCol="1"/>)"},
         {}},
    };
    for (const Case& c : cases) {
        PivotTable table = kinds_pivot();
        c.change(table);
        // A new workbook is written for each case, so its pivot is the first one and its
        // definition is at TABLE1.
        const std::string text = part(written_with(KINDS, {table}), TABLE1);
        for (const std::string& fragment : c.present)
            EXPECT_NE(text.find(fragment), std::string::npos) << c.what << "\n" << text;
        // Guards against output that should have gone away, such as a default item once subtotals
        // are off.
        for (const std::string& fragment : c.absent) EXPECT_EQ(text.find(fragment), std::string::npos) << c.what;
    }
}

TEST(PivotWrite, AxisFieldLists) {
    struct Case {
        std::vector<std::size_t> fields;
        bool values;
        // Where the values field goes among the others; it has no effect when values is false.
        std::size_t at;
        const char* expected;
    };
    // No fields and no values give no element at all, not one with a count of 0. The count
    // includes the values field, so 4 and 1 with values make 3. Position 1 puts -2 between them,
    // and 7 is cut to the end.
    const std::vector<Case> cases = {
        {{}, false, 0, ""},
        {{}, true, 0, R"(<rowFields count="1"><field x="-2"/></rowFields>)"},
        {{4, 1}, false, 0, R"(<rowFields count="2"><field x="4"/><field x="1"/></rowFields>)"},
        {{4, 1}, true, 1, R"(<rowFields count="3"><field x="4"/><field x="-2"/><field x="1"/></rowFields>)"},
        {{4, 1}, true, 7, R"(<rowFields count="3"><field x="4"/><field x="1"/><field x="-2"/></rowFields>)"},
    };
    for (const Case& c : cases) {
        std::string out;
        axis_fields_xml(out, "rowFields", c.fields, c.values, c.at);
        EXPECT_EQ(out, c.expected);
    }
}
