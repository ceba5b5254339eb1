/*
 * Checks `formulas.autoSum` in its two forms. For one cell it looks for numbers above, then to the
 * left, and either writes the formula or offers it in the cell editor; for a range it writes one
 * total per column. The tests type the inputs into Sheet1 through commands, so the undo stack
 * already holds those entries, and most checks compare its size before and after. The answer, the
 * cell text and the queued editor request together tell which way a call went.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "names_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::UiRequest;
using orlith_engine::testing::cell_text;
using orlith_engine::testing::enter;
using orlith_engine::testing::outcome;
using orlith_engine::testing::three_sheets;

// One entry to type: the cell in A1 notation and the text as a user would enter it.
struct Input {
    const char* cell;
    const char* text;
};

// Types the inputs in order through `enter`, each adding one undo entry, so a test that counts
// undo entries has to allow for them.
Session sheet_with(const std::vector<Input>& inputs) {
    Session session = three_sheets();
    for (const Input& in : inputs) enter(session, "Sheet1", in.cell, in.text);
    return session;
}

// The text of the one begin-edit request queued, or "none".
std::string editor_text(const Session& session) {
    // More than one queued request also gives "none", so a test expecting a formula fails if the
    // command asks for the editor twice.
    if (session.requests.size() != 1) return "none";
    const auto* edit = std::get_if<UiRequest::BeginEdit>(&session.requests[0]);
    return edit != nullptr && edit->text ? *edit->text : "none";
}

// Five numbers in B2:B6 with B1 empty; a total in B7 covers exactly B2:B6.
const std::vector<Input> COLUMN_B = {{"B2", "1"}, {"B3", "2"}, {"B4", "3"}, {"B5", "4"}, {"B6", "5"}};

TEST(AutoSumOneCell, FindsTheBlockAboveElseLeftAndWritesIt) {
    struct Case {
        std::vector<Input> sheet;
        json params;
        const char* answer;
        const char* cell;
        const char* written;
    };
    // The block above may have a single empty cell in it: with B5 empty the sum is still B2:B6.
    // Two empty cells in a row end it, so with B4 and B5 empty only B6 is summed. A text header
    // such as "Total" is left out. Numbers above win over numbers to the left, as the B3 case
    // shows with A3 filled. The sheet name in `Sheet2!B7` does not move the target: the formula
    // lands in Sheet1.
    const Case cases[] = {
        {{{"B1", "Total"}, {"B2", "1"}, {"B3", "2"}, {"B4", "3"}, {"B6", "4"}},
         {{"range", "B7"}}, R"~({"formula":"=SUM(B2:B6)"})~", "B7", "=SUM(B2:B6)"},
        {{{"B2", "1"}, {"B3", "2"}, {"B6", "4"}}, {{"range", "B7"}}, R"~({"formula":"=SUM(B6)"})~", "B7", "=SUM(B6)"},
        {{{"B1", "1"}, {"B3", "2"}}, {{"range", "B4"}}, R"~({"formula":"=SUM(B1:B3)"})~", "B4", "=SUM(B1:B3)"},
        {{{"A3", "1"}, {"B3", "2"}, {"C3", "3"}}, {{"range", "D3"}}, R"~({"formula":"=SUM(A3:C3)"})~", "D3",
         "=SUM(A3:C3)"},
        {{{"A2", "1"}, {"B1", "2"}, {"B2", "3"}, {"A3", "4"}}, {{"range", "B3"}}, R"~({"formula":"=SUM(B1:B2)"})~",
         "B3", "=SUM(B1:B2)"},
        {COLUMN_B, {{"range", "B7"}, {"function", "max"}}, R"~({"formula":"=MAX(B2:B6)"})~", "B7", "=MAX(B2:B6)"},
        {COLUMN_B, {{"range", "B7"}, {"function", "median"}}, R"~({"formula":"=MEDIAN(B2:B6)"})~", "B7",
         "=MEDIAN(B2:B6)"},
        {COLUMN_B, {{"range", "Sheet2!B7"}}, R"~({"formula":"=SUM(B2:B6)"})~", "B7", "=SUM(B2:B6)"},
    };
    for (const Case& c : cases) {
        Session session = sheet_with(c.sheet);
        EXPECT_EQ(outcome(session, "formulas.autoSum", c.params), c.answer) << c.params.dump();
        EXPECT_EQ(cell_text(session, "Sheet1", c.cell), c.written) << c.params.dump();
        // A formula that was written must not be offered for editing as well.
        EXPECT_EQ(editor_text(session), "none") << c.params.dump();
    }
}

// When there are no numbers above or to the left, the answer is null and the editor opens with an
// empty call, whether `enter` is left out or false. Text does not count as something to sum: B2
// has text right above it in B1.
TEST(AutoSumOneCell, WithNothingNearOffersAnEmptyCallInTheEditor) {
    struct Case {
        json params;
        const char* editor;
    };
    const Case cases[] = {
        {{{"range", "A1"}}, "=SUM()"},
        {{{"range", "D9"}, {"function", "average"}}, "=AVERAGE()"},
        {{{"range", "B2"}, {"enter", false}}, "=SUM()"},
    };
    for (const Case& c : cases) {
        Session session = sheet_with({{"A1", "text"}, {"B1", "text"}});
        EXPECT_EQ(outcome(session, "formulas.autoSum", c.params), "null") << c.params.dump();
        EXPECT_EQ(editor_text(session), c.editor) << c.params.dump();
        // The two entries come from typing A1 and B1; the command itself adds none, since it
        // changes no cell.
        EXPECT_EQ(session.docs[0].undo.size(), 2u) << c.params.dump();
    }
}

// With `enter` false the formula is found as usual and returned, but it goes to the editor instead
// of the cell, so B7 stays empty and there is nothing to undo.
TEST(AutoSumOneCell, EnterFalseOnlyOffersTheFormula) {
    Session session = sheet_with(COLUMN_B);
    const auto undo = session.docs[0].undo.size();
    EXPECT_EQ(outcome(session, "formulas.autoSum", {{"range", "B7"}, {"enter", false}}),
              R"~({"formula":"=SUM(B2:B6)"})~");
    EXPECT_EQ(editor_text(session), "=SUM(B2:B6)");
    EXPECT_EQ(cell_text(session, "Sheet1", "B7"), "null");
    EXPECT_EQ(session.docs[0].undo.size(), undo);
}

// For one cell the formula is written by a nested `cell.set`. It is journaled before the command
// that ran it, and both leave an undo entry, hence two of each.
TEST(AutoSumOneCell, TheNestedEntryJournalsAndUndoesOnItsOwn) {
    Session session = sheet_with(COLUMN_B);
    const auto undo = session.docs[0].undo.size();
    const auto journal = session.journal.size();
    ASSERT_EQ(outcome(session, "formulas.autoSum", {{"range", "B7"}}), R"~({"formula":"=SUM(B2:B6)"})~");
    ASSERT_EQ(session.journal.size(), journal + 2);
    EXPECT_EQ(session.journal[journal].first, "cell.set");
    EXPECT_EQ(session.journal[journal + 1].first, "formulas.autoSum");
    EXPECT_EQ(session.docs[0].undo.size(), undo + 2);
}

// Over a range all totals share a single undo entry, unlike the one-cell form, which leaves two.
TEST(AutoSumRange, WritesOneTotalPerColumnInOneStep) {
    struct Case {
        std::vector<Input> sheet;
        const char* range;
        std::vector<std::pair<const char*, const char*>> totals;
    };
    const std::vector<Input> a1_c3 = {{"A1", "1"}, {"B1", "2"}, {"C1", "3"}, {"A2", "4"}, {"B2", "5"},
                                      {"C2", "6"}, {"A3", "7"}, {"B3", "8"}, {"C3", "9"}};
    // If the last selected row is empty the totals go there (A1:C4 fills row 4); if it holds
    // values they go into the row below (A1:C3 fills row 4 too). Columns without numbers, such as
    // D and E in A1:E4, get no total. In the one-row cases two empty cells again end a block: with
    // A2 and A3 empty, A5 sums only A4.
    const Case cases[] = {
        {a1_c3, "A1:C4", {{"A4", "=SUM(A1:A3)"}, {"B4", "=SUM(B1:B3)"}, {"C4", "=SUM(C1:C3)"}}},
        {a1_c3, "A1:C3", {{"A4", "=SUM(A1:A3)"}, {"B4", "=SUM(B1:B3)"}, {"C4", "=SUM(C1:C3)"}}},
        {a1_c3, "A1:E4", {{"A4", "=SUM(A1:A3)"}, {"C4", "=SUM(C1:C3)"}, {"D4", "null"}, {"E4", "null"}}},
        // A one-row empty target takes each column's block above it; a column without one gets nothing.
        {{{"A1", "1"}, {"A4", "2"}, {"B3", "3"}, {"B4", "4"}, {"C1", "head"}},
         "A5:C5",
         {{"A5", "=SUM(A4)"}, {"B5", "=SUM(B3:B4)"}, {"C5", "null"}}},
        {{{"A1", "1"}, {"A2", "2"}, {"A3", "3"}, {"A4", "4"}, {"B1", "5"}, {"B4", "6"}, {"C1", "head"}},
         "A5:C5",
         {{"A5", "=SUM(A1:A4)"}, {"B5", "=SUM(B4)"}, {"C5", "null"}}},
    };
    for (const Case& c : cases) {
        Session session = sheet_with(c.sheet);
        const auto undo = session.docs[0].undo.size();
        EXPECT_EQ(outcome(session, "formulas.autoSum", {{"range", c.range}}), "null") << c.range;
        for (const auto& [cell, want] : c.totals) EXPECT_EQ(cell_text(session, "Sheet1", cell), want) << c.range;
        EXPECT_EQ(session.docs[0].undo.size(), undo + 1) << c.range;
    }
}

TEST(AutoSumRange, RefusalsLeaveTheSheetAsItWas) {
    Session session = three_sheets();
    // A range without any numbers is no error: the answer is null and no undo entry is made.
    EXPECT_EQ(outcome(session, "formulas.autoSum", {{"range", "A1:C4"}}), "null");
    EXPECT_EQ(session.docs[0].undo.size(), 0u);
    EXPECT_EQ(outcome(session, "formulas.autoSum", {{"range", "B"}}),
              "error: invalid parameters for `range`: not a range: `B`");

    enter(session, "Sheet1", "A1048576", "1");
    // Row 1048576 is the last of the sheet. A1048576 holds a value, so the totals would need a row
    // below it.
    EXPECT_EQ(outcome(session, "formulas.autoSum", {{"range", "A1048575:B1048576"}}),
              "error: There's no room below the selection for the totals.");

    enter(session, "Sheet1", "A1", "1");
    enter(session, "Sheet1", "A2", "2");
    // Protection is set on a copy of the workbook that is then put back, so the session meets a
    // sheet that is already protected.
    auto book = *session.docs[0].wb;
    book.sheet_mut(0)->protection.emplace();
    session.docs[0].wb = orlith_engine::WorkbookHandle(std::move(book));
    const std::string refused = outcome(session, "formulas.autoSum", {{"range", "A1:A3"}});
    // Checked separately because the comparison after it would also hold if both commands
    // succeeded with the same answer.
    EXPECT_EQ(refused.rfind("error: ", 0), 0u) << refused;
    // The totals would go into A3, so the refusal has to be the very message that typing into A3
    // gives.
    EXPECT_EQ(refused, outcome(session, "cell.set", {{"cell", "A3"}, {"input", "1"}}));
    EXPECT_EQ(cell_text(session, "Sheet1", "A3"), "null");
}

}  // namespace
