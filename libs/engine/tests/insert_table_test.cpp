/*
 * Runs the insert-table command against workbooks built in memory and checks both its JSON reply
 * and the sheet it leaves behind. The helpers place values and formulas by A1 text; the finished
 * workbook then moves into a session with a chosen selection, the command runs by id through
 * `exec`, and the sheet is read back as text. The cell setup has to be complete before the session
 * takes the workbook. Later tests cover refusals, undo, the shift of references when a header row
 * is inserted, and the name check, which is called without a session.
 */
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_core/shared.h"
#include "orlith_engine/cmd/insert.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

namespace insert = orlith_engine::cmd::insert;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::selection::Selection;
using orlith_engine::testing::book_of;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::fill;
using orlith_engine::testing::range;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_engine::testing::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::CellPicture;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::Table;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;

// `cell` turns A1 text into zero-based indexes, so "A1" is row 0, column 0.
void put(Sheet& sheet, std::string_view a1, Value value) {
    const auto at = cell(a1);
    sheet.set_value(at.row, at.col, std::move(value));
}

// The caller supplies the result that goes with the formula; it is not worked out here. The text
// passed in starts with "=", while `formula.text()` gives it back without one, which is why
// `shown` adds it again.
void put_formula(Sheet& sheet, std::string_view a1, std::string_view text, Value value = {}) {
    const auto at = cell(a1);
    sheet.set_cell(at.row, at.col, Cell{std::move(value), FormulaRef(Formula::make(text)), 0});
}

// A cell as the tests read it: "=" and the formula text, else the value's text.
std::string shown(const Sheet& sheet, std::string_view a1) {
    const auto at = cell(a1);
    const Cell* c = sheet.cells.get(at.row, at.col);
    // No stored cell reads as "", so a position that was never written can be compared like the
    // others.
    if (c == nullptr) return "";
    return c->formula ? "=" + c->formula.text() : c->value.display();
}

// The comma is put before a name once `out` holds something, so three names A, A2 and A3 give
// "A,A2,A3" with no comma at either end.
std::string column_names(const Table& table) {
    std::string out;
    for (const auto& column : table.columns) out += (out.empty() ? "" : ",") + column.name;
    return out;
}

// Takes the workbook by value: a caller can pass a copy and use its own again for the next run, or
// move it in when it is needed once. The selection is what the command works from when the
// parameters name no range.
Session with_selection(Workbook book, std::string_view a1) {
    Session session = session_with(std::move(book));
    session.active_doc()->sel = Selection::at(cell(a1));
    return session;
}

