/*
 * Pins down what data.subtotal writes, for a header row followed by rows with keys in column A or
 * B and amounts in column C. Each test builds a session with book or by hand, runs the command
 * through exec, and reads single cells back with input, shown and bold, and the outline levels
 * with grouped_rows. The tests go from the plain layout through the parameter forms to a refusal,
 * the undo history and a failure halfway through.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data_fixture.h"
#include "orlith_engine/display.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
namespace testing = orlith_engine::testing;

// Three runs: East in rows 2 and 3, West in rows 4 to 6, North in row 7. The amounts beside them
// are 1, 2, 4, 8, 16 and 32.
const std::vector<std::string> REGIONS = {"Region", "East", "East", "West", "West", "West", "North"};

// Column A as given, column C "Amount" over 1, 2, 4, ... beside it; `texts`
// are cells of A that hold their digits as text.
Session book(const std::vector<std::string>& a, const std::vector<std::string>& b = {},
             const std::vector<std::string_view>& texts = {}) {
    auto wb = orlith_model::workbook::Workbook::make();
    auto& sheet = *wb.sheet_mut(0);
    std::vector<std::string> c = {"Amount"};
    // Powers of two give every set of rows its own sum, so a wrong total also tells which rows
    // went into it.
    for (std::size_t i = 1; i < a.size(); ++i) c.push_back(std::to_string(1 << (i - 1)));
    testing::column(sheet, "A1", a);
    testing::column(sheet, "B1", b);
    testing::column(sheet, "C1", c);
    for (const std::string_view at : texts) {
        const auto cell = testing::cell(at);
        // Replaces the value with its own displayed text, so a numeric 1 becomes the text 1 and
        // looks the same.
        sheet.set_value(cell.row, cell.col, orlith_core::value::Value::from(sheet.value(cell.row, cell.col).display()));
    }
    return testing::session_at(std::move(wb), "A1");
}

// What the cell editor shows: the formula, else the value.
std::string input(const Session& session, std::string_view a1) {
    const auto at = testing::cell(a1);
    const auto& doc = *session.active_doc();
    return orlith_engine::display::edit_text(*doc.wb, testing::sheet_at(session), at.row, at.col);
}

// Reads the stored value, so a formula cell gives its result here where input gives the formula.
std::string shown(const Session& session, std::string_view a1) {
    const auto at = testing::cell(a1);
    return testing::sheet_at(session).value(at.row, at.col).display();
}

bool bold(const Session& session, std::string_view a1) {
    const auto at = testing::cell(a1);
    const auto& doc = *session.active_doc();
    return doc.wb->styles.get(testing::sheet_at(session).style_id(at.row, at.col)).font.bold;
}

// Lists rows with an outline level as row:level, counting rows from 1, so index 1 at level 1
// becomes "2:1". Ungrouped rows are left out, and a sheet without groups gives an empty string.
std::string grouped_rows(const Session& session) {
    std::string out;
    for (const auto& [row, info] : *testing::sheet_at(session).rows)
        if (info.outline > 0) out += (out.empty() ? "" : ",") + std::to_string(row + 1) + ":" +
                                     std::to_string(info.outline);
    return out;
}

TEST(Subtotal, OneSummaryRowUnderEveryRun) {
    Session session = book(REGIONS);
    EXPECT_EQ(testing::exec(session, "data.subtotal", {{"range", "A1:C7"}, {"groupBy", "A"}, {"columns", {"C"}}}),
              R"({"groups":3})");
    // Each summary row pushes the later runs down: East keeps rows 2 and 3 with its total in 4,
    // West moves to 5 to 7 with its total in 8, North to 9 with its total in 10, and the grand
    // total lands in 11.
    const std::pair<std::string_view, std::string_view> cells[] = {
        {"A4", "East Total"},         {"C4", "=SUBTOTAL(9,C2:C3)"},  {"A8", "West Total"},
        {"C8", "=SUBTOTAL(9,C5:C7)"}, {"A10", "North Total"},        {"C10", "=SUBTOTAL(9,C9)"},
        {"A11", "Grand Total"},       {"C11", "=SUBTOTAL(9,C2:C10)"}, {"A9", "North"},
    };
    for (const auto& [at, want] : cells) EXPECT_EQ(input(session, at), want) << at;
    // C8 is 4 + 8 + 16 = 28. C11 spans the three group totals too, but SUBTOTAL skips cells that
    // hold SUBTOTAL themselves, so it gives 63 and not 126.
    const std::pair<std::string_view, std::string_view> values[] = {
        {"C4", "3"}, {"C8", "28"}, {"C10", "32"}, {"C11", "63"}};
    for (const auto& [at, want] : values) EXPECT_EQ(shown(session, at), want) << at;
    // Bold covers the group's summary row even where the cell is empty, as in B8; the grand total
    // row is not bold.
    for (const std::string_view at : {"A4", "C4", "B8", "C10"}) EXPECT_TRUE(bold(session, at)) << at;
    for (const std::string_view at : {"A3", "A11", "C11"}) EXPECT_FALSE(bold(session, at)) << at;
    EXPECT_EQ(grouped_rows(session), "2:1,3:1,5:1,6:1,7:1,9:1");
}

// One parameter form: the keys for column A, the command's parameters, and what the cell editor
// must show in chosen cells afterwards.
struct Variant {
    std::string_view name;
    std::vector<std::string> a;
    json params;
    std::vector<std::pair<std::string_view, std::string_view>> cells;
    std::vector<std::string_view> texts = {};
};

TEST(Subtotal, Variants) {
    // In the first case A5 holds the text 1 under the number 1, and both fall into one run with
    // its total in row 8. An unknown function name such as "Average" falls back to the sum, label
    // included. In the mixed column list, "C" and offset 2 mean the same column, and "zz9" is
    // ignored.
    const Variant variants[] = {
        {"case tells texts apart, a number and its text do not", {"K", "east", "East", "1", "1"}, {{"columns", {"C"}}},
         {{"A3", "east Total"}, {"A5", "East Total"}, {"A8", "1 Total"}, {"C8", "=SUBTOTAL(9,C6:C7)"}},
         {"A5"}},
        {"an empty cell is a run of its own", {"K", "x", "", "x"}, {{"columns", {"C"}}},
         {{"A3", "x Total"}, {"A5", " Total"}, {"A7", "x Total"}, {"A8", "Grand Total"}}},
        {"count", REGIONS, {{"function", "count"}, {"columns", {"C"}}},
         {{"A4", "East Count"}, {"C4", "=SUBTOTAL(3,C2:C3)"}, {"A11", "Grand Count"}}},
        {"upper case sums", REGIONS, {{"function", "Average"}, {"columns", {"C"}}},
         {{"A4", "East Total"}, {"C4", "=SUBTOTAL(9,C2:C3)"}}},
        {"the other functions", REGIONS, {{"function", "product"}, {"columns", {"C"}}},
         {{"A4", "East Product"}, {"C4", "=SUBTOTAL(6,C2:C3)"}, {"A11", "Grand Product"}}},
        {"groupBy by offset", {"K", "a", "b"}, {{"range", "A1:C3"}, {"groupBy", 1}, {"columns", {"C"}}},
         {{"B4", "p Total"}, {"A2", "a"}, {"A3", "b"}, {"B5", "Grand Total"}}},
        {"groupBy by letters", {"K", "a", "b"}, {{"range", "A1:C3"}, {"groupBy", "$B"}, {"columns", {"C"}}},
         {{"B4", "p Total"}, {"B5", "Grand Total"}}},
        {"columns by letters and offset, bad items skipped", {"K", "a", "b"}, {{"columns", {"C", "zz9", 2, 1}}},
         {{"C3", "=SUBTOTAL(9,C2)"}, {"B3", "=SUBTOTAL(9,B2)"}, {"C6", "=SUBTOTAL(9,C2:C5)"}}},
        {"no columns: labels only", {"K", "a", "b"}, {{"columns", json::array()}},
         {{"A3", "a Total"}, {"C3", ""}, {"A6", "Grand Total"}, {"C6", ""}}},
        {"without columns the last column", {"K", "a", "b"}, json::object(),
         {{"C3", "=SUBTOTAL(9,C2)"}, {"C5", "=SUBTOTAL(9,C4)"}}},
    };
    for (const Variant& v : variants) {
        Session session = book(v.a, {"P", "p", "p"}, v.texts);
        const std::string result = testing::exec(session, "data.subtotal", v.params);
        // Only the start of the result is checked, because the number of groups differs between
        // variants.
        EXPECT_EQ(result.rfind("{\"groups\":", 0), 0u) << v.name << ": " << result;
        for (const auto& [at, want] : v.cells) EXPECT_EQ(input(session, at), want) << v.name << " " << at;
    }
}

TEST(Subtotal, AHeaderAloneIsRefusedUnchanged) {
    Session session = book(REGIONS);
    EXPECT_EQ(testing::exec(session, "data.subtotal", {{"range", "A1:C1"}}),
              "error: Select a range with a header row and at least one row of data.");
    EXPECT_EQ(input(session, "A2"), "East");
    EXPECT_EQ(session.journal.size(), 0u);
}

// The nested steps stay in the history as labels; they restore the sheet as it
// was before the command too.
TEST(Subtotal, OneUndoRestoresTheSheetAndTheNestedStepsStayListed) {
    Session session = book(REGIONS);
    const json params = {{"groupBy", "A"}, {"columns", {"C"}}};
    ASSERT_EQ(testing::exec(session, "data.subtotal", params), R"({"groups":3})");
    // Nested steps are logged as they run and the command itself last, so data.subtotal stands at
    // the back, right after the final cell.set.
    const auto& journal = session.journal;
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal.back().first, "data.subtotal");
    EXPECT_EQ(journal[journal.size() - 2].first, "cell.set");
    EXPECT_EQ(journal.front().first, "home.insertRows");
    ASSERT_EQ(testing::exec(session, "edit.undo"), R"({"undone":"Subtotal"})");
    EXPECT_EQ(input(session, "A4"), "West");
    EXPECT_EQ(grouped_rows(session), "");
    // This second undo takes back a nested step's entry, yet the cells read the same as after the
    // first one.
    ASSERT_EQ(testing::exec(session, "edit.undo"), R"({"undone":"Enter Cell"})");
    EXPECT_EQ(input(session, "A4"), "West");
    EXPECT_EQ(input(session, "A11"), "");
}

// Data one row above the sheet's end leaves room for the bottom group's row only.
TEST(Subtotal, ANestedFailureStopsTheScriptAndOneUndoRestoresTheSheet) {
    auto wb = orlith_model::workbook::Workbook::make();
    auto& sheet = *wb.sheet_mut(0);
    testing::column(sheet, "A1", REGIONS);
    // The value sits in row 1048575. The first inserted row moves it to the last row, and a second
    // would push it off the sheet.
    sheet.set_value(orlith_core::addr::MAX_ROW - 1, 0, testing::typed("near the bottom"));
    Session session = testing::session_at(std::move(wb), "A1");
    EXPECT_EQ(testing::exec(session, "data.subtotal", {{"range", "A1:C7"}}),
              "error: To prevent possible loss of data, Plenara Zarara cannot shift nonblank cells off of the "
              "worksheet.");
    ASSERT_FALSE(session.journal.empty());
    // The steps that succeeded stay in the journal, but the failed command adds no entry of its
    // own.
    EXPECT_EQ(session.journal.back().first, "data.group");
    // North is the lowest group and was finished first, so the half-done result is still on the
    // sheet until the undo.
    EXPECT_EQ(input(session, "A8"), "North Total");
    ASSERT_EQ(testing::exec(session, "edit.undo"), R"({"undone":"Subtotal"})");
    EXPECT_EQ(input(session, "A8"), "");
    EXPECT_EQ(input(session, "A1048575"), "near the bottom");
}

}  // namespace
