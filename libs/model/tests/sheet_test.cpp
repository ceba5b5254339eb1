/*
 * Exercises a sheet as the place where stored cells, row and column records, pictures, spills,
 * merges, tables and filters meet. Reads such as value() and style_id() look at the stored cell
 * first and fall back to other records, so most tests set up competing sources and check which one
 * wins. The writers are checked for what they keep and what they drop, above all the picture tied
 * to a cell. The last test checks that a clone shares its large parts until one side is written.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include <orlith_model/sheet/sheet.h>

#include "store_fixture.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::sheet;

using orlith_core::Shared;
using orlith_core::value::CellError;
using features::LineInfo;

static_assert(!std::is_copy_constructible_v<Sheet>, "sheets are copied only through clone()");

RangeRef range(std::string_view a1) { return *RangeRef::parse(a1); }
CellRef at(std::string_view a1) { return *CellRef::parse(a1); }

LineInfo styled(StyleId style) {
    LineInfo info;
    info.style = style;
    return info;
}

LineInfo hidden() {
    LineInfo info;
    info.hidden = true;
    return info;
}

Cell formula_cell(std::string_view text, StyleId style) {
    return Cell{Value(), cell::FormulaRef(cell::Formula::make(text)), style};
}

// The bytes are only filler; tests tell pictures apart by their alt text.
Shared<CellPicture> picture(std::string alt) { return Shared<CellPicture>(CellPicture{{1, 2, 3}, "image/png", std::move(alt)}); }

// The array's shape decides the range covered, so callers may pass fewer elements than rows times
// columns. A failed ASSERT leaves only this helper, not the test that called it.
void spill(Sheet& s, CellRef anchor, orlith_core::value::Array values) {
    ASSERT_TRUE(s.spill_ranges.make_mut().set(anchor, Shared<orlith_core::value::Array>(std::move(values))));
}

orlith_core::value::Array array(std::size_t rows, std::size_t cols, std::vector<Value> data) {
    return orlith_core::value::Array{rows, cols, std::move(data)};
}

TEST(Sheet, NewSheetHasTheDefaults) {
    Sheet s = Sheet::make("Data");
    EXPECT_EQ(s.name, "Data");
    EXPECT_TRUE(s.value(0, 0).is_empty());
    EXPECT_TRUE(s.value(1048575, 16383).is_empty());
    EXPECT_EQ(s.style_id(7, 7), 0u);
    EXPECT_FALSE(s.used_range());
    EXPECT_FALSE(s.merge_at(0, 0));
    EXPECT_EQ(s.table_at(0, 0), nullptr);
    EXPECT_EQ(s.zoom, 100);
    EXPECT_TRUE(s.show_gridlines);
    EXPECT_TRUE(s.show_headings);
    EXPECT_TRUE(s.show_zeros);
    EXPECT_FALSE(s.show_formulas);
    EXPECT_EQ(s.visibility, Visibility::Visible);
    EXPECT_EQ(s.view, SheetViewMode::Normal);
    EXPECT_EQ(s.print.paper, "Letter");
    EXPECT_EQ(s.print.orientation, features::Orientation::Portrait);
    EXPECT_EQ(s.print.scale, 100);
    EXPECT_EQ(s.print.margins, (std::array<double, 6>{0.7, 0.7, 0.75, 0.75, 0.3, 0.3}));
}

// The search stops at the first source that has a style: the stored cell, then the row record,
// then the column record, then 0. A stored cell ends the search even when its style is 0, which is
// why A2 gives 0 in a row styled 5.
TEST(Sheet, EffectiveStyleTakesCellThenRowThenColumn) {
    Sheet s = Sheet::make("S");
    s.rows.make_mut()[1] = styled(5);
    s.rows.make_mut()[2] = LineInfo{};  // a row record without a style
    s.cols.make_mut()[3] = styled(3);
    s.cells.set(1, 0, Cell{Value::number(1), {}, 0});
    struct Case {
        std::uint32_t row, col;
        StyleId expected;
    } cases[] = {
        {1, 0, 0},  // the stored cell's own style 0 wins over the row's
        {1, 4, 5},  // empty position in the styled row
        {1, 3, 5},  // the row comes before the column
        {2, 3, 3},  // a row record without style does not stop the search
        {9, 3, 3},
        {9, 9, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(s.style_id(c.row, c.col), c.expected) << c.row << "," << c.col;
}

TEST(Sheet, SetValueKeepsTheEffectiveStyleAndDropsTheFormula) {
    Sheet s = Sheet::make("S");
    s.rows.make_mut()[1] = styled(5);
    // C2 has no cell yet, so the new one must take over the row's style 5 itself: once stored, its
    // own style hides the row's.
    s.set_value(1, 2, Value::number(1));
    ASSERT_NE(s.cells.get(1, 2), nullptr);
    EXPECT_EQ(s.cells.get(1, 2)->style, 5u);
    EXPECT_EQ(s.rows->at(1), styled(5));

    s.cells.set(4, 4, formula_cell("1+1", 7));
    s.set_value(4, 4, Value::number(3));
    EXPECT_EQ(*s.cells.get(4, 4), (Cell{Value::number(3), {}, 7}));

    // Writing Empty where neither cell, row nor column gives a style leaves nothing worth storing,
    // so no cell appears.
    s.set_value(8, 8, Value());
    EXPECT_EQ(s.cells.get(8, 8), nullptr);
}

TEST(Sheet, SetStyleKeepsContentAndRemovesBlankCells) {
    Sheet s = Sheet::make("S");
    s.cells.set(0, 0, formula_cell("A2", 2));
    // Style 0 alone does not remove a cell: the formula is content, even though its value is
    // Empty.
    s.set_style(0, 0, 0);
    ASSERT_NE(s.cells.get(0, 0), nullptr);
    EXPECT_EQ(s.cells.get(0, 0)->formula.text(), "A2");

    s.set_style(1, 1, 4);
    EXPECT_EQ(s.style_id(1, 1), 4u);
    // B2 was stored only to carry style 4, so going back to 0 leaves it blank and it is removed.
    s.set_style(1, 1, 0);
    EXPECT_EQ(s.cells.get(1, 1), nullptr);
}

TEST(Sheet, CellWritersAndPictures) {
    Sheet s = Sheet::make("S");
    // A picture lives in two places, an error value in the cell store and an entry in
    // cell_pictures, and the writers have to keep the two in step.
    for (auto pos : {at("A1"), at("B1"), at("C1"), at("D1")}) s.set_picture(pos.row, pos.col, picture("p"));
    EXPECT_EQ(s.value(0, 0), Value::error(CellError::Value));

    s.set_cell(0, 0, Cell{Value::number(1), {}, 0});
    s.set_value(0, 1, Value::number(2));
    s.set_style(0, 2, 9);
    // The removed cell is handed back, here the picture's error value, while the picture entry
    // goes as well.
    EXPECT_EQ(s.remove_cell(0, 3), (std::optional<Cell>(Cell{Value::error(CellError::Value), {}, 0})));
    EXPECT_FALSE(s.cell_pictures->contains(at("A1")));
    EXPECT_FALSE(s.cell_pictures->contains(at("B1")));
    EXPECT_TRUE(s.cell_pictures->contains(at("C1")));  // set_style keeps it
    EXPECT_FALSE(s.cell_pictures->contains(at("D1")));
}

TEST(Sheet, SetPictureReplacesFormulaAndEarlierPicture) {
    Sheet s = Sheet::make("S");
    s.cells.set(2, 2, formula_cell("1/0", 6));
    s.set_picture(2, 2, picture("first"));
    s.set_picture(2, 2, picture("second"));
    // The error value replaces the formula, but style 6 stays through both calls.
    EXPECT_EQ(*s.cells.get(2, 2), (Cell{Value::error(CellError::Value), {}, 6}));
    EXPECT_EQ(s.cell_pictures->size(), 1u);
    EXPECT_EQ(s.cell_pictures->at(at("C3"))->alt, "second");
}

TEST(Sheet, RemoveCellTakesAPictureWithoutACell) {
    Sheet s = Sheet::make("S");
    // The entry is put straight into the map, so no cell goes with it. remove_cell must clear the
    // picture even when it has no cell to return.
    s.cell_pictures.make_mut().emplace(at("E5"), picture("orphan"));
    EXPECT_FALSE(s.remove_cell(4, 4));
    EXPECT_TRUE(s.cell_pictures->empty());
}

TEST(Sheet, TakeCellsRemovesPicturesInsideTheRangeOnly) {
    Sheet s = Sheet::make("S");
    for (auto pos : {at("B2"), at("C3"), at("D3")}) s.set_picture(pos.row, pos.col, picture(pos.a1()));
    s.set_value(1, 2, Value::number(1));
    // Cells come back row by row: B2, C2, C3. B3 holds nothing and is skipped, and the picture at
    // D3 lies one column outside the range.
    auto taken = s.take_cells(range("B2:C3"));
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].first, at("B2"));
    EXPECT_EQ(taken[1].first, at("C2"));
    EXPECT_EQ(taken[2].first, at("C3"));
    ASSERT_EQ(s.cell_pictures->size(), 1u);
    EXPECT_TRUE(s.cell_pictures->contains(at("D3")));
}

// Only a cell with content hides a spilled value, and a formula counts as content even when its
// value is Empty. So A3 shows Empty, while the style-only A2 and the missing A5 show the spilled
// 9.
TEST(Sheet, ValueFallsBackToSpilledValuesWhereNoCellHasContent) {
    Sheet s = Sheet::make("S");
    const Value nine = Value::number(9);
    spill(s, at("A1"), array(5, 1, {nine, nine, nine, nine, nine}));
    s.cells.set(1, 0, Cell{Value(), {}, 3});               // only a style
    s.cells.set(2, 0, formula_cell("SEQUENCE(0)", 0));      // a formula whose value is Empty
    s.cells.set(3, 0, Cell{Value::number(1), {}, 0});
    EXPECT_EQ(s.value(1, 0), Value::number(9));
    EXPECT_TRUE(s.value(2, 0).is_empty());
    EXPECT_EQ(s.value(3, 0), Value::number(1));
    EXPECT_EQ(s.value(4, 0), Value::number(9));
}

// One cell as the grid below writes it: "." for Empty.
std::string shown(const Value& v) {
    if (v.is_empty()) return ".";
    if (v.is_text()) return "'" + v.display();
    return v.display();
}

// Compares a 7 by 11 grid of values with one drawn by hand, so that a lookup that strays into a
// neighbouring spill shows up as a wrong row.
TEST(Sheet, ValueAtEveryPositionAroundSpills) {
    const auto n = [](double x) { return Value::number(x); };
    Sheet s = Sheet::make("S");
    // B2:C4 beside a tall A5:A10, a short row B6:D6 under it, and E2:F3 whose
    // array holds three elements for four cells.
    spill(s, at("B2"), array(3, 2, {n(1), n(2), n(3), n(4), n(5), n(6)}));
    spill(s, at("A5"), array(6, 1, {n(10), n(11), n(12), n(13), n(14), n(15)}));
    spill(s, at("B6"), array(1, 3, {n(20), n(21), n(22)}));
    // Elements run row by row: E2 is 30, F2 is "x", E3 is TRUE, and F3 is covered but has no
    // element, so it reads as Empty.
    spill(s, at("E2"), array(2, 2, {n(30), Value::from("x"), Value::boolean(true)}));
    // E2 holds no cell: an anchor never shows a spilled value of its own.
    for (auto pos : {at("B2"), at("A5"), at("B6")})
        s.cells.set(pos.row, pos.col, Cell{n(0), cell::FormulaRef(cell::Formula::make("SEQUENCE(9)")), 0});
    s.cells.set(2, 1, Cell{Value(), {}, 4});                        // B3: only a style
    s.cells.set(2, 2, formula_cell("Z1", 0));                       // C3: a formula whose value is Empty
    s.cells.set(3, 1, Cell{Value::error(CellError::NA), {}, 0});    // B4: a value typed over the spill
    s.cells.set(6, 0, Cell{Value(), {}, 2});                        // A7: only a style
    s.cells.set(7, 6, Cell{n(99), {}, 0});                          // G8: outside every spill

    // Each string is one sheet row, columns A to G. Row 3, for example, has 3 at B3 from the
    // spill, since that cell has only a style, then Empty at C3 because of its formula, and TRUE
    // at E3.
    const std::vector<std::string> expected = {
        ". . . . . . .",
        ". 0 2 . . 'x .",
        ". 3 . . TRUE . .",
        ". #N/A 6 . . . .",
        "0 . . . . . .",
        "11 0 21 22 . . .",
        "12 . . . . . .",
        "13 . . . . . 99",
        "14 . . . . . .",
        "15 . . . . . .",
        ". . . . . . .",
    };
    for (std::uint32_t row = 0; row < expected.size(); ++row) {
        std::string line;
        for (std::uint32_t col = 0; col < 7; ++col) line += (col ? " " : "") + shown(s.value(row, col));
        EXPECT_EQ(line, expected[row]) << "row " << row + 1;
    }
}

TEST(Sheet, UsedRangeWidensOverSpillRanges) {
    Sheet s = Sheet::make("S");
    // The array has a shape but no elements: four rows and two columns from B2 reach C5, whatever
    // the data.
    spill(s, at("B2"), array(4, 2, {}));
    EXPECT_EQ(s.used_range(), range("B2:C5"));

    Sheet t = Sheet::make("T");
    for (std::uint32_t r = 0; r < 3; ++r) t.set_value(r, 0, Value::number(r));
    spill(t, at("C2"), array(8, 2, {}));
    // The cells fill A1:A3 and the spill C2:D9, and the used range is the smallest one around
    // both.
    EXPECT_EQ(t.used_range(), range("A1:D9"));
}

TEST(Sheet, LookupsOfMergesAndTables) {
    Sheet s = Sheet::make("S");
    s.merges = {range("B2:C3"), range("C3:D4")};
    // C3 lies in both merges and the first in the list wins. The tables below share B4, where the
    // same rule gives "First".
    EXPECT_EQ(s.merge_at(2, 2), range("B2:C3"));
    EXPECT_EQ(s.merge_at(3, 3), range("C3:D4"));
    EXPECT_FALSE(s.merge_at(0, 1));

    features::Table first, second;
    first.name = "First";
    first.range = range("A1:B4");
    second.name = "Second";
    second.range = range("B4:C9");
    s.tables = {first, second};
    EXPECT_EQ(s.table_at(3, 1)->name, "First");
    EXPECT_EQ(s.table_at(8, 2)->name, "Second");
    EXPECT_EQ(s.table_at(9, 0), nullptr);
}

features::ColumnCriteria one_criterion() {
    // The sheets that use this hold no values to match. It only makes a filter active, and the
    // tests mark the hidden rows by hand.
    return {{0, features::FilterCriterion::Values{{"x"}, false}}};
}

// A row counts as filtered only when it is hidden, lies under the header within the filter's
// range, and the filter has criteria. Rows 0 and 10 are hidden but are the header and the row past
// the end; row 5 is in range but not hidden.
TEST(Sheet, RowsFilteredByAnAutofilter) {
    Sheet s = Sheet::make("S");
    s.autofilter = features::AutoFilter{range("A1:C10"), one_criterion()};
    for (std::uint32_t row : {0u, 1u, 9u, 10u}) s.rows.make_mut()[row] = hidden();
    struct Case {
        std::uint32_t row;
        bool filtered;
    } cases[] = {{0, false}, {1, true}, {5, false}, {9, true}, {10, false}};
    for (const Case& c : cases) EXPECT_EQ(s.is_row_filtered(c.row), c.filtered) << c.row;

    // Without criteria the same hidden rows count as hidden by other means.
    s.autofilter->criteria.clear();
    for (const Case& c : cases) EXPECT_FALSE(s.is_row_filtered(c.row)) << c.row;
}

TEST(Sheet, RowsFilteredByATable) {
    Sheet s = Sheet::make("S");
    features::Table table;
    table.range = range("A1:C10");
    table.header_row = true;
    table.totals_row = true;
    table.filter = one_criterion();
    s.tables = {table};
    for (std::uint32_t row : {0u, 8u, 9u}) s.rows.make_mut()[row] = hidden();
    // Header and totals rows are not data: A1:C10 leaves rows 1 to 8, so only row 8 of the three
    // hidden rows counts.
    EXPECT_FALSE(s.is_row_filtered(0));
    EXPECT_TRUE(s.is_row_filtered(8));
    EXPECT_FALSE(s.is_row_filtered(9));

    // A one-row table with header and totals rows, at row 0, has no data rows.
    s.tables[0].range = range("A1:C1");
    // Row indexes are unsigned, so stepping back from end row 0 to skip the totals row would wrap
    // to a huge number and make row 0 look like data.
    EXPECT_FALSE(s.is_row_filtered(0));
}

TEST(Sheet, FilterButtonsOnHeaderRows) {
    Sheet s = Sheet::make("S");
    // No criteria are needed for buttons: each column of the range has one on the header row, here
    // B1 and C1, but not D1 or B2.
    s.autofilter = features::AutoFilter{range("B1:C10"), {}};
    EXPECT_TRUE(s.has_filter_button(0, 1));
    EXPECT_TRUE(s.has_filter_button(0, 2));
    EXPECT_FALSE(s.has_filter_button(0, 3));
    EXPECT_FALSE(s.has_filter_button(1, 1));

    features::Table table;
    table.range = range("E3:F6");
    table.filter_button = true;
    s.tables = {table};
    EXPECT_FALSE(s.has_filter_button(2, 4));  // no header row
    s.tables[0].header_row = true;
    EXPECT_TRUE(s.has_filter_button(2, 4));
}

TEST(Sheet, CloneSharesCellsAndLargeMapsUntilWritten) {
    Sheet s = Sheet::make("S");
    s.set_value(0, 0, Value::number(1));
    s.set_picture(1, 1, picture("p"));
    s.rows.make_mut()[4] = styled(2);
    auto owner = std::make_shared<int>(0);
    s.preserved = preserved::PreservedRef(owner, nullptr);
    s.tables.emplace_back().name = "T";

    Sheet copy = s.clone();
    EXPECT_TRUE(copy.cells.bands()[0].band.ptr_eq(s.cells.bands()[0].band));
    EXPECT_TRUE(copy.cell_pictures.ptr_eq(s.cell_pictures));
    EXPECT_TRUE(copy.rows.ptr_eq(s.rows));
    // The three holders are the local owner, the sheet and its clone, so the preserved data is
    // shared and not copied.
    EXPECT_EQ(owner.use_count(), 3);

    // Each write below goes to a part the clone shared or copied, and the reads after it prove the
    // source kept its own.
    copy.set_value(0, 0, Value::number(2));
    copy.rows.make_mut().erase(4);
    copy.tables[0].name = "U";
    copy.set_picture(1, 1, picture("q"));
    EXPECT_EQ(s.value(0, 0), Value::number(1));
    // Row 4 has no cells, so the style can only come from its row record, which the clone erased
    // for itself alone.
    EXPECT_EQ(s.style_id(4, 9), 2u);
    EXPECT_EQ(s.tables[0].name, "T");
    EXPECT_EQ(s.cell_pictures->at(at("B2"))->alt, "p");
}

}  // namespace
