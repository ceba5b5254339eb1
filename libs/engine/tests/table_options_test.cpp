/*
 * Covers the commands that switch a table's options and fill its total row. The total row tests
 * run a list of steps on the Sales workbook and read row 11 back as text or as computed values,
 * including how data below the table makes way. Another test goes through refusals, which must
 * leave the document and the undo history as they were. The rest check the flags, the header row,
 * the repeated switch and the style name, along with the undo entries that belong to them.
 */
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/insert.h"
#include "table_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::range;
using orlith_engine::testing::sales_book;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_engine::testing::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::Table;
using orlith_model::features::TotalsFn;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

using Step = std::pair<const char*, json>;

// "=" and the formula text, else the value's text; "" for no cell.
std::string shown(const Sheet& sheet, std::string_view a1) {
    const auto at = cell(a1);
    // Asks for the cell itself and not its value, so that the formula text is at hand and a cell
    // that does not exist can be told from the rest.
    const Cell* c = sheet.cells.get(at.row, at.col);
    if (c == nullptr) return "";
    return c->formula ? "=" + c->formula.text() : c->value.display();
}

void put(Workbook& book, std::string_view a1, Value value) {
    const auto at = cell(a1);
    book.sheet_mut(0)->set_value(at.row, at.col, std::move(value));
}

// The second and third columns' names, in their header cells too.
void rename_columns(Workbook& book, const char* second, const char* third) {
    // Formulas refer to the names held by the table, while the sheet shows the header cells, so
    // both are changed together.
    auto& t = book.sheet_mut(0)->tables[0];
    t.columns[1].name = second;
    t.columns[2].name = third;
    put(book, "B1", Value::from(second));
    put(book, "C1", Value::from(third));
}

// The reference points into the current workbook. A command may put another workbook in its place,
// so call this again after each one. at(0) throws when the table is gone.
const Table& sales(const Session& session) { return sheet_at(session).tables.at(0); }

