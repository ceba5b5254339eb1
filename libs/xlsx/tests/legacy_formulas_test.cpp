#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "book_fixtures.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/write/write_xlsx.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::testing;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::workbook::Workbook;

namespace {

// Cell metadata whose block 1 marks a dynamic array; block 2 names the same type with
// fDynamic off, block 3 another type.
constexpr std::string_view METADATA =
    "<metadata xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:xda=\"http://schemas.microsoft.com/office/spreadsheetml/2017/dynamicarray\"><metadataTypes count=\"2\">"
    "<metadataType name=\"XLOTHER\"/><metadataType name=\"XLDAPR\"/></metadataTypes>"
    "<futureMetadata name=\"XLDAPR\" count=\"2\"><bk><extLst><ext uri=\"{bdbb8cdc-fa1e-496e-a857-3c3f30c029c3}\">"
    "<xda:dynamicArrayProperties fDynamic=\"1\" fCollapsed=\"0\"/></ext></extLst></bk><bk><extLst>"
    "<ext uri=\"{bdbb8cdc-fa1e-496e-a857-3c3f30c029c3}\"><xda:dynamicArrayProperties fDynamic=\"0\"/></ext>"
    "</extLst></bk></futureMetadata><cellMetadata count=\"3\"><bk><rc t=\"2\" v=\"0\"/></bk>"
    "<bk><rc t=\"2\" v=\"1\"/></bk><bk><rc t=\"1\" v=\"0\"/></bk></cellMetadata></metadata>";

// One sheet "S" whose C2 holds the formula cell `c` (its attributes and children), with
// the name Price over A1:A3, the numbers 10, 20 and 30 in A1:A3 and METADATA.
std::vector<std::uint8_t> sheet_with(std::string_view c) {
    const std::string rows = "<sheetData><row r=\"1\"><c r=\"A1\"><v>10</v></c></row><row r=\"2\"><c r=\"A2\">"
                             "<v>20</v></c><c r=\"C2\"" + std::string(c) + "</c></row><row r=\"3\"><c r=\"A3\">"
                             "<v>30</v></c></row></sheetData>";
    return book("<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rS\"/></sheets>"
                "<definedNames><definedName name=\"Price\">S!$A$1:$A$3</definedName></definedNames>",
                {rel("rS", "worksheet", "worksheets/s.xml"), rel("rM", "sheetMetadata", "metadata.xml")},
                {{"xl/worksheets/s.xml", worksheet(rows)}, {"xl/metadata.xml", std::string(METADATA)}});
}

std::string part(const std::vector<std::uint8_t>& bytes, std::string_view name) {
    for (const auto& [n, text] : unpack(bytes)) {
        if (n == name) return text;
    }
    return "";
}

// The saved C2 cell: its attributes and formula element.
std::string saved_c2(const Workbook& book) {
    const auto bytes = write::write_xlsx(book, XlsxKind::Xlsx);
    if (!bytes) return bytes.error().display();
    const std::string sheet = part(*bytes, "xl/worksheets/sheet1.xml");
    std::smatch m;
    if (!std::regex_search(sheet, m, std::regex("<c r=\"C2\"([^>]*>)(<f[^>]*>[^<]*</f>)"))) return sheet;
    return m[1].str() + m[2].str();
}

}  // namespace

