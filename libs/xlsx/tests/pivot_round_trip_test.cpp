/*
 * Exercises pivot tables through write_xlsx and read_xlsx over one small sales sheet. Builder
 * functions make the book and three differently laid out tables; tests save them to bytes and then
 * compare the model read back or search the XML of single parts. A second group renames the sheet
 * in a cache definition before reading, giving a table whose source no longer resolves, and checks
 * when its kept form is written again and when it is left out with a warning. Such a table must
 * come first in the book, because the renaming touches cache definition 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_fixtures.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/pivot/cache.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/write/write_xlsx.h"

using namespace orlith_xlsx;
using namespace orlith_model::features;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::workbook::Workbook;

namespace {

// Region, Date, Sales and Kind over three rows, on the sheet Data.
Workbook sales_book() {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    sheet.name = "Data";
    const char* headers[] = {"Region", "Date", "Sales", "Kind"};
    // Headers go in row 0 and data in rows 1 to 3, all zero-based, so the filled block is A1:D4,
    // the range the table builders name as their source.
    for (std::uint32_t c = 0; c < 4; ++c) sheet.set_value(0, c, Value::from(headers[c]));
    const char* regions[] = {"East", "West", "East"};
    // Day serials in three different months (January, February and March 2024 in the 1900 date
    // system), so grouping by month gives each row its own item.
    const double dates[] = {45296, 45332, 45352};
    const double sales[] = {10, 20.5, 5};
    const char* kinds[] = {"a", "b", "c"};
    for (std::uint32_t r = 0; r < 3; ++r) {
        sheet.set_value(r + 1, 0, Value::from(regions[r]));
        sheet.set_value(r + 1, 1, Value::number(dates[r]));
        sheet.set_value(r + 1, 2, Value::number(sales[r]));
        sheet.set_value(r + 1, 3, Value::from(kinds[r]));
    }
    return book;
}

PivotField axis(const char* column, PivotSort sort = PivotSort::Asc, PivotDateGroup group = PivotDateGroup::None) {
    return PivotField{column, sort, group, {}};
}

// A compact table with a page filter and two values, one with a number format.
PivotTable compact_table() {
    PivotTable table;
    table.name = "By region";
    // The three builders spell the same source differently: bare here, sheet-qualified in the
    // tabular table, absolute in the outline one. All are expected to read back as Data!$A$1:$D$4.
    table.source = "A1:D4";
    table.anchor = CellRef{4, 6};
    // Starts at the anchor, G5, and so leaves out the page filter above it. The location read back
    // starts two rows higher, at row index 2 instead of 4.
    table.last_range = RangeRef{CellRef{4, 6}, CellRef{7, 8}};
    table.rows = {axis("Region")};
    table.values = {PivotValue{"Sales", PivotFunc::Sum, "Total", PivotShowAs::Normal, "0.0%"},
                    PivotValue{"Sales", PivotFunc::Average, "Average of Sales", PivotShowAs::PercentOfGrandTotal,
                               std::nullopt}};
    table.filters = {PivotFilter{"Kind", std::vector<std::string>{"b"}}};
    return table;
}

// A tabular table with months of a date on rows, a column field and a Rank value.
PivotTable tabular_table() {
    PivotTable table;
    // The blank name is deliberate: this table is second in the round-trip book, so it should come
    // back as PivotTable2. No last_range is set either, and the read then gives the anchor cell
    // alone, A21.
    table.name = "";
    table.source = "Data!A1:D4";
    table.anchor = CellRef{20, 0};
    table.rows = {axis("Date", PivotSort::Asc, PivotDateGroup::Months)};
    table.columns = {axis("Kind", PivotSort::Desc)};
    table.values = {PivotValue{"Sales", PivotFunc::Max, "Rank", PivotShowAs::Rank, std::nullopt}};
    table.layout = PivotLayout::Tabular;
    table.subtotals = false;
    table.grand_totals_cols = false;
    table.show_headers = false;
    table.style = "PivotStyleMedium9";
    return table;
}

// An outline table with values on rows first, hidden and collapsed items and a calculated field.
PivotTable outline_table() {
    PivotTable table;
    table.name = "Outline";
    table.source = "$A$1:$D$4";
    table.anchor = CellRef{30, 2};
    table.last_range = RangeRef{CellRef{30, 2}, CellRef{40, 5}};
    table.rows = {axis("Region"), axis("Kind", PivotSort::Desc)};
    table.rows[1].collapsed_items = {"c"};
    table.values = {PivotValue{"Sales", PivotFunc::Count, "Count", PivotShowAs::Normal, "0.00%"},
                    PivotValue{"Double", PivotFunc::Sum, "Twice", PivotShowAs::RunningTotal, std::nullopt}};
    // Region is already a row field, so this filter hides row items instead of adding a page
    // filter. That is why the expected range for this table still starts at its anchor and no
    // filter order is expected.
    table.filters = {PivotFilter{"Region", std::vector<std::string>{"East"}}};
    // Double is no column of the source; the second value above refers to this calculated field by
    // name, so the two spellings must agree.
    table.calculated_fields = {PivotCalcField{"Double", "=Sales*2"}};
    table.layout = PivotLayout::Outline;
    table.subtotals_top = false;
    table.grand_totals_rows = false;
    table.values_on_rows = true;
    // Position 0 puts the values ahead of Region and Kind on the row axis.
    table.values_position = 0;
    return table;
}

// Returns nullopt alike for a package that does not open, a read that fails and a part that is
// absent, so a caller cannot tell them apart. Reads are capped at 1 << 24 bytes, 16 MiB.
std::optional<std::string> part_of(const std::vector<std::uint8_t>& bytes, std::string_view name) {
    auto package = package::Package::open(bytes);
    if (!package) return std::nullopt;
    auto text = package->read_limited(name, 1 << 24);
    return text ? *text : std::nullopt;
}

}  // namespace

// Read back, a table differs from what was written only where reading must choose:
// ids count from 1, a blank name takes its number, the source is sheet-qualified and
// absolute, the last range is the location reached up over the page filters, and a
// report filter lists its items in the cache's order.
TEST(PivotRoundTrip, TablesReadBackAsWritten) {
    // Holds just what reading is expected to change; the remaining members are compared with the
    // table as written. An empty filter_order means no item order is filled in.
    struct Case {
        PivotTable table;
        const char* name;
        RangeRef last_range;
        std::vector<std::string> filter_order;
    };
    // The order matters: ids and the number in a blank name follow a table's position, so moving
    // the tabular case would change its expected name.
    const std::vector<Case> cases = {
        {compact_table(), "By region", RangeRef{CellRef{2, 6}, CellRef{7, 8}}, {"a", "b", "c"}},
        {tabular_table(), "PivotTable2", RangeRef{CellRef{20, 0}, CellRef{20, 0}}, {}},
        {outline_table(), "Outline", RangeRef{CellRef{30, 2}, CellRef{40, 5}}, {}},
    };
    Workbook book = sales_book();
    for (const Case& c : cases) book.sheet_mut(0)->pivots.push_back(c.table);
    const auto bytes = write::write_xlsx(book, XlsxKind::Xlsx);
    ASSERT_TRUE(bytes);
    const auto read = read::read_xlsx(*bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->report.warnings(), std::vector<std::string>{});
    const auto& tables = read->workbook.sheets[0]->pivots;
    ASSERT_EQ(tables.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        PivotTable expected = cases[i].table;
        expected.id = std::uint32_t(i + 1);
        expected.name = cases[i].name;
        expected.source = "Data!$A$1:$D$4";
        expected.last_range = cases[i].last_range;
        // The guard also protects the index, since the tabular table has no filters at all.
        if (!cases[i].filter_order.empty()) expected.filters[0].item_order = cases[i].filter_order;
        EXPECT_EQ(tables[i], expected) << cases[i].name;
    }
}

TEST(PivotRoundTrip, DataFieldsCarryTheStylesPartsFormatIds) {
    Workbook book = sales_book();
    PivotTable table = compact_table();
    // Gives the second value a built-in format, id 10, beside the custom "0.0%" of the first, so
    // both ways of finding a format id are covered.
    table.values[1].number_format = "0.00%";
    book.sheet_mut(0)->pivots = {table};
    const auto bytes = write::write_xlsx(book, XlsxKind::Xlsx);
    ASSERT_TRUE(bytes);
    const auto styles = part_of(*bytes, "xl/styles.xml");
    const auto pivot = part_of(*bytes, "xl/pivotTables/pivotTable1.xml");
    const auto workbook = part_of(*bytes, "xl/workbook.xml");
    ASSERT_TRUE(styles && pivot && workbook);
    const auto code = styles->find(R"(formatCode="0.0%")");
    ASSERT_NE(code, std::string::npos) << *styles;
    // Searches backwards from the format code to the id in the same element, which relies on
    // numFmtId being written before formatCode. The 10 below is the length of numFmtId=" and skips
    // to the value, so id becomes the whole attribute with both quotes and can be matched as it
    // stands in the pivot part.
    const auto id_at = styles->rfind("numFmtId=\"", code);
    const std::string id = styles->substr(id_at, styles->find('"', id_at + 10) + 1 - id_at);
    // fld is the zero-based source column, so Sales, the third header, is 2.
    EXPECT_NE(pivot->find(R"(name="Total" fld="2" baseField="0" baseItem="0" )" + id + "/>"), std::string::npos)
        << id << "\n" << *pivot;
    EXPECT_NE(pivot->find(R"(baseField="0" baseItem="0" numFmtId="10"/>)"), std::string::npos);
    EXPECT_NE(workbook->find(R"(<pivotCaches><pivotCache cacheId="1" r:id=")"), std::string::npos);
}

TEST(PivotRoundTrip, AWorkbookWithoutPivotTablesHasNoPivotParts) {
    const auto bytes = write::write_xlsx(sales_book(), XlsxKind::Xlsx);
    ASSERT_TRUE(bytes);
    // The fallback text contains the very word searched for, so a missing part fails the check
    // instead of passing as one without pivots.
    EXPECT_EQ(part_of(*bytes, "xl/workbook.xml").value_or("pivotCaches").find("pivotCaches"), std::string::npos);
    EXPECT_EQ(part_of(*bytes, "[Content_Types].xml").value_or("pivot").find("pivot"), std::string::npos);
}

namespace {

// The package with the first pivot cache's source sheet renamed to one the book lacks,
// as a file whose source sheet was deleted elsewhere holds it.
std::vector<std::uint8_t> first_source_gone(const std::vector<std::uint8_t>& bytes) {
    auto parts = orlith_xlsx::testing::unpack(bytes);
    for (auto& [name, data] : parts) {
        // Changing one definition leaves the second table's cache pointing at Data, so a book can
        // hold a lost source and a live one side by side.
        if (name != "xl/pivotCache/pivotCacheDefinition1.xml") continue;
        const auto at = data.find(R"(sheet="Data")");
        EXPECT_NE(at, std::string::npos) << data;
        // The 12 characters are the full attribute sheet="Data". The check above does not stop the
        // function, so this condition keeps replace from being called with npos, which would
        // throw.
        if (at != std::string::npos) data.replace(at, 12, R"(sheet="Gone")");
    }
    return orlith_xlsx::testing::package_of(parts);
}

// Lists the parts whose names start with folder, leaving out relationship parts so that the counts
// in the tests are of tables, definitions and records alone.
std::vector<std::string> names_under(const std::vector<std::uint8_t>& bytes, std::string_view folder) {
    std::vector<std::string> out;
    for (const auto& [name, data] : orlith_xlsx::testing::unpack(bytes))
        if (name.starts_with(folder) && name.find("_rels") == std::string::npos) out.push_back(name);
    return out;
}

// The "By region" table reading a sheet that is gone, and a tabular one that still resolves.
Workbook orphan_book() {
    Workbook book = sales_book();
    // The compact table goes first so that it owns cache definition 1, the one first_source_gone
    // edits.
    book.sheet_mut(0)->pivots = {compact_table(), tabular_table()};
    const auto bytes = write::write_xlsx(book, XlsxKind::Xlsx);
    // EXPECT is used because the fatal ASSERT macros need a function returning void; a failed read
    // gives back an empty workbook.
    EXPECT_TRUE(bytes);
    auto read = read::read_xlsx(first_source_gone(*bytes));
    EXPECT_TRUE(read);
    return read ? std::move(read->workbook) : Workbook::make();
}

}  // namespace

TEST(PivotRoundTrip, ATableWhoseSourceIsGoneGoesBackAsItWasRead) {
    Workbook book = orphan_book();
    ASSERT_EQ(book.sheets[0]->pivots.size(), 2u);
    // A cell format used first takes the table's custom format id, which the save moves.
    orlith_model::style::Style cell_format;
    cell_format.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr("0.000"));
    book.styles.intern(cell_format);
    // Only the table with the lost source carries its kept form; the other can be rebuilt from the
    // sheet.
    EXPECT_TRUE(book.sheets[0]->pivots[0].kept);
    EXPECT_FALSE(book.sheets[0]->pivots[1].kept);
    EXPECT_EQ(pivot::unsaved_pivots(book), std::vector<std::string>{});

    const auto saved = write::write_xlsx(book, XlsxKind::Xlsx);
    ASSERT_TRUE(saved);
    EXPECT_EQ(names_under(*saved, "xl/pivotTables/").size(), 2u);
    const auto styles = part_of(*saved, "xl/styles.xml").value_or("");
    // Custom format ids start at 164. The cell format "0.000" takes that one, so "0.0%" moves to
    // 165 and the kept table has to follow it; the comparison with as_read further down checks
    // that it did.
    EXPECT_NE(styles.find(R"(numFmtId="165" formatCode="0.0%")"), std::string::npos) << styles;
    EXPECT_EQ(names_under(*saved, "xl/pivotCache/").size(), 4u);  // two definitions, two record sets
    const auto workbook = part_of(*saved, "xl/workbook.xml").value_or("");
    // The kept table names cache 1; the rebuilt one takes the next free id.
    EXPECT_NE(workbook.find(R"(<pivotCache cacheId="1" )"), std::string::npos) << workbook;
    EXPECT_NE(workbook.find(R"(<pivotCache cacheId="2" )"), std::string::npos) << workbook;

    const auto again = read::read_xlsx(*saved);
    ASSERT_TRUE(again);
    const auto& tables = again->workbook.sheets[0]->pivots;
    ASSERT_EQ(tables.size(), 2u);
    PivotTable first = tables[0];
    // The new read may attach a kept form of its own, so it is cleared on a copy and the
    // comparison covers the table's content.
    first.kept.reset();
    EXPECT_EQ(first, book.sheets[0]->pivots[0].kept->as_read);  // its "0.0%" value format included
    EXPECT_EQ(tables[1].source, "Data!$A$1:$D$4");
    // Saving twice keeps the same table part.
    const auto twice = write::write_xlsx(again->workbook, XlsxKind::Xlsx);
    ASSERT_TRUE(twice);
    EXPECT_EQ(names_under(*twice, "xl/pivotTables/").size(), 2u);
}

TEST(PivotRoundTrip, ATableWhoseSourceIsGoneIsNotKeptWhenItNamesDifferentialFormats) {
    Workbook book = sales_book();
    book.sheet_mut(0)->pivots = {compact_table()};
    const auto bytes = write::write_xlsx(book, XlsxKind::Xlsx);
    ASSERT_TRUE(bytes);
    auto parts = orlith_xlsx::testing::unpack(first_source_gone(*bytes));
    // Adds a format entry just before the closing tag. Its dxfId is an index into the differential
    // formats of the styles part, and a table holding such a reference is expected not to be kept.
    for (auto& [name, data] : parts)
        if (name == "xl/pivotTables/pivotTable1.xml")
            data.insert(data.rfind("</pivotTableDefinition>"),
                        R"(<formats count="1"><format dxfId="0"><pivotArea/></format></formats>)");
    const auto read = read::read_xlsx(orlith_xlsx::testing::package_of(parts));
    ASSERT_TRUE(read);
    // The table still appears in the model after reading; what it loses is the means to be saved,
    // which unsaved_pivots reports by name.
    ASSERT_EQ(read->workbook.sheets[0]->pivots.size(), 1u);
    EXPECT_FALSE(read->workbook.sheets[0]->pivots[0].kept);
    EXPECT_EQ(pivot::unsaved_pivots(read->workbook),
              std::vector<std::string>{"the pivot table By region was not saved: its source sheet is missing"});
}

TEST(PivotRoundTrip, AChangedOrCopiedTableWhoseSourceIsGoneIsLeftOutWithAWarning) {
    struct Case {
        const char* what;
        void (*change)(Workbook&);
        std::size_t tables_written;
        std::vector<std::string> warnings;
    };
    // Moving the anchor makes the table differ from what was read, so just the tabular one is
    // written. In the second case the untouched original and the tabular table are both written,
    // and only the copy is dropped.
    const std::vector<Case> cases = {
        {"moved", [](Workbook& b) { b.sheet_mut(0)->pivots[0].anchor = CellRef{10, 10}; }, 1,
         {"the pivot table By region was not saved: its source sheet is missing"}},
        {"copied to another sheet",
         [](Workbook& b) {
             auto copy = orlith_model::sheet::Sheet::make("Copy");
             copy.pivots = {b.sheets[0]->pivots[0]};
             // The new name lets the warning show that the copy is left out, not the original.
             copy.pivots[0].name = "Twin";
             b.sheets.emplace_back(std::move(copy));
         },
         2, {"the pivot table Twin was not saved: its source sheet is missing"}},
    };
    for (const Case& c : cases) {
        // A fresh book for each case keeps one change from leaking into the next.
        Workbook book = orphan_book();
        c.change(book);
        // The warnings come from the model before saving, and the save itself still succeeds
        // without the tables they name.
        EXPECT_EQ(pivot::unsaved_pivots(book), c.warnings) << c.what;
        const auto saved = write::write_xlsx(book, XlsxKind::Xlsx);
        ASSERT_TRUE(saved) << c.what;
        EXPECT_EQ(names_under(*saved, "xl/pivotTables/").size(), c.tables_written) << c.what;
    }
}

// A field in manual order keeps the order it was read in, in the cache and the report,
// for the items the source still holds; new ones follow in the order first met.
TEST(PivotRoundTrip, AManualOrderAsReadIsKeptForTheItemsThatRemain) {
    Workbook book = sales_book();
    book.sheet_mut(0)->set_value(3, 0, Value::from("South"));  // Region: East, West, South
    PivotTable table = compact_table();
    table.id = 7;
    table.rows = {axis("Region", PivotSort::None)};
    // North is not in the source and drops out, "east" matches East regardless of case and takes
    // the source's spelling, and South, which is not listed, goes last. The result is West, East,
    // South.
    table.rows[0].item_order = {"West", "North", "east"};
    table.filters.clear();
    book.sheet_mut(0)->pivots.push_back(table);

    const auto bytes = write::write_xlsx(book, XlsxKind::Xlsx);
    ASSERT_TRUE(bytes);
    const auto cache = part_of(*bytes, "xl/pivotCache/pivotCacheDefinition1.xml");
    ASSERT_TRUE(cache);
    EXPECT_NE(cache->find(R"(<sharedItems count="3"><s v="West"/><s v="East"/><s v="South"/></sharedItems>)"),
              std::string::npos)
        << *cache;

    const auto read = read::read_xlsx(*bytes);
    ASSERT_TRUE(read);
    const auto& pivots = read->workbook.sheet(0)->pivots;
    ASSERT_EQ(pivots.size(), 1u);
    ASSERT_EQ(pivots[0].rows.size(), 1u);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(pivots[0].rows[0].item_order, (std::vector<std::string>{"West", "East", "South"}));
}
