/*
 * Drives the filter commands `data.filter`, `data.filterBy`, `data.clearFilter` and `data.reapply`
 * through a session and checks which rows end up hidden. Each test starts from the workbook of
 * block_to_row_20, in which the value n stands in row n, so a criterion translates directly into
 * row numbers. Rows and columns are zero-based where the model is touched directly, while ranges
 * and the text from hidden_rows count from 1. Tests that need a state no command has made edit the
 * workbook before the session takes it, or swap an edited copy into the open document.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "data_fixture.h"
#include "orlith_engine/cmd/data.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::column;
using orlith_engine::testing::exec;
using orlith_engine::testing::hidden_rows;
using orlith_engine::testing::range;
using orlith_engine::testing::session_at;
using orlith_engine::testing::sheet_at;
using orlith_model::features::FilterCriterion;
using orlith_model::features::Table;
using orlith_model::workbook::Workbook;

// Headers in A1:D1 over numbers down to row 20.
Workbook block_to_row_20() {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    for (const char* top : {"A1", "B1", "C1", "D1"}) {
        std::vector<std::string> cells{"head"};
        for (int n = 2; n <= 20; ++n) cells.push_back(std::to_string(n));
        column(sheet, top, cells);
    }
    return book;
}

// `row` is zero-based: hide(book, 24) shows up as "25" in hidden_rows.
void hide(Workbook& book, std::uint32_t row) { book.sheet_mut(0)->rows.make_mut()[row].hidden = true; }

TEST(Autofilter, HeaderSelectionFiltersTheBlockBelowIt) {
    // Without a `range` parameter the selected header row A1:D1 grows to the block A1:D20. A range
    // given in the parameters is taken as it is, so A1:D1 stays one row.
    for (const auto& [params, expected] : {std::pair{json::object(), R"({"filter":true,"range":"A1:D20"})"},
                                           std::pair{json{{"range", "A1:D1"}}, R"({"filter":true,"range":"A1:D1"})"}}) {
        Session session = session_at(block_to_row_20(), "A1");
        // The selection has to be the whole header row here; session_at was only given the cell
        // A1.
        session.active_doc()->sel.ranges = {range("A1:D1")};
        EXPECT_EQ(exec(session, "data.filter", params), expected);
        EXPECT_EQ(sheet_at(session).autofilter->criteria.size(), 0u);
    }
}

TEST(Autofilter, SwitchingOffShowsTheFilteredRowsOnly) {
    // With a criterion every hidden data row shows, hand-hidden ones too; without, none does.
    for (const bool with_criterion : {true, false}) {
        Workbook book = block_to_row_20();
        // Row 5, a data row inside A1:D20 that no criterion has hidden.
        hide(book, 4);
        hide(book, 24);  // outside the filter
        Session session = session_at(std::move(book), "B3");
        // From the single cell B3 the command finds the whole block around it, header included.
        ASSERT_EQ(exec(session, "data.filter"), R"({"filter":true,"range":"A1:D20"})");
        if (with_criterion) {
            ASSERT_EQ(exec(session, "data.filterBy", {{"column", "B"}, {"values", {"3"}}}), R"({"hiddenRows":19})");
        }
        // The same command run again removes the filter, and its answer then has no range.
        EXPECT_EQ(exec(session, "data.filter"), R"({"filter":false})");
        EXPECT_FALSE(sheet_at(session).autofilter.has_value());
        EXPECT_EQ(hidden_rows(sheet_at(session)), with_criterion ? "25" : "5,25");
    }
}

// Inside a table `data.filter` works on the table's filter buttons and answers null. The sheet's
// own filter over A1:D20 has to survive that.
TEST(Autofilter, InATableSwitchesItsButtonsAndKeepsTheSheetFilter) {
    Workbook book = block_to_row_20();
    auto& sheet = *book.sheet_mut(0);
    Table table;
    table.name = "Sales";
    table.range = range("F1:G5");
    table.header_row = true;
    table.filter_button = true;
    // A criterion on the table's first column, there so that the test can see it dropped when the
    // buttons go off.
    table.filter = {{0, FilterCriterion::Values{{"x"}, false}}};
    sheet.tables = {table};
    sheet.autofilter = orlith_model::features::AutoFilter{range("A1:D20"), {}};
    // Row 3 crosses both the table F1:G5 and the sheet filter A1:D20. It must still be hidden
    // after the table's buttons are switched off.
    hide(book, 2);
    Session session = session_at(std::move(book), "G3");
    EXPECT_EQ(exec(session, "data.filter"), "null");
    const auto& after = sheet_at(session);
    EXPECT_FALSE(after.tables[0].filter_button);
    EXPECT_TRUE(after.tables[0].filter.empty());
    EXPECT_TRUE(after.autofilter.has_value());
    EXPECT_EQ(hidden_rows(after), "3");
    EXPECT_EQ(exec(session, "data.filter"), "null");
    EXPECT_TRUE(sheet_at(session).tables[0].filter_button);
    EXPECT_TRUE(sheet_at(session).tables[0].filter.empty()) << "switched on again without its old criteria";
}

TEST(Autofilter, ClearShowsEveryDataRowAndReapplyReadsTheCellsAgain) {
    Workbook book = block_to_row_20();
    Session session = session_at(std::move(book), "A1");
    // The values 2 to 15 fail `> 15`, which are rows 2 to 15, so 14 rows are hidden and rows 16 to
    // 20 stay.
    ASSERT_EQ(exec(session, "data.filterBy", {{"column", "A"}, {"custom", {{"op", ">"}, {"value", "15"}}}}),
              R"({"hiddenRows":14})");

    // A value that now fails stays shown until the filter is reapplied.
    {
        // The edit is made on a copy that then replaces the document's workbook, so no command
        // runs that could filter again. Cell A20 goes from 20 to 1, which no longer passes.
        Workbook edited = *session.active_doc()->wb;
        edited.sheet_mut(0)->set_value(19, 0, orlith_core::value::Value::number(1));
        session.active_doc()->wb = orlith_engine::WorkbookHandle(std::move(edited));
    }
    EXPECT_EQ(hidden_rows(sheet_at(session)), "2,3,4,5,6,7,8,9,10,11,12,13,14,15");
    EXPECT_EQ(exec(session, "data.reapply"), "null");
    EXPECT_EQ(hidden_rows(sheet_at(session)), "2,3,4,5,6,7,8,9,10,11,12,13,14,15,20");

    EXPECT_EQ(exec(session, "data.clearFilter"), "null");
    EXPECT_EQ(hidden_rows(sheet_at(session)), "");
    // Clearing drops the criteria but keeps the filter itself, unlike switching it off with
    // `data.filter`.
    EXPECT_TRUE(sheet_at(session).autofilter->criteria.empty());

    // A row hidden by hand among the data rows shows too.
    {
        Workbook edited = *session.active_doc()->wb;
        hide(edited, 6);
        session.active_doc()->wb = orlith_engine::WorkbookHandle(std::move(edited));
    }
    // No criterion is left at this point, yet clearing still shows row 7. Switching the filter off
    // in the same state would leave such a row hidden.
    EXPECT_EQ(exec(session, "data.clearFilter"), "null");
    EXPECT_EQ(hidden_rows(sheet_at(session)), "");
}

// Filtering rewrites the row records: what they say besides `hidden`, inside the
// range and around it, stays through a filter and its clearing.
TEST(Autofilter, RowRecordsKeepTheirOtherSettings) {
    Workbook book = block_to_row_20();
    {
        // Index 3 is row 4 with the value 4, which fails `> 4`; index 4 is row 5 with the value 5,
        // which passes. Rows 2, 3 and 4 make the three hidden rows.
        auto& rows = book.sheet_mut(0)->rows.make_mut();
        rows[0].size = 40.0f;  // the header, above the data rows
        rows[3].size = 30.0f;  // hidden by the filter
        rows[4].outline = 1;  // shown by the filter
        rows[30].custom = true;  // below the range
    }
    const auto before = *book.sheet(0)->rows;
    Session session = session_at(std::move(book), "A1");
    ASSERT_EQ(exec(session, "data.filterBy", {{"column", "A"}, {"custom", {{"op", ">"}, {"value", "4"}}}}),
              R"({"hiddenRows":3})");
    EXPECT_EQ(sheet_at(session).rows->at(3).size, 30.0f);
    EXPECT_TRUE(sheet_at(session).rows->at(3).hidden);
    EXPECT_EQ(exec(session, "data.clearFilter"), "null");
    // The records are compared as a whole, so clearing must bring back the header's and row 31's
    // settings too, not just the `hidden` flags.
    EXPECT_EQ(*sheet_at(session).rows, before);
}

// With no filter on the sheet both commands answer null rather than an error, and the hand-hidden
// row 4 stays hidden, because there are no data rows to show.
TEST(Autofilter, WithoutAFilterClearAndReapplyChangeNothing) {
    Workbook book = block_to_row_20();
    hide(book, 3);
    Session session = session_at(std::move(book), "A1");
    EXPECT_EQ(exec(session, "data.clearFilter"), "null");
    EXPECT_EQ(exec(session, "data.reapply"), "null");
    EXPECT_EQ(hidden_rows(sheet_at(session)), "4");
}

}  // namespace
