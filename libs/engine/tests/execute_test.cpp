/*
 * Checks what running a command leaves behind in the session: the journal, the undo and redo
 * stacks, the recording and the document's generation. Most tests use `run_test` with small
 * commands from the fixture, whose ids hint at how they succeed, fail or throw. Two separate rules
 * run through the cases: a journal entry needs a successful run, while an undo entry needs a
 * workbook handle that changed during the run. Handles are compared by identity with `ptr_eq`, so
 * an equal copy would still count as a change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_table_fixture.h"
#include "orlith_engine/json_text.h"

namespace {

namespace cmd = orlith_engine::cmd;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::WorkbookHandle;
using orlith_engine::selection::Selection;
using orlith_engine::testing::a1_of;
using orlith_engine::testing::run_test;

// Success gives a text that no expected error equals, so a command that wrongly succeeds fails the
// comparison with a readable message.
std::string error_text(const orlith_engine::testing::CommandResult& result) {
    return result ? "(succeeded)" : result.error().message();
}

TEST(Execute, RefusedCommandsLeaveNoTrace) {
    const struct {
        const char* id;
        bool with_doc;
        const char* error;
    } cases[] = {
        {"nope", true, "unknown command `nope`"},
        {"x", false, "command `x` is not available right now: no workbook open"},
        {"edit.undo", true, "command `edit.undo` is not available right now: nothing to undo"},
    };
    // Each case gets a new session, so an entry left by one refused command cannot hide or imitate
    // one from another.
    for (const auto& c : cases) {
        Session session;
        if (c.with_doc) session.new_workbook();
        EXPECT_EQ(error_text(run_test(session, c.id)), c.error);
        EXPECT_TRUE(session.journal.empty()) << c.id;
    }
}

// Missing parameters are journaled as an empty object, and arrays and plain text go in as they
// are. For objects, the entry is compared with the parameters that should remain.
TEST(Execute, JournalsSucceededRunsWithoutPasswordKeys) {
    const struct {
        json params;
        json journaled;
    } cases[] = {
        {nullptr, json::object()},
        {{{"password", "a"}, {"sheet", "S"}, {"openPassword", "b"}}, {{"sheet", "S"}}},
        {{{"opts", {{"password", "x"}}}}, {{"opts", {{"password", "x"}}}}},
        {{{"Password", 1}, {"PASSWORD", 2}, {"passwordHint", 3}}, {{"PASSWORD", 2}, {"passwordHint", 3}}},
        {json::array({1, 2}), json::array({1, 2})},
        {"text", "text"},
    };
    for (const auto& c : cases) {
        Session session;
        session.new_workbook();
        const auto result = run_test(session, "x", c.params);
        ASSERT_TRUE(result) << error_text(result);
        ASSERT_EQ(session.journal.size(), 1u);
        EXPECT_EQ(session.journal[0].first, "x");
        EXPECT_EQ(*session.journal[0].second, c.journaled) << c.params;
    }
}

TEST(Execute, JournalDropsItsOldestHalfWhenFullWithoutShiftingARecording) {
    Session session;
    session.new_workbook();
    // With `recording` set, runs are also added to `recorded`. That list must keep its first entry
    // when the journal drops its own.
    session.recording = 0;
    for (int i = 0; i < 10'000; ++i) ASSERT_TRUE(run_test(session, "x", {{"i", i}}));
    EXPECT_EQ(session.journal.size(), 10'000u);
    // The journal holds 10,000 entries, so this run first drops the oldest 5,000 and then adds
    // itself, giving 5,001. The front is then the run with i = 5,000, while `recorded` has grown
    // to 10,001 and still starts at i = 0.
    ASSERT_TRUE(run_test(session, "x.anytime"));
    ASSERT_EQ(session.journal.size(), 5'001u);
    EXPECT_EQ(*session.journal.front().second, json({{"i", 5'000}}));
    EXPECT_EQ(session.journal.back().first, "x.anytime");
    ASSERT_EQ(session.recorded.size(), 10'001u);
    EXPECT_EQ(*session.recorded.front().second, json({{"i", 0}}));
}

// `fail.after` shows the two rules apart: it installed a workbook before failing, so the change
// can be undone although the run is not journaled. `quiet` is the reverse, journaled but with
// nothing to undo.
TEST(Execute, RecordsUndoEntriesWhenTheWorkbookHandleChanged) {
    const struct {
        const char* id;
        bool ok;
        std::size_t journal;
        std::size_t undo;
    } cases[] = {
        {"set", true, 1, 1},
        {"x", true, 1, 0},            // journaled, not undoable
        {"quiet", true, 1, 0},        // undoable, installed nothing
        {"fail.after", false, 0, 1},  // installed, then failed
        {"fail.before", false, 0, 0},
    };
    for (const auto& c : cases) {
        Session session;
        session.new_workbook();
        auto& doc = session.docs[0];
        // A redo entry is put in beforehand so the test can see whether it survives. It must go
        // only when an undo entry is added, since redo would otherwise restore a state that no
        // longer follows from the current one.
        doc.redo.push_back({"Old", Selection{}, doc.wb, {}, {}});
        const WorkbookHandle before = doc.wb;
        EXPECT_EQ(bool(run_test(session, c.id)), c.ok) << c.id;
        EXPECT_EQ(session.journal.size(), c.journal) << c.id;
        ASSERT_EQ(doc.undo.size(), c.undo) << c.id;
        // A new document starts at generation 1 and goes up by one with each undo entry, so the
        // expected value is 1 or 2.
        EXPECT_EQ(doc.generation, 1 + c.undo) << c.id;
        EXPECT_EQ(doc.redo.empty(), c.undo == 1) << c.id;
        if (c.undo == 1) {
            EXPECT_TRUE(doc.undo[0].wb.ptr_eq(before)) << c.id;
        }
    }
}

TEST(Execute, UndoEntryTakesTheLabelWithoutEllipsisAndTheSelectionBefore) {
    Session session;
    session.new_workbook();
    // A selection set by hand lets the check tell a captured selection from a default one.
    session.docs[0].sel = Selection::at({2, 3});
    ASSERT_TRUE(run_test(session, "set"));
    ASSERT_EQ(session.docs[0].undo.size(), 1u);
    EXPECT_EQ(session.docs[0].undo[0].label, "Solver");
    EXPECT_EQ(session.docs[0].undo[0].sel, Selection::at({2, 3}));
}

TEST(Execute, KeepsTheNewestHundredUndoEntries) {
    Session session;
    session.new_workbook();
    std::vector<WorkbookHandle> before;
    for (int i = 0; i < 101; ++i) {
        // The handle is saved before each run, so `before[i]` is the state that undoing run i
        // should bring back.
        before.push_back(session.docs[0].wb);
        ASSERT_TRUE(run_test(session, "set", {{"n", i}}));
    }
    const auto& undo = session.docs[0].undo;
    // 101 runs against a limit of 100 push out one entry, the oldest. The front therefore matches
    // `before[1]` and the back `before[100]`.
    ASSERT_EQ(undo.size(), 100u);
    EXPECT_TRUE(undo.front().wb.ptr_eq(before[1]));
    EXPECT_TRUE(undo.back().wb.ptr_eq(before[100]));
}

// A command that throws is turned into an error result rather than letting the exception out.
// Unlike `fail.after`, where an installed change stays and gets an undo entry, here the handle,
// selection and generation are as before and no undo or journal entry appears.
TEST(Execute, AbortRestoresTheDocumentAndReportsTheText) {
    const struct {
        const char* id;
        const char* error;
    } cases[] = {
        {"throw.error", "internal error in `throw.error` (the workbook was kept as it was): boom"},
        {"throw.other", "internal error in `throw.other` (the workbook was kept as it was): panic"},
        {"throw.memory", "internal error in `throw.memory` (the workbook was kept as it was): out of memory"},
    };
    for (const auto& c : cases) {
        Session session;
        session.new_workbook();
        auto& doc = session.docs[0];
        doc.sel = Selection::at({1, 1});
        const WorkbookHandle before = doc.wb;
        EXPECT_EQ(error_text(run_test(session, c.id)), c.error);
        EXPECT_TRUE(doc.wb.ptr_eq(before)) << c.id;
        EXPECT_EQ(doc.sel, Selection::at({1, 1})) << c.id;
        EXPECT_TRUE(doc.undo.empty()) << c.id;
        EXPECT_EQ(doc.generation, 1u) << c.id;
        EXPECT_TRUE(session.journal.empty()) << c.id;
    }
}

// Each inner run is recorded as it finishes, and the outer command is recorded after both. Its own
// undo entry holds the workbook from before the first inner run, so a single undo takes back both
// steps.
TEST(Execute, NestedRunsRecordTheirOwnStepsBeforeTheOuterOne) {
    Session session;
    session.new_workbook();
    auto& doc = session.docs[0];
    const WorkbookHandle before = doc.wb;
    ASSERT_TRUE(run_test(session, "nested"));

    ASSERT_EQ(session.journal.size(), 3u);
    EXPECT_EQ(session.journal[0].first, "set");
    EXPECT_EQ(session.journal[1].first, "set");
    EXPECT_EQ(session.journal[2].first, "nested");

    // Undoing walks back: before the outer command, after the first inner run, before it.
    ASSERT_EQ(doc.undo.size(), 3u);
    EXPECT_EQ(doc.undo[2].label, "Twice");
    EXPECT_TRUE(doc.undo[2].wb.ptr_eq(before));
    EXPECT_EQ(a1_of(doc.undo[1].wb), 1);
    EXPECT_TRUE(doc.undo[0].wb.ptr_eq(before));
    EXPECT_EQ(a1_of(doc.wb), 2);
    // Generation 1 for the new document plus one for each of the three undo entries.
    EXPECT_EQ(doc.generation, 4u);
}

TEST(Execute, UndoEntryGoesToTheDocumentTheCommandStartedOnWhileItIsOpen) {
    const struct {
        const char* id;
        std::size_t docs_after;
        std::size_t undo_of_first;  // when it is still open
    } cases[] = {
        {"set.then.new", 3, 1},
        {"set.then.close", 1, 0},
    };
    for (const auto& c : cases) {
        Session session;
        session.new_workbook();
        session.new_workbook();
        session.active = 0;
        // The document is remembered by uid because closing one shifts the indexes of those after
        // it. No reference into `docs` is kept over the run either, since adding or removing
        // documents can move them.
        const std::uint64_t first = session.docs[0].uid;
        ASSERT_TRUE(run_test(session, c.id)) << c.id;
        ASSERT_EQ(session.docs.size(), c.docs_after) << c.id;
        // After `set.then.close` the first document is gone, and its undo entry must vanish with
        // it instead of landing on the remaining document.
        for (const auto& doc : session.docs) EXPECT_EQ(doc.undo.size(), doc.uid == first ? c.undo_of_first : 0) << c.id;
    }
}

TEST(Execute, RunGivesTheMessageText) {
    Session session;
    session.new_workbook();
    // `Session::run` hands back the error as plain text, where the other tests have to call
    // `message()` on an error object.
    const auto result = session.run("nope", nullptr);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "unknown command `nope`");
}

}  // namespace
