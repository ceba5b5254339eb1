/*
 * Checks the advanced filter at two levels: the rule that holds one cell against one criterion,
 * and the whole command run on a small workbook. list_book() builds the same list for most tests,
 * with criteria entered from column H on, and outcome() or refusal() runs the command and gives
 * back text to compare. shown_rows() reads which data rows are still visible. Code counts sheet
 * rows and columns from zero, while cell names and the expected row lists count from one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/value.h"
#include "orlith_engine/cmd/whatif/criteria.h"
#include "orlith_engine/session.h"
#include "whatif_fixture.h"

namespace {

namespace whatif = orlith_engine::cmd::whatif;
using nlohmann::json;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_engine::Session;
using namespace whatif_fixture;

constexpr std::string_view ID = "data.advancedFilter";

// Each case gives a cell value, its displayed text, a criterion and the expected verdict. Value
// and display can differ: 10.001 shown as "10" must fail the bare criterion "10", while 10 + 1e-13
// passes it yet fails the exact "=10".
TEST(AdvancedFilterTextRule, MatchesTheCellAsTheRulesSay) {
    const Value empty;
    const auto num = [](double x) { return Value::number(x); };
    const auto text = [](const char* s) { return Value::from(s); };
    // A bare word asks for text that begins with it, "=" for the whole text and "<>" for the
    // opposite of "=", so "ab" passes "<>abc" and "ABC" does not. An empty cell passes "<>10" but
    // no ordered comparison that has an operand.
    const struct {
        Value cell;
        std::string_view shown;
        std::string_view criterion;
        bool holds;
    } cases[] = {
        // Empty criteria and operators alone.
        {empty, "", "", true},
        {num(1), "1", "", true},
        {empty, "", "=", true},
        {text(""), "", "=", true},
        {text("a"), "a", "=", false},
        {empty, "", "<>", false},
        {num(0), "0", "<>", true},
        {empty, "", "<", true},
        {text("x"), "x", ">=", true},
        // "=" and bare text: whole text, or begins with; any case.
        {text("ABC"), "ABC", "=abc", true},
        {text("abcdef"), "abcdef", "=abc", false},
        {text("abcdef"), "abcdef", "abc", true},
        {text("xabc"), "xabc", "abc", false},
        {empty, "", "abc", false},
        {text("\u00c9t\u00e9"), "\u00c9t\u00e9", "=\u00e9T\u00c9", true},
        {num(5), "5", "=5x", false},
        {text("ab"), "ab", "<>abc", true},
        {text("ABC"), "ABC", "<>abc", false},
        // Number operands: numbers only, no order for text or empty cells.
        {num(10), "10", ">=10", true},
        {num(9), "9", ">=10", false},
        {text("x"), "x", ">=10", false},
        {text("10"), "10", ">=10", false},
        {empty, "", ">=10", false},
        {num(10), "10", "<>10", false},
        {num(11), "11", "<>10", true},
        {text("x"), "x", "<>10", true},
        {empty, "", "<>10", true},
        {num(10 + 1e-13), "10", "=10", false},
        {num(10 + 1e-13), "10", "10", true},
        {num(1e-13), "0", "0", true},
        {num(10.001), "10", "10", false},
        {num(6), "6", "> 5", true},
        {num(5), "5", "0 inf/2", false},
        {num(5), "5", "<0 inf/2", true},
        {num(43831), "1/1/2020", ">=1/1/2020", true},
        {Value::boolean(true), "TRUE", ">=10", false},
        // Text order: lowercased, by UTF-8 bytes, a prefix before its longer text.
        {text("c"), "c", ">b", true},
        {text("B"), "B", ">b", false},
        {text("ba"), "ba", ">b", true},
        {num(5), "5", ">b", false},
        {empty, "", "<b", false},
        {text("z"), "z", "<\u00e9", true},
        {Value::error(CellError::Div0), "#DIV/0!", ">#a", true},
        // Wildcards, "~" escaping.
        {text("Abc"), "Abc", "a*", true},
        {text("bac"), "bac", "a*", false},
        {text("abc"), "abc", "?b", true},
        {text("b"), "b", "?b", false},
        {text("*x"), "*x", "~*", true},
        {text("x"), "x", "~*", false},
        {text("abc"), "abc", "=a?c", true},
        {text("abcd"), "abcd", "=a?c", false},
        {text("abcd"), "abcd", "<>a?c", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(whatif::text_rule(c.cell, c.shown, c.criterion), c.holds)
            << "cell " << c.cell.display() << " criterion " << c.criterion;
}

// Region, Sales and Item over six data rows in A1:C7.
Session list_book(Cells criteria = {}) {
    // Some values are awkward on purpose: C4 stays blank, C5 begins with a real asterisk, the
    // apostrophe in C6 makes 100 text, and B7 is text among numbers. Columns D to G stay empty, so
    // criteria in H don't join the region around A1.
    Session session = book({
        {"A1", "Region"}, {"B1", "Sales"}, {"C1", "Item"},
        {"A2", "East"},   {"B2", "150"},   {"C2", "abc"},
        {"A3", "eastern"}, {"B3", "90"},   {"C3", "abcdef"},
        {"A4", "West"},   {"B4", "200"},
        {"A5", "EAST"},   {"B5", "300"},   {"C5", "*star"},
        {"A6", "North"},  {"B6", "100"},   {"C6", "'100"},
        {"A7", "South"},  {"B7", "x"},     {"C7", "ab"},
    });
    // Entered last, so a test can also replace cells of the list, as the copying test does with B4
    // and C5.
    for (const auto& [at, input] : criteria) enter(session, at, input);
    return session;
}

// The shown data rows of A1:C7, by row number.
std::string shown_rows(const Session& session) {
    std::string out;
    const auto* sheet = session.docs[0].wb->sheet(0);
    for (std::uint32_t row = 1; row <= 6; ++row)
        if (!sheet->is_row_hidden(row)) out += (out.empty() ? "" : " ") + std::to_string(row + 1);
    return out;
}

TEST(AdvancedFilter, CriteriaLayoutsSelectTheRowsTheyDescribe) {
    // Conditions side by side must all hold, and rows below one another are alternatives. For
    // H1:I2, "east" admits rows 2, 3 and 5, and ">100" drops row 3 with its 90, leaving "2 5". A
    // blank condition row matches everything, so H1:H3 with only H2 filled shows the whole list.
    // "=B2>=200" also selects row 7, because text compares above numbers in a formula; the
    // ISNUMBER case guards against that.
    const struct {
        Cells criteria;
        std::string_view range;
        std::string_view rows;
    } cases[] = {
        {{{"H1", "region"}, {"I1", " SALES "}, {"H2", "east"}, {"I2", ">100"}}, "H1:I2", "2 5"},
        {{{"H1", "Region"}, {"H2", "west"}, {"H3", "north"}}, "H1:H3", "4 6"},
        {{{"H1", "Region"}}, "H1", "2 3 4 5 6 7"},
        {{{"H1", "Region"}, {"H2", "west"}}, "H1:H3", "2 3 4 5 6 7"},
        {{{"H1", "Item"}, {"H2", "'=abc"}}, "H1:H2", "2"},
        {{{"H1", "Item"}, {"H2", "abc"}}, "H1:H2", "2 3"},
        {{{"H1", "Item"}, {"H2", "'="}}, "H1:H2", "4"},
        {{{"H1", "Item"}, {"H2", "<>"}}, "H1:H2", "2 3 5 6 7"},
        {{{"H1", "Sales"}, {"H2", ">=100"}}, "H1:H2", "2 4 5 6"},
        {{{"H1", "Sales"}, {"H2", "<>150"}}, "H1:H2", "3 4 5 6 7"},
        {{{"H1", "Sales"}, {"H2", "100"}}, "H1:H2", "6"},
        {{{"H1", "Item"}, {"H2", "100"}}, "H1:H2", ""},
        {{{"H1", "Item"}, {"H2", "~*"}}, "H1:H2", "5"},
        {{{"H1", "Item"}, {"H2", "?bc"}}, "H1:H2", "2 3"},
        // A formula under no column's label is computed for each row, moved down with it.
        {{{"H2", "=B2>=200"}}, "H1:H2", "4 5 7"},
        {{{"H1", "Regionx"}, {"H2", "=AND(ISNUMBER(B2),B2<100)"}}, "H1:H2", "3"},
        // A formula under a column's label gives its value as the condition.
        {{{"H1", "Sales"}, {"H2", "=50*2"}}, "H1:H2", "6"},
        {{{"H1", "Sales"}, {"H2", "=\"\""}}, "H1:H2", "2 3 4 5 6 7"},
    };
    for (const auto& c : cases) {
        Session session = list_book(c.criteria);
        const std::string got = outcome(session, ID, {{"range", "A1:C7"}, {"criteria", c.range}});
        // Needed because a refused request hides nothing, which would look like a pass where all
        // rows are expected.
        EXPECT_EQ(got.rfind("error", 0), std::string::npos) << c.range << ": " << got;
        EXPECT_EQ(shown_rows(session), c.rows) << c.range;
    }
}

TEST(AdvancedFilter, InPlaceHidesAndShowsOnlyDataRowsAndUndoes) {
    Session session = list_book({{"H1", "Region"}, {"H2", "west"}});
    // Keys count from zero, so rows[3] is sheet row 4. Sizes and hidden flags are set directly,
    // before any filter runs.
    auto& rows = session.docs[0].wb.make_mut().sheet_mut(0)->rows.make_mut();
    rows[0].hidden = true;       // the label row
    rows[3].size = 30;           // West, shown by the filter
    rows[5].size = 25;           // North, hidden before
    rows[5].hidden = true;
    rows[7].hidden = true;       // below the list
    // Only row 4 matches, so the other five data rows end up hidden, including row 6, which
    // already was.
    EXPECT_EQ(outcome(session, ID, {{"criteria", "H1:H2"}, {"range", "A1:C7"}}), R"({"hiddenRows":5,"matched":1})");
    enter(session, "H2", "north");
    // The current region around the active cell A1 is the list.
    EXPECT_EQ(outcome(session, ID, {{"criteria", "H1:H2"}}), R"({"hiddenRows":5,"matched":1})");
    // The second run starts afresh: row 6 returns although it was hidden before either filter, and
    // row 4 goes.
    EXPECT_EQ(shown_rows(session), "6");
    const auto* sheet = session.docs[0].wb->sheet(0);
    EXPECT_TRUE(sheet->is_row_hidden(0));
    EXPECT_TRUE(sheet->is_row_hidden(7));
    EXPECT_TRUE(sheet->is_row_hidden(3));
    EXPECT_EQ(sheet->rows->at(5).size, 25.0f);
    EXPECT_FALSE(sheet->rows->at(5).hidden);

    enter(session, "H2", "");
    EXPECT_EQ(outcome(session, ID, {{"criteria", "H1:H2"}, {"range", "A1:C7"}}), R"({"hiddenRows":0,"matched":6})");
    sheet = session.docs[0].wb->sheet(0);
    // Row 2 had only its hidden flag, so clearing that empties the record; row 4 keeps its record
    // for the size.
    EXPECT_EQ(sheet->rows->count(1), 0u) << "a record left with nothing in it is dropped";
    EXPECT_EQ(sheet->rows->at(3).size, 30.0f);

    // The first undo takes back the last filter and the second the emptying of H2, so the "north"
    // result stands. Taking back the "north" filter as well would show row 4 instead.
    ASSERT_TRUE(session.execute("edit.undo", json::object()));
    ASSERT_TRUE(session.execute("edit.undo", json::object()));
    EXPECT_EQ(shown_rows(session), "6");
}

TEST(AdvancedFilter, CopiesTheLabelsAndSelectedRowsAsValues) {
    Session session = list_book({{"H1", "Sales"}, {"H2", ">100"}, {"B4", "=100*2"}, {"C5", "=\"*\"&\"star\""}});
    ASSERT_TRUE(session.execute("home.bold", {{"range", "A5"}}));
    // Sales of 150, 200 and 300 pass, so the labels and three rows fill K3:M6. Only the corner K3
    // of the given range counts, not its height or single column.
    EXPECT_EQ(outcome(session, ID, {{"range", "A1:C7"}, {"criteria", "H1:H2"}, {"copyTo", "K3:K9"}}),
              R"({"matched":3,"range":"K3:M6"})");
    EXPECT_EQ(shown(session, {"K3", "L3", "M3", "K5", "L5", "M5", "L6", "M6"}),
              R"("Region" "Sales" "Item" "West" 200.0 null 300.0 "*star")");
    const auto* sheet = session.docs[0].wb->sheet(0);
    // K6 holds the Region of row 5, whose cell A5 was made bold, so both must share a style. The
    // non-zero check keeps two cells with style 0 from passing.
    EXPECT_NE(sheet->style_id(5, 10), 0u);
    EXPECT_EQ(sheet->style_id(5, 10), sheet->style_id(4, 0));
    EXPECT_EQ(shown_rows(session), "2 3 4 5 6 7");

    // A narrower selection clears the rows the first copy left in the list-sized area, and nothing beyond it.
    enter(session, "H2", ">250");
    enter(session, "K9", "kept");
    enter(session, "K10", "kept");
    // Only 300 passes now. The list is seven rows high, so K3:M9 is the area cleared: K9 goes and
    // K10 stays.
    EXPECT_EQ(outcome(session, ID, {{"range", "A1:C7"}, {"criteria", "H1:H2"}, {"copyTo", "K3"}}),
              R"({"matched":1,"range":"K3:M4"})");
    EXPECT_EQ(shown(session, {"K4", "K5", "L6", "K9", "K10"}), R"("EAST" null null null "kept")");

    ASSERT_TRUE(session.execute("edit.undo", json::object()));
    EXPECT_EQ(shown(session, {"K4", "K5", "L6", "K9"}), R"("East" "West" 300.0 "kept")");
}

TEST(AdvancedFilter, CopiesWithoutMatchesAndWithUniqueRecordsElsewhere) {
    Session session = list_book({{"H1", "Region"}, {"H2", "nowhere"}, {"A8", "east"}, {"B8", "150"}, {"C8", "ABC"}});
    EXPECT_EQ(outcome(session, ID, {{"range", "A1:C8"}, {"criteria", "H1:H2"}, {"copyTo", "K1"}}),
              R"({"matched":0,"range":"K1:M1"})");
    EXPECT_EQ(shown(session, {"K1", "M1", "K2"}), R"("Region" "Item" null)");

    enter(session, "H2", "east");
    // "east" matches rows 2, 3, 5 and 8. Row 8 repeats row 2 apart from letter case, so it is
    // dropped and the earlier row stays.
    EXPECT_EQ(outcome(session, ID,
                      {{"range", "A1:C8"}, {"criteria", "H1:H2"}, {"copyTo", "'It''s'!B2"}, {"unique", true}}),
              R"({"matched":3,"range":"B2:D5"})");
    EXPECT_EQ(shown(session, {"It's!B3", "It's!B4", "It's!B5", "It's!B6"}), R"("East" "eastern" "EAST" null)");
    // Only a real true switches unique on; the text "yes" leaves all four rows.
    EXPECT_EQ(outcome(session, ID,
                      {{"range", "A1:C8"}, {"criteria", "H1:H2"}, {"copyTo", "Sheet2!A1"}, {"unique", "yes"}}),
              R"({"matched":4,"range":"A1:C5"})");
}

TEST(AdvancedFilter, UniqueKeysKeepTheCellsApart) {
    // Joined without a boundary, rows 2 and 3 would both read "abc" and count as repeats. Row 4
    // differs from row 2 only in case, so it alone is hidden. The blank H1 sets no condition.
    Session session = book({{"A1", "P"}, {"B1", "Q"}, {"A2", "ab"}, {"B2", "c"}, {"A3", "a"}, {"B3", "bc"},
                            {"A4", "AB"}, {"B4", "C"}});
    EXPECT_EQ(outcome(session, ID, {{"range", "A1:B4"}, {"criteria", "H1"}, {"unique", true}}),
              R"({"hiddenRows":1,"matched":2})");
    EXPECT_TRUE(session.docs[0].wb->sheet(0)->is_row_hidden(3));
}

TEST(AdvancedFilter, RefusesBadRequestsLeavingTheDocumentAsItWas) {
    const std::string prefix = "invalid parameters for `data.advancedFilter`: ";
    // A number given as criteria is reported as missing. The area tested for overlap is as large
    // as the list, not as the matches: from D5, seven rows by three columns reach F11 and meet
    // E7:G13. An unknown label is reported trimmed and in lower case, and a blank label above a
    // plain condition is refused too.
    const struct {
        json params;
        std::string message;
    } cases[] = {
        {{{"range", "A1:C7"}}, prefix + "missing `criteria`"},
        {{{"range", "A1:C7"}, {"criteria", 5}}, prefix + "missing `criteria`"},
        {{{"range", "A1:C7"}, {"criteria", "H1:H2"}, {"copyTo", ""}}, prefix + "not a range: ``"},
        {{{"range", "nowhere"}, {"criteria", "H1:H2"}}, prefix + "not a range: `nowhere`"},
        {{{"range", "Sheet9!A1:C7"}, {"criteria", "H1:H2"}}, prefix + "no sheet named `Sheet9`"},
        {{{"range", "B1:XFD3053"}, {"criteria", "H1:H2"}}, prefix + "the list range is too large"},
        {{{"range", "A1:C7"}, {"criteria", "H1:H10001"}}, prefix + "the criteria range is too large"},
        {{{"range", "A1:C7"}, {"criteria", "H1:AMS2"}}, prefix + "the criteria range is too large"},
        {{{"range", "A1:C7"}, {"criteria", "H1:H2"}, {"copyTo", "C7"}},
         "The extract range can't overlap the list range."},
        {{{"range", "E7:G13"}, {"criteria", "H1"}, {"copyTo", "D5"}},
         "The extract range can't overlap the list range."},
        {{{"range", "A1:C7"}, {"criteria", "J1:J2"}},
         "The criteria label `regionx` doesn't match a column of the list."},
        {{{"range", "A1:C7"}, {"criteria", "L1:L2"}}, "The criteria label `` doesn't match a column of the list."},
    };
    Session session = list_book({{"H1", "Region"}, {"H2", "west"}, {"J1", " RegionX"}, {"J2", "east"}, {"L2", "1"}});
    for (const auto& c : cases) EXPECT_EQ(refusal(session, ID, c.params), c.message) << c.params.dump();
    // The list at E7 for a copy to A1 ends at G13; A1:C7 does not meet it.
    EXPECT_EQ(outcome(session, ID, {{"range", "E7:G13"}, {"criteria", "H1"}, {"copyTo", "A1"}}).rfind("error", 0),
              std::string::npos);
}

}  // namespace