// Without a header the block gains a row: A1:C3 becomes A1:C4 and the 9 in C3 lands in C4. With
// one, header cells are rewritten as unique text. Names are compared without case, so Name, name,
// empty, Name become Name, name2, Column3, Name3; the empty one is numbered by its position. In A,
// A2, A the last becomes A3 because A2 is taken. When "header" is absent the contents decide:
// texts over data count as a header, a number in the first row does not.
TEST(InsertTable, CreationCases) {
    const struct {
        const char* what;
        std::vector<std::pair<const char*, Value>> cells;
        const char* selected;
        json params;
        // Compared as exact text; the keys stand in alphabetical order because nlohmann's default
        // object is sorted.
        const char* result;
        const char* columns;
        std::vector<std::pair<const char*, const char*>> after;  // cells as `shown` gives them
    } cases[] = {
        {"no header: one inserted above",
         {{"A1", Value::number(1)}, {"C3", Value::number(9)}, {"B2", Value::from("x")}},
         "A1",
         {{"range", "A1:C3"}, {"header", false}},
         R"({"range":"A1:C4","table":"Table1"})",
         "Column1,Column2,Column3",
         {{"A1", "Column1"}, {"C1", "Column3"}, {"A2", "1"}, {"B3", "x"}, {"C4", "9"}}},
        {"repeated and empty headers",
         {{"A1", Value::from("Name")}, {"B1", Value::from("name")}, {"D1", Value::from("Name")}},
         "A1",
         {{"range", "A1:D2"}, {"header", true}},
         R"({"range":"A1:D2","table":"Table1"})",
         "Name,name2,Column3,Name3",
         {{"B1", "name2"}, {"C1", "Column3"}, {"D1", "Name3"}}},
        {"a counter skips a taken name",
         {{"A1", Value::from("A")}, {"B1", Value::from("A2")}, {"C1", Value::from("A")}},
         "A1",
         {{"range", "A1:C2"}, {"header", true}},
         R"({"range":"A1:C2","table":"Table1"})",
         "A,A2,A3",
         {{"C1", "A3"}}},
        {"a number header becomes text",
         {{"A1", Value::number(2020)}, {"B1", Value::boolean(true)}},
         "A1",
         {{"range", "A1:B3"}, {"header", true}},
         R"({"range":"A1:B3","table":"Table1"})",
         "2020,TRUE",
         {{"A1", "2020"}, {"B1", "TRUE"}}},
        {"one cell alone gets a header",
         {{"B2", Value::number(5)}},
         "B2",
         json::object(),
         R"({"range":"B2:B3","table":"Table1"})",
         "Column1",
         {{"B2", "Column1"}, {"B3", "5"}}},
        {"texts over data: the first row is the header",
         {{"A1", Value::from("Item")}, {"B1", Value::from("Cost")}, {"A2", Value::from("pen")}, {"B2", Value::number(2)}},
         "A1",
         {{"range", "A1:B2"}, {"style", "TableStyleLight9"}, {"name", "Costs"}},
         R"({"range":"A1:B2","table":"Costs"})",
         "Item,Cost",
         {{"A1", "Item"}, {"B2", "2"}}},
        {"a number in the first row: a header is inserted",
         {{"A1", Value::from("Item")}, {"B1", Value::number(3)}, {"A2", Value::from("pen")}},
         "A1",
         json::object(),
         R"({"range":"A1:B3","table":"Table1"})",
         "Column1,Column2",
         {{"A2", "Item"}, {"B2", "3"}}},
        {"a named one-cell range grows around that cell",
         {{"C5", Value::number(1)}, {"C6", Value::number(2)}, {"A1", Value::number(3)}},
         "A1",
         {{"range", "C5"}, {"header", true}},
         R"({"range":"C5:C6","table":"Table1"})",
         "1",
         {{"C5", "1"}}},
    };
    for (const auto& c : cases) {
        Workbook book = Workbook::make();
        for (const auto& [a1, value] : c.cells) put(*book.sheet_mut(0), a1, value);
        // Both ids must give the same outcome, and each starts from a fresh copy of `book`, so the
        // first run's table can't make the second one overlap.
        for (const char* id : {"insert.table", "home.formatAsTable"}) {
            Session run = with_selection(book, c.selected);
            ASSERT_EQ(exec(run, id, c.params), c.result) << c.what << " " << id;
            const Sheet& sheet = sheet_at(run);
            // This has to stop the test on failure, as `tables[0]` is read next.
            ASSERT_EQ(sheet.tables.size(), 1u) << c.what;
            EXPECT_EQ(column_names(sheet.tables[0]), c.columns) << c.what;
            for (const auto& [a1, text] : c.after) EXPECT_EQ(shown(sheet, a1), text) << c.what << " " << a1;
        }
    }
}

