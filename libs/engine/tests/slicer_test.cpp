/*
 * Runs the slicer commands against a small table and checks three results together: the slicer
 * stored on the sheet, the sheet's autofilter and the rows that end up hidden. Each test builds a
 * fresh workbook, wraps it in a session with a chosen active cell, sends commands by id with JSON
 * parameters and compares the returned text. Inserting creates just the slicer; a toggle then
 * records the selection and puts a matching criterion on the autofilter, which hides rows.
 * Toggling, clearing and deleting need a slicer on the sheet first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data_fixture.h"
#include "orlith_engine/cmd/slicer.h"

namespace {

namespace slicer = orlith_engine::cmd::slicer;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::cell;
using orlith_engine::testing::column;
using orlith_engine::testing::exec;
using orlith_engine::testing::hidden_rows;
using orlith_engine::testing::range;
using orlith_engine::testing::session_at;
using orlith_engine::testing::sheet_at;
using orlith_model::features::FilterCriterion;
using orlith_model::features::Table;
using orlith_model::workbook::Workbook;

using Selected = std::optional<std::vector<std::string>>;

// Table "Sales" over B2:D7: Region, Item and Units.
Workbook sales() {
    Workbook book = Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    // Data rows 3 to 7 spell the two regions in mixed case and leave B6 empty, so tests can show
    // that matching ignores case and that a blank is no item of its own.
    column(sheet, "B2", {"Region", "East", "west", "EAST", "", "West"});
    column(sheet, "C2", {"Item", "A", "B", "C", "A", "B"});
    column(sheet, "D2", {"Units", "1", "2", "3", "4", "5"});
    Table table;
    table.id = 1;
    table.name = "Sales";
    // The range includes the header row, and the column names below must follow the same order as
    // columns B, C and D.
    table.range = range("B2:D7");
    table.header_row = true;
    for (const char* name : {"Region", "Item", "Units"}) {
        orlith_model::features::TableColumn named;
        named.name = name;
        table.columns.push_back(named);
    }
    sheet.tables = {table};
    return book;
}

// Inserts from C3, which lies inside the table, so no `table` parameter is needed. Only the first
// ten characters of the reply are compared, which leaves the new id open.
Session with_slicer(std::string_view column_name, Workbook book = sales()) {
    Session session = session_at(std::move(book), "C3");
    EXPECT_EQ(exec(session, "insert.slicer", {{"column", column_name}}).substr(0, 10), R"({"slicer":)");
    return session;
}

// Reads the last slicer on the sheet, so at least one must exist. An empty optional means that
// every item is selected, while an optional holding an empty list means that none is.
const Selected& selected(const Session& session) { return sheet_at(session).slicers.back().selected; }

TEST(Slicer, InsertPlacesAndSizesThePanel) {
    // Out-of-range sizes are clamped, not refused: 0 and -3 columns become 1, 25 becomes 10, a
    // width of 20 becomes 60 and a height of 1e300 becomes 10000. Without `at` the panel goes to
    // F2, level with the table's top row and two columns right of its last column D.
    const struct {
        const char* id;
        json params;
        const char* at;
        float width, height;
        std::uint32_t columns;
        const char* caption;
    } cases[] = {
        {"insert.slicer", json::object(), "F2", 168, 200, 1, "Item"},
        {"table.insertSlicer", json::object(), "F2", 168, 200, 1, "Item"},
        {"insert.slicer", {{"columns", 0}}, "F2", 168, 200, 1, "Item"},
        {"insert.slicer", {{"columns", 25}}, "F2", 168, 200, 10, "Item"},
        {"insert.slicer", {{"columns", -3}}, "F2", 168, 200, 1, "Item"},
        {"insert.slicer", {{"width", 20}, {"height", 1e300}}, "F2", 60, 10000, 1, "Item"},
        {"insert.slicer", {{"column", "units"}, {"at", "H9"}, {"table", "SALES"}}, "H9", 168, 200, 1, "Units"},
    };
    for (const auto& c : cases) {
        // C5 lies in the Item column, which is therefore the column used when the parameters name
        // none.
        Session session = session_at(sales(), "C5");
        // The first slicer gets id 2 in a workbook whose table already holds id 1.
        EXPECT_EQ(exec(session, c.id, c.params), R"({"slicer":2})") << c.params.dump();
        const auto& sheet = sheet_at(session);
        ASSERT_EQ(sheet.slicers.size(), 1u);
        const auto& made = sheet.slicers[0];
        EXPECT_EQ(made.anchor.cell, cell(c.at)) << c.params.dump();
        EXPECT_EQ(made.anchor.dx, 4.0f);
        EXPECT_EQ(made.anchor.dy, 4.0f);
        EXPECT_EQ(made.anchor.width, c.width) << c.params.dump();
        EXPECT_EQ(made.anchor.height, c.height) << c.params.dump();
        EXPECT_EQ(made.anchor.mode, orlith_model::features::AnchorMode::MoveOnly);
        EXPECT_EQ(made.columns, c.columns) << c.params.dump();
        EXPECT_EQ(made.caption, c.caption);
        EXPECT_EQ(made.column, c.caption) << "the table's own spelling";
        EXPECT_EQ(made.table, "Sales");
        EXPECT_FALSE(made.selected.has_value());
        // Inserting alone must not start filtering; the autofilter appears with the first toggle.
        EXPECT_FALSE(sheet.autofilter.has_value());
    }
}

// Covers both ways to fail: no table or slicer to work on, and a bad parameter for a slicer that
// exists. The alias `table.insertSlicer` reports its errors under the name `insert.slicer`.
TEST(Slicer, RefusalsChangeNothing) {
    const struct {
        const char* active;
        const char* id;
        json params;
        const char* message;
    } cases[] = {
        {"C3", "insert.slicer", {{"column", "Nope"}},
         "invalid parameters for `insert.slicer`: table has no column `Nope`"},
        {"C3", "table.insertSlicer", {{"column", "Nope"}},
         "invalid parameters for `insert.slicer`: table has no column `Nope`"},
        {"A1", "insert.slicer", json::object(), "Select a cell inside a table first, or pass `table`."},
        {"C3", "insert.slicer", {{"table", "Other"}}, "Select a cell inside a table first, or pass `table`."},
        {"C3", "slicer.toggle", {{"value", "East"}}, "invalid parameters for `slicer`: no slicer on this sheet"},
        {"C3", "slicer.delete", json::object(), "invalid parameters for `slicer`: no slicer on this sheet"},
    };
    for (const auto& c : cases) {
        Session session = session_at(sales(), c.active);
        EXPECT_EQ(exec(session, c.id, c.params), std::string("error: ") + c.message) << c.id;
        EXPECT_TRUE(session.active_doc()->undo.empty());
    }
    Session session = with_slicer("Region");
    // Keeps a handle to the current workbook. The pointer comparison at the end is stricter than
    // comparing contents, since a refused command must not even replace the workbook with an equal
    // copy.
    const auto before = session.active_doc()->wb;
    EXPECT_EQ(exec(session, "slicer.toggle", {{"value", "South"}}),
              "error: invalid parameters for `slicer.toggle`: value is not in the column");
    EXPECT_EQ(exec(session, "slicer.toggle", json::object()),
              "error: invalid parameters for `slicer.toggle`: missing `value`");
    // An unknown slicer id gives the same message as a sheet that has no slicer at all.
    EXPECT_EQ(exec(session, "slicer.toggle", {{"slicer", 99}, {"value", "East"}}),
              "error: invalid parameters for `slicer`: no slicer on this sheet");
    EXPECT_TRUE(session.active_doc()->wb.ptr_eq(before));
}

TEST(Slicer, ItemsAreTheColumnsDistinctTextsInOrder) {
    const Workbook book = sales();
    // The five cells East, west, EAST, blank and West give two items: the first spelling met is
    // kept, later ones that differ in case are folded into it, and the blank is dropped.
    EXPECT_EQ(slicer::column_values(book, 0, "sales", "REGION"), (std::vector<std::string>{"East", "west"}));
    EXPECT_TRUE(slicer::column_values(book, 0, "Sales", "Nope").empty());
    // The workbook has no sheet at index 3, and that gives an empty list just as an unknown column
    // does.
    EXPECT_TRUE(slicer::column_values(book, 3, "Sales", "Region").empty());
    orlith_model::features::Slicer s;
    s.table = "Sales";
    s.column = "Item";
    // The selection is written in lower case to show that it still marks the item B.
    s.selected = std::vector<std::string>{"b"};
    using Items = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(slicer::slicer_items(book, 0, s), (Items{{"A", false}, {"B", true}, {"C", false}}));
    // With no selection stored, each item counts as selected.
    s.selected.reset();
    EXPECT_EQ(slicer::slicer_items(book, 0, s), (Items{{"A", true}, {"B", true}, {"C", true}}));
}

TEST(Slicer, SingleToggleFiltersThroughANewAutoFilter) {
    Session session = with_slicer("Region");
    EXPECT_EQ(exec(session, "slicer.toggle", {{"value", "east"}}), "null");
    // The selection keeps the spelling passed in, not the one in the cells.
    EXPECT_EQ(selected(session), (Selected{{"east"}}));
    ASSERT_TRUE(sheet_at(session).autofilter.has_value());
    EXPECT_EQ(sheet_at(session).autofilter->range.a1(), "B2:D7");
    // "east" matches East in row 3 and EAST in row 5, so rows 4, 6 and 7 are hidden, the blank
    // region in row 6 among them.
    EXPECT_EQ(hidden_rows(sheet_at(session)), "4,6,7");
    EXPECT_EQ(exec(session, "slicer.toggle", {{"value", "East"}}), "null");
    // Toggling the one selected item again goes back to no selection, which shows all rows, not to
    // an empty selection, which would hide them.
    EXPECT_EQ(selected(session), std::nullopt);
    EXPECT_EQ(hidden_rows(sheet_at(session)), "");
    EXPECT_EQ(session.active_doc()->undo.size(), 3u) << "insert and two toggles";
}

TEST(Slicer, MultiToggleAddsAndRemovesItems) {
    Session session = with_slicer("Item");
    EXPECT_EQ(exec(session, "slicer.toggle", {{"value", "A"}, {"multi", true}}), "null");
    // A multi toggle starts from all items selected, so the first one on A takes A out and leaves
    // B and C. Item A stands in rows 3 and 6, which are then hidden.
    EXPECT_EQ(selected(session), (Selected{{"B", "C"}}));
    EXPECT_EQ(hidden_rows(sheet_at(session)), "3,6");
    EXPECT_EQ(exec(session, "slicer.toggle", {{"value", "a"}, {"multi", true}}), "null");
    // Adding the last absent item makes the list complete, and a complete list is stored as no
    // selection.
    EXPECT_EQ(selected(session), std::nullopt) << "every item again";
    EXPECT_EQ(hidden_rows(sheet_at(session)), "");
    for (const char* item : {"A", "B", "C"}) exec(session, "slicer.toggle", {{"value", item}, {"multi", true}});
    // Removing the items one by one ends in an empty list that is still a selection, so all data
    // rows are hidden.
    EXPECT_EQ(selected(session), (Selected{std::vector<std::string>{}}));
    EXPECT_EQ(hidden_rows(sheet_at(session)), "3,4,5,6,7");
}

TEST(Slicer, ClearingAndDeletingKeepTheAutoFilter) {
    for (const char* id : {"slicer.selectAll", "slicer.clear"}) {
        Session session = with_slicer("Region");
        exec(session, "slicer.toggle", {{"value", "west"}});
        EXPECT_EQ(exec(session, id), "null");
        EXPECT_EQ(selected(session), std::nullopt);
        EXPECT_EQ(hidden_rows(sheet_at(session)), "");
        // Clearing removes the criterion but leaves the autofilter itself on the sheet.
        EXPECT_TRUE(sheet_at(session).autofilter->criteria.empty());
    }
    Session session = with_slicer("Region");
    exec(session, "slicer.toggle", {{"value", "west"}});
    exec(session, "data.filterBy", {{"column", "D"}, {"aboveAverage", false}});
    // Selecting west leaves rows 4 and 7. The units average 3, so the below-average filter leaves
    // rows 3 and 4. Only row 4 passes both.
    EXPECT_EQ(hidden_rows(sheet_at(session)), "3,5,6,7");
    EXPECT_EQ(exec(session, "slicer.delete"), "null");
    EXPECT_TRUE(sheet_at(session).slicers.empty());
    ASSERT_TRUE(sheet_at(session).autofilter.has_value());
    ASSERT_EQ(sheet_at(session).autofilter->criteria.size(), 1u);
    // Criteria are keyed by their offset from the filter's first column, so D in a range starting
    // at B is 2.
    EXPECT_EQ(sheet_at(session).autofilter->criteria[0].first, 2u) << "the Units criterion stays";
    // With the Region criterion gone, only the units 3, 4 and 5 are filtered out, and row 3 shows
    // again.
    EXPECT_EQ(hidden_rows(sheet_at(session)), "5,6,7");
}

TEST(Slicer, AColumnLeftOfTheFilterNeverTouchesAnotherColumnsCriterion) {
    Workbook book = sales();
    const FilterCriterion mine = FilterCriterion::Values{{"2"}, false};
    // The filter covers column D alone, so key 0 means Units here. Region in column B lies two
    // columns to the left and has no offset in this range.
    book.sheet_mut(0)->autofilter = orlith_model::features::AutoFilter{range("D2:D7"), {{0, mine}}};
    Session session = with_slicer("Region", std::move(book));
    const auto before = session.active_doc()->wb;
    for (const char* id : {"slicer.toggle", "slicer.selectAll", "slicer.clear"})
        EXPECT_EQ(exec(session, id, {{"value", "East"}}),
                  "error: The slicer's column isn't inside the sheet's filter range.")
            << id;
    EXPECT_TRUE(session.active_doc()->wb.ptr_eq(before));
    // Deleting still works when the column is outside the filter, and the criterion on D stays as
    // it was.
    EXPECT_EQ(exec(session, "slicer.delete"), "null");
    EXPECT_TRUE(sheet_at(session).slicers.empty());
    EXPECT_EQ(sheet_at(session).autofilter->criteria, (orlith_model::features::ColumnCriteria{{0, mine}}));
}

}  // namespace
