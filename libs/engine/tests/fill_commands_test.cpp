/*
 * Runs the fill commands by id with JSON parameters on a one-sheet session and compares the
 * returned text and the sheet afterwards. In the table test each case passes through session_with,
 * run and read, so one string holds both the result and the cells; "null" is the result of a
 * command that succeeded. The later tests look at what that string cannot show: style,
 * recalculated value, undo stack and selection. Each session is built from nothing, so no case
 * depends on an earlier one.
 */
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fill_fixture.h"
#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "edit_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_engine::testing::run;
using orlith_engine::selection::Selection;
using orlith_engine::testing::cell;
using orlith_engine::testing::put;
using orlith_engine::testing::shown;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;

// Cells go into the book before DocState::make takes it by move, and the document must be pushed
// before active_doc() can give a selection to set. The selection matters to commands that are run
// without a range.
Session session_with(const std::vector<std::pair<std::string, std::string>>& cells, std::string_view active = "A1") {
    Workbook book = Workbook::make();
    for (const auto& [a1, text] : cells) put(*book.sheet_mut(0), a1, text);
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    session.active_doc()->sel = Selection::at(cell(active));
    return session;
}

// Cells come back row by row joined with |, a formula as its text and an empty cell as nothing, so
// A1:B2 holding 1, 5, 2, 6 reads "1|5|2|6".
std::string read(const Session& session, std::string_view a1) {
    return shown(*session.active_doc()->wb->sheet(0), a1);
}

struct Case {
    std::vector<std::pair<std::string, std::string>> cells;
    std::string id;
    json params;
    // May reach past the filled range to show that cells outside it stayed empty, as A1:A2 does
    // for a fill of A1 alone.
    std::string read;
    std::string expected;  // the result, then what the range holds
};

TEST(FillCommands, ChooseSourceAndTargetFromTheirParameters) {
    // A range one column wide takes its source from the column to its left: filling C:C right
    // copies B1 and turns =A2 in B2 into =B2 in C2. A target apart from the source, such as C1:C10
    // for A1:A2, extends the source downward, so A10 becomes 10 and C10 stays empty. Mode and
    // direction are case sensitive: "Copy" still continues 1, 2 with 3, 4, and "Rows" does not run
    // along the row. A step given as the text "2" counts as absent, which leaves a step of 1.
    const Case cases[] = {
        {{{"A1", "1"}, {"B1", "x"}}, "edit.fillDown", {{"range", "A1:C5"}}, "A5:C5", "null 1|x|"},
        {{{"A1", "1"}}, "edit.fillDown", {{"range", "A1"}}, "A1:A2", "null 1|"},
        {{{"A5", "7"}}, "edit.fillUp", {{"range", "A1:A5"}}, "A1:A5", "null 7|7|7|7|7"},
        {{{"C1", "7"}}, "edit.fillUp", {{"range", "A1:C1"}}, "A1:C1", "null ||7"},
        {{{"E1", "7"}}, "edit.fillLeft", {{"range", "A1:E2"}}, "A1:E1", "null 7|7|7|7|7"},
        {{{"A1", "1"}, {"B1", "b"}, {"B2", "=A2"}, {"D10", "9"}}, "edit.fillRight", {{"range", "C:C"}}, "C1:C11",
         "null b|=B2|||||||||"},
        {{}, "edit.fillDown", {{"range", "A:A"}}, "A1:A2", "null |"},
        {{{"A1", "1"}}, "edit.fillDown", {{"range", "A1:E1000001"}}, "A1",
         "error: invalid parameters for `edit.fill`: range too large 1"},
        {{{"A1", "1"}, {"A2", "2"}}, "edit.autoFill", {{"source", "A1:A2"}, {"target", "A1:A10"}}, "A9:A10",
         "null 9|10"},
        {{{"A5", "7"}}, "edit.autoFill", {{"source", "A5"}, {"target", "A1:A5"}, {"mode", "alternate"}}, "A1:A5",
         "null 3|4|5|6|7"},
        {{{"A5", "7"}}, "edit.autoFill", {{"source", "A5"}, {"target", "A1:A5"}, {"mode", "copy"}}, "A1:A5",
         "null 7|7|7|7|7"},
        {{{"A1", "1"}, {"A2", "2"}}, "edit.autoFill", {{"source", "A1:A2"}, {"target", "A1:A4"}, {"mode", "Copy"}},
         "A3:A4", "null 3|4"},
        {{{"A1", "1"}, {"A2", "2"}}, "edit.autoFill", {{"source", "A1:A2"}, {"target", "C1:C10"}}, "A10:C10",
         "null 10||"},
        {{{"A1", "Mon"}}, "edit.autoFill", {{"source", "no range"}, {"target", "A1:A2"}}, "A2", "null Tue"},
        {{{"A1", "1"}}, "edit.autoFill", {{"source", "A1"}}, "A1",
         "error: invalid parameters for `edit.autoFill`: missing `target` 1"},
        {{{"A1", "1"}}, "edit.autoFill", {{"source", "A1"}, {"target", 5}}, "A1",
         "error: invalid parameters for `edit.autoFill`: missing `target` 1"},
        {{{"A1", "1"}}, "edit.autoFill", {{"source", "A1"}, {"target", "A1:E1000001"}}, "A1",
         "error: invalid parameters for `edit.autoFill`: range too large 1"},
        {{{"A1", "1"}}, "edit.fillSeries", {{"range", "A1:A5"}, {"step", 2}}, "A1:A5", "null 1|3|5|7|9"},
        {{{"A1", "1"}}, "edit.fillSeries", {{"range", "A1:E1"}}, "A1:E1", "null 1|2|3|4|5"},
        {{{"A1", "1"}, {"B1", "5"}}, "edit.fillSeries", {{"range", "A1:B2"}}, "A1:B2", "null 1|5|2|6"},
        {{{"A1", "1"}}, "edit.fillSeries", {{"range", "A1:B2"}, {"direction", "rows"}}, "A1:B2", "null 1|2||"},
        {{{"A1", "1"}}, "edit.fillSeries", {{"range", "A1:E1"}, {"direction", "Rows"}}, "A1:B1", "null 1|"},
        {{{"A1", "1"}}, "edit.fillSeries", {{"range", "A1:A3"}, {"step", "2"}}, "A1:A3", "null 1|2|3"},
        {{{"A1", "1"}}, "edit.fillSeries", {{"range", "A1:A5"}, {"step", -1}, {"stop", -1}}, "A1:A5",
         "null 1|0|-1||"},
        {{{"A1", "1"}}, "edit.fillSeries", {{"range", "A1:A3"}, {"type", "growth"}, {"step", 3}}, "A1:A3",
         "null 1|3|9"},
        {{{"A1", "1"}, {"B1", "1"}, {"C1", "1"}, {"D1", "1"}, {"E1", "1"}}, "edit.fillSeries",
         {{"range", "A:E"}}, "A2", "error: invalid parameters for `edit.fillSeries`: range too large "},
    };
    // Size is judged in cells: A1:E1000001 is 5 x 1,000,001 = 5,000,005 and is refused. Refused
    // cases also read a cell back, to prove that the error left the sheet as it was.
    for (const Case& c : cases) {
        Session session = session_with(c.cells);
        const std::string result = run(session, c.id, c.params);
        // The joining space is there even when the cells read are empty, which is why the expected
        // text of the A:E case ends in a space.
        EXPECT_EQ(result + " " + read(session, c.read), c.expected) << c.id << " " << c.params.dump();
    }
}