// A header must be plain text, so the formula is dropped and its stored result stays: =1+1 with
// the value 2 leaves "2".
TEST(InsertTable, HeaderFormulaBecomesItsValueText) {
    Workbook book = Workbook::make();
    put_formula(*book.sheet_mut(0), "A1", "=1+1", Value::number(2));
    put(*book.sheet_mut(0), "A2", Value::number(7));
    Session session = with_selection(std::move(book), "A1");
    ASSERT_EQ(exec(session, "insert.table", {{"range", "A1:A2"}, {"header", true}}),
              R"({"range":"A1:A2","table":"Table1"})");
    const Cell* header = sheet_at(session).cells.get(0, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(header->formula);
    EXPECT_EQ(header->value.display(), "2");
}

// Table names are unique across the workbook: Table1 sits on the second sheet, yet the new table
// on the first becomes Table2. The block is empty and "header" is absent, so a header row is
// inserted and A1:B2 grows to A1:B3. The existing table in column H lies outside the shifted
// columns and doesn't get in the way.
TEST(InsertTable, RecordIsAppendedWithTheDefaults) {
    Workbook book = book_of({"Sheet1", "Sheet2"});
    Table old;
    old.name = "Old";
    old.range = range("H1:H3");
    book.sheet_mut(0)->tables.push_back(old);
    book.sheet_mut(1)->tables.push_back([] {
        Table t;
        t.name = "Table1";
        t.range = range("A1:A2");
        return t;
    }());
    Session session = with_selection(std::move(book), "A1");
    ASSERT_EQ(exec(session, "insert.table", {{"range", "A1:B2"}}), R"({"range":"A1:B3","table":"Table2"})");
    const auto& tables = sheet_at(session).tables;
    ASSERT_EQ(tables.size(), 2u);
    const Table& made = tables.back();
    EXPECT_EQ(made.range, range("A1:B3"));
    EXPECT_EQ(made.style, "TableStyleMedium2");
    EXPECT_TRUE(made.header_row);
    EXPECT_FALSE(made.totals_row);
    EXPECT_TRUE(made.banded_rows);
    EXPECT_FALSE(made.banded_cols || made.first_col || made.last_col);
    EXPECT_TRUE(made.filter_button);
    EXPECT_TRUE(made.filter.empty());
    EXPECT_EQ(made.id, 1u);

    // The new table goes in one undo step labelled "Table", which leaves just the earlier one on
    // the sheet.
    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Table"})");
    EXPECT_EQ(sheet_at(session).tables.size(), 1u);
}

