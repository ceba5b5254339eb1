/*
 * Runs the selection commands by name against a small in-memory session, then checks the JSON text
 * they answer and the selection they leave on the active document. session_with() builds the
 * workbook and the starting selection, `run` issues a command with JSON parameters, and sel()
 * reads the state back. Active cell, anchor and ranges are checked separately, because a command
 * may change one and leave the others. A failed command answers with text that starts with
 * `error:`.
 */
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/table.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "edit_fixture.h"
#include "sheet_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_engine::testing::run;
using orlith_engine::selection::Selection;
using orlith_engine::testing::cell;
using orlith_engine::testing::range;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;

// One document whose first sheet `build` fills, with `selected` selected and its first cell active.
Session session_with(std::function<void(Sheet&)> build = {}, std::string_view selected = "A1") {
    Workbook book = Workbook::make();
    if (build) build(*book.sheet_mut(0));
    // Appended after the sheet that `build` fills, so the tests can rely on sheet indices 0 and 1.
    book.sheets.push_back(orlith_model::workbook::SheetHandle(Sheet::make("Sheet2")));
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    Selection& sel = session.active_doc()->sel;
    sel = Selection::at(range(selected).start);
    // Selection::at() covers a single cell, so the ranges are replaced to cover all of `selected`.
    // Active cell and anchor stay on its start: `B2:C3` leaves both on B2.
    sel.ranges = {range(selected)};
    return session;
}

const Selection& sel(const Session& session) { return session.active_doc()->sel; }

// Rows count from 0 and `last` is included, so hide_rows(s, 1, 3) hides the rows that cell names
// number 2 to 4.
void hide_rows(Sheet& sheet, std::uint32_t first, std::uint32_t last) {
    for (std::uint32_t r = first; r <= last; ++r) sheet.rows.make_mut()[r].hidden = true;
}

TEST(SelectionSet, SelectsRangesWithTheLastRangesFirstCellAsAnchor) {
    Session session = session_with();
    EXPECT_EQ(run(session, "selection.set", {{"range", "A1:B2,D4"}}), R"({"active":"D4","selection":"A1:B2,D4"})");
    EXPECT_EQ(sel(session).anchor, cell("D4"));
    // An explicit active cell replaces the default of D4, but the anchor still follows the last
    // range.
    EXPECT_EQ(run(session, "selection.set", {{"range", "A1:B2,D4"}, {"active", "A1"}}),
              R"({"active":"A1","selection":"A1:B2,D4"})");
    EXPECT_EQ(sel(session).anchor, cell("D4"));
    EXPECT_EQ(run(session, "selection.set", {{"cell", "$C$3"}}), R"({"active":"C3","selection":"C3"})");
    // `active` alone moves just the active cell; the ranges stay, even though B9 lies outside C3.
    EXPECT_EQ(run(session, "selection.set", {{"active", "B9"}}), R"({"active":"B9","selection":"C3"})");
}

TEST(SelectionSet, ASheetPartSwitchesSheetsAndFailuresComeFromTheSharedReaders) {
    Session session = session_with();
    EXPECT_EQ(run(session, "selection.set", {{"range", "Sheet2!C3"}}), R"({"active":"C3","selection":"C3"})");
    EXPECT_EQ(session.active_doc()->wb->active_sheet, 1u);
    EXPECT_EQ(run(session, "selection.set", {{"range", "Nope!C3"}}),
              "error: invalid parameters for `range`: no sheet named `Nope`");
    EXPECT_EQ(run(session, "selection.set", {{"range", "C3,??"}}), "error: invalid parameters for `range`: not a range: `??`");
    // The session is on Sheet2 by now, so B2 means a cell there and an active cell on Sheet1
    // conflicts with it.
    EXPECT_EQ(run(session, "selection.set", {{"range", "B2"}, {"active", "Sheet1!A1"}}),
              "error: invalid parameters for `cell`: `Sheet1!A1` for `active` names a sheet other than the one this "
              "command works on");
    // None of the three failures above changed the selection.
    EXPECT_EQ(sel(session).a1(), "C3");
    // Going back by index brings up the first sheet's own selection, A1, and not the C3 selected
    // on Sheet2.
    EXPECT_EQ(run(session, "selection.set", {{"sheet", 0}}), R"({"active":"A1","selection":"A1"})");
    EXPECT_EQ(session.active_doc()->wb->active_sheet, 0u);
}

// A3:B3 meets B2:C4 in B3 alone, yet the whole area is taken in, giving rows 2 to 4 of columns A
// to C. The active cell stays at A3.
TEST(SelectionSet, WidensOverAMergedAreaItTouches) {
    Session session = session_with([](Sheet& s) { s.merges = {range("B2:C4")}; });
    EXPECT_EQ(run(session, "selection.set", {{"range", "A3:B3"}}), R"({"active":"A3","selection":"A2:C4"})");
}

