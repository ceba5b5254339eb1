/*
 * Checks how formulas, defined names and array ranges follow an edit of lines or a move of cells.
 * The RewriteAllFormulas tests start from the workbook of two_sheets(), apply one adjust::Edit to
 * a named sheet and read the result back with formula(); map_range is tested alone on plain
 * ranges. Line positions count from zero, so .at = 4 means row 5.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "orlith_engine/cmd/edit/rewrite.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "sheet_fixture.h"

namespace {

using orlith_engine::testing::cell;
using orlith_engine::testing::range;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::workbook::Workbook;
namespace adjust = orlith_formula::adjust;
namespace edit = orlith_engine::cmd::edit;

// Writes straight into the model: a cell with an empty value, style 0 and the formula text without
// its equals sign. A given array becomes the range the formula fills.
void put(Workbook& wb, std::size_t sheet, std::string_view a1, std::string_view text,
         std::optional<orlith_core::addr::RangeRef> array = std::nullopt) {
    Formula f = Formula::make(text);
    f.array = array;
    const auto at = cell(a1);
    wb.sheet_mut(sheet)->set_cell(at.row, at.col, Cell{{}, FormulaRef(std::move(f)), 0});
}

// Returns the address of the stored formula and not a copy, so a test can tell an untouched
// formula from a replaced one with equal text. Null when there is no cell at a1.
const Formula* formula(const Workbook& wb, std::size_t sheet, std::string_view a1) {
    const auto at = cell(a1);
    const Cell* c = wb.sheet(sheet)->cells.get(at.row, at.col);
    return c == nullptr ? nullptr : c->formula.stored();
}

// Sheet1 and Sheet2 with the formulas and names the cases read.
Workbook two_sheets() {
    Workbook wb = Workbook::make();
    wb.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet2"));
    put(wb, 0, "A1", "SUM(A5:A10)");
    put(wb, 0, "A2", "B2+1");
    // The text holds no reference, so an edit can show only in the array range.
    put(wb, 0, "B5", "1", range("B5:C6"));
    // Incomplete on purpose: text that can't be parsed must come through unchanged, here and in
    // the name "Broken".
    put(wb, 0, "D1", "SUM(");
    put(wb, 1, "A1", "Sheet1!A5");
    put(wb, 1, "A2", "A5");
    wb.names.push_back({"Qualified", std::nullopt, "Sheet1!A5", "", false});
    wb.names.push_back({"Bare", std::nullopt, "A5", "", false});
    wb.names.push_back({"Broken", std::nullopt, "SUM(", "", false});
    return wb;
}

TEST(RewriteAllFormulas, InsertedRowsMoveEveryReferenceIntoTheEditedSheet) {
    Workbook wb = two_sheets();
    const Formula* untouched = formula(wb, 0, "A2");
    // Two rows go in before row 5, so A5:A10 becomes A7:A12. The name "sheet1" finds Sheet1
    // despite its case. The cells stay where they are, which is why B5 is still read at B5 below.
    edit::rewrite_all_formulas(wb, "sheet1", adjust::Edit::InsertLines{.at = 4, .count = 2});
    EXPECT_EQ(formula(wb, 0, "A1")->text, "SUM(A7:A12)");
    EXPECT_EQ(formula(wb, 1, "A1")->text, "Sheet1!A7");
    // A bare A5 on Sheet2 means Sheet2's own cell, so inserting rows in Sheet1 doesn't touch it.
    EXPECT_EQ(formula(wb, 1, "A2")->text, "A5");
    // B2 lies above the inserted rows, so the very same formula object must remain.
    EXPECT_EQ(formula(wb, 0, "A2"), untouched);
    EXPECT_EQ(formula(wb, 0, "D1")->text, "SUM(");
    ASSERT_TRUE(formula(wb, 0, "B5")->array.has_value());
    EXPECT_EQ(*formula(wb, 0, "B5")->array, range("B7:C8"));
    EXPECT_EQ(wb.names[0].formula, "Sheet1!A7");
    EXPECT_EQ(wb.names[1].formula, "A5");
    EXPECT_EQ(wb.names[2].formula, "SUM(");
}

TEST(RewriteAllFormulas, DeletedRowsBecomeRefErrorsAndMovesKeepArrayRanges) {
    Workbook wb = two_sheets();
    // Rows 1 to 10 include A5, and the error replaces the whole reference, sheet name included.
    edit::rewrite_all_formulas(wb, "Sheet1", adjust::Edit::DeleteLines{.at = 0, .count = 10});
    EXPECT_EQ(formula(wb, 1, "A1")->text, "#REF!");

    Workbook moved = two_sheets();
    // Unlike inserted rows, a move leaves the array range alone, even when it covers exactly that
    // range.
    edit::rewrite_all_formulas(moved, "Sheet1", adjust::Edit::Move{.from = range("B5:C6"), .to = cell("B20")});
    EXPECT_EQ(*formula(moved, 0, "B5")->array, range("B5:C6"));
}

TEST(RewriteAllFormulas, ASheetWithoutChangesIsNotCopied) {
    Workbook wb = two_sheets();
    // The copy shares its sheets with wb, so equal addresses afterwards prove that neither sheet
    // was duplicated. Row 101 lies below the references to Sheet2, so nothing needs rewriting.
    const Workbook before = wb;
    edit::rewrite_all_formulas(wb, "Sheet2", adjust::Edit::InsertLines{.at = 100, .count = 1});
    EXPECT_EQ(&wb.sheets[0].get(), &before.sheets[0].get());
    EXPECT_EQ(&wb.sheets[1].get(), &before.sheets[1].get());
}

TEST(MapRange, FollowsInsertedAndDeletedLines) {
    using orlith_engine::cmd::sheet::map_range;
    // Index 5 is row 6, inside the range, so the range grows from two rows to four.
    EXPECT_EQ(map_range(range("B5:C6"), adjust::Edit::InsertLines{.at = 5, .count = 2}), range("B5:C8"));
    // Rows 4 to 13 cover the range completely, and nothing is left to return.
    EXPECT_EQ(map_range(range("B5:C6"), adjust::Edit::DeleteLines{.at = 3, .count = 10}), std::nullopt);
    // Columns C and D go, which leaves only the B part.
    EXPECT_EQ(map_range(range("B5:C6"), adjust::Edit::DeleteLines{.at = 2, .count = 2, .cols = true}), range("B5:B6"));
}

}  // namespace
