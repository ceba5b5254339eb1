/*
 * Checks the commands that answer questions about formulas: which areas a cell reads, which cells
 * read it, and where errors and cycles are. Most cases type entries into a three-sheet workbook
 * with `sheets_with`, run one command and compare the answer as JSON text through `outcome`. The
 * tests on cycles and on the entry limit use the parsed answer instead, because there the order or
 * the amount of data makes a literal text impractical. A last test makes sure that asking changes
 * nothing in the session.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "names_fixture.h"
#include "orlith_core/value.h"
#include "orlith_model/store/cell.h"

namespace {

using nlohmann::json;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_engine::testing::enter;
using orlith_engine::testing::outcome;
using orlith_engine::testing::three_sheets;

// One cell to fill in. `input` is text as a user would type it, so "=B1" is a formula, "5" a
// number and "#N/A" an error value without a formula.
struct Entry {
    const char* sheet;
    const char* cell;
    const char* input;
};

Session sheets_with(const std::vector<Entry>& entries) {
    Session session = three_sheets();
    for (const Entry& e : entries) enter(session, e.sheet, e.cell, e.input);
    return session;
}

// An empty cell and a constant both give an empty list. Whole columns and rows stay as "A:C" and
// "2:3" and are not cut down to the used cells. Without "cell" the active cell A1 is traced, and a
// sheet prefix is accepted when it names the active sheet. Keys appear in alphabetical order
// because the JSON library sorts them, so "range" precedes "sheet" in the expected text.
TEST(TracePrecedents, ListsTheGraphsAreasOfTheTracedCell) {
    struct Case {
        std::vector<Entry> entries;
        json params;
        const char* answer;
    };
    const Case cases[] = {
        {{}, {{"cell", "C1"}}, "[]"},
        {{{"Sheet1", "C1", "5"}}, {{"cell", "C1"}}, "[]"},
        {{{"Sheet1", "C1", "=SUM(A1:A3)+Sheet2!B1"}},
         {{"cell", "C1"}},
         R"~([{"range":"A1:A3","sheet":"Sheet1"},{"range":"B1","sheet":"Sheet2"}])~"},
        {{{"Sheet1", "C1", "=SUM(A:C)"}}, {{"cell", "C1"}}, R"~([{"range":"A:C","sheet":"Sheet1"}])~"},
        {{{"Sheet1", "C1", "=SUM(2:3)"}}, {{"cell", "C1"}}, R"~([{"range":"2:3","sheet":"Sheet1"}])~"},
        // Nothing is merged: a cell read twice is listed twice.
        {{{"Sheet1", "C1", "=B1+B1"}}, {{"cell", "C1"}},
         R"~([{"range":"B1","sheet":"Sheet1"},{"range":"B1","sheet":"Sheet1"}])~"},
        {{{"Sheet1", "A1", "=Sheet3!D4"}}, json::object(), R"~([{"range":"D4","sheet":"Sheet3"}])~"},
        {{{"Sheet1", "C1", "=B1"}}, {{"cell", "Sheet1!C1"}}, R"~([{"range":"B1","sheet":"Sheet1"}])~"},
    };
    for (const Case& c : cases) {
        // Each case starts from a new workbook, so formulas from an earlier case can't add to the
        // answer.
        Session session = sheets_with(c.entries);
        EXPECT_EQ(outcome(session, "formulas.tracePrecedents", c.params), c.answer) << c.params;
    }
}

// In the longest case E1 reads D1, which reads A1, but E1 is left out because its link is
// indirect. The others come by sheet, then row, then column: C1, D1, B2, then Sheet2's A1,
// although Sheet2 was filled in first. A cell counts as a reader when A1 lies inside a range it
// uses, including a whole column or row, and reading A1 twice lists it once.
TEST(TraceDependents, ListsEachDirectReaderOnceBySheetRowAndColumn) {
    struct Case {
        std::vector<Entry> entries;
        const char* answer;
    };
    const Case cases[] = {
        {{}, "[]"},
        {{{"Sheet1", "C1", "=A1+A1"}}, R"~([{"cell":"C1","sheet":"Sheet1"}])~"},
        {{{"Sheet2", "A1", "=Sheet1!A1"},
          {"Sheet1", "B2", "=A1*2"},
          {"Sheet1", "D1", "=A1"},
          {"Sheet1", "C1", "=SUM(A1:A3)"},
          {"Sheet1", "E1", "=D1"}},
         R"~([{"cell":"C1","sheet":"Sheet1"},{"cell":"D1","sheet":"Sheet1"},{"cell":"B2","sheet":"Sheet1"},)~"
         R"~({"cell":"A1","sheet":"Sheet2"}])~"},
        {{{"Sheet1", "C1", "=SUM(A:A)"}, {"Sheet1", "D1", "=SUM(1:1)"}},
         R"~([{"cell":"C1","sheet":"Sheet1"},{"cell":"D1","sheet":"Sheet1"}])~"},
    };
    for (const Case& c : cases) {
        Session session = sheets_with(c.entries);
        EXPECT_EQ(outcome(session, "formulas.traceDependents", {{"cell", "A1"}}), c.answer) << c.answer;
    }
}

// Three commands must give the same messages, which name the parameter `cell` rather than the
// command. A value that is not text, such as 5, is quoted in the message like a malformed
// reference.
TEST(FormulaAuditing, RejectsACellOffTheActiveSheetOrNotACell) {
    const struct {
        json cell;
        const char* message;
    } cases[] = {
        {"Sheet2!A1",
         "error: invalid parameters for `cell`: `Sheet2!A1` for `cell` names a sheet other than the one this command "
         "works on"},
        {5, "error: invalid parameters for `cell`: invalid cell reference `5` for `cell`"},
        {"A1:B2", "error: invalid parameters for `cell`: invalid cell reference `A1:B2` for `cell`"},
    };
    for (const char* id : {"formulas.tracePrecedents", "formulas.traceDependents", "formulas.evaluateFormula"}) {
        // A1 holds a real formula, so a failure comes from the parameter and not from a lack of
        // anything to evaluate.
        Session session = sheets_with({{"Sheet1", "A1", "=1"}});
        for (const auto& c : cases) EXPECT_EQ(outcome(session, id, {{"cell", c.cell}}), c.message) << id;
    }
}

// An error typed in directly has a null formula; one that a formula produced shows that formula.
// Entries follow sheet and row order, so Sheet2's B1 comes last although it was entered first.
TEST(ErrorChecking, ListsErrorCellsAndCircularCellsOfEverySheet) {
    struct Case {
        std::vector<Entry> entries;
        const char* answer;
    };
    const Case cases[] = {
        {{{"Sheet1", "A1", "1"}, {"Sheet1", "B1", "=A1*2"}}, R"~({"circular":[],"errors":[]})~"},
        {{{"Sheet1", "A1", "#N/A"}},
         R"~({"circular":[],"errors":[{"cell":"A1","error":"#N/A","formula":null,"sheet":"Sheet1"}]})~"},
        {{{"Sheet2", "B1", "=1/0"}, {"Sheet1", "C2", "=NA()"}, {"Sheet1", "A2", "#REF!"}},
         R"~({"circular":[],"errors":[{"cell":"A2","error":"#REF!","formula":null,"sheet":"Sheet1"},)~"
         R"~({"cell":"C2","error":"#N/A","formula":"=NA()","sheet":"Sheet1"},)~"
         R"~({"cell":"B1","error":"#DIV/0!","formula":"=1/0","sheet":"Sheet2"}]})~"},
    };
    for (const Case& c : cases) {
        Session session = sheets_with(c.entries);
        EXPECT_EQ(outcome(session, "formulas.errorChecking"), c.answer) << c.answer;
    }
}

// The recalculation records where each cycle closed; a full run meets both cycles.
TEST(ErrorChecking, ListsRecordedCircularCellsInOrderWithTheBareSheetName) {
    Session session = three_sheets();
    // In a formula this name would need quotes because of the space; the answer is expected to
    // show it without them, as "My Data!C3".
    session.docs[0].wb.make_mut().sheet_mut(0)->name = "My Data";
    enter(session, "My Data", "C3", "=C3");
    enter(session, "My Data", "A1", "=B1");
    enter(session, "My Data", "B1", "=A1");
    ASSERT_TRUE(session.execute("formulas.calculateNow", json::object()));
    const json answer = *session.execute("formulas.errorChecking", json::object());
    std::vector<std::string> expected;
    // The expected list is taken from the recorded cells in their recorded order. Whether the
    // cycle between A1 and B1 is recorded at A1 or B1 is left open, so just C3, which refers to
    // itself, is checked by name.
    for (const auto& key : session.docs[0].calc.circular) expected.push_back("My Data!" + key.cell.a1());
    EXPECT_EQ(answer["circular"], json(expected));
    // Three cells take part in cycles, but each of the two cycles contributes one entry.
    EXPECT_EQ(answer["circular"].size(), 2u) << answer;
    EXPECT_NE(std::find(expected.begin(), expected.end(), "My Data!C3"), expected.end()) << answer;
}

TEST(ErrorChecking, ReadsHiddenSheetsAndStopsAtTenThousandEntries) {
    auto book = orlith_model::workbook::Workbook::make();
    auto hidden = orlith_model::sheet::Sheet::make("Hidden");
    hidden.visibility = orlith_model::sheet::Visibility::Hidden;
    // One more than the limit, so the cut is visible. The cells are put straight into the store as
    // error values without a formula, with no typing or recalculation for 10,001 entries.
    for (std::uint32_t row = 0; row < 10'001; ++row)
        hidden.cells.set(row, 0, orlith_model::store::Cell{Value::error(CellError::NA), {}, 0});
    book.sheets.push_back(orlith_model::workbook::SheetHandle(std::move(hidden)));
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));

    const json answer = *session.execute("formulas.errorChecking", json::object());
    ASSERT_EQ(answer["errors"].size(), 10'000u);
    // Rows are zero-based, so the 10,000th entry is row 9,999, shown as A10000; A10001 is the one
    // left out.
    EXPECT_EQ(answer["errors"].back(), json::parse(R"~({"cell":"A10000","error":"#N/A","formula":null,"sheet":"Hidden"})~"));
}

// Reading questions leave the document, its journal and its history alone.
TEST(FormulaAuditing, QueriesChangeNeitherWorkbookNorJournalNorHistory) {
    // B1 fails with a division by zero and C1 refers to itself, so the error check has both kinds
    // to report while it must leave everything alone.
    Session session = sheets_with({{"Sheet1", "A1", "2"}, {"Sheet1", "B1", "=A1/0"}, {"Sheet1", "C1", "=C1"}});
    const auto before = session.docs[0].wb;
    const auto journal = session.journal.size();
    const auto undo = session.docs[0].undo.size();
    const std::pair<const char*, json> queries[] = {
        {"formulas.tracePrecedents", {{"cell", "B1"}}},
        {"formulas.traceDependents", {{"cell", "A1"}}},
        {"formulas.errorChecking", json::object()},
        {"formulas.evaluateFormula", {{"cell", "B1"}}},
        {"formulas.evaluate", {{"formula", "=A1*3"}}},
    };
    for (const auto& [id, params] : queries) {
        ASSERT_TRUE(session.execute(id, params)) << id;
        // Compares addresses, not contents: a query that swapped in another workbook, even an
        // equal one, would fail.
        EXPECT_EQ(&*session.docs[0].wb, &*before) << id;
        EXPECT_EQ(session.journal.size(), journal) << id;
        EXPECT_EQ(session.docs[0].undo.size(), undo) << id;
    }
}

}  // namespace