// A refused command must return its message and change nothing, neither the workbook nor the undo
// stack.
TEST(InsertTable, RefusalsLeaveDocumentAndHistoryAlone) {
    // Built anew for each case, so one setup can't leak into the next. Table1 on Sheet2 pushes the
    // default name to Table2, which the defined name TABLE2 then blocks: the clash ignores case,
    // counts even a name scoped to one sheet, and is refused instead of moving on to Table3.
    const auto base = [] {
        Workbook book = book_of({"Sheet1", "Sheet2"});
        fill(*book.sheet_mut(0), "A1:C5");
        Table other;
        other.name = "Table1";
        other.range = range("A1:B3");
        book.sheet_mut(1)->tables.push_back(other);
        return book;
    };
    const struct {
        const char* what;
        // A plain function pointer, so the setup lambdas can't capture anything; null means the
        // base workbook is used as it is.
        void (*setup)(Workbook&);
        const char* id;
        json params;
        const char* error;
    } cases[] = {
        {"overlap",
         [](Workbook& b) {
             // Shares the single cell C5 with A1:C5, which is enough to count as an overlap.
             Table t;
             t.name = "Near";
             t.range = range("C5:D9");
             b.sheet_mut(0)->tables.push_back(t);
         },
         "insert.table", {{"range", "A1:C5"}}, "A table can't overlap another table."},
        {"array formula",
         [](Workbook& b) {
             // The array is anchored at E5, above the requested B6:F9, and reaches into it with E6
             // alone. Touching part of an array is therefore enough for the refusal.
             Formula f = Formula::make("=A1:A2");
             f.array = range("E5:E6");
             b.sheet_mut(0)->set_cell(4, 4, Cell{Value::number(1), FormulaRef(std::move(f)), 0});
         },
         "insert.table", {{"range", "B6:F9"}}, "Multi-cell array formulas aren't allowed in tables."},
        {"too large", nullptr, "home.formatAsTable", {{"range", "A:AV"}},
         "invalid parameters for `insert.table`: range too large"},
        {"default name is a defined name",
         [](Workbook& b) { b.names.push_back(DefinedName{.name = "TABLE2", .scope = 1, .formula = "1", .comment = {}, .hidden = false}); },
         "insert.table", {{"range", "A1:C5"}}, "The name entered already exists. Enter a unique name."},
        {"a table of that name on another sheet", nullptr, "insert.table", {{"range", "A1:C5"}, {"name", "table1"}},
         "The name entered already exists. Enter a unique name."},
        {"invalid name", nullptr, "insert.table", {{"range", "A1:C5"}, {"name", "1a"}},
         "The name that you entered is not valid."},
        {"data on the last row",
         [](Workbook& b) { put(*b.sheet_mut(0), "B1048576", Value::from("end")); },
         "insert.table", {{"range", "A1:C5"}, {"header", false}},
         "To prevent possible loss of data, cells can't be pushed off the end of the worksheet."},
        {"a table below in the same columns",
         [](Workbook& b) {
             // Lies below the block and meets its columns in C alone. Moving A:C down one row
             // would pull that column out of line with D and E.
             Table t;
             t.name = "Below";
             t.range = range("C20:E30");
             b.sheet_mut(0)->tables.push_back(t);
         },
         "insert.table", {{"range", "A1:C5"}, {"header", false}},
         "This operation isn't allowed: it would shift cells in a table on your worksheet."},
        {"an array across the shifted columns",
         [](Workbook& b) {
             // The array covers C9:D9, but the shift would move columns A to C and leave D where
             // it is, splitting it.
             Formula f = Formula::make("=1");
             f.array = range("C9:D9");
             b.sheet_mut(0)->set_cell(8, 2, Cell{Value::number(1), FormulaRef(std::move(f)), 0});
         },
         "insert.table", {{"range", "A1:C5"}, {"header", false}}, "You can't change part of an array."},
        {"no such sheet", nullptr, "insert.table", {{"range", "A1:C5"}, {"sheet", 7}},
         "invalid parameters for `sheet`: no such sheet"},
    };
    // The "too large" case asks for A:AV, 48 whole columns or 50,331,648 cells. Its message names
    // `insert.table` even though the command was run as `home.formatAsTable`.
    for (const auto& c : cases) {
        Workbook book = base();
        if (c.setup) c.setup(book);
        Session session = with_selection(std::move(book), "A1");
        // Taken after the session is ready, so the comparison below covers the command alone.
        const auto before = session.active_doc()->wb;
        EXPECT_EQ(exec(session, c.id, c.params), std::string("error: ") + c.error) << c.what;
        // Compares the handle and not the contents, so even an identical copy put in its place
        // would fail.
        EXPECT_TRUE(session.active_doc()->wb.ptr_eq(before)) << c.what;
        EXPECT_TRUE(session.active_doc()->undo.empty()) << c.what;
    }
}

// A value on the last row blocks the shift, as the refusal cases show, but a cell with just a
// style doesn't. The block already ends at row 1048576, so the range in the reply stays the same
// size: the header takes row 1048575 and the 1 moves down to the last row.
TEST(InsertTable, StyleAloneOnTheLastRowMakesRoom) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    put(sheet, "A1048575", Value::number(1));
    // Rows count from zero here, so 1048575 is the sheet's last row, 1048576.
    sheet.set_style(1048575, 0, book.styles.derive(0, [](auto& style) { style.font.bold = true; }));
    Session session = with_selection(std::move(book), "A1");
    EXPECT_EQ(exec(session, "insert.table", {{"range", "A1048575:B1048576"}, {"header", false}}),
              R"({"range":"A1048575:B1048576","table":"Table1"})");
    EXPECT_EQ(shown(sheet_at(session), "A1048576"), "1");
}

