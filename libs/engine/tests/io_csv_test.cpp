/*
 * Checks the CSV text written for a sheet: which rows and columns appear, how numbers are
 * formatted, when fields are quoted, and what is refused for its size. Workbooks come from a
 * shared fixture or are built cell by cell, and the whole output is compared, down to the CRLF
 * that ends a row.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "html_fixture.h"
#include "orlith_engine/io/csv.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::style::NumFmt;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace io = orlith_engine::io;

// Exports the first sheet. A failed export is recorded without stopping the test, and the empty
// text returned then lets the caller's comparison run.
std::string csv(const Workbook& wb, std::uint8_t delimiter) {
    const auto bytes = io::csv(wb, 0, delimiter);
    EXPECT_TRUE(bytes.ok());
    return bytes.ok() ? std::string(bytes->begin(), bytes->end()) : std::string();
}

TEST(CsvTest, WritesEveryRowAndColumnAsShown) {
    // Hidden row 4 and column E are written; quotes, errors and formats as the grid shows them.
    EXPECT_EQ(csv(html_fixture(), ','),
              "Item,Qty,Price,Note,Hidden col\r\n"
              "Merged,,\"1,234.50\",TRUE,e2\r\n"
              ",,Over hidden,,3\r\n"
              "Hidden top,,c4,,e4\r\n"
              "Anchor A5,,,,5\r\n"
              ",,c6,d6,e6\r\n"
              "\"P&L <\"\"q\"\">\",#N/A,50%,mid,7\r\n");
}

// Each number is written with a comma and with a tab as delimiter. 1,234.50 needs quotes only in
// the first, since quoting depends on the delimiter in use.
TEST(CsvTest, GeneralNumbersGetTheirShortestDigitsAndOtherFormatsTheShownText) {
    const struct {
        double number;
        const char* code;
        std::string_view csv;
        std::string_view tsv;
    } cases[] = {
        {1234.5, "#,##0.00", "\"1,234.50\"", "1,234.50"},
        {1234.5, "General", "1234.5", "1234.5"},
        {1234.5, "GENERAL", "1234.5", "1234.5"},
        {1.0 / 3, " general", "0.333333333", "0.333333333"},  // not General: the grid's text
        {1.0 / 3, "General", "0.3333333333333333", "0.3333333333333333"},
        {0.1 + 0.2, "General", "0.30000000000000004", "0.30000000000000004"},
        {1e21, "General", "1000000000000000000000", "1000000000000000000000"},
        {0x1p70, "General", "1180591620717411300000", "1180591620717411300000"},  // not its exact 1180591620717411303424
        {-123.456, "General", "-123.456", "-123.456"},
        {2.5e-7, "General", "0.00000025", "0.00000025"},
        {-0.0, "General", "0", "0"},
        {-12.0, "General", "-12", "-12"},
        {45000, "m/d/yyyy", "3/15/2023", "3/15/2023"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::string(c.csv));
        Workbook wb = Workbook::make();
        const auto style = wb.styles.derive(0, [&](Style& s) { s.num_fmt = NumFmt(orlith_core::SharedStr(c.code)); });
        wb.sheet_mut(0)->set_cell(0, 0, Cell{Value::number(c.number), {}, style});
        EXPECT_EQ(csv(wb, ','), std::string(c.csv) + "\r\n");
        EXPECT_EQ(csv(wb, '\t'), std::string(c.tsv) + "\r\n");
    }
}

TEST(CsvTest, FormulasAreWrittenAsTheirValues) {
    Workbook wb = Workbook::make();
    wb.sheet_mut(0)->set_cell(0, 0, Cell{Value::number(3), FormulaRef(Formula::make("=1+2")), 0});
    wb.sheet_mut(0)->set_cell(0, 1, Cell{Value::from("a;b"), FormulaRef(Formula::make("=\"a;b\"")), 0});
    // The semicolon inside the text forces quotes because it is the delimiter here.
    EXPECT_EQ(csv(wb, ';'), "3;\"a;b\"\r\n");
}

TEST(CsvTest, NothingPastTheSheetsOrBeyondTheLimit) {
    Workbook wb = Workbook::make();
    EXPECT_EQ(csv(wb, ','), "");
    // Index 1 is past the only sheet, which counts as success with no bytes, not as an error.
    const auto past = io::csv(wb, 1, ',');
    ASSERT_TRUE(past.ok());
    EXPECT_TRUE(past->empty());

    fill(*wb.sheet_mut(0), "A1");
    // Two filled corners are enough to stretch the used range to 1048576 rows by 702 columns. A
    // row of empty fields takes 701 delimiters and a CRLF, 703 bytes, which over 1048576 rows
    // makes the 703 MiB in the message.
    fill(*wb.sheet_mut(0), "ZZ1048576");
    const auto huge = io::csv(wb, 0, ',');
    ASSERT_FALSE(huge.ok());
    EXPECT_EQ(huge.error(),
              "the file is too large: the CSV would be at least 703 MiB (1048576 rows by 702 columns), over the limit "
              "of 512 MiB; export a smaller range");
}

}  // namespace