TEST(SelectionMove, StepsOverHiddenLinesAndOutOfMergedAreas) {
    // A merged area counts as one stop. One step down from B2 leaves it at B5, and two steps right
    // pass D2 and end at E2. Entering it from B5 or D3 makes B2 active and selects all of B2:C4.
    const auto merged = [](Sheet& s) { s.merges = {range("B2:C4")}; };
    const struct {
        // With rows 2 to 4 hidden, one step down from A1 lands on A5. When no visible cell lies
        // ahead, the move runs to the sheet's edge: up from B2 gives B1 although row 1 is hidden,
        // and right from A3 in hidden row 3 gives XFD3.
        std::function<void(Sheet&)> build;
        const char* from;
        // A step counts when it is written as an integer that fits a signed 64-bit number. 1.5,
        // 1e3 and 18446744073709551615 move nothing, though the move still collapses B2:C3 to B2.
        // The extreme signed values must not overflow; they stop at the last row and column A.
        json params;
        const char* expected;
    } cases[] = {
        {{}, "A1", {{"dr", 1}}, R"({"active":"A2","selection":"A2"})"},
        {{}, "A1", {{"dr", -1}}, R"({"active":"A1","selection":"A1"})"},
        {{}, "B2:C3", {{"dr", 1.5}}, R"({"active":"B2","selection":"B2"})"},
        {{}, "B2", {{"dc", 1e3}}, R"({"active":"B2","selection":"B2"})"},
        {{}, "B2", {{"dr", 18446744073709551615u}}, R"({"active":"B2","selection":"B2"})"},
        {{}, "B2", {{"dr", 9223372036854775807}, {"dc", -9223372036854775807 - 1}},
         R"({"active":"A1048576","selection":"A1048576"})"},
        {[](Sheet& s) { hide_rows(s, 1, 3); }, "A1", {{"dr", 1}}, R"({"active":"A5","selection":"A5"})"},
        {[](Sheet& s) { hide_rows(s, 1, 3); }, "A5", {{"dr", -1}}, R"({"active":"A1","selection":"A1"})"},
        {[](Sheet& s) { hide_rows(s, 0, 0); }, "B2", {{"dr", -1}}, R"({"active":"B1","selection":"B1"})"},
        {[](Sheet& s) { hide_rows(s, 2, 2); }, "A3", {{"dc", 1}}, R"({"active":"XFD3","selection":"XFD3"})"},
        {merged, "B2", {{"dr", 1}}, R"({"active":"B5","selection":"B5"})"},
        {merged, "B2", {{"dc", 2}}, R"({"active":"E2","selection":"E2"})"},
        {merged, "B5", {{"dr", -1}}, R"({"active":"B2","selection":"B2:C4"})"},
        {merged, "D3", {{"dc", -1}}, R"({"active":"B2","selection":"B2:C4"})"},
        {[](Sheet& s) { s.set_value(0, 0, orlith_core::value::Value::number(1)); s.set_value(5, 0, orlith_core::value::Value::number(1)); },
         "A1", {{"dr", 1}, {"jump", true}}, R"({"active":"A6","selection":"A6"})"},
    };
    for (const auto& c : cases) {
        Session session = session_with(c.build, c.from);
        EXPECT_EQ(run(session, "selection.move", c.params), c.expected) << c.from << " " << c.params.dump();
        // A move without `extend` takes the anchor along, so a later extension starts from the new
        // cell.
        EXPECT_EQ(sel(session).anchor, sel(session).active) << c.from << " " << c.params.dump();
    }
}

// The active cell stays at B2 while the corner opposite the anchor moves: the range grows to
// B2:B3, then B2:B4, and a step up shrinks it to B2:B3 again.
TEST(SelectionMove, ExtendMovesTheCornerAwayFromTheAnchor) {
    Session session = session_with({}, "B2");
    const json down = {{"dr", 1}, {"extend", true}};
    EXPECT_EQ(run(session, "selection.move", down), R"({"active":"B2","selection":"B2:B3"})");
    EXPECT_EQ(run(session, "selection.move", down), R"({"active":"B2","selection":"B2:B4"})");
    EXPECT_EQ(run(session, "selection.move", {{"dr", -1}, {"extend", true}}), R"({"active":"B2","selection":"B2:B3"})");

    Session upward = session_with({}, "B2:B4");
    // session_with() leaves the anchor at the top. With it at the bottom the free corner is B2, so
    // a step up grows the range to B1:B4 instead of shrinking it.
    upward.active_doc()->sel.anchor = cell("B4");
    EXPECT_EQ(run(upward, "selection.move", {{"dr", -1}, {"extend", true}}), R"({"active":"B2","selection":"B1:B4"})");

    // The free corner goes from B4 to C5, which touches C5:D6, so the last range widens to B4:D6.
    // The earlier range F1 is left alone.
    Session multi = session_with([](Sheet& s) { s.merges = {range("C5:D6")}; }, "A1");
    multi.active_doc()->sel.ranges = {range("F1"), range("B4")};
    multi.active_doc()->sel.anchor = multi.active_doc()->sel.active = cell("B4");
    EXPECT_EQ(run(multi, "selection.move", {{"dr", 1}, {"dc", 1}, {"extend", true}}),
              R"({"active":"B4","selection":"F1,B4:D6"})");
}