// Inserting the header moves columns A and B down one row, and whatever refers to those cells has
// to follow. D1 itself stays while its text changes from A1+B3 to A2+B4; the formula in A9 both
// moves to A10 and is rewritten. References from another sheet and from a defined name are
// adjusted too.
TEST(InsertTable, InsertedHeaderMovesWhatReadsTheShiftedCells) {
    Workbook book = book_of({"Sheet1", "Sheet2"});
    Sheet& sheet = *book.sheet_mut(0);
    fill(sheet, "A1:B3");
    put_formula(sheet, "D1", "=A1+B3");
    put_formula(sheet, "A9", "=SUM(A1:A3)");
    put_formula(*book.sheet_mut(1), "A1", "=Sheet1!B2");
    book.names.push_back(DefinedName{.name = "First", .scope = std::nullopt, .formula = "Sheet1!$A$1", .comment = {}, .hidden = false});
    Formula array = Formula::make("=A1:B2");
    array.array = range("A20:B21");
    // Row 19, column 0 is A20, the top left cell of the array's range. It is looked up at row 20
    // after the shift.
    sheet.set_cell(19, 0, Cell{Value::number(1), FormulaRef(std::move(array)), 0});
    const auto picture = orlith_core::Shared<CellPicture>(CellPicture{{1, 2}, "image/png", ""});
    sheet.set_picture(1, 0, picture);  // A2
    // Shows that the shift is limited to the block's own columns: this picture stays in D2 while
    // the one in A2 moves to A3.
    sheet.set_picture(1, 3, picture);  // D2, outside the block's columns
    Session session = with_selection(std::move(book), "A1");

    ASSERT_EQ(exec(session, "insert.table", {{"range", "A1:B3"}, {"header", false}}),
              R"({"range":"A1:B4","table":"Table1"})");
    const Sheet& after = sheet_at(session);
    EXPECT_EQ(shown(after, "D1"), "=A2+B4");
    EXPECT_EQ(shown(after, "A10"), "=SUM(A2:A4)");
    EXPECT_EQ(shown(sheet_at(session, 1), "A1"), "=Sheet1!B3");
    EXPECT_EQ(session.active_doc()->wb->names[0].formula, "Sheet1!$A$2");
    const Cell* anchor = after.cells.get(20, 0);
    ASSERT_TRUE(anchor != nullptr && anchor->formula);
    EXPECT_EQ(anchor->formula.text(), "A2:B3");
    // An array formula carries its own range beside its text, and both have to move, or the anchor
    // would no longer match the area it fills.
    EXPECT_EQ(anchor->formula.array(), range("A21:B22"));
    EXPECT_TRUE(after.cell_pictures->contains(cell("A3")));
    EXPECT_FALSE(after.cell_pictures->contains(cell("A2")));
    EXPECT_TRUE(after.cell_pictures->contains(cell("D2")));
}

// A name that reads as a cell address is refused in either case, but just within the sheet's
// limits: xfd1048576 is the last cell, while A0, XFE1 and ABCD1 lie outside and are allowed. A
// backslash may start a name but not follow a letter, accented letters are accepted, and the lone
// byte \xff is refused as it is not valid UTF-8.
TEST(InsertTable, ValidTableNames) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"A1", false},   {"xfd1048576", false}, {"A0", true},   {"XFE1", true},  {"ABCD1", true},
        {"R2D2", true},  {"", false},           {"1a", false},  {"_x", true},    {"\\abc", true},
        {"a\\b", false}, {"a b", false},        {"a.b", true},  {"\u00c9t\u00e9", true}, {"x\u00b2", true},
        {"$A$1", false}, {"Sales_2024", true},  {"a-b", false}, {"\xff", false},
    };
    for (const auto& c : cases) EXPECT_EQ(insert::valid_table_name(c.text), c.valid) << c.text;
}

}  // namespace