TEST(TableTotals, RowCellsFollowTheColumns) {
    // setup may be null and runs before the session exists, so it can prepare states that no
    // command in the steps makes. Functions are matched with their case, so "Average" falls back
    // to the sum, but columns are not, so "amount" finds Amount. The SUBTOTAL codes are those
    // above 100, which also leave out rows hidden by hand.
    const struct {
        const char* what;
        void (*setup)(Workbook&);
        std::vector<Step> steps;
        std::vector<const char*> row11;  // A11, B11, C11 after the steps
    } cases[] = {
        {"on: label and a sum in the last column", nullptr, {{"table.totalRow", {{"on", true}}}},
         {"Total", "", "=SUBTOTAL(109,Sales[Amount])"}},
        {"count is 103", nullptr,
         {{"table.totalRow", {{"on", true}}}, {"table.totalFunction", {{"column", "amount"}, {"function", "count"}}}},
         {"Total", "", "=SUBTOTAL(103,Sales[Amount])"}},
        {"countNums is 102", nullptr,
         {{"table.totalRow", {{"on", true}}}, {"table.totalFunction", {{"column", "Amount"}, {"function", "countNums"}}}},
         {"Total", "", "=SUBTOTAL(102,Sales[Amount])"}},
        {"letter case counts in the function: Average is a sum", nullptr,
         {{"table.totalRow", {{"on", true}}}, {"table.totalFunction", {{"column", "Amount"}, {"function", "Average"}}}},
         {"Total", "", "=SUBTOTAL(109,Sales[Amount])"}},
        {"none without a label empties, on the first column shows the label", nullptr,
         {{"table.totalRow", {{"on", true}}},
          {"table.totalFunction", {{"column", "Amount"}, {"function", "none"}}},
          {"table.totalFunction", {{"column", "Region"}, {"function", "none"}}}},
         {"Total", "", ""}},
        {"a function on the first column replaces its label", nullptr,
         {{"table.totalRow", {{"on", true}}}, {"table.totalFunction", {{"column", "Region"}, {"function", "max"}}}},
         {"=SUBTOTAL(104,Sales[Region])", "", "=SUBTOTAL(109,Sales[Amount])"}},
        {"set while hidden, shown when switched on", nullptr,
         {{"table.totalFunction", {{"column", "Item"}, {"function", "var"}}}, {"table.totalRow", {{"on", true}}}},
         {"Total", "=SUBTOTAL(110,Sales[Item])", "=SUBTOTAL(109,Sales[Amount])"}},
        {"off and on: functions back, label reset", nullptr,
         {{"table.totalRow", {{"on", true}}},
          {"table.totalFunction", {{"column", "Item"}, {"function", "stdDev"}}},
          {"table.totalFunction", {{"column", "Region"}, {"function", "none"}}},
          {"table.totalRow", {}},
          {"table.totalRow", {}}},
         {"Total", "=SUBTOTAL(107,Sales[Item])", "=SUBTOTAL(109,Sales[Amount])"}},
        {"a typed value in a plain total cell goes at the next rewrite", nullptr,
         {{"table.totalRow", {{"on", true}}},
          {"cell.set", {{"cell", "B11"}, {"value", "typed"}}},
          {"table.totalFunction", {{"column", "nothing"}, {"function", "sum"}}}},
         {"Total", "", "=SUBTOTAL(109,Sales[Amount])"}},
        {"a style-only row below is taken over",
         [](Workbook& b) { b.sheet_mut(0)->set_style(10, 1, b.styles.intern(orlith_model::style::Style{})); },
         {{"table.totalRow", {{"on", true}}}}, {"Total", "", "=SUBTOTAL(109,Sales[Amount])"}},
        {"names needing escapes still parse",
         [](Workbook& b) {
             // "#", "[" and "]" have a meaning inside a table reference, so each needs an
             // apostrophe in front: "Q1 [est]" becomes Q1 '[est'].
             rename_columns(b, "#Items", "Q1 [est]");
             // Sets a function on the second column in advance, so that both escaped names turn up
             // in the total row.
             b.sheet_mut(0)->tables[0].columns[1].totals = TotalsFn::Count;
         },
         {{"table.totalRow", {{"on", true}}}},
         {"Total", "=SUBTOTAL(103,Sales['#Items])", "=SUBTOTAL(109,Sales[Q1 '[est']])"}},
        {"custom: a stored cell stays, else its formula text",
         [](Workbook& b) {
             // A custom column with no stored cell takes its formula from totals_label. The text
             // for Item parses and becomes a formula, while "SUM(" does not parse and leaves C11
             // empty.
             auto& t = b.sheet_mut(0)->tables[0];
             t.columns[1].totals = TotalsFn::Custom;
             t.columns[1].totals_label = "COUNTA(Sales[Item])";
             t.columns[2].totals = TotalsFn::Custom;
             t.columns[2].totals_label = "SUM(";
         },
         {{"table.totalRow", {{"on", true}}}}, {"Total", "=COUNTA(Sales[Item])", ""}},
        {"custom: a stored cell survives a rewrite",
         [](Workbook& b) { b.sheet_mut(0)->tables[0].columns[2].totals = TotalsFn::Custom; },
         {{"table.totalRow", {{"on", true}}},
          {"cell.set", {{"cell", "C11"}, {"value", "=1+1"}}},
          {"table.totalFunction", {{"column", "Item"}, {"function", "max"}}}},
         {"Total", "=SUBTOTAL(104,Sales[Item])", "=1+1"}},
    };
    // Two cases differ only in who owns the cell. Text typed into B11, a column without a
    // function, is gone after the next table.totalFunction, even one that names no existing
    // column, because the whole row is written again. "=1+1" in a custom column stays. Likewise,
    // switching the row off and on keeps the functions but brings back the label Total.
    for (const auto& c : cases) {
        Workbook book = sales_book();
        if (c.setup) c.setup(book);
        Session session = session_with(std::move(book));
        for (const auto& [id, params] : c.steps)
            EXPECT_FALSE(exec(session, id, params).starts_with("error")) << c.what << ": " << id;
        const Sheet& sheet = sheet_at(session);
        EXPECT_EQ(shown(sheet, "A11"), c.row11[0]) << c.what;
        EXPECT_EQ(shown(sheet, "B11"), c.row11[1]) << c.what;
        EXPECT_EQ(shown(sheet, "C11"), c.row11[2]) << c.what;
        // In each case the row is shown at the end, so the table has grown by exactly one row,
        // from C10 to C11.
        EXPECT_EQ(sales(session).range, range("A1:C11")) << c.what;
        for (const char* a1 : {"B11", "C11"}) {
            const auto at = cell(a1);
            const Cell* total = sheet.cells.get(at.row, at.col);
            if (total && total->formula) {
                // Comparing text alone would accept a formula that cannot be parsed, so the parsed
                // tree has to exist as well. This matters most for the escaped names.
                EXPECT_TRUE(total->formula.tree().has_value()) << c.what << " " << total->formula.text();
            }
        }
    }
}

TEST(TableTotals, ValuesAreComputed) {
    Workbook book = sales_book();
    rename_columns(book, "Item", "Q1 [est]");
    Session session = session_with(std::move(book));
    ASSERT_EQ(exec(session, "table.totalRow", {{"on", true}}), "null");
    // Amounts 2 to 10 add up to 54, and the count below sees the nine data rows.
    EXPECT_EQ(sheet_at(session).value(10, 2), Value::number(54));
    // The parameter carries the plain column name without apostrophes, in another case; escapes
    // belong only in formula text.
    ASSERT_EQ(exec(session, "table.totalFunction", {{"column", "q1 [est]"}, {"function", "count"}}), "null");
    EXPECT_EQ(sheet_at(session).value(10, 2), Value::number(9));
}