// A formula of a file without dynamic arrays means what its writer meant: an area where
// one value is taken meets the formula's row, shown as "@"; saved, it is the text read.
TEST(LegacyFormulas, AreasWhereOneValueIsTakenMeetTheFormulasRow) {
    const struct {
        const char* c;
        const char* shown;
        const char* saved;
    } cases[] = {
        {"><f>A1:A3*2</f>", "@A1:A3*2", "><f>A1:A3*2</f>"},
        {"><f>Price*2</f>", "@Price*2", "><f>Price*2</f>"},
        {"><f>A1:A3</f>", "@A1:A3", "><f>A1:A3</f>"},
        {"><f>SUM(A1:A3)</f>", "SUM(A1:A3)", "><f>SUM(A1:A3)</f>"},
        {"><f>SUM(A1:A3*2)</f>", "SUM(@A1:A3*2)", "><f>SUM(A1:A3*2)</f>"},
        {"><f>SUMPRODUCT(A1:A3*2)</f>", "SUMPRODUCT(A1:A3*2)", "><f>SUMPRODUCT(A1:A3*2)</f>"},
        {"><f>CONCATENATE(G8:G1000)</f>", "CONCATENATE(@G8:G1000)", "><f>CONCATENATE(G8:G1000)</f>"},
        {"><f>VLOOKUP(A1:A3,A1:B3,2,FALSE)</f>", "VLOOKUP(@A1:A3,A1:B3,2,FALSE)",
         "><f>VLOOKUP(A1:A3,A1:B3,2,FALSE)</f>"},
        {"><f>INDEX(A1:A3,2)</f>", "INDEX(A1:A3,2)", "><f>INDEX(A1:A3,2)</f>"},
        {"><f>(A1:A3)+1</f>", "(@A1:A3)+1", "><f>(A1:A3)+1</f>"},
        {"><f>TRANSPOSE(A1:A3)</f>", "@TRANSPOSE(A1:A3)", "><f>TRANSPOSE(A1:A3)</f>"},
        // Where the function takes a range, it gets the whole range.
        {"><f>DSUM(A1:A3,1,A1:A2)</f>", "DSUM(A1:A3,1,A1:A2)", "><f>DSUM(A1:A3,1,A1:A2)</f>"},
        {"><f>ABS(A1:A3)</f>", "ABS(@A1:A3)", "><f>ABS(A1:A3)</f>"},
        // IF and CHOOSE give back a branch as it is: whole where it is taken whole.
        {"><f>SUM(IF(TRUE,A1:A3))</f>", "SUM(IF(TRUE,A1:A3))", "><f>SUM(IF(TRUE,A1:A3))</f>"},
        {"><f>SUM(CHOOSE(2,A1,A1:A3))</f>", "SUM(CHOOSE(2,A1,A1:A3))", "><f>SUM(CHOOSE(2,A1,A1:A3))</f>"},
        {"><f>ABS(IF(TRUE,A1:A3))</f>", "ABS(IF(TRUE,@A1:A3))", "><f>ABS(IF(TRUE,A1:A3))</f>"},
        {"><f>IF(A1:A3&gt;15,1,0)</f>", "IF(@A1:A3>15,1,0)", "><f>IF(A1:A3&gt;15,1,0)</f>"},
        {"><f>IF(TRUE,A1:A3)</f>", "@IF(TRUE,A1:A3)", "><f>IF(TRUE,A1:A3)</f>"},
        // Arrays, written or computed, are never intersected; a whole result in a cell is.
        {"><f>SUM(IF(TRUE,{2,3}))</f>", "SUM(IF(TRUE,{2,3}))", "><f>SUM(IF(TRUE,{2,3}))</f>"},
        {"><f>SUM(ABS({-2,3}))</f>", "SUM(ABS({-2,3}))", "><f>SUM(ABS({-2,3}))</f>"},
        {"><f>SUM({1,2}*2)</f>", "SUM({1,2}*2)", "><f>SUM({1,2}*2)</f>"},
        // A function this program does not know keeps its arguments as they are.
        {"><f>ADDIN.TOTAL(A1:A3)</f>", "ADDIN.TOTAL(A1:A3)", "><f>ADDIN.TOTAL(A1:A3)</f>"},
        // Marked as dynamic arrays, or legacy arrays: read as they are.
        {" cm=\"1\"><f t=\"array\" ref=\"C2\">A1:A3*2</f>", "A1:A3*2", " cm=\"1\"><f t=\"array\" ref=\"C2\">A1:A3*2</f>"},
        {" cm=\"1\"><f>Price*2</f>", "Price*2", " cm=\"1\"><f t=\"array\" ref=\"C2\">Price*2</f>"},
        {"><f t=\"array\" ref=\"C2:C4\">A1:A3*2</f>", "A1:A3*2", "><f t=\"array\" ref=\"C2:C4\">A1:A3*2</f>"},
        // A `cm` naming other metadata, or none there is, leaves a legacy formula.
        {" cm=\"2\"><f>A1:A3*2</f>", "@A1:A3*2", "><f>A1:A3*2</f>"},
        {" cm=\"3\"><f>Price*2</f>", "@Price*2", "><f>Price*2</f>"},
        {" cm=\"4\"><f>A1:A3*2</f>", "@A1:A3*2", "><f>A1:A3*2</f>"},
        {" cm=\"0\"><f>A1:A3*2</f>", "@A1:A3*2", "><f>A1:A3*2</f>"},
    };
    for (const auto& c : cases) {
        const Workbook book = imported(sheet_with(c.c)).workbook;
        const auto* cell = book.sheets[0]->cells.get(1, 2);
        ASSERT_TRUE(cell && cell->formula) << c.c;
        EXPECT_EQ(cell->formula.text(), c.shown) << c.c;
        EXPECT_EQ(saved_c2(book), c.saved) << c.c;
    }
}

