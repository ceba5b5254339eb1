/*
 * Checks sheet.moveColumns: which destinations it accepts, what it replies, and what travels with
 * the columns. The workbook from columns_a_to_g gives each column its own digit, so order can turn
 * the resulting layout into one short string. The `before` index is zero-based and refers to the
 * layout before the move, so a block moved to the right ends up its own width further left than
 * that index. A reply that reports success doesn't imply a change, which is why the undo list is
 * checked too.
 */
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/sheet.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_engine::testing::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::AnchorMode;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// Row 1 of A to G holds the letters' positions 1 to 7.
Workbook columns_a_to_g() {
    Workbook book = Workbook::make();
    for (std::uint32_t col = 0; col < 7; ++col) book.sheet_mut(0)->set_value(0, col, Value::number(col + 1));
    return book;
}

// Row 1 as read left to right: "1452367" after B:C went before F.
std::string order(const Session& session) {
    std::string text;
    for (std::uint32_t col = 0; col < 7; ++col) {
        const Cell* c = sheet_at(session).cells.get(0, col);
        // The dot keeps an empty column visible, so the text has seven characters for the seven
        // digits whatever went missing.
        text += c == nullptr ? "." : c->value.display();
    }
    return text;
}

TEST(MoveColumns, DestinationsAndResults) {
    // B:C covers indexes 1 and 2, so 1, 2 and 3 all leave it in place. For 5 the block goes before
    // F; taking out its two columns first shifts that spot to 5 - 2 = 3, hence D:E. Moving left
    // needs no such correction.
    const struct {
        const char* cols;
        // Must be a non-negative JSON integer: 5.0, "5" and -1 are all reported as missing.
        json before;
        std::string result;
        std::string order;
    } cases[] = {
        {"B:C", 1, R"({"cols":"B:C"})", "1234567"},
        {"B:C", 2, R"({"cols":"B:C"})", "1234567"},
        {"B:C", 3, R"({"cols":"B:C"})", "1234567"},
        {"B:C", 0, R"({"cols":"A:B"})", "2314567"},
        {"B:C", 4, R"({"cols":"C:D"})", "1423567"},
        {"B:C", 5, R"({"cols":"D:E"})", "1452367"},
        {"D:E", 1, R"({"cols":"B:C"})", "1452367"},
        {"B:C", 5.0, "error: invalid parameters for `sheet.moveColumns`: missing `before`", "1234567"},
        {"B:C", "5", "error: invalid parameters for `sheet.moveColumns`: missing `before`", "1234567"},
        {"B:C", -1, "error: invalid parameters for `sheet.moveColumns`: missing `before`", "1234567"},
        {"XFC:XFD", 0, "error: invalid parameters for `sheet.moveColumns`: the move is too close to the worksheet boundary",
         "1234567"},
        {"B:C", 16383, "error: invalid parameters for `sheet.moveColumns`: destination columns are outside the worksheet",
         "1234567"},
    };
    for (const auto& c : cases) {
        Session session = session_with(columns_a_to_g());
        const std::string label = std::string(c.cols) + " before " + c.before.dump();
        EXPECT_EQ(exec(session, "sheet.moveColumns", {{"cols", c.cols}, {"before", c.before}}), c.result) << label;
        EXPECT_EQ(order(session), c.order) << label;
        // A move that stays in place also replies with an object, so the order has to differ as
        // well before an undo entry is expected.
        const bool moved = c.result.front() == '{' && c.order != "1234567";
        EXPECT_EQ(session.active_doc()->undo.size(), moved ? 1u : 0u) << label;
    }
}

TEST(MoveColumns, AUsedRangeAtTheLastColumnRefusesEveryRealMove) {
    const std::string refused = "error: To prevent possible loss of data, columns cannot be shifted off of the worksheet.";
    Workbook book = columns_a_to_g();
    // The value sits in row 6 of the last column, outside all columns moved below. Even moving the
    // empty column K is refused.
    book.sheet_mut(0)->set_value(5, orlith_core::addr::MAX_COL, Value::number(9));
    Session session = session_with(std::move(book));
    EXPECT_EQ(exec(session, "sheet.moveColumns", {{"cols", "B:C"}, {"before", 5}}), refused);
    EXPECT_EQ(exec(session, "sheet.moveColumns", {{"cols", "K:K"}, {"before", 0}}), refused);
    // A destination inside the block itself moves nothing, so it succeeds despite the filled last
    // column.
    EXPECT_EQ(exec(session, "sheet.moveColumns", {{"cols", "B:C"}, {"before", 2}}), R"({"cols":"B:C"})");
    EXPECT_EQ(order(session), "1234567");
}

TEST(MoveColumns, EverythingOfTheColumnsTravels) {
    Workbook book = columns_a_to_g();
    Sheet& sheet = *book.sheet_mut(0);
    // The formula is in H5, outside the moved block, so only its reference may change: C1 becomes
    // E1.
    sheet.set_cell(4, 7, Cell{{}, FormulaRef(Formula::make("=C1*10")), 0});
    auto& cols = sheet.cols.make_mut();
    // Keyed by column index: B gets a width and C is hidden, to be found later at 3 and 4, the
    // indexes of D and E.
    cols[1].size = 30.0f;
    cols[2].hidden = true;
    // The charts are read back in this order. The absolute one stays at C3, and the other two
    // follow column C to E3.
    for (const AnchorMode mode : {AnchorMode::Absolute, AnchorMode::MoveOnly, AnchorMode::MoveAndSize}) {
        orlith_model::features::Chart chart;
        chart.anchor.cell = cell("C3");
        chart.anchor.mode = mode;
        sheet.charts.push_back(chart);
    }
    Session session = session_with(std::move(book));
    session.active_doc()->sel = orlith_engine::selection::Selection::at(cell("B7"));

    EXPECT_EQ(exec(session, "sheet.moveColumns", {{"cols", "B:C"}, {"before", 5}}), R"({"cols":"D:E"})");
    EXPECT_EQ(order(session), "1452367");
    const Sheet& moved = sheet_at(session);
    EXPECT_EQ(moved.cells.get(4, 7)->formula.text(), "E1*10");
    // The value 3 of C1 is now in E1, so the formula still gives 30.
    EXPECT_EQ(exec(session, "sheet.read", {{"range", "H5"}}), R"({"range":"H5","sheet":"Sheet1","values":[[30.0]]})");
    EXPECT_EQ(moved.cols->at(3).size, 30.0f);
    EXPECT_TRUE(moved.cols->at(4).hidden);
    // The column now at index 1 is the former D, which had no settings, so B's entry must be moved
    // and not copied.
    EXPECT_EQ(moved.cols->count(1), 0u);
    EXPECT_EQ(moved.charts[0].anchor.cell, cell("C3"));
    EXPECT_EQ(moved.charts[1].anchor.cell, cell("E3"));
    EXPECT_EQ(moved.charts[2].anchor.cell, cell("E3"));
    const auto& sel = session.active_doc()->sel;
    // The selection was the single cell B7. It grows to the whole moved block, while the active
    // cell keeps row 7 and goes to D7.
    EXPECT_EQ(sel.a1(), "D:E");
    EXPECT_EQ(sel.active, cell("D7"));
    EXPECT_EQ(sel.anchor, cell("D7"));

    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Move Columns"})");
    EXPECT_EQ(order(session), "1234567");
    // The sheet is fetched again, since `moved` was taken before the undo.
    EXPECT_EQ(sheet_at(session).cells.get(4, 7)->formula.text(), "C1*10");
}

}  // namespace
