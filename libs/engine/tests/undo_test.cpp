/*
 * Runs the engine's undo and redo commands on small in-memory documents and checks what they
 * restore. Two commands that write A1 are added to the real undo and redo rows, and edits and
 * undos go through the same execution path, so the snapshots checked are the ones that path
 * records. An undo step holds a workbook handle, a label and a selection, and undoing moves steps
 * over to the redo list. Several checks compare handles by identity, because undo has to give back
 * the earlier workbook itself and not an equal copy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/automate.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_engine::DocState;
using orlith_engine::EngineError;
using orlith_engine::Session;
using orlith_engine::WorkbookHandle;
using orlith_engine::selection::Selection;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;
using CommandResult = orlith_core::Result<json, EngineError>;

// Sets A1 of the active sheet to "n" on a copy and selects the cell "at".
CommandResult set_a1(Session& session, const json& params) {
    // Dereferenced without a check: both rows that run this function are enabled through has_doc,
    // so a document has to be open first.
    DocState& doc = *session.active_doc();
    // Editing a copy and swapping in a new handle leaves the old workbook untouched for whoever
    // still holds it. Writing into the shared workbook would change the undo snapshot too.
    Workbook book = *doc.wb;
    book.sheet_mut(book.active_sheet)->set_value(0, 0, Value::number(params.value("n", 1.0)));
    doc.wb = WorkbookHandle(std::move(book));
    doc.sel = Selection::at(cell(params.value("at", "A1")));
    return json();
}

// The real undo and redo rows beside two edits with labels of their own.
const std::vector<cmd::CommandSpec>& table() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<cmd::CommandSpec> rows = [] {
        std::vector<cmd::CommandSpec> all = cmd::edit::specs();
        all.push_back({.id = "first", .label = "First", .enabled = cmd::has_doc, .run = set_a1, .undoable = true});
        // The label ends in an ellipsis, while the undo step and the command's answer read
        // "Second", so the tests cover its removal as well.
        all.push_back({.id = "second", .label = "Second…", .enabled = cmd::has_doc, .run = set_a1, .undoable = true});
        return all;
    }();
    return rows;
}

CommandResult run(Session& session, std::string_view id, json params = json::object()) {
    return cmd::execute_with(table(), session, id, std::move(params));
}

// A cell without a number reads as 0, which is how the blank A1 of a new document compares in the
// tests.
double a1(const DocState& doc) {
    const auto value = doc.wb->sheet(doc.wb->active_sheet)->value(0, 0);
    return value.is_number() ? value.as_number() : 0;
}

// Folds success and failure into one string, so a single comparison covers both the JSON answer
// and the error message.
std::string text(const CommandResult& result) {
    return result ? orlith_engine::json_text(*result) : result.error().message();
}

// A document with Sheet1 and Sheet2 after "first" (A1 = 1) and "second" (A1 = 2).
Session two_edits() {
    Workbook book = Workbook::make();
    book.sheets.emplace_back(Sheet::make("Sheet2"));
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    // EXPECT and not ASSERT, since gtest's fatal macros need a function that returns void.
    EXPECT_TRUE(run(session, "first", {{"n", 1}, {"at", "B1"}}));
    // Steps keep the selection from before their edit: "First" holds A1 and "Second" holds B1,
    // while B2 is now current.
    EXPECT_TRUE(run(session, "second", {{"n", 2}, {"at", "B2"}}));
    return session;
}

// Two steps are available in each case. The values 0, -2, 2.5 and "3" count as one step, and
// counts above two are cut to two: 3 empties the undo list, and the answer names the last step
// undone, "First".
TEST(Undo, StepsCountOnlyAsANonNegativeInteger) {
    const struct {
        const char* params;
        const char* result;
        std::size_t undo_left;
        double a1;
    } cases[] = {
        {R"({})", R"({"undone":"Second"})", 1, 1},
        {R"({"steps": 3})", R"({"undone":"First"})", 0, 0},
        {R"({"steps": 2})", R"({"undone":"First"})", 0, 0},
        {R"({"steps": 0})", R"({"undone":"Second"})", 1, 1},
        {R"({"steps": -2})", R"({"undone":"Second"})", 1, 1},
        {R"({"steps": 2.5})", R"({"undone":"Second"})", 1, 1},
        {R"({"steps": "3"})", R"({"undone":"Second"})", 1, 1},
        {R"({"steps": 5000000000})", R"({"undone":"First"})", 0, 0},
    };
    for (const auto& c : cases) {
        Session session = two_edits();
        const DocState& doc = session.docs[0];
        const auto generation = doc.generation;
        EXPECT_EQ(text(run(session, "edit.undo", json::parse(c.params))), c.result) << c.params;
        EXPECT_EQ(doc.undo.size(), c.undo_left) << c.params;
        // Undone steps move to the redo list, so the sizes add up to two: 1 and 1 after one step,
        // 0 and 2 after both.
        EXPECT_EQ(doc.redo.size(), 2 - c.undo_left) << c.params;
        EXPECT_EQ(a1(doc), c.a1) << c.params;
        // A command raises the generation once, however many steps it takes back.
        EXPECT_EQ(doc.generation, generation + 1) << c.params;
    }
}

TEST(Undo, RedoPutsBackExactlyWhatUndoTook) {
    Session session = two_edits();
    const DocState& doc = session.docs[0];
    // Copies of the handles, taken before undo and redo rearrange the lists, so that identity can
    // be compared afterwards.
    const WorkbookHandle wb = doc.wb;
    const Selection sel = doc.sel;
    const WorkbookHandle first = doc.undo[0].wb;
    const WorkbookHandle second = doc.undo[1].wb;
    const auto generation = doc.generation;

    EXPECT_EQ(text(run(session, "edit.undo", {{"steps", 2}})), R"({"undone":"First"})");
    EXPECT_TRUE(doc.wb.ptr_eq(first));
    EXPECT_EQ(doc.sel, Selection::at(cell("A1")));
    EXPECT_EQ(text(run(session, "edit.redo")), R"({"redone":"First"})");
    EXPECT_EQ(a1(doc), 1);
    // One step is left to redo, so 9 is cut to 1.
    EXPECT_EQ(text(run(session, "edit.redo", {{"steps", 9}})), R"({"redone":"Second"})");

    EXPECT_TRUE(doc.wb.ptr_eq(wb));
    EXPECT_EQ(doc.sel, sel);
    ASSERT_EQ(doc.undo.size(), 2u);
    EXPECT_TRUE(doc.undo[0].wb.ptr_eq(first));
    EXPECT_TRUE(doc.undo[1].wb.ptr_eq(second));
    EXPECT_EQ(doc.undo[1].label, "Second");
    EXPECT_EQ(doc.undo[1].sel, Selection::at(cell("B1")));
    EXPECT_TRUE(doc.redo.empty());
    // One undo and two redos succeeded so far, and the two-step undo counts once.
    EXPECT_EQ(doc.generation, generation + 3);
    EXPECT_EQ(text(run(session, "edit.redo")), "command `edit.redo` is not available right now: nothing to redo");
}

TEST(Undo, BringsBackTheSheetTheChangeWasMadeOnWithItsSelection) {
    Session session = two_edits();
    DocState& doc = session.docs[0];
    doc.wb_switch_sheet(1);
    doc.sel = Selection::at(cell("D4"));
    // The per-sheet selections come back as the change found them.
    const auto sels = doc.sels;
    ASSERT_TRUE(run(session, "first", {{"n", 5}, {"at", "C3"}}));
    doc.wb_switch_sheet(0);

    ASSERT_TRUE(run(session, "edit.undo"));
    EXPECT_EQ(doc.wb->active_sheet, 1u);
    EXPECT_EQ(doc.sel, Selection::at(cell("D4")));
    EXPECT_EQ(doc.sels, sels);
    // Sheet2's A1 was blank before the edit, and Sheet1 keeps the 2 from "second", since a single
    // step was taken back.
    EXPECT_FALSE(doc.wb->sheet(1)->value(0, 0).is_number());
    EXPECT_EQ(doc.wb->sheet(0)->value(0, 0).as_number(), 2);
}

// The formula is a quoted string with its inner quotes doubled, so "[""B5""]" stands for the text
// ["B5"].
DefinedName watch(std::string formula) { return {"_vq_watch", std::nullopt, std::move(formula), "", true}; }

std::vector<DefinedName> watches(const WorkbookHandle& wb) {
    std::vector<DefinedName> found;
    for (const DefinedName& name : wb->names)
        if (name.name == "_vq_watch") found.push_back(name);
    return found;
}

// Changes the workbook directly instead of through a command, so no undo step is recorded.
// Existing entries go first, which leaves one at most, or none for nullopt.
void set_watch(DocState& doc, std::optional<DefinedName> name) {
    auto& names = doc.wb.make_mut().names;
    std::erase_if(names, [](const DefinedName& n) { return n.name == "_vq_watch"; });
    if (name) names.push_back(std::move(*name));
}

// Cells follow the snapshot, but the watch list is carried over from the present by both undo and
// redo. In the first case the snapshot has no list, so restoring it as it stands would lose the
// one added after the edit.
TEST(Undo, TheWatchListStaysAsItWasBeforeTheStep) {
    const struct {
        const char* name;
        std::optional<DefinedName> before_edit;  // in the snapshot undo restores
        std::optional<DefinedName> now;           // added or removed after the edit
    } cases[] = {
        {"added after the edit", std::nullopt, watch("\"[\"\"B5\"\"]\"")},
        {"removed after the edit", watch("\"[\"\"B5\"\"]\""), std::nullopt},
        {"changed after the edit", watch("\"[\"\"B5\"\"]\""), watch("\"[]\"")},
    };
    for (const auto& c : cases) {
        Session session = two_edits();
        DocState& doc = session.docs[0];
        set_watch(doc, c.before_edit);
        ASSERT_TRUE(run(session, "first", {{"n", 5}}));
        set_watch(doc, c.now);
        const std::vector<DefinedName> now = watches(doc.wb);

        ASSERT_TRUE(run(session, "edit.undo")) << c.name;
        EXPECT_EQ(watches(doc.wb), now) << c.name;
        EXPECT_EQ(a1(doc), 2) << c.name;
        EXPECT_EQ(watches(doc.redo.back().wb), now) << c.name;
        ASSERT_TRUE(run(session, "edit.redo")) << c.name;
        EXPECT_EQ(watches(doc.wb), now) << c.name;
        EXPECT_EQ(a1(doc), 5) << c.name;
    }
}

TEST(Undo, KeepingAnEqualWatchListCopiesNothing) {
    Workbook book = Workbook::make();
    book.names.push_back(watch("\"[]\""));
    // Gets its own copy of the book, which is moved into the other handle next, so the two lists
    // are equal but live in separate workbooks.
    const WorkbookHandle earlier(book);
    WorkbookHandle restored(std::move(book));
    const WorkbookHandle held = restored;
    cmd::automate::keep_watch_list(earlier, restored);
    EXPECT_TRUE(restored.ptr_eq(held));
}

// Being unedited is judged by identity with the saved handle, so undo has to put back that very
// workbook; an equal copy would fail here.
TEST(Undo, StepsBackToTheSavedSnapshotMakeTheDocumentUnedited) {
    Session session;
    session.new_workbook();
    const DocState& doc = session.docs[0];
    ASSERT_TRUE(run(session, "first"));
    EXPECT_FALSE(doc.wb.ptr_eq(doc.saved));
    ASSERT_TRUE(run(session, "edit.undo"));
    EXPECT_TRUE(doc.wb.ptr_eq(doc.saved));
    ASSERT_TRUE(run(session, "edit.redo"));
    EXPECT_FALSE(doc.wb.ptr_eq(doc.saved));
}

TEST(Undo, RefusesWithoutAStepOrADocument) {
    Session session;
    EXPECT_EQ(text(session.execute("edit.undo", json::object())),
              "command `edit.undo` is not available right now: no workbook open");
    // Called directly, past the availability check, the functions still refuse on their own, with
    // the bare message and no command prefix.
    EXPECT_EQ(text(cmd::edit::undo(session, {{"steps", 2}})), "no workbook open");
    EXPECT_EQ(text(cmd::edit::redo(session, json::object())), "no workbook open");
    session.new_workbook();
    EXPECT_EQ(text(session.execute("edit.undo", json::object())),
              "command `edit.undo` is not available right now: nothing to undo");
    EXPECT_EQ(text(session.execute("edit.redo", json::object())),
              "command `edit.redo` is not available right now: nothing to redo");
    EXPECT_TRUE(session.journal.empty());
}

TEST(Undo, IsJournaledButRecordsNoStep) {
    Session session = two_edits();
    ASSERT_TRUE(run(session, "edit.undo", {{"steps", 1}}));
    // The count of 1 also shows that the two setup edits left no journal entry.
    ASSERT_EQ(session.journal.size(), 1u);
    EXPECT_EQ(session.journal[0].first, "edit.undo");
    EXPECT_EQ(*session.journal[0].second, json({{"steps", 1}}));
    // Two steps less the one undone; had undo recorded itself as a step, this would be 2.
    EXPECT_EQ(session.docs[0].undo.size(), 1u);
    EXPECT_EQ(session.docs[0].redo.size(), 1u);
}

}  // namespace