// The only column is first and last at once. The first column's label wins over the last column's
// sum, so no function is set.
TEST(TableTotals, OneColumnTableGetsOnlyTheLabel) {
    Workbook book = orlith_engine::testing::book_of({"Sheet1"});
    Table t = orlith_engine::testing::sales_table("A1:A5");
    t.columns.resize(1);
    book.sheet_mut(0)->tables.push_back(t);
    Session session = session_with(std::move(book));
    ASSERT_EQ(exec(session, "table.totalRow", {{"on", true}}), "null");
    EXPECT_EQ(shown(sheet_at(session), "A6"), "Total");
    EXPECT_EQ(sales(session).columns[0].totals, TotalsFn::None);
}

// Only cells under the table's own columns move. C11 and C12 go down one row and the formula on
// Sheet2 follows them, while D11 beside the table stays where it is.
TEST(TableTotals, DataBelowIsMovedDownNotLost) {
    Workbook book = sales_book();
    put(book, "C11", Value::number(7));
    put(book, "C12", Value::number(8));
    put(book, "D11", Value::from("beside"));
    book.sheet_mut(1)->set_cell(0, 0, Cell{{}, FormulaRef(Formula::make("Sheet1!C11+Sheet1!C12")), 0});
    Session session = session_with(std::move(book));
    ASSERT_EQ(exec(session, "table.totalRow", {{"on", true}}), "null");
    const Sheet& sheet = sheet_at(session);
    EXPECT_EQ(shown(sheet, "C11"), "=SUBTOTAL(109,Sales[Amount])");
    EXPECT_EQ(shown(sheet, "C12"), "7");
    EXPECT_EQ(shown(sheet, "C13"), "8");
    EXPECT_EQ(shown(sheet, "D11"), "beside");
    EXPECT_EQ(shown(sheet_at(session, 1), "A1"), "=Sheet1!C12+Sheet1!C13");

    ASSERT_EQ(exec(session, "table.totalRow", {{"on", false}}), "null");
    // Switching the row off leaves C11 empty: the 7 that was moved to C12 does not come back up.
    EXPECT_EQ(shown(sheet_at(session), "C11"), "");
    EXPECT_EQ(sales(session).range, range("A1:C10"));
}

// Every case must give its message, keep the same workbook object and add no undo entry, so the
// checks have to be made before anything is changed.
TEST(TableTotals, RefusalsLeaveTheDocument) {
    const struct {
        const char* what;
        void (*setup)(Workbook&);
        const char* id;
        json params;
        const char* error;
    } cases[] = {
        {"table on the last row", [](Workbook& b) { b.sheet_mut(0)->tables[0].range = range("A1:C1048576"); },
         "table.totalRow", {{"on", true}}, "There's no room below the table for the total row."},
        {"data below would push cells off the sheet",
         [](Workbook& b) {
             // The value in A11 means the cells below must move down, and the one in the sheet's
             // last row has nowhere to go.
             put(b, "A11", Value::number(1));
             put(b, "B1048576", Value::number(1));
         },
         "table.totalRow", {{"on", true}},
         "To prevent possible loss of data, cells can't be pushed off the end of the worksheet."},
        {"data below would move another table",
         [](Workbook& b) {
             // Again A11 forces a shift, but now the table in B20:C30 lies in the columns that
             // would move.
             put(b, "A11", Value::number(1));
             Table below = orlith_engine::testing::sales_table("B20:C30");
             below.name = "Below";
             b.sheet_mut(0)->tables.push_back(below);
         },
         "table.totalRow", {{"on", true}}, "This operation isn't allowed: it would shift cells in a table on your worksheet."},
        {"no column", nullptr, "table.totalFunction", {{"function", "sum"}},
         "invalid parameters for `table.totalFunction`: missing `column`"},
        {"unknown table", nullptr, "table.bandedRows", {{"table", "Nope"}},
         "invalid parameters for `table`: no table named `Nope`"},
    };
    for (const auto& c : cases) {
        Workbook book = sales_book();
        if (c.setup) c.setup(book);
        Session session = session_with(std::move(book));
        const auto before = session.active_doc()->wb;
        EXPECT_EQ(exec(session, c.id, c.params), std::string("error: ") + c.error) << c.what;
        EXPECT_TRUE(session.active_doc()->wb.ptr_eq(before)) << c.what;
        EXPECT_TRUE(session.active_doc()->undo.empty()) << c.what;
    }
}

