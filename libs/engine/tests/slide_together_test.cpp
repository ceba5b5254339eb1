/*
 * Checks the operation that takes several ranges of one sheet and closes the gaps between them,
 * returning a new workbook together with the one block they now form, or nothing when the ranges
 * don't fit together. The tests fill a sheet directly, call the operation and compare the block as
 * a line of text, then look at what travels with the cells: sizes, comments, spills, merged areas
 * and pictures. The source workbook must stay unchanged throughout, so it can be combined again
 * after an edit.
 */
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "orlith_engine/cmd/edit/slide_together.h"
#include "sheet_fixture.h"

namespace {

using orlith_core::addr::RangeRef;
using orlith_engine::cmd::edit::slide_together;
using orlith_engine::testing::cell;
using orlith_engine::testing::range;
using orlith_engine::testing::Value;
using orlith_model::cell::Cell;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// Splits at commas and parses each part as a range. Empty text gives an empty list, not one empty
// range.
std::vector<RangeRef> pieces(std::string_view text) {
    std::vector<RangeRef> out;
    while (!text.empty()) {
        const auto comma = text.find(',');
        out.push_back(range(text.substr(0, comma)));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return out;
}

void put(Sheet& sheet, std::string_view a1, Value value, orlith_model::style::StyleId style = 0) {
    const auto at = cell(a1);
    sheet.set_cell(at.row, at.col, Cell{std::move(value), {}, style});
}

// "A1=1 B2=x/3" for the stored cells of a block: value, then "/style" when not 0.
std::string cells_of(const Sheet& sheet, const RangeRef& block) {
    std::string out;
    // Only stored cells are visited, so an empty cell leaves no entry. A formula is printed in
    // place of its value, which is how an expected "B1=7/3" also proves that no formula came
    // along.
    for (const auto [at, c] : sheet.cells.iter_range(block)) {
        if (!out.empty()) out += ' ';
        out += at.a1() + '=' + (c.formula ? "=" + c.formula.text() : c.value.display());
        if (c.style != 0) out += '/' + std::to_string(c.style);
    }
    return out;
}

// Takes a zero-based column and returns "none" when it has no record. A record that exists must
// hold a size, because the size is read unchecked.
std::string width_of(const Sheet& sheet, std::uint32_t col) {
    const auto found = sheet.cols->find(col);
    return found == sheet.cols->end() ? "none" : std::to_string(static_cast<int>(*found->second.size));
}

TEST(SlideTogether, CombinesRangesThatShareRowsOrColumnsAndRefusesTheRest) {
    struct Case {
        std::string_view ranges;
        std::string_view block;  // "" when refused
    };
    // Accepted ranges are packed from the topmost or leftmost one, whatever order they are given
    // in: A2, C2:D2 and F2 are 1, 2 and 1 columns wide and become the four columns A2:D2. The
    // refused ones overlap in B2, differ in height (3 and 4 rows), name the same range twice or
    // name none.
    const Case cases[] = {
        {"A1:A3,C1:C3", "A1:B3"},
        {"C1:C3,A1:A3", "A1:B3"},
        {"B1:B2,B5:B6", "B1:B4"},
        {"C2:D2,A2,F2", "A2:D2"},  // one row is both: taken as sharing rows
        {"B1:B2,B2:B3", ""},
        {"A1:A3,C1:C4", ""},
        {"A1:A3,A1:A3", ""},
        {"", ""},
    };
    const Workbook book = Workbook::make();
    for (const Case& c : cases) {
        const auto combined = slide_together(book, 0, pieces(c.ranges));
        EXPECT_EQ(combined ? combined->second.a1() : "", c.block) << c.ranges;
    }
    // The new workbook has no sheet at index 1, so valid ranges are refused too.
    EXPECT_FALSE(slide_together(book, 1, pieces("A1,C1")));
}

TEST(SlideTogether, SideBySideRangesBringTheirValuesAndColumnRecords) {
    Workbook book = Workbook::make();
    book.sheets.push_back(orlith_model::workbook::SheetHandle(Sheet::make("Other")));
    Sheet& sheet = *book.sheet_mut(0);
    // Rows count from zero, so A1 to A3 receive 1 to 3.
    for (std::string_view a1 : {"A1", "A2", "A3"}) put(sheet, a1, Value::number(cell(a1).row + 1));
    put(sheet, "B2", Value::from("old"));
    put(sheet, "C1", Value::from("c1"), 0);
    put(sheet, "C3", Value::from("c3"), 2);
    // Column keys count from zero: 1 is B, which the block covers, and 2 is C, which slides into
    // B's place.
    sheet.cols.make_mut()[1].size = 99.0f;
    sheet.cols.make_mut()[2].size = 30.0f;
    sheet.comments.make_mut()[cell("C3")].text = "note";
    sheet.comments.make_mut()[cell("B1")].text = "gone";

    const auto combined = slide_together(book, 0, pieces("C1:C3,A1:A3"));
    ASSERT_TRUE(combined);
    const Sheet& out = *combined->first.sheet(0);
    // C2 is empty, so the "old" in B2 is cleared, not left showing between the two arriving
    // values.
    EXPECT_EQ(cells_of(out, range("A1:B3")), "A1=1 B1=c1 A2=2 A3=3 B3=c3/2");
    EXPECT_EQ(width_of(out, 1), "30");
    // A comment already in the block goes even when the arriving cell has none.
    EXPECT_FALSE(out.comments->contains(cell("B1")));
    EXPECT_EQ(out.comments->at(cell("B3")).text, "note");
    // Outside the block the sheet stays as it was.
    EXPECT_EQ(cells_of(out, range("C1:C3")), "C1=c1 C3=c3/2");
    EXPECT_EQ(width_of(out, 2), "30");
    EXPECT_EQ(out.comments->at(cell("C3")).text, "note");
    // Only the source sheet was copied; the source itself is untouched.
    EXPECT_TRUE(combined->first.sheets[1].ptr_eq(book.sheets[1]));
    EXPECT_EQ(cells_of(*book.sheet(0), range("B2")), "B2=old");

    // Without a record for C there is nothing to bring over, and B must then lose its own width of
    // 99 instead of keeping it.
    sheet.cols.make_mut().erase(2);
    EXPECT_EQ(width_of(*slide_together(book, 0, pieces("A1:A3,C1:C3"))->first.sheet(0), 1), "none");
}

TEST(SlideTogether, StackedRangesBringTheirRowRecords) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    put(sheet, "B5", Value::number(5));
    put(sheet, "B3", Value::number(3));
    // Row keys count from zero, so these records belong to rows 5, 6 and 3. B5:B6 moves up by two
    // rows: the height of 40 replaces the 10 on row 3, and the hidden flag lands on row 4.
    sheet.rows.make_mut()[4].size = 40.0f;
    sheet.rows.make_mut()[5].hidden = true;
    sheet.rows.make_mut()[2].size = 10.0f;

    const auto combined = slide_together(book, 0, pieces("B1:B2,B5:B6"));
    ASSERT_TRUE(combined);
    const Sheet& out = *combined->first.sheet(0);
    EXPECT_EQ(cells_of(out, range("B1:B4")), "B3=5");
    EXPECT_EQ(*out.rows->at(2).size, 40.0f);
    EXPECT_TRUE(out.rows->at(3).hidden);
}

TEST(SlideTogether, FormulasAndSpillsArriveAsValuesWithTheStoredStyle) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    const orlith_model::cell::FormulaRef formula(orlith_model::cell::Formula::make("=3+4"));
    // C1 stores the result 7 beside its formula; only the value and style 3 should reach B1.
    sheet.set_cell(0, 2, Cell{Value::number(7), formula, 3});
    orlith_engine::testing::spill_down(sheet, "E1", {Value::number(1), Value::number(2), Value::number(3)});
    put(sheet, "E3", Value(), 4);  // a style alone under a spilled value
    // This spill starts in B1 and reaches B2, both inside the block that gets overwritten.
    orlith_engine::testing::spill_down(sheet, "B1", {Value::number(5), Value::number(6)});

