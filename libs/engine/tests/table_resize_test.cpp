/*
 * Runs the `table.resize` command on a sales table and checks both its answer and the state it
 * leaves behind. The cases start from resize_session(), send a range through exec(), and then read
 * the table's range, its column names and the undo list back from the session. A refused resize
 * has to leave the range and the undo list as they were. The cases build new sessions because a
 * resize changes the table that the next case would start from.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "table_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::sales_book;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::features::TotalsFn;
using orlith_core::value::Value;

constexpr const char* HEADERS_MESSAGE =
    "error: The headers must remain in the same row, and the resulting table range must overlap the original table "
    "range.";

// Sales on A1:C10 of Sheet1 with "Qty" in D1 and E1 left empty; Amount sums in a totals row.
Session resize_session() {
    // D1 holds a header text ready for a widened range to pick up, while the empty E1 forces the
    // resize to make up a name.
    auto book = sales_book();
    auto& sheet = *book.sheet_mut(0);
    sheet.set_value(0, 3, Value::from("Qty"));
    // The Sum marks the Amount column, so a test can tell a column that was kept from one created
    // anew under the same name.
    sheet.tables[0].columns[2].totals = TotalsFn::Sum;
    return session_with(std::move(book));
}

std::string columns_of(const Session& session) {
    std::string out;
    for (const auto& column : sheet_at(session).tables[0].columns) out += (out.empty() ? "" : ",") + column.name;
    return out;
}

// Names come from the cells in the new header row: A1:E5 reads Qty from D1 and, finding E1 empty,
// names the fifth column Column5. B1:B9 drops the columns on both sides of Item.
TEST(TableResize, RebuildsColumnsFromTheNewHeaderRow) {
    const struct {
        json params;
        const char* range;
        const char* columns;
    } cases[] = {
        {{{"range", "A1:E5"}}, "A1:E5", "Region,Item,Amount,Qty,Column5"},
        {{{"range", "B1:B9"}}, "B1:B9", "Item"},
        {{{"range", "C1:D10"}, {"table", "SALES"}}, "C1:D10", "Amount,Qty"},
    };
    for (const auto& c : cases) {
        Session session = resize_session();
        ASSERT_EQ(exec(session, "table.resize", c.params), "null") << c.params;
        const auto& table = sheet_at(session).tables[0];
        EXPECT_EQ(table.range.a1(), c.range) << c.params;
        EXPECT_EQ(columns_of(session), c.columns) << c.params;
        // A resize is undone as one step, however many columns it adds or drops.
        EXPECT_EQ(session.active_doc()->undo.size(), 1u) << c.params;
    }
    // The empty header cell takes the new column's name.
    Session session = resize_session();
    ASSERT_EQ(exec(session, "table.resize", {{"range", "A1:E5"}}), "null");
    EXPECT_EQ(sheet_at(session).value(0, 4), Value::from("Column5"));
}

// The header cell now says "amount" while the column is still called "Amount". The match ignores
// case, so the column survives with its Sum, and the resize writes the column's own spelling back
// into C1.
TEST(TableResize, KeepsAColumnWhoseNameDiffersOnlyInCase) {
    Session session = resize_session();
    // Edits the workbook directly instead of through a command, so only the cell changes and the
    // table still holds the old column name.
    auto& sheet = *session.active_doc()->wb.make_mut().sheet_mut(0);
    sheet.set_value(0, 2, Value::from("amount"));
    ASSERT_EQ(exec(session, "table.resize", {{"range", "A1:C4"}}), "null");
    const auto& column = sheet_at(session).tables[0].columns[2];
    EXPECT_EQ(column.name, "Amount");
    EXPECT_EQ(column.totals, TotalsFn::Sum);
    EXPECT_EQ(sheet_at(session).value(0, 2), Value::from("Amount"));
}

// A2:C5 overlaps the table but moves the header row; E1:F5 keeps the row but shares no column with
// A:C. A range with a sheet prefix is answered as if `range` were missing.
TEST(TableResize, RefusesWithoutChangingTheTable) {
    const struct {
        json params;
        const char* active;
        std::string want;
    } cases[] = {
        {{{"range", "A2:C5"}}, "A1", HEADERS_MESSAGE},
        {{{"range", "E1:F5"}}, "A1", HEADERS_MESSAGE},
        {{{"range", "A1:C5"}, {"table", "nope"}}, "A1", "error: invalid parameters for `table.resize`: select a cell in a table"},
        {{{"range", "A1:C5"}}, "H20", "error: invalid parameters for `table.resize`: select a cell in a table"},
        {json::object(), "A1", "error: invalid parameters for `table.resize`: missing `range`"},
        {{{"range", "Sheet1!A1:C5"}}, "A1", "error: invalid parameters for `table.resize`: missing `range`"},
    };
    for (const auto& c : cases) {
        Session session = resize_session();
        // Without a `table` parameter the active cell picks the table, so H20, outside A1:C10,
        // finds none.
        session.active_doc()->sel.active = cell(c.active);
        EXPECT_EQ(exec(session, "table.resize", c.params), c.want) << c.params;
        EXPECT_EQ(sheet_at(session).tables[0].range.a1(), "A1:C10") << c.params;
        EXPECT_TRUE(session.active_doc()->undo.empty()) << c.params;
    }
}

}  // namespace