TEST(TableOptions, FlagsSetOrToggle) {
    // Each flag is a pointer to a member of Table, so one loop can read any of them. Only a real
    // boolean in "on" sets the flag; "yes", 1 or nothing at all toggles it. That is why "yes"
    // turns the banding off: the fixture starts with it on. table.headerRow is checked through
    // filter_button, not header_row.
    const struct {
        const char* id;
        json params;
        bool Table::*flag;
        bool expected;  // from the fixture's value
        const char* label;
    } cases[] = {
        {"table.bandedRows", {{"on", "yes"}}, &Table::banded_rows, false, "Banded Rows"},
        {"table.bandedRows", {{"on", true}}, &Table::banded_rows, true, "Banded Rows"},
        {"table.bandedColumns", json::object(), &Table::banded_cols, true, "Banded Columns"},
        {"table.firstColumn", {{"on", true}}, &Table::first_col, true, "First Column"},
        {"table.lastColumn", {{"on", false}}, &Table::last_col, false, "Last Column"},
        {"table.lastColumn", {{"on", 1}}, &Table::last_col, true, "Last Column"},
        {"table.headerRow", {{"on", false}}, &Table::filter_button, false, "Header Row"},
        {"table.totalRow", {{"on", true}}, &Table::totals_row, true, "Total Row"},
    };
    for (const auto& c : cases) {
        // Every case gets a fresh session, so toggles start from the fixture's values and the undo
        // count starts at zero.
        Session session = session_with(sales_book());
        EXPECT_EQ(exec(session, c.id, c.params), "null") << c.id;
        EXPECT_EQ(sales(session).*c.flag, c.expected) << c.id << " " << c.params.dump();
        // Setting the value the table has already is no change and no history entry.
        const bool changed = orlith_engine::testing::sales_table().*c.flag != c.expected;
        // Banded rows set to true and last column set to false match the fixture already, so those
        // two cases expect an empty history.
        ASSERT_EQ(session.docs[0].undo.size(), changed ? 1U : 0U) << c.id << " " << c.params.dump();
        if (changed) {
            EXPECT_EQ(session.docs[0].undo.back().label, c.label);
        }
    }
}

TEST(TableOptions, HeaderRowOffDropsCriteriaButKeepsTheRow) {
    Workbook book = sales_book();
    // One blank criterion is enough here, since the test only asks whether the list is empty.
    book.sheet_mut(0)->tables[0].filter.push_back({});
    // Index 4 is sheet row 5, hidden as a filter would leave it. It must still be hidden after
    // both commands, although the criteria are gone.
    book.sheet_mut(0)->rows.make_mut()[4].hidden = true;
    Session session = session_with(std::move(book));
    ASSERT_EQ(exec(session, "table.headerRow", {{"on", false}}), "null");
    EXPECT_TRUE(sales(session).filter.empty());
    // The command turns off the filter buttons only: the first row still counts as the header and
    // the range does not shrink.
    EXPECT_TRUE(sales(session).header_row);
    EXPECT_EQ(sales(session).range, range("A1:C10"));
    // Without "on" the command toggles, so the buttons return, but the dropped criteria do not.
    ASSERT_EQ(exec(session, "table.headerRow", {}), "null");
    EXPECT_TRUE(sales(session).filter_button);
    EXPECT_TRUE(sales(session).filter.empty());
    EXPECT_TRUE(sheet_at(session).is_row_hidden(4));
}

TEST(TableOptions, ShownTotalRowOnAgainChangesNothing) {
    Session session = session_with(sales_book());
    ASSERT_EQ(exec(session, "table.totalRow", {{"on", true}}), "null");
    const auto before = session.active_doc()->wb;
    EXPECT_EQ(exec(session, "table.totalRow", {{"on", true}}), "null");
    // The same workbook object and a single undo entry show that the second call wrote nothing, so
    // no second total row was added below the first.
    EXPECT_TRUE(session.active_doc()->wb.ptr_eq(before));
    EXPECT_EQ(session.docs[0].undo.size(), 1U);
    EXPECT_EQ(shown(sheet_at(session), "A11"), "Total");
}

TEST(TableOptions, StyleNames) {
    // A style that is not text gives TableStyleMedium2, and a text is stored as it is, even a name
    // like "Fancy". The first case stores the style the fixture already has and still gets an undo
    // entry, unlike the flags above.
    const struct {
        json style;
        const char* stored;
    } cases[] = {{5, "TableStyleMedium2"}, {"Fancy", "Fancy"}, {"TableStyleLight9", "TableStyleLight9"}};
    for (const auto& c : cases) {
        Session session = session_with(sales_book());
        ASSERT_EQ(exec(session, "table.style", {{"style", c.style}}), "null");
        EXPECT_EQ(sales(session).style, c.stored);
        EXPECT_EQ(session.docs[0].undo.back().label, "Table Styles");
    }
}

}  // namespace
