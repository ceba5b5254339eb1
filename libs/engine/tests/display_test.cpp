/*
 * Builds small workbooks in memory and checks the text that the display functions give for them: a
 * cell as shown, a cell as loaded into the editor, and a range as tab-separated lines. Tests write
 * straight to the sheet, so a formula's value is whatever the test stores beside it. Number
 * formats reach cells through format_id, whose style ids belong to the workbook that made them.
 * The last test works on the cache behind display::parsed, which belongs to no workbook and may
 * already hold entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "orlith_engine/display.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using orlith_model::cell::Cell;
using orlith_model::cell::CellPicture;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::SheetProtection;
using orlith_model::sheet::Sheet;
using orlith_model::style::NumFmt;
using orlith_model::style::Style;
using orlith_model::style::StyleId;
using orlith_model::workbook::Workbook;
namespace display = orlith_engine::display;

// Derives from style 0 and changes just the number format, so the rest of the style stays at the
// base values. The id is meaningful only in the workbook passed in.
StyleId format_id(Workbook& wb, const char* code) {
    return wb.styles.derive(0, [code](Style& s) { s.num_fmt = NumFmt(orlith_core::SharedStr(code)); });
}

TEST(ValueTextTest, FormatsUnderTheEffectiveStyle) {
    Workbook wb = Workbook::make();
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.set_cell(0, 0, Cell{Value::number(1234.5), {}, format_id(wb, "\"$\"* #,##0.00")});
    sheet.set_cell(0, 1, Cell{Value::number(0.5), {}, format_id(wb, "0%")});
    // Spilled values into D5 and D6, where no cell is stored: row 5 and column D are formatted.
    spill_down(sheet, "D4", {Value::number(0.5), Value::number(0.25), Value::number(0.125)});
    // Indexes are zero-based, so row 4 is row 5 of the sheet and column 3 is D. D5 lies under both
    // formats and reads "25%", which shows that the row's style wins over the column's; D6 has
    // just the column's, and 0.125 rounds to "0.13".
    sheet.rows.make_mut()[4].style = format_id(wb, "0%");
    sheet.cols.make_mut()[3].style = format_id(wb, "0.00");

    EXPECT_EQ(display::value_text(wb, sheet, 0, 0), "$ 1,234.50");
    EXPECT_EQ(display::value_text(wb, sheet, 0, 1), "50%");
    EXPECT_EQ(display::value_text(wb, sheet, 4, 3), "25%");
    EXPECT_EQ(display::value_text(wb, sheet, 5, 3), "0.13");
    EXPECT_EQ(display::value_text(wb, sheet, 5, 5), "");
}

// A protected sheet showing formulas: B1 hides its formula, C1 does not,
// and a spill from E1 whose anchor hides its formula.
TEST(CellTextTest, ShowsFormulasUnlessProtectionHidesThem) {
    Workbook wb = Workbook::make();
    const StyleId hidden = wb.styles.derive(0, [](Style& s) { s.protection.hidden = true; });
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.show_formulas = true;
    sheet.set_cell(0, 1, Cell{Value::number(2), FormulaRef(Formula::make("=1+1")), hidden});
    sheet.set_cell(0, 2, Cell{Value::number(3), FormulaRef(Formula::make("=1+2")), 0});
    spill_down(sheet, "E1", {Value::number(1), Value::number(2)});
    // Styles the anchor E1 alone. E2 has no style of its own, so any hiding there must come from
    // the anchor.
    sheet.set_style(0, 4, hidden);

    EXPECT_EQ(display::cell_text(wb, sheet, 0, 1), "=1+1");
    // The hidden flag has no effect until the sheet is protected, which is why the same question
    // is asked again after protection is set.
    EXPECT_FALSE(display::formula_hidden(wb, sheet, 1, 4));
    sheet.protection = SheetProtection{};
    EXPECT_EQ(display::cell_text(wb, sheet, 0, 1), "2");
    EXPECT_EQ(display::cell_text(wb, sheet, 0, 2), "=1+2");
    EXPECT_TRUE(display::formula_hidden(wb, sheet, 1, 4));
    // E3 is just past the two-value spill, so the anchor's flag does not reach it.
    EXPECT_FALSE(display::formula_hidden(wb, sheet, 2, 4));
    sheet.set_style(0, 4, 0);
    EXPECT_FALSE(display::formula_hidden(wb, sheet, 1, 4));
}

TEST(EditTextTest, StartsTheEditorWithTextThatReadsBack) {
    Workbook wb = Workbook::make();
    struct Case {
        Value value;
        const char* code;
        const char* text;
    };
    // 7:30:18 as a fraction of a day: 27,018 of 86,400 seconds. The m/d/yyyy h:mm format would
    // drop the 18 seconds, so the editor gets the full ISO-style form instead. In the same way
    // 0.25 under 0% is edited as "0.25", not as the displayed percentage.
    const double seconds = (7 * 3600 + 30 * 60 + 18) / 86400.0;
    const Case cases[] = {
        {Value::number(45356), "m/d/yyyy", "3/5/2024"},
        {Value::number(45356 + seconds), "m/d/yyyy h:mm", "2024-03-05 07:30:18"},
        {Value::number(0.75), "h:mm", "18:00"},
        {Value::number(0.25), "0%", "0.25"},
        {Value::number(1234.5), "\"$\"#,##0.00", "1234.5"},
        {Value::from("x"), "m/d/yyyy", "x"},
        {Value::boolean(true), "General", "TRUE"},
    };
    Sheet& sheet = *wb.sheet_mut(0);
    std::uint32_t row = 0;
    for (const Case& c : cases) sheet.set_cell(row++, 0, Cell{c.value, {}, format_id(wb, c.code)});
    sheet.set_cell(row, 0, Cell{Value::number(2), FormulaRef(Formula::make("=1+1")), format_id(wb, "m/d/yyyy")});
    sheet.set_picture(row + 1, 0, orlith_core::Shared<CellPicture>(CellPicture{{1, 2}, "image/png", ""}));

    // After the seven cases row is 7, the formula's row; row 8 holds the picture and row 9
    // nothing, and both of those give empty text.
    row = 0;
    for (const Case& c : cases) EXPECT_EQ(display::edit_text(wb, sheet, row++, 0), c.text) << c.code;
    EXPECT_EQ(display::edit_text(wb, sheet, row, 0), "=1+1");
    EXPECT_EQ(display::edit_text(wb, sheet, row + 1, 0), "");
    EXPECT_EQ(display::edit_text(wb, sheet, row + 2, 0), "");
}

TEST(RangeTextTest, WritesTabSeparatedLines) {
    Workbook wb = Workbook::make();
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.set_value(0, 0, Value::number(1));
    sheet.set_value(0, 1, Value::from("a"));
    sheet.set_value(1, 0, Value::from("x\ty"));
    sheet.set_value(2, 0, Value::from("say \"hi\"\n"));

    // A field containing a tab is quoted so that it stays one field. The empty B2 still gets its
    // separator, and the last line ends with a line feed too.
    EXPECT_EQ(display::range_text(wb, 0, range("A1:B2")), "1\ta\n\"x\ty\"\t\n");
    EXPECT_EQ(display::range_text(wb, 0, range("A3")), "\"say \"\"hi\"\"\n\"\n");
    // The workbook has no second sheet, and the result is empty text rather than blank lines for
    // the range.
    EXPECT_EQ(display::range_text(wb, 1, range("A1:B2")), "");
    sheet.rows.make_mut()[1].hidden = true;
    EXPECT_EQ(display::range_text(wb, 0, range("A1:B3")), "1\ta\n\"say \"\"hi\"\"\n\"\t\n");
}

TEST(RangeTextTest, WritesAtMostTwoMillionCells) {
    Workbook wb = Workbook::make();
    struct Case {
        const char* range;
        std::size_t lines;
        std::size_t tabs;
    };
    // Rows are cut to 2,000 and columns to 1,000 once the area passes 2,000,000 cells. BXX is
    // column 2,000, so A1:BXX1001 covers 2,002,000 cells: its 1,001 rows all fit, while its
    // columns are halved, leaving 999 tabs a line. Empty cells still write separators, so a blank
    // sheet is enough for counting.
    const Case cases[] = {
        {"A1:B1000000", 1'000'000, 1'000'000},       // exactly 2,000,000: all of it
        {"A1:C666667", 2'000, 2'000 * 2},             // 2,000,001: the first 2,000 rows
        {"A1:BXX1001", 1'001, 1'001 * 999},          // 2,000 columns: the first 1,000
    };
    for (const Case& c : cases) {
        const std::string text = display::range_text(wb, 0, range(c.range));
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<std::ptrdiff_t>(c.lines)) << c.range;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), static_cast<std::ptrdiff_t>(c.tabs)) << c.range;
    }
}

TEST(ParsedTest, SharesFormatsAndEmptiesWhenFull) {
    const auto code = [](const char* tag, int n) { return std::string("\"") + tag + std::to_string(n) + "\"0"; };
    const orlith_numfmt::NumberFormat first = display::parsed("0.000");
    EXPECT_TRUE(display::parsed("0.000").ptr_eq(first));

    // New codes until one empties the cache; then 4,095 more fill it to 4,097 entries.
    const orlith_numfmt::NumberFormat kept = display::parsed(code("kept", 0));
    // The number of new codes needed depends on what the cache already holds. Once kept parses to
    // a different object, the latest code has emptied the cache, which now holds that code and the
    // reparsed kept.
    int n = 0;
    std::string emptier;
    do emptier = code("a", n++);
    while (display::parsed(emptier), display::parsed(code("kept", 0)).ptr_eq(kept));
    const orlith_numfmt::NumberFormat held = display::parsed(emptier);
    for (int i = 0; i < 4095; ++i) display::parsed(code("b", i));
    EXPECT_TRUE(display::parsed(emptier).ptr_eq(held));

    // One new code beyond 4,097 entries empties the cache and is then stored itself, so it is
    // found again while emptier has to be parsed anew.
    const orlith_numfmt::NumberFormat last = display::parsed(code("c", 0));
    EXPECT_TRUE(display::parsed(code("c", 0)).ptr_eq(last));
    EXPECT_FALSE(display::parsed(emptier).ptr_eq(held));
}

}  // namespace
