#include <gtest/gtest.h>

#include <string>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/sheet_write/table_name.h"
#include "orlith_xlsx/sheet_write/write_sheet.h"

using namespace orlith_xlsx;
using orlith_core::addr::RangeRef;
using orlith_model::features::Table;
using orlith_model::features::TableColumn;
using orlith_model::features::TotalsFn;

TEST(TableName, ValidAndUniqueAcrossTheSave) {
    struct Case {
        const char* name;
        std::uint32_t id;
        const char* written;
    };
    // One package: earlier names stay taken for the later rows.
    const Case cases[] = {
        {"My Table", 1, "My_Table"}, {"A1", 2, "Table2"},      {"1x", 3, "Table3"},
        {"", 4, "Table4"},           {"XFD100", 5, "Table5"},  {"my_table", 6, "my_table2"},
        {"MY TABLE", 7, "MY_TABLE3"}, {"\\a.b", 8, "\\a.b"},   {"a\\b", 9, "a_b"},
        {"Übersicht", 10, "Übersicht"}, {"_x", 11, "_x"},      {"Table2", 12, "Table22"},
    };
    write::Out out;
    for (const auto& c : cases) EXPECT_EQ(sheet_write::table_name(c.name, c.id, out), c.written) << c.name;
}

TEST(TableName, ManyEqualNamesStayInOrder) {
    write::Out out;
    EXPECT_EQ(sheet_write::table_name("Sales", 1, out), "Sales");
    EXPECT_EQ(sheet_write::table_name("Sales3", 2, out), "Sales3");
    EXPECT_EQ(sheet_write::table_name("sales", 3, out), "sales2");
    EXPECT_EQ(sheet_write::table_name("Sales", 4, out), "Sales4");
    for (int i = 5; i < 1000; ++i) sheet_write::table_name("Sales", std::uint32_t(i), out);
    EXPECT_EQ(sheet_write::table_name("Sales", 1000, out), "Sales1000");
}

namespace {

Table table(std::string name, std::string_view range) {
    Table t;
    t.name = std::move(name);
    t.range = *RangeRef::parse(range);
    t.header_row = true;
    return t;
}

TableColumn column(std::string name, TotalsFn totals = TotalsFn::None) {
    TableColumn c;
    c.name = std::move(name);
    c.totals = totals;
    return c;
}

std::string part(const write::Out& out, std::string_view name) {
    for (const auto& p : out.parts) {
        if (p.name == name) return p.bytes;
    }
    return "(no " + std::string(name) + ")";
}

}  // namespace

TEST(TableWrite, PartsNumberedAcrossSheetsWithTotalsAndFilter) {
    auto book = orlith_model::workbook::Workbook::make();
    book.sheets.push_back(orlith_model::workbook::SheetHandle(orlith_model::sheet::Sheet::make("Two")));
    auto sum = table("Sales", "A1:B4");
    sum.totals_row = true;
    sum.filter_button = true;
    sum.banded_rows = true;
    sum.columns = {column("Item"), column("Qty", TotalsFn::Sum)};
    sum.columns[0].totals_label = "Total";
    sum.columns[1].formula = "[@Qty]*2";
    book.sheet_mut(0)->tables = {sum};
    auto other = table("sales", "C1:C3");
    other.style = "TableStyleLight1";
    other.columns = {column("N")};
    book.sheet_mut(1)->tables = {other};
    write::Out out;
    const auto first = sheet_write::write_sheet(book, 0, false, out);
    const auto second = sheet_write::write_sheet(book, 1, false, out);
    EXPECT_NE(first.xml.find("<tableParts count=\"1\"><tablePart r:id=\"rId1\"/></tableParts>"), std::string::npos);
    EXPECT_NE(first.rels.xml().find("Target=\"../tables/table1.xml\""), std::string::npos);
    EXPECT_NE(second.rels.xml().find("Target=\"../tables/table2.xml\""), std::string::npos);
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    EXPECT_EQ(part(out, "xl/tables/table1.xml"),
              decl +
                  "<table xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" id=\"1\" name=\"Sales\" "
                  "displayName=\"Sales\" ref=\"A1:B4\" totalsRowCount=\"1\"><autoFilter ref=\"A1:B3\"/><tableColumns "
                  "count=\"2\"><tableColumn id=\"1\" name=\"Item\" totalsRowLabel=\"Total\"/><tableColumn id=\"2\" "
                  "name=\"Qty\" totalsRowFunction=\"sum\"><calculatedColumnFormula>[[#This Row],[Qty]]*2</calculatedColumnFormula>"
                  "</tableColumn></tableColumns><tableStyleInfo showFirstColumn=\"0\" "
                  "showLastColumn=\"0\" showRowStripes=\"1\" showColumnStripes=\"0\"/></table>");
    EXPECT_EQ(part(out, "xl/tables/table2.xml"),
              decl +
                  "<table xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" id=\"2\" name=\"sales2\" "
                  "displayName=\"sales2\" ref=\"C1:C3\" totalsRowShown=\"0\"><tableColumns count=\"1\"><tableColumn "
                  "id=\"1\" name=\"N\"/></tableColumns><tableStyleInfo name=\"TableStyleLight1\" showFirstColumn=\"0\" "
                  "showLastColumn=\"0\" showRowStripes=\"0\" showColumnStripes=\"0\"/></table>");
}