    const auto combined = slide_together(book, 0, pieces("A1:A3,C1:C3,E1:E3"));
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->second.a1(), "A1:C3");
    const Sheet& out = *combined->first.sheet(0);
    // E3 joins two sources: the value 3 comes from the spill and style 4 from the cell stored
    // beneath it.
    EXPECT_EQ(cells_of(out, range("A1:C3")), "B1=7/3 C1=1 C2=2 C3=3/4");
    // The spill reaching into the block is gone whole, so none of its values shows there.
    EXPECT_TRUE(out.value(1, 1).is_empty());
    ASSERT_EQ(out.spill_ranges->size(), 1u);
    // The spill from E1 lies outside the block, so it stays in place although its values were
    // copied.
    EXPECT_NE(out.spill_ranges->find(cell("E1")), nullptr);
}

TEST(SlideTogether, MergedAreasMoveOnlyWhenInsideOneRange) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    // The resulting list keeps the surviving areas in their old order and adds the moved ones
    // after them.
    sheet.merges = {range("C1:C2"), range("A3:C3"), range("B1:B2"), range("E1:E2")};
    const auto combined = slide_together(book, 0, pieces("A1:A3,C1:C3"));
    ASSERT_TRUE(combined);
    std::string merges;
    for (const RangeRef& m : combined->first.sheet(0)->merges) merges += m.a1() + ' ';
    // A3:C3 spans two ranges and B1:B2 lay in the block; C1:C2 arrives as B1:B2
    // and stays where it was, outside the block.
    EXPECT_EQ(merges, "C1:C2 E1:E2 B1:B2 ");
}

TEST(SlideTogether, InCellPicturesMoveWithTheirCells) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    // Row 1 and column 2 count from zero, so the picture sits in C2.
    sheet.set_picture(1, 2, orlith_core::Shared<orlith_model::cell::CellPicture>({{1, 2}, "image/png", ""}));
    const auto combined = slide_together(book, 0, pieces("A1:A3,C1:C3"));
    ASSERT_TRUE(combined);
    const Sheet& out = *combined->first.sheet(0);
    EXPECT_TRUE(out.cell_pictures->contains(cell("B2")));
    // The picture's cell displays as #VALUE!, so this shows that the cell's value moved along with
    // the picture record.
    EXPECT_EQ(cells_of(out, range("B2")), "B2=#VALUE!");
}

}  // namespace
