/*
 * Checks the lookups that insert commands use to turn JSON parameters and the current selection
 * into a table, a chart or a block of cells. Results are reduced to short strings, such as "1/0"
 * for sheet and item index or an error message, so tables of cases can be compared directly. Also
 * covered are copying parameters with one key changed and the error given when no document is
 * open.
 */
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
using orlith_engine::testing::fill;
using orlith_engine::testing::range;
using orlith_engine::testing::session_with;
using orlith_model::features::Chart;
using orlith_model::features::Table;
using orlith_model::workbook::Workbook;

Table table_at(std::string name, std::string_view a1) {
    Table table;
    table.name = std::move(name);
    table.range = range(a1);
    return table;
}

// The lookups are tested by id and list position, so the rest of the chart stays at its defaults.
Chart chart(std::uint32_t id) {
    Chart c;
    c.id = id;
    return c;
}

// Sheet1 holds Orders (A1:B3) and Spare (A1:A2, listed second); Data holds Sales.
Session tables_session() {
    Workbook book = book_of({"Sheet1", "Data"});
    // The two tables overlap on A1:A2, which makes list order decide between them.
    book.sheet_mut(0)->tables = {table_at("Orders", "A1:B3"), table_at("Spare", "A1:A2")};
    book.sheet_mut(1)->tables = {table_at("Sales", "C3:D9")};
    return session_with(std::move(book));
}

std::string found_table(const Session& session, const json& params) {
    const auto found = insert::find_table(session, params);
    if (!found) return "error: " + found.error().message();
    // Both numbers are zero-based positions: "1/0" is the first table on the second sheet.
    return std::to_string(found->sheet) + "/" + std::to_string(found->table);
}

// A name is searched for on all sheets and without regard to case, so "sales" is found on Data
// while Sheet1 is active. A "table" that is not text is treated as absent and the active cell
// decides: A2 lies in both Orders and Spare, and the earlier one wins.
TEST(InsertLookups, FindTableByNameOrUnderTheActiveCell) {
    const struct {
        const char* active;
        json params;
        const char* want;
    } cases[] = {
        {"B2", json::object(), "0/0"},  // the first table in list order
        {"C1", json::object(), "error: command `table` is not available right now: select a cell in a table"},
        {"C1", {{"table", "Nope"}}, "error: invalid parameters for `table`: no table named `Nope`"},
        {"C1", {{"table", "sales"}}, "1/0"},
        {"A2", {{"table", 3}}, "0/0"},
        {"C1", {{"table", 3}}, "error: command `table` is not available right now: select a cell in a table"},
    };
    for (const auto& c : cases) {
        Session session = tables_session();
        session.active_doc()->sel = Selection::at(cell(c.active));
        EXPECT_EQ(found_table(session, c.params), c.want) << c.active << " " << c.params.dump();
    }
}

std::string found_chart(const Session& session, const json& params) {
    const auto found = insert::find_chart(session, params);
    if (!found) return "error: " + found.error().message();
    return std::to_string(found->sheet) + "/" + std::to_string(found->chart);
}

// An id that can't be used, such as -1 or "7", falls back to the last chart in the list, whatever
// its id. Too large an id is capped instead: 4294967296 becomes 4294967295 and finds the second
// chart. An id that is usable but not on the active sheet is an error, as with 9, which is on
// Other.
TEST(InsertLookups, FindChartByIdElseTheLastOnTheActiveSheet) {
    Workbook book = book_of({"Sheet1", "Other"});
    book.sheet_mut(0)->charts = {chart(7), chart(4294967295u), chart(3)};
    book.sheet_mut(1)->charts = {chart(9)};
    Session session = session_with(std::move(book));
    const struct {
        json params;
        const char* want;
    } cases[] = {
        {json::object(), "0/2"},
        {{{"chart", 7}}, "0/0"},
        {{{"chart", 3.0}}, "0/2"},
        {{{"chart", -1}}, "0/2"},
        {{{"chart", "7"}}, "0/2"},
        {{{"chart", 4294967296u}}, "0/1"},
        {{{"chart", 9}}, "error: invalid parameters for `chart`: no such chart"},
    };
    for (const auto& c : cases) EXPECT_EQ(found_chart(session, c.params), c.want) << c.params.dump();

    // With Other active, id 7 is no longer found, so the search does not reach back to Sheet1.
    session.active_doc()->wb.make_mut().active_sheet = 1;
    EXPECT_EQ(found_chart(session, {{"chart", 7}}), "error: invalid parameters for `chart`: no such chart");
    // With no charts left there is no last one to fall back to, and the error is the same as for
    // an unknown id.
    session.active_doc()->wb.make_mut().sheet_mut(1)->charts.clear();
    EXPECT_EQ(found_chart(session, json::object()), "error: invalid parameters for `chart`: no such chart");
}