TEST(SelectionNext, WalksTheLastRangeAndWrapsAtItsEdges) {
    const struct {
        json params;
        // Cells expected in turn, starting from A1. By default the walk goes down a column before
        // taking the next; `byRow` goes across first, and a false `forward` reverses either order.
        // Four steps visit all of A1:B2 and end on A1 again.
        std::vector<const char*> visits;
    } cases[] = {
        {json::object(), {"A2", "B1", "B2", "A1"}},
        {{{"byRow", true}}, {"B1", "A2", "B2", "A1"}},
        {{{"forward", false}}, {"B2", "B1", "A2", "A1"}},
        {{{"forward", false}, {"byRow", true}}, {"B2", "A2", "B1", "A1"}},
    };
    for (const auto& c : cases) {
        Session session = session_with({}, "A1:B2");
        for (const char* expected : c.visits)
            EXPECT_EQ(run(session, "selection.next", c.params), R"({"active":")" + std::string(expected) + "\"}")
                << c.params.dump();
        EXPECT_EQ(sel(session).a1(), "A1:B2");
    }
    Session one = session_with({}, "C3");
    EXPECT_EQ(run(one, "selection.next"), R"({"active":"C3"})");
}

TEST(SelectAll, TakesTheBlockFirstAndThenTheSheet) {
    Session empty = session_with();
    EXPECT_EQ(run(empty, "edit.selectAll"), R"({"selection":"A1:XFD1048576"})");

    Session data = session_with([](Sheet& s) { orlith_engine::testing::fill(s, "B2:C3"); }, "B2");
    EXPECT_EQ(run(data, "edit.selectAll"), R"({"selection":"B2:C3"})");
    // The block is already selected, so the same command now takes the sheet. The active cell
    // stays at B2, from which currentRegion below finds the block again.
    EXPECT_EQ(run(data, "edit.selectAll"), R"({"selection":"A1:XFD1048576"})");
    EXPECT_EQ(sel(data).active, cell("B2"));
    EXPECT_EQ(sel(data).anchor, cell("A1"));
    EXPECT_EQ(run(data, "selection.currentRegion"), R"({"selection":"B2:C3"})");
}

TEST(SelectRowsAndColumns, CoverTheLastRangesLines) {
    Session session = session_with({}, "B2:C4");
    // Moved off the first cell to show that the active cell is kept while the anchor goes to the
    // start of the first selected line.
    session.active_doc()->sel.active = cell("C3");
    EXPECT_EQ(run(session, "selection.row"), R"({"selection":"2:4"})");
    EXPECT_EQ(sel(session).anchor, cell("A2"));
    EXPECT_EQ(sel(session).active, cell("C3"));
    // selection.row left rows 2:4 selected, which span every column, so the original range is put
    // back before its columns are asked for.
    session.active_doc()->sel.ranges = {range("B2:C4")};
    EXPECT_EQ(run(session, "selection.column"), R"({"selection":"B:C"})");
    EXPECT_EQ(sel(session).anchor, cell("B1"));
}

TEST(SelectionCommands, NeedADocumentAndLeaveNoUndoStep) {
    Session none;
    const auto rows = cmd::edit::specs();
    for (const char* id : {"selection.set", "selection.move", "selection.next", "edit.selectAll", "selection.row",
                           "selection.column", "selection.currentRegion"}) {
        // Run straight from the command table, which gives access to the error value itself rather
        // than to its text in an answer.
        auto result = cmd::find_command(rows, id)->run(none, {{"range", "A1"}});
        ASSERT_FALSE(result) << id;
        EXPECT_EQ(result.error().message(), "no workbook open") << id;
    }
    Session session = session_with();
    run(session, "selection.move", {{"dr", 1}});
    EXPECT_TRUE(session.active_doc()->undo.empty());
    // The move is journaled even though it adds no undo step.
    EXPECT_EQ(session.journal.size(), 1u);
}

}  // namespace
