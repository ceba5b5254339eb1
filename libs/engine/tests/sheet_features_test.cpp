/*
 * Calls the functions that adjust a sheet's features directly, without a session, after lines or
 * cells are inserted or deleted. Whole-line edits are written as a LineEdit and passed on by
 * apply; cell bands and moved blocks are given as an Edit. The tests follow ranges, merges,
 * tables, comments, links, drawings, pivots and print settings through such edits and compare the
 * new place, or the absence, of each. A sheet is changed in place, so where a test applies several
 * edits, each starts from the result of the one before.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orlith_engine/cmd/sheet.h"
#include "sheet_fixture.h"

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_engine::testing::cell;
using orlith_engine::testing::range;
using orlith_formula::adjust::Edit;
using orlith_model::features::Anchor;
using orlith_model::features::AnchorMode;
using orlith_model::features::Table;
using orlith_model::sheet::Sheet;
namespace sheet_cmd = orlith_engine::cmd::sheet;

// A zero-based index, so it serves directly as a row key; the same row is written 1048576 in A1
// text.
constexpr std::uint32_t LAST_ROW = orlith_core::addr::MAX_ROW;

// Whole lines as the tests write them: one-based first line, like the grid's headers.
struct LineEdit {
    // The cases spell these fields in order: {false, true, 5, 2} inserts two rows before row 5,
    // and {true, false, 3, 1} deletes column C.
    bool cols;
    bool insert;
    std::uint32_t first;  // one-based
    std::uint32_t count;
};

// The function counts lines from zero, hence the minus one; first must be at least 1, or the
// unsigned subtraction wraps. The insert flag comes last here although it is second in LineEdit.
void apply(Sheet& sheet, const LineEdit& e) { sheet_cmd::shift_sheet_features(sheet, e.cols, e.first - 1, e.count, e.insert); }

std::string a1_or_none(const std::optional<RangeRef>& r) { return r ? r->a1() : "none"; }

// One conditional format on the range, through the edit: its range afterwards or "none".
std::string format_after(const char* a1, const LineEdit& e) {
    // The format has a single range, so "none" means that losing its last range removed the whole
    // format.
    Sheet sheet = Sheet::make("S");
    sheet.cond_formats.push_back({.ranges = {range(a1)}, .rule = {}, .priority = 1, .stop_if_true = false});
    apply(sheet, e);
    return sheet.cond_formats.empty() ? "none" : sheet.cond_formats[0].ranges[0].a1();
}

TEST(ShiftSheetFeatures, RangesFollowWholeLines) {
    // Inserting at a range's first line pushes it, inside it grows it, just after it changes
    // nothing. Deleting rows 1 to 4 from A3:A12 takes two of its rows, and the remaining eight
    // close up to A1:A8. Ends are held at the last row, so a full column stays full when rows go
    // in at row 2, while a range lying wholly on the last row is pushed off and dropped.
    const struct {
        const char* before;
        LineEdit edit;
        const char* after;
    } cases[] = {
        {"A5:A10", {false, true, 5, 2}, "A7:A12"},
        {"A5:A10", {false, true, 6, 2}, "A5:A12"},
        {"A5:A10", {false, true, 11, 2}, "A5:A10"},
        {"A5:A10", {false, false, 5, 6}, "none"},
        {"A3:A12", {false, false, 5, 6}, "A3:A6"},
        {"A3:A12", {false, false, 1, 4}, "A1:A8"},
        {"A1:A1048576", {false, true, 2, 3}, "A:A"},
        {"A1:A1048576", {false, true, 1, 3}, "A4:A1048576"},
        {"A1:A1048576", {false, false, 1048567, 10}, "A1:A1048566"},
        {"A1048576:B1048576", {false, true, 1, 1}, "none"},
        {"B2:D4", {true, true, 3, 2}, "B2:F4"},
        {"B2:D4", {true, false, 2, 3}, "none"},
        {"B2:D4", {true, false, 1, 2}, "A2:B4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_after(c.before, c.edit), c.after)
            << c.before << (c.edit.insert ? " insert " : " delete ") << c.edit.first << "+" << c.edit.count;
}

TEST(ShiftSheetFeatures, DroppedRangesRemoveTheirFeature) {
    Sheet sheet = Sheet::make("S");
    sheet.validations.resize(2);
    sheet.validations[0].ranges = {range("A5:A10")};
    // One range of this pair lies wholly in the deleted rows and the other partly, so the
    // validation survives with a shorter list.
    sheet.validations[1].ranges = {range("A5:A10"), range("A3:A12")};
    sheet.edit_ranges.resize(1);
    sheet.edit_ranges[0].ranges = {range("C6:C7")};
    sheet.merges = {range("B2:C2"), range("B3:D3"), range("A6:A7")};
    sheet.autofilter.emplace();
    sheet.autofilter->range = range("E5:F9");
    sheet.print.print_area = range("A5:B10");
    // Deletes rows 5 to 10. A3:A12 keeps four of its ten rows and becomes A3:A6; the merges in
    // rows 2 and 3 are above the cut.
    apply(sheet, {false, false, 5, 6});
    ASSERT_EQ(sheet.validations.size(), 1u);
    EXPECT_EQ(sheet.validations[0].ranges, std::vector<RangeRef>{range("A3:A6")});
    EXPECT_TRUE(sheet.edit_ranges.empty());
    EXPECT_FALSE(sheet.autofilter);
    EXPECT_FALSE(sheet.print.print_area);
    EXPECT_EQ(sheet.merges, (std::vector<RangeRef>{range("B2:C2"), range("B3:D3")}));

    // Deleting column C leaves B2:C2 with one cell, which is no longer a merge and is dropped;
    // B3:D3 still has two cells.
    apply(sheet, {true, false, 3, 1});
    EXPECT_EQ(sheet.merges, std::vector<RangeRef>{range("B3:C3")});
}

// Gives the table one column entry for each sheet column of its range, named from Column1 up. The
// tests rely on this match between width and entries: B2:D10 has three.
Table table_on(const char* a1, bool header) {
    Table table;
    table.name = "T";
    table.range = range(a1);
    table.header_row = header;
    for (std::uint32_t col = table.range.start.col; col <= table.range.end.col; ++col)
        table.columns.emplace_back().name = "Column" + std::to_string(col - table.range.start.col + 1);
    return table;
}

TEST(ShiftSheetFeatures, TablesGainAndLoseColumns) {
    // A new table column appears when the insertion falls between two existing ones. At the
    // table's first column the whole table moves right, and just past its last column nothing
    // changes. New names continue the numbering, so two columns inserted at C become Column4 and
    // Column5, placed before Column2.
    const struct {
        LineEdit edit;
        const char* range;  // "none" when removed
        std::vector<std::string> columns;
    } cases[] = {
        {{true, true, 3, 1}, "B2:E10", {"Column1", "Column4", "Column2", "Column3"}},
        {{true, true, 3, 2}, "B2:F10", {"Column1", "Column4", "Column5", "Column2", "Column3"}},
        {{true, true, 2, 1}, "C2:E10", {"Column1", "Column2", "Column3"}},
        {{true, true, 5, 1}, "B2:D10", {"Column1", "Column2", "Column3"}},
        {{true, false, 3, 1}, "B2:C10", {"Column1", "Column3"}},
        {{true, false, 1, 2}, "A2:B10", {"Column2", "Column3"}},
        {{true, false, 2, 3}, "none", {}},
        {{false, true, 5, 2}, "B2:D12", {"Column1", "Column2", "Column3"}},
    };
    for (const auto& c : cases) {
        Sheet sheet = Sheet::make("S");
        sheet.tables.push_back(table_on("B2:D10", true));
        apply(sheet, c.edit);
        const std::string where = std::to_string(c.edit.first) + "+" + std::to_string(c.edit.count);
        if (std::string(c.range) == "none") {
            EXPECT_TRUE(sheet.tables.empty()) << where;
            // Nothing is left to index once the table is gone.
            continue;
        }
        ASSERT_EQ(sheet.tables.size(), 1u) << where;
        EXPECT_EQ(sheet.tables[0].range.a1(), c.range) << where;
        std::vector<std::string> names;
        for (const auto& column : sheet.tables[0].columns) names.push_back(column.name);
        EXPECT_EQ(names, c.columns) << where;
    }
}

TEST(ShiftSheetFeatures, NewColumnNamesSkipTakenOnes) {
    Table table = table_on("B2:D10", true);
    // Lower case on purpose: taken names are compared without regard to case, so Column4 is
    // skipped and the new column gets Column5.
    table.columns[2].name = "column4";
    sheet_cmd::shift_table_columns(table, 2, 1, true);
    EXPECT_EQ(table.columns[1].name, "Column5");
}

TEST(ShiftSheetFeatures, KeyedEntriesMoveOrDrop) {
    Sheet sheet = Sheet::make("S");
    auto& comments = sheet.comments.make_mut();
    // Keys are zero-based row and column, so {4, 0} is A5. An entry on the last row has nowhere to
    // go when a row is inserted above it.
    comments[CellRef{LAST_ROW, 0}].text = "last";
    comments[CellRef{4, 0}].text = "five";
    comments[CellRef{2, 0}].text = "three";
    sheet.hyperlinks.make_mut()[CellRef{LAST_ROW, 1}].target = "#A1";
    sheet.cell_pictures.make_mut()[CellRef{LAST_ROW, 2}] = orlith_core::Shared<orlith_model::cell::CellPicture>();
    sheet.rows.make_mut()[LAST_ROW].hidden = true;
    sheet.rows.make_mut()[4].hidden = true;
    sheet.sparklines.resize(2);
    sheet.sparklines[0].cell = cell("D6");
    sheet.sparklines[1].cell = cell("D1048576");

    // One row goes in before row 4: index 4 becomes 5, index 2 stays, and the entries on the last
    // row are dropped.
    apply(sheet, {false, true, 4, 1});
    EXPECT_EQ(sheet.comments->size(), 2u);
    EXPECT_EQ(sheet.comments->at(CellRef{5, 0}).text, "five");
    EXPECT_EQ(sheet.comments->at(CellRef{2, 0}).text, "three");
    EXPECT_TRUE(sheet.hyperlinks->empty());
    EXPECT_TRUE(sheet.cell_pictures->empty());
    EXPECT_EQ(sheet.rows->size(), 1u);
    EXPECT_TRUE(sheet.rows->at(5).hidden);
    EXPECT_EQ(sheet.sparklines[0].cell, cell("D7"));
    // Sparklines differ from the keyed entries: one that would be pushed off the sheet keeps its
    // address.
    EXPECT_EQ(sheet.sparklines[1].cell, cell("D1048576"));

    // Removes rows 6 to 8, which hold the comment moved to index 5 and the sparkline on D7. The
    // comment goes, the sparkline stays at its address.
    apply(sheet, {false, false, 6, 3});
    EXPECT_FALSE(sheet.comments->contains(CellRef{5, 0}));
    EXPECT_EQ(sheet.sparklines[0].cell, cell("D7"));
}

// Goes through RangeRef with equal corners, as first_cell does, so both sides of the comparison
// are printed in the same form.
std::string first_cell_of(const char* a1) { return RangeRef{range(a1).start, range(a1).start}.a1(); }

std::string first_cell(const orlith_model::features::CommentMap& comments) {
    if (comments.empty()) return "none";
    // The sheets tested hold one note at most, so the first entry is the note itself.
    const CellRef at = comments.begin()->first;
    return RangeRef{at, at}.a1();
}

TEST(ShiftCellFeatures, OnlyRangesWithinTheBandsLinesMove) {
    // A band in B5:B6 that shifts down affects ranges lying within column B: B1:B20 grows to
    // B1:B22, while A1:C20 reaches outside and stays. For a shift right the rows decide: C5:D6
    // moves, but C4:D6 also covers row 4 and stays. A move carries the range along with its block.
    const struct {
        const char* before;
        Edit edit;
        const char* after;
    } cases[] = {
        {"A1:C20", Edit::InsertCells{.range = range("B5:B6"), .shift_right = false}, "A1:C20"},
        {"B1:B20", Edit::InsertCells{.range = range("B5:B6"), .shift_right = false}, "B1:B22"},
        {"B7:B8", Edit::DeleteCells{.range = range("B5:B6"), .shift_left = false}, "B5:B6"},
        {"B5:B6", Edit::DeleteCells{.range = range("B5:B6"), .shift_left = false}, "none"},
        {"C5:D6", Edit::InsertCells{.range = range("B5:B6"), .shift_right = true}, "D5:E6"},
        {"C4:D6", Edit::InsertCells{.range = range("B5:B6"), .shift_right = true}, "C4:D6"},
        {"A1:B2", Edit::Move{.from = range("A1:B2"), .to = cell("E5")}, "E5:F6"},
    };
    for (const auto& c : cases) {
        Sheet sheet = Sheet::make("S");
        sheet.cond_formats.push_back({.ranges = {range(c.before)}, .rule = {}, .priority = 1, .stop_if_true = false});
        sheet.comments.make_mut()[range(c.before).start].text = "note";
        sheet_cmd::shift_cell_features(sheet, c.edit);
        const std::string after = sheet.cond_formats.empty() ? "none" : sheet.cond_formats[0].ranges[0].a1();
        EXPECT_EQ(after, c.after) << c.before;
        // The note sat on the range's first cell and stays on it.
        EXPECT_EQ(first_cell(*sheet.comments), after == "none" ? "none" : first_cell_of(c.after)) << c.before;
    }
}

// The band C1:C12 covers all the table's rows, 2 to 10, so the shift acts like inserting a column:
// the table widens to E and gains a fourth entry. Deleting its whole area then removes it.
TEST(ShiftCellFeatures, HorizontalShiftsOverWholeTablesMoveTheirColumns) {
    Sheet sheet = Sheet::make("S");
    sheet.tables.push_back(table_on("B2:D10", true));
    sheet_cmd::shift_cell_features(sheet, Edit::InsertCells{.range = range("C1:C12"), .shift_right = true});
    EXPECT_EQ(sheet.tables[0].range.a1(), "B2:E10");
    EXPECT_EQ(sheet.tables[0].columns.size(), 4u);
    sheet_cmd::shift_cell_features(sheet, Edit::DeleteCells{.range = range("B2:E10"), .shift_left = true});
    EXPECT_TRUE(sheet.tables.empty());
}

TEST(CheckTableShift, RefusesPartialShiftsOfATable) {
    const std::vector<Table> tables = {table_on("A1:C10", true)};
    // For the table on A1:C10, an upward deletion is allowed when it spans all three columns and
    // spares the header, or takes the table whole. A sideways shift must cover all ten rows, so
    // B1:B12 passes and B5:B6 does not. Bands beside or below the table move none of its cells,
    // and a whole-row insertion passes too.
    const struct {
        Edit edit;
        bool allowed;
    } cases[] = {
        {Edit::DeleteCells{.range = range("A1:C3"), .shift_left = false}, false},
        {Edit::DeleteCells{.range = range("A5:B6"), .shift_left = false}, false},
        {Edit::DeleteCells{.range = range("A1:C10"), .shift_left = false}, true},
        {Edit::DeleteCells{.range = range("A5:C6"), .shift_left = false}, true},
        {Edit::InsertCells{.range = range("B5:B6"), .shift_right = true}, false},
        {Edit::InsertCells{.range = range("E5:E6"), .shift_right = true}, true},
        {Edit::InsertCells{.range = range("A12:C12"), .shift_right = false}, true},
        {Edit::InsertCells{.range = range("B1:B12"), .shift_right = true}, true},
        {Edit::InsertLines{.at = 3, .count = 1, .cols = false}, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto result = sheet_cmd::check_table_shift(tables, cases[i].edit);
        EXPECT_EQ(bool(result), cases[i].allowed) << i;
        if (!result) {
            EXPECT_EQ(result.error().message(), sheet_cmd::TABLE_SHIFT_REFUSED) << i;
        }
    }
}

TEST(ShiftSheetFeatures, DrawingsFollowByTheirMode) {
    // Rows are 20 high and columns 64 wide by default.
    const struct {
        // At 50 high from the top of row 5, the drawing covers rows 5 and 6 and 10 of row 7. Two
        // rows inserted at row 6 stretch it to 50 + 40 = 90. Deleting rows 4 to 6 takes two
        // covered rows, leaving 10, and its corner lands on row 4, where the cut began. With
        // MoveOnly the same cut moves the corner but keeps the height.
        AnchorMode mode;
        LineEdit edit;
        CellRef cell;  // after
        float height;  // after; every drawing starts on B5 and is 100 wide, 50 high
    } cases[] = {
        {AnchorMode::Absolute, {false, true, 1, 3}, cell("B5"), 50},
        {AnchorMode::MoveOnly, {false, true, 1, 3}, cell("B8"), 50},
        {AnchorMode::MoveOnly, {false, false, 4, 3}, cell("B4"), 50},
        {AnchorMode::MoveAndSize, {false, true, 6, 2}, cell("B5"), 90},
        {AnchorMode::MoveAndSize, {false, true, 5, 2}, cell("B7"), 50},
        {AnchorMode::MoveAndSize, {false, false, 6, 1}, cell("B5"), 30},
        {AnchorMode::MoveAndSize, {false, false, 4, 3}, cell("B4"), 10},
        {AnchorMode::MoveAndSize, {true, true, 1, 1}, cell("C5"), 50},
    };
    for (const auto& c : cases) {
        Sheet sheet = Sheet::make("S");
        // Zero offsets put the corner exactly on the cell's corner, which the height sums rely on.
        Anchor anchor{.cell = cell("B5"), .dx = 0, .dy = 0, .width = 100, .height = 50, .mode = c.mode};
        sheet.images.push_back(
            {.id = 1, .anchor = anchor, .data = {}, .mime = "image/png", .alt = "", .kept_link = nullptr});
        apply(sheet, c.edit);
        const Anchor& got = sheet.images[0].anchor;
        const std::string where = std::to_string(int(c.mode)) + (c.edit.insert ? " insert " : " delete ") +
                                  std::to_string(c.edit.first) + "+" + std::to_string(c.edit.count);
        EXPECT_EQ(got.cell, c.cell) << where;
        EXPECT_FLOAT_EQ(got.height, c.height) << where;
        EXPECT_FLOAT_EQ(got.width, 100) << where;
    }
}

TEST(ShiftSheetFeatures, PivotReportsAndPrintTitlesFollowTheLines) {
    Sheet sheet = Sheet::make("S");
    sheet.pivots.resize(2);
    sheet.pivots[0].anchor = cell("A10");
    sheet.pivots[0].last_range = range("A10:D20");
    sheet.pivots[1].anchor = cell("F3");
    sheet.pivots[1].last_range = range("F3:G4");
    // Title rows and columns are zero-based and include both ends: rows 1 and 2, and column A.
    sheet.print.title_rows = std::pair(0u, 1u);
    sheet.print.title_cols = std::pair(0u, 0u);
    apply(sheet, {false, true, 1, 5});
    EXPECT_EQ(sheet.pivots[0].anchor, cell("A15"));
    EXPECT_EQ(a1_or_none(sheet.pivots[0].last_range), "A15:D25");
    EXPECT_EQ(sheet.print.title_rows, std::pair(5u, 6u));
    EXPECT_EQ(sheet.print.title_cols, std::pair(0u, 0u));

    // Pivot 1 had moved to F8:G9. Deleting rows 6 to 8 takes its first row, so the anchor falls to
    // the start of the cut, F6, and one row of the report remains. The title rows, by now 6 and 7,
    // are gone.
    apply(sheet, {false, false, 6, 3});
    EXPECT_EQ(sheet.pivots[1].anchor, cell("F6"));
    EXPECT_EQ(a1_or_none(sheet.pivots[1].last_range), "F6:G6");
    EXPECT_FALSE(sheet.print.title_rows);

    // This cut takes the rest of pivot 1's report, so its range is cleared, yet the anchor remains
    // on F6.
    apply(sheet, {false, false, 6, 5});
    EXPECT_EQ(sheet.pivots[1].anchor, cell("F6"));
    EXPECT_EQ(a1_or_none(sheet.pivots[1].last_range), "none");
    EXPECT_EQ(sheet.pivots[0].anchor, cell("A7"));
    EXPECT_EQ(a1_or_none(sheet.pivots[0].last_range), "A7:D17");
}

}  // namespace

namespace {

TEST(ShiftCellFeatures, ABlockMovedOntoANoteKeepsTheLaterSource) {
    Sheet sheet = Sheet::make("S");
    auto& comments = sheet.comments.make_mut();
    comments[cell("A1")].text = "moved";
    comments[cell("C3")].text = "resident";
    comments[cell("B2")].text = "also moved";
    // The block moves one down and one right, so A1's note lands on B2, whose own note has moved
    // off. That one heads for C3, where the resident note, later in cell order, is kept. Three
    // notes become two.
    sheet_cmd::shift_cell_features(sheet, Edit::Move{.from = range("A1:B2"), .to = cell("B2")});
    ASSERT_EQ(sheet.comments->size(), 2u);
    EXPECT_EQ(sheet.comments->at(cell("B2")).text, "moved");
    EXPECT_EQ(sheet.comments->at(cell("C3")).text, "resident");
}

}  // namespace