// Formulas made here keep their dynamic-array meaning through a save and a read.
TEST(LegacyFormulas, OwnFormulasReadBackAsWritten) {
    for (const char* text : {"A1:A3*2", "SUM(A1:A3)", "@A1:A3*2", "SUM(A1:A3*2)", "Price*2"}) {
        Workbook book = Workbook::make();
        book.names.push_back({"Price", std::nullopt, "Sheet1!$A$1:$A$3", "", false});
        book.sheet_mut(0)->cells.set(1, 2, Cell{Value(), FormulaRef(Formula::make(text)), 0});
        const auto bytes = write::write_xlsx(book, XlsxKind::Xlsx);
        ASSERT_TRUE(bytes) << text;
        const Workbook again = imported(*bytes).workbook;
        const auto* cell = again.sheets[0]->cells.get(1, 2);
        ASSERT_TRUE(cell && cell->formula) << text;
        EXPECT_EQ(cell->formula.text(), text);
        EXPECT_EQ(saved_c2(again), saved_c2(book)) << text;
    }
}

// A shared formula's members meet their own rows.
TEST(LegacyFormulas, SharedFormulaMembersMeetTheirOwnRows) {
    const std::string rows = "<sheetData><row r=\"2\"><c r=\"C2\"><f t=\"shared\" ref=\"C2:C4\" si=\"0\">A1:A3*2</f>"
                             "</c></row><row r=\"3\"><c r=\"C3\"><f t=\"shared\" si=\"0\"/></c></row><row r=\"4\">"
                             "<c r=\"C4\"><f t=\"shared\" si=\"0\"/></c></row></sheetData>";
    const Workbook opened = imported(book("<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rS\"/></sheets>",
                                        {rel("rS", "worksheet", "worksheets/s.xml")},
                                        {{"xl/worksheets/s.xml", worksheet(rows)}}))
                              .workbook;
    const char* shown[] = {"@A1:A3*2", "@A2:A4*2", "@A3:A5*2"};
    for (std::uint32_t row = 1; row <= 3; ++row) {
        const auto* cell = opened.sheets[0]->cells.get(row, 2);
        ASSERT_TRUE(cell && cell->formula) << row;
        EXPECT_EQ(cell->formula.text(), shown[row - 1]);
    }
    const auto bytes = write::write_xlsx(opened, XlsxKind::Xlsx);
    ASSERT_TRUE(bytes);
    const std::string sheet = part(*bytes, "xl/worksheets/sheet1.xml");
    EXPECT_EQ(sheet.find(" cm="), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<f>A3:A5*2</f>"), std::string::npos) << sheet;
}