TEST(InsertLookups, BlockGrowsOneCellToItsRegion) {
    // Sheet1: A1:B3 and D5:E6 filled; Data: B2:C4 filled.
    Workbook book = book_of({"Sheet1", "Data"});
    // Blank cells separate the two filled blocks, so growing from one can't run into the other.
    fill(*book.sheet_mut(0), "A1:B3");
    fill(*book.sheet_mut(0), "D5:E6");
    fill(*book.sheet_mut(1), "B2:C4");
    // A range of several cells is taken as it stands, so C2:C3 stays; a single cell grows to the
    // filled block around it, and a lone blank such as G9 stays itself. In a selection of several
    // ranges the active one counts, but from a "range" parameter the first is used: "B1,E5" gives
    // A1:B3. A "range" that is not text gives way to "cell", then to the selection.
    const struct {
        const char* selection;  // ranges; the last one starts at the active cell
        json params;
        const char* want;
    } cases[] = {
        {"B2", json::object(), "A1:B3"},
        {"A1:A2", json::object(), "A1:A2"},
        {"D5:D6,A2", json::object(), "A1:B3"},
        {"A2,D5:D6", json::object(), "D5:D6"},
        {"G9", json::object(), "G9"},
        {"A1", {{"range", "E6"}}, "D5:E6"},
        {"A1", {{"range", "Data!C3"}}, "B2:C4"},
        {"A1", {{"range", "C2:C3"}}, "C2:C3"},
        {"A1", {{"range", "B1,E5"}}, "A1:B3"},
        {"A1", {{"range", 5}, {"cell", "D6"}}, "D5:E6"},
        {"E5", {{"range", nullptr}}, "D5:E6"},
        {"A1", {{"range", "nonsense"}}, "error: invalid parameters for `range`: not a range: `nonsense`"},
    };
    for (const auto& c : cases) {
        // The workbook is copied into each session, so every case starts from the same cells.
        Session session = session_with(book);
        Selection& sel = session.active_doc()->sel;
        sel.ranges.clear();
        std::string_view rest = c.selection;
        while (!rest.empty()) {
            const auto comma = rest.find(',');
            sel.ranges.push_back(range(rest.substr(0, comma)));
            rest = comma == std::string_view::npos ? "" : rest.substr(comma + 1);
        }
        // The active cell has to lie in the last range, as this is what selects it among several.
        sel.active = sel.ranges.back().start;
        const auto got = insert::block(session, c.params);
        EXPECT_EQ(got ? got->a1() : "error: " + got.error().message(), c.want) << c.selection << " " << c.params.dump();
    }
}

// The given parameters must stay unchanged. A base that is not an object, such as an array or
// null, is dropped and the result holds just the new key.
TEST(InsertLookups, WithCopiesAndSetsOneKey) {
    const json given = {{"type", "bar"}, {"range", "A1:B2"}};
    EXPECT_EQ(insert::with(given, "type", "auto"), json({{"type", "auto"}, {"range", "A1:B2"}}));
    EXPECT_EQ(given, json({{"type", "bar"}, {"range", "A1:B2"}}));
    EXPECT_EQ(insert::with(json::array({1}), "kind", "textBox"), json({{"kind", "textBox"}}));
    EXPECT_EQ(insert::with(json(), "type", nullptr), json({{"type", nullptr}}));
}

TEST(InsertLookups, NoDocumentIsNoWorkbook) {
    // A default session has no document, and the three lookups must report that instead of reading
    // a selection that isn't there.
    Session session;
    EXPECT_EQ(found_table(session, json::object()), "error: no workbook open");
    EXPECT_EQ(found_chart(session, json::object()), "error: no workbook open");
    const auto got = insert::block(session, json::object());
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message(), "no workbook open");
}

}  // namespace