// With no range given, the selected B5 is the target and B4 above it the source. Moving =A4*2 down
// one row gives =A5*2, and A5 holds 3, hence the 6.
TEST(FillCommands, FillDownShiftsTheFormulaAndKeepsTheStyle) {
    Workbook book = Workbook::make();
    const auto dated = orlith_engine::testing::format_style(book, "m/d/yyyy");
    put(*book.sheet_mut(0), "B4", "=A4*2", dated);
    put(*book.sheet_mut(0), "A5", "3");
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    session.active_doc()->sel = Selection::at(cell("B5"));
    EXPECT_EQ(run(session, "edit.fillDown", json::object()), "null");
    const auto& sheet = *session.active_doc()->wb->sheet(0);
    EXPECT_EQ(shown(sheet, "B5"), "=A5*2");
    // Indexes are zero-based row then column, so (4, 1) is B5.
    EXPECT_EQ(sheet.cells.get(4, 1)->style, dated);
    EXPECT_EQ(sheet.value(4, 1), orlith_core::value::Value::number(6));  // recalculated
}

// A1 has no row above it to copy from and column B is empty, so both commands succeed without a
// change. A step recorded here would give the user an undo that does nothing.
TEST(FillCommands, NothingToFillRecordsNoUndoStep) {
    Session session = session_with({{"A1", "1"}});
    EXPECT_EQ(run(session, "edit.fillDown", {{"range", "A1"}}), "null");
    EXPECT_EQ(run(session, "edit.fillDown", {{"range", "B:B"}}), "null");
    EXPECT_TRUE(session.active_doc()->undo.empty());
}

// Starting from D4 proves that the command itself moves the selection. A1:C10 is the box around
// both ranges, so it takes in column B although neither range does.
TEST(FillCommands, AutoFillSelectsSourceAndTarget) {
    Session session = session_with({{"A1", "1"}, {"A2", "2"}}, "D4");
    EXPECT_EQ(run(session, "edit.autoFill", {{"source", "A1:A2"}, {"target", "C1:C10"}}), "null");
    const Selection& sel = session.active_doc()->sel;
    EXPECT_EQ(sel.a1(), "A1:C10");
    EXPECT_EQ(sel.active, cell("A1"));
    EXPECT_EQ(sel.anchor, cell("A1"));
}

TEST(FillCommands, SeriesIsOneUndoStepLabelledSeries) {
    Session session = session_with({{"A1", "1"}});
    EXPECT_EQ(run(session, "edit.fillSeries", {{"range", "A1:A5"}}), "null");
    // Asserted rather than expected, because back() on an empty stack would be undefined.
    ASSERT_EQ(session.active_doc()->undo.size(), 1u);
    EXPECT_EQ(session.active_doc()->undo.back().label, "Series");
}

// One full column is 1,048,576 cells and is accepted, while the five columns of A:E in the table
// above are refused. Counting from 1 by 1 makes the last value equal its row number.
TEST(FillCommands, WholeColumnSeriesRuns) {
    Session session = session_with({{"A1", "1"}});
    EXPECT_EQ(run(session, "edit.fillSeries", {{"range", "A:A"}}), "null");
    EXPECT_EQ(read(session, "A1048576"), "1048576");
}

}  // namespace
