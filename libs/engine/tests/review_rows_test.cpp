/*
 * Compares the command table returned by cmd::review::specs() with a copy written out by hand,
 * then runs its commands through a Session. The first test walks both lists in step, so a change
 * to the table needs the same change at the same position in EXPECTED. The second executes the ids
 * on a session that has no workbook and expects a refusal. The last one drives the two display
 * switches on an open workbook and watches the journal and the undo stack beside them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/review.h"
#include "orlith_engine/session.h"
#include "structure_fixture.h"
#include "row_table.h"

namespace {

namespace cmd = orlith_engine::cmd;
using cmd::has_doc;
using cmd::review::has_comments;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;

// What one table entry should look like. The callback in the first test reads enabled, journaled
// and undoable; the other fields are there for expect_rows_in_order.
struct Row {
    std::string_view id;
    std::string_view label;
    std::vector<std::string_view> menu;
    // Compared by identity with the entry's own function, so another function giving the same
    // answers would still fail the test.
    cmd::EnabledFn enabled;
    bool journaled;
    bool undoable;
    std::string_view params;
};

// Menu paths used by more than one row; a path that occurs once is written inside its row. These
// vectors have to stay above EXPECTED, because globals of one file are initialised in order of
// definition and the rows copy them.
const std::vector<std::string_view> PROTECT = {"Review", "Protect"};
const std::vector<std::string_view> COMMENTS = {"Review", "Comments"};
const std::vector<std::string_view> NOTES = {"Review", "Notes"};

// The whole Review family in table order.
const Row EXPECTED[] = {
    {"review.protectSheet", "Protect Sheet\u2026", PROTECT, has_doc, true, true,
     "{password?, formatCells?, formatColumns?, formatRows?, insertRows?, insertColumns?, deleteRows?, "
     "deleteColumns?, sort?, autofilter?}"},
    {"review.unprotectSheet", "Unprotect Sheet", PROTECT, has_doc, true, true, "{password?}"},
    {"review.protectWorkbook", "Protect Workbook", PROTECT, has_doc, true, true,
     "{on?: bool (default: toggle), password?} (structure protection; unprotecting needs the password when one "
     "was set)"},
    {"review.workbookStatistics", "Workbook Statistics", {"Review", "Proofing"}, has_doc, false, false, "{}"},
    {"review.allowEditRanges", "Allow Edit Ranges\u2026", PROTECT, has_doc, false, true,
     "{action?: list (default) | add | modify | delete | unlock, title?, range?, password?, newTitle?, sheet?} "
     "\u2192 ranges"},
    {"review.checkAccessibility", "Check Accessibility", {"Review", "Accessibility"}, has_doc, false, false,
     "{} \u2192 issues"},
    {"review.previousComment", "Previous Comment", COMMENTS, has_comments, true, false, "{} \u2192 {sheet, cell}"},
    {"review.nextComment", "Next Comment", COMMENTS, has_comments, true, false, "{} \u2192 {sheet, cell}"},
    {"review.showComments", "Show Comments", COMMENTS, has_doc, false, false,
     "{on?: bool} (toggles the Comments pane)"},
    {"review.showAllNotes", "Show All Notes", NOTES, has_doc, false, false, "{on?: bool}"},
    {"review.convertToComments", "Convert to Comments", NOTES, has_doc, true, true,
     "{} (every note in the workbook) \u2192 {converted}"},
};
// Stops the build when a row is added to or dropped from the copy without a change to this number.
static_assert(std::size(EXPECTED) == 11);

TEST(ReviewRows, EveryLandedRowMatchesItsEntryInOrder) {
    const std::vector<cmd::CommandSpec> rows = cmd::review::specs();
    orlith_engine::testing::expect_rows_in_order(
        rows, std::span<const Row>(EXPECTED), [](const cmd::CommandSpec& row, const Row& want) {
            // No row of this family has a shortcut, which is why Row has no field for one.
            EXPECT_EQ(row.shortcut, std::nullopt) << row.id;
            EXPECT_EQ(row.enabled, want.enabled) << row.id;
            EXPECT_EQ(row.journaled, want.journaled) << row.id;
            EXPECT_EQ(row.undoable, want.undoable) << row.id;
        });
    // Checked here too, so an extra entry at the end of specs() fails whatever the helper does
    // with a surplus.
    EXPECT_EQ(rows.size(), std::size(EXPECTED));
}

// Rows enabled by has_comments must give the same message as those enabled by has_doc: with no
// workbook, review.nextComment names the missing workbook and not missing comments.
TEST(ReviewRows, WithoutAWorkbookNoRowRuns) {
    Session session;
    for (const cmd::CommandSpec& row : cmd::review::specs()) {
        auto result = session.execute(row.id, json::object());
        // Has to be an ASSERT, since the next statement reads the error, which a successful result
        // doesn't have.
        ASSERT_FALSE(result) << row.id;
        EXPECT_EQ(result.error().message(),
                  "command `" + std::string(row.id) + "` is not available right now: no workbook open");
    }
}

// The switches belong to the session: no journal entry, no undo entry, so an
// undo afterwards undoes the previous document change.
TEST(ReviewRows, DisplaySwitchesSetOrToggleOutsideJournalAndUndo) {
    const struct {
        const char* id;
        // A pointer to the Session member lets the same steps run against either flag.
        bool Session::*flag;
    } switches[] = {{"review.showComments", &Session::show_comments}, {"review.showAllNotes", &Session::show_all_notes}};
    // The steps share one session, so the before of a step must equal the after of the step above
    // it. A bool sets the flag, and repeating true leaves it true; an empty object flips it, here
    // from true to false. Values that are no bool, 1 and "yes", are accepted as well and turn the
    // false flag on.
    const struct {
        json params;
        bool before;
        bool after;
    } steps[] = {
        {{{"on", true}}, false, true}, {{{"on", true}}, true, true}, {json::object(), true, false},
        {{{"on", 1}}, false, true},    {{{"on", false}}, true, false}, {{{"on", "yes"}}, false, true},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.id);
        Session session = session_with(book_of({"Sheet1"}));
        // Gives the undo at the end of the loop a document change to find.
        ASSERT_TRUE(session.execute("cell.set", {{"cell", "A1"}, {"input", "1"}}));
        // Taken after cell.set, so that command's own entry belongs to the baseline.
        const auto journal = session.journal.size();
        for (const auto& step : steps) {
            EXPECT_EQ(session.*s.flag, step.before) << step.params.dump();
            EXPECT_EQ(exec(session, s.id, step.params), (json{{"on", step.after}}.dump())) << step.params.dump();
        }
        EXPECT_EQ(session.journal.size(), journal);
        EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Enter Cell"})");
    }
}

}  // namespace
