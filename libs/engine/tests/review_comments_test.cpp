/*
 * Tests stepping through comment threads and converting notes into threads, on a workbook of three
 * sheets built by `annotated`. Stepping is checked through the command's answer, the active sheet
 * and the selection, which must agree after every step. Converting is checked by listing a sheet's
 * annotations as text before and after an undo. Both also pin down what reaches the journal and
 * what reaches the undo list, since the two commands differ there.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"
#include "review_fixture.h"
#include "sheet_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::selection::Selection;
using orlith_engine::testing::book_of;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::range;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::features::Comment;
using orlith_model::sheet::Visibility;

struct Note {
    std::size_t sheet;
    const char* cell;
    bool threaded;
};

// Sheet1 to Sheet3 with these annotations; `hidden` names a sheet to hide.
Session annotated(std::vector<Note> notes, std::optional<std::size_t> hidden = std::nullopt) {
    auto book = book_of({"Sheet1", "Sheet2", "Sheet3"});
    for (const Note& n : notes) {
        Comment c;
        c.author = "Ann";
        c.text = std::string("on ") + n.cell;
        c.threaded = n.threaded;
        // Notes start out shown and threads hidden, so a conversion has two flags to change and an
        // undo has two to restore.
        c.visible = !n.threaded;
        book.sheet_mut(n.sheet)->comments.make_mut().emplace(cell(n.cell), c);
    }
    if (hidden) book.sheet_mut(*hidden)->visibility = Visibility::Hidden;
    return session_with(std::move(book));
}

// Sets the starting point directly on the document, so nothing is journaled and a test can count
// the steps alone. The sheet is switched first because the selection that follows belongs to the
// sheet then active.
void place(Session& session, std::size_t sheet, const char* at) {
    session.active_doc()->wb_switch_sheet(sheet);
    session.active_doc()->sel = Selection::at(cell(at));
}

std::string step(Session& session, bool forwards) {
    return exec(session, forwards ? "review.nextComment" : "review.previousComment");
}

// Threads are visited sheet by sheet, then by row, then by column: from A1, E2 comes before B5
// because row 2 precedes row 5. The search starts at the selected cell, which need not hold a
// thread, and wraps at both ends: after Sheet2!A1 the next is Sheet1!B2, and the previous from
// there is Sheet2!A1 again. In the last case Sheet2 is hidden and A2 holds a note, so the step
// from Sheet1!A1 lands on Sheet3!Z9.
TEST(StepComment, WalksThreadsOfVisibleSheetsInOrderAndWraps) {
    const bool next = true, previous = false;
    const struct {
        const char* what;
        std::vector<Note> notes;
        std::optional<std::size_t> hidden;
        std::pair<std::size_t, const char*> from;
        std::vector<std::pair<bool, const char*>> steps;  // direction, answer "Sheet!Cell"
    } cases[] = {
        {"across sheets",
         {{0, "B2", true}, {1, "A1", true}},
         {},
         {0, "C9"},
         {{next, "Sheet2!A1"}, {next, "Sheet1!B2"}, {previous, "Sheet2!A1"}}},
        {"rows before columns", {{0, "B5", true}, {0, "E2", true}}, {}, {0, "A1"},
         {{next, "Sheet1!E2"}, {next, "Sheet1!B5"}, {next, "Sheet1!E2"}}},
        {"within a row", {{0, "B3", true}, {0, "F3", true}}, {}, {0, "D3"},
         {{previous, "Sheet1!B3"}, {next, "Sheet1!F3"}}},
        {"one thread comes back to itself", {{2, "C3", true}}, {}, {2, "C3"},
         {{next, "Sheet3!C3"}, {previous, "Sheet3!C3"}}},
        {"hidden sheets and notes are passed by",
         {{0, "A1", true}, {0, "A2", false}, {1, "A1", true}, {2, "Z9", true}}, 1, {0, "A1"},
         {{next, "Sheet3!Z9"}, {next, "Sheet1!A1"}, {previous, "Sheet3!Z9"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session session = annotated(c.notes, c.hidden);
        place(session, c.from.first, c.from.second);
        for (const auto& [forwards, where] : c.steps) {
            const std::string text = where;
            const auto bang = text.find('!');
            // The dump puts its keys in alphabetical order, so it can be compared with the
            // command's answer as plain text.
            const json want = {{"cell", text.substr(bang + 1)}, {"sheet", text.substr(0, bang)}};
            EXPECT_EQ(step(session, forwards), want.dump());
            // Takes the one digit after "Sheet" as a number from 1 and turns it into an index from
            // 0: "Sheet2!A1" gives 1.
            EXPECT_EQ(session.active_doc()->wb->active_sheet, std::stoul(text.substr(5, 1)) - 1);
            EXPECT_EQ(session.active_doc()->sel, Selection::at(cell(want["cell"].get<std::string>())));
        }
    }
}

// Notes do not count as comments here, nor do threads that sit on a hidden sheet. In these cases
// both directions must refuse with the same message instead of staying silently where they are.
TEST(StepComment, UnavailableWithoutAThreadOnAVisibleSheet) {
    const struct {
        const char* what;
        std::vector<Note> notes;
        std::optional<std::size_t> hidden;
    } cases[] = {
        {"no annotations", {}, {}},
        {"notes only", {{0, "A1", false}, {2, "B2", false}}, {}},
        {"threads only on a hidden sheet", {{1, "A1", true}}, 1},
    };
    for (const auto& c : cases) {
        Session session = annotated(c.notes, c.hidden);
        for (const char* id : {"review.nextComment", "review.previousComment"}) {
            EXPECT_EQ(exec(session, id),
                      "error: command `" + std::string(id) +
                          "` is not available right now: there are no comments in this workbook")
                << c.what;
        }
    }
}

TEST(StepComment, SelectsAWholeMergedAreaAndIsJournaledWithoutUndo) {
    Session session = annotated({{1, "A1", true}});
    {
        // The workbook is edited as a copy and put back under a new handle, before the step that
        // has to see the merged area.
        auto book = *session.active_doc()->wb;
        book.sheet_mut(1)->merges.push_back(range("A1:B2"));
        session.active_doc()->wb = orlith_engine::WorkbookHandle(std::move(book));
    }
    place(session, 0, "D4");
    EXPECT_EQ(step(session, true), R"({"cell":"A1","sheet":"Sheet2"})");
    const Selection& sel = session.active_doc()->sel;
    EXPECT_EQ(sel.a1(), "A1:B2");
    EXPECT_EQ(sel.active, cell("A1"));
    // A step is journaled but leaves nothing to undo, as it moves the selection and changes no
    // cell.
    EXPECT_EQ(session.journal.size(), 1u);
    EXPECT_TRUE(session.active_doc()->undo.empty());
    // The sheet left keeps its selection.
    ASSERT_EQ(exec(session, "sheet.activate", {{"sheet", 0}}), R"({"name":"Sheet1","sheet":0})");
    EXPECT_EQ(session.active_doc()->sel, Selection::at(cell("D4")));
}

// "kind author text" of every annotation of a sheet.
std::string kinds(const Session& session, std::size_t sheet) {
    std::string out;
    for (const auto& [at, c] : *sheet_at(session, sheet).comments)
        out += (out.empty() ? "" : "; ") + at.a1() + (c.threaded ? " thread " : " note ") + c.author + " " + c.text +
               (c.visible ? " shown" : "");
    return out;
}

// The notes lie on a hidden sheet and are converted all the same, unlike stepping, which passes
// hidden sheets by. The thread already on Sheet1 is neither counted nor changed, and both
// conversions share one undo step.
TEST(ConvertToComments, TurnsEveryNoteIntoAHiddenThreadInOneUndoStep) {
    Session session = annotated({{1, "A1", false}, {1, "C2", false}, {0, "B2", true}}, 1);
    EXPECT_EQ(exec(session, "review.convertToComments"), R"({"converted":2})");
    EXPECT_EQ(kinds(session, 1), "A1 thread Ann on A1; C2 thread Ann on C2");
    EXPECT_EQ(kinds(session, 0), "B2 thread Ann on B2");
    EXPECT_EQ(session.active_doc()->undo.size(), 1u);

    // With no notes left the command still succeeds and is journaled, but it adds no undo step
    // that would do nothing.
    EXPECT_EQ(exec(session, "review.convertToComments"), R"({"converted":0})");
    EXPECT_EQ(session.active_doc()->undo.size(), 1u);
    EXPECT_EQ(session.journal.size(), 2u);

    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Convert to Comments"})");
    EXPECT_EQ(kinds(session, 1), "A1 note Ann on A1 shown; C2 note Ann on C2 shown");
}

// Sheet protection does not stop the conversion: the note on the protected sheet is turned into a
// thread and counted as usual.
TEST(ConvertToComments, ConvertsNotesOnAProtectedSheet) {
    Session session = annotated({{0, "A1", false}});
    ASSERT_EQ(exec(session, "review.protectSheet", {{"password", "pw"}}), "null");
    EXPECT_EQ(exec(session, "review.convertToComments"), R"({"converted":1})");
    EXPECT_EQ(kinds(session, 0), "A1 thread Ann on A1");
}

}  // namespace
