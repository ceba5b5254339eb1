/*
 * Checks the scans that answer questions about a range or a run of lines: whether a spill is
 * blocked, which cells a merge would drop, where spill errors stand, which styles and positions
 * are stored, and whether rows are plain or lines hold locked cells. Most tests build a small
 * store with cells just inside and just outside the range. The styled ones share a fixed style
 * table whose ids follow the order of its list. The last test runs the scans on an empty store
 * over the whole grid.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include <orlith_core/cell_error.h>
#include <orlith_model/scan/range.h>
#include <orlith_model/style/table.h>

#include "scan_fixture.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::scan;

using namespace orlith_model::scan::testing;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::value::CellError;

TEST(SpillBlocked, OnlyOtherCellsWithContentBlock) {
    const Cell anchor = formula_cell("SEQUENCE(3)");
    struct Case {
        const char* name;
        CellStore store;
        bool blocked;
    };
    // The range's first cell is the anchor and never blocks, whatever it shows. Elsewhere a
    // formula blocks even when its value is Empty, but a style alone does not. B2 and A4 each lie
    // one step outside A1:A3.
    const Case cases[] = {
        {"style only and empty", store_with({{"A1", anchor}, {"A2", value_cell(Value(), 4)}}), false},
        {"a constant", store_with({{"A1", anchor}, {"A3", value_cell(Value::number(7))}}), true},
        {"a formula showing Empty", store_with({{"A1", anchor}, {"A2", formula_cell("Z9")}}), true},
        {"the anchor alone", store_with({{"A1", formula_cell("SEQUENCE(3)", Value::number(1))}}), false},
        {"beside the range", store_with({{"B2", value_cell(Value::number(1))}, {"A4", value_cell(Value::number(1))}}),
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(spill_blocked(c.store, range("A1:A3")), c.blocked) << c.name;
}

TEST(MergeOtherCells, ListsStoredCellsButTheFirstWithoutTestingContent) {
    // C1 has a style and no content, yet it is listed: being stored is enough.
    CellStore store = store_with({{"A1", value_cell(Value::from("title"))},
                                  {"C1", value_cell(Value(), 2)},
                                  {"B2", value_cell(Value::number(5))},
                                  {"D1", value_cell(Value::number(9))}});
    // "Across" walks one segment per row; each segment's own first cell stays.
    std::vector<CellRef> across;
    // The cell left out is the segment's first position, not its first stored cell. A2 is not
    // stored, so B2 is still listed for A2:C2.
    for (const char* segment : {"A1:C1", "A2:C2"}) {
        for (CellRef pos : merge_other_cells(store, range(segment))) across.push_back(pos);
    }
    EXPECT_EQ(across, cells_at({"C1", "B2"}));
    EXPECT_EQ(merge_other_cells(store, range("A1:C2")), cells_at({"C1", "B2"}));
    // Here B2 is itself the first position, and nothing else is stored in the range.
    EXPECT_EQ(merge_other_cells(store, range("B2:C2")), cells_at({}));
}

TEST(SpillErrorsUpTo, WalksFromTheFirstCellToEachEndCorner) {
    const Value spill = Value::error(CellError::Spill);
    CellStore store = store_with({{"A1", formula_cell("SEQUENCE(3)", spill)},
                                  {"B1", value_cell(spill)},                          // no formula
                                  {"A2", formula_cell("1/0", Value::error(CellError::Div0))},
                                  {"D1", formula_cell("SEQUENCE(2)", spill)},         // right of C3
                                  {"C3", formula_cell("SEQUENCE(2)", spill)}});
    // Only the end corner of a range matters: B2:C3 is searched as A1:C3. That is why A1 is found
    // although it lies outside the range, while D1 is one column too far.
    const RangeRef one[] = {range("B2:C3")};
    EXPECT_EQ(spill_errors_up_to(store, 2, one), (std::vector<SheetCell>{{2, at("A1")}, {2, at("C3")}}));

    // The rectangles overlap: A1 comes once per range.
    const RangeRef two[] = {range("B2:C3"), range("B1:D1")};
    // B1:D1 is searched as A1:D1, which gives A1 once more and then D1. Results are neither merged
    // nor sorted across ranges.
    EXPECT_EQ(spill_errors_up_to(store, 0, two),
              (std::vector<SheetCell>{{0, at("A1")}, {0, at("C3")}, {0, at("A1")}, {0, at("D1")}}));
}

TEST(StylePairs, EveryStoredCellOfWholeLinesWithItsStyle) {
    CellStore store = store_with({{"B5", value_cell(Value(), 3)},
                                  {"B9", value_cell(Value::number(1), 0)},
                                  {"C5", value_cell(Value::number(1), 6)}});
    // The whole of column B: `MAX_ROW` is the last row's index, not the number of rows.
    const RangeRef column_b{{0, 1}, {MAX_ROW, 1}};
    // B9 is listed although its style is 0, and B5 although it has no value.
    EXPECT_EQ(style_pairs(store, column_b),
              (std::vector<std::pair<CellRef, style::StyleId>>{{at("B5"), 3}, {at("B9"), 0}}));
}

TEST(StoredPositions, ListsEveryStoredCellOfTheRange) {
    CellStore store = store_with({{"B2", value_cell(Value(), 1)},
                                  {"C2", value_cell(Value::number(1))},
                                  {"B3", formula_cell("1")},
                                  {"D3", value_cell(Value::number(1))}});
    EXPECT_EQ(stored_positions(store, range("B2:C3")), cells_at({"B2", "C2", "B3"}));
}

// Styles as a document lists them: the table keeps a size that is no number.
class StyledScan : public ::testing::Test {
protected:
    // Starts from a default style and lets the caller change what it needs.
    static style::Style with(auto change) {
        style::Style style;
        change(style);
        return style;
    }

    // The place in this list is the style id, so the order must match the constants below.
    const style::StyleTable styles = style::StyleTable::from_list({
        style::Style(),
        with([](style::Style& s) { s.font.size = 12; }),
        with([](style::Style& s) { s.font.size = std::numeric_limits<float>::quiet_NaN(); }),
        with([](style::Style& s) { s.align.wrap = true; }),
        with([](style::Style& s) { s.protection.locked = false; }),
    });
    // Positions in the list above; id 0 is the default style. Change both together.
    static constexpr style::StyleId big = 1, nan_size = 2, wrapping = 3, unlocked = 4;
};

TEST_F(StyledScan, PlainRowHasSmallUnwrappedSingleLineCells) {
    struct Case {
        const char* name;
        Cell cell;
        bool plain;
    };
    // 11 points still pass and 12 do not. A size that is no number must fail too: a plain "greater
    // than 11" is false for it and would let it through. An id past the table does not spoil the
    // row.
    const Case cases[] = {
        {"a number in 11 points", value_cell(Value::number(1)), true},
        {"a text without a line feed", value_cell(Value::from("two words")), true},
        {"a text with a line feed", value_cell(Value::from("two\nwords")), false},
        {"12 points", value_cell(Value::number(1), big), false},
        {"a size that is no number", value_cell(Value(), nan_size), false},
        {"wrapping", value_cell(Value::number(1), wrapping), false},
        {"a style id past the table", value_cell(Value::number(1), 999), true},
    };
    for (const Case& c : cases) {
        // The cell under test is in the last column, behind a plain one, so the scan has to read
        // the row to its end. Index 2 is row 3.
        CellStore store = store_with({{"A3", value_cell(Value::number(1))}, {"XFD3", c.cell}});
        EXPECT_EQ(row_is_plain(store, styles, 2), c.plain) << c.name;
        EXPECT_TRUE(row_is_plain(store, styles, 3)) << "an empty row";
    }
}

TEST_F(StyledScan, LockedCellInLinesReadsTheCellsOwnStyle) {
    struct Case {
        const char* name;
        Lines lines;
        const char* cell;
        style::StyleId style;
        bool locked;
    };
    // The numbers are the first index and the count, so {2, 3} means indexes 2 to 4, rows 3 to 5.
    // B6 has index 5 and lies just below. A count far past the last row is cut at the sheet's
    // edge, and a start beyond the sheet finds nothing.
    const Case cases[] = {
        {"locked cell in rows 3 to 5", {Lines::Axis::Rows, 2, 3}, "XFD4", 0, true},
        {"unlocked cell in rows 3 to 5", {Lines::Axis::Rows, 2, 3}, "B4", unlocked, false},
        {"locked cell below the rows", {Lines::Axis::Rows, 2, 3}, "B6", 0, false},
        {"locked cell in column C", {Lines::Axis::Cols, 2, 1}, "C1048576", 0, true},
        {"locked cell beside column C", {Lines::Axis::Cols, 2, 1}, "D1", 0, false},
        {"count past the last row", {Lines::Axis::Rows, MAX_ROW, 4'000'000'000u}, "A1048576", 0, true},
        {"no lines", {Lines::Axis::Rows, 0, 0}, "A1", 0, false},
        {"first line past the sheet", {Lines::Axis::Cols, MAX_COL + 1, 1}, "A1", 0, false},
    };
    for (const Case& c : cases) {
        // Style 0 counts as locked, so a cell needs a style of its own to be unlocked.
        CellStore store = store_with({{c.cell, value_cell(Value::number(1), c.style)}});
        EXPECT_EQ(locked_cell_in_lines(store, styles, c.lines), c.locked) << c.name;
    }
}

TEST(BottomRowHasContent, AStyleAloneDoesNotCount) {
    CellStore styled = store_with({{"C1048576", value_cell(Value(), 5)}});
    // Columns 1 to 4 are B to E and include C, so it is the missing content that gives false here.
    EXPECT_FALSE(bottom_row_has_content(styled, 1, 4));
    CellStore number =
        store_with({{"C1048576", value_cell(Value::number(1))}, {"C1048575", value_cell(Value::number(1))}});
    EXPECT_TRUE(bottom_row_has_content(number, 4, 1));  // either column order
    // C has index 2, so columns 3 to 4 pass it by.
    EXPECT_FALSE(bottom_row_has_content(number, 3, 4));
}

TEST(RangeScans, EmptyStoreGivesNothing) {
    const CellStore store;
    const style::StyleTable styles;
    const RangeRef whole{{0, 0}, {MAX_ROW, MAX_COL}};
    EXPECT_FALSE(spill_blocked(store, whole));
    EXPECT_TRUE(merge_other_cells(store, whole).empty());
    const RangeRef ranges[] = {whole};
    EXPECT_TRUE(spill_errors_up_to(store, 0, ranges).empty());
    EXPECT_TRUE(style_pairs(store, whole).empty());
    EXPECT_TRUE(stored_positions(store, whole).empty());
    EXPECT_TRUE(row_is_plain(store, styles, 0));
    EXPECT_FALSE(bottom_row_has_content(store, 0, MAX_COL));
    // `MAX_ROW + 1` lines from index 0 cover every row of the sheet.
    EXPECT_FALSE(locked_cell_in_lines(store, styles, {Lines::Axis::Rows, 0, MAX_ROW + 1}));
}

}  // namespace
