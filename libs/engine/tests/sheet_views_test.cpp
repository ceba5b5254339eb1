/*
 * Checks the view commands: sheet view modes, saved custom views, split and frozen panes, the list
 * of windows, rulers and arrange all. The tests drive them through `exec` and then look at the
 * session, above all at the undo list, the journal and whether the workbook still matches its
 * saved state. Helpers prepare sessions with three sheets, three documents or a ready arrangement.
 * Several commands run others inside themselves, and the journal then shows the inner commands
 * before the outer one.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/automate.h"
#include "orlith_engine/json_text.h"
#include "structure_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_model::sheet::SheetViewMode;
using Panes = std::optional<std::pair<std::uint32_t, std::uint32_t>>;

Session three_sheets() { return session_with(book_of({"Sheet1", "Sheet2", "Sheet3"})); }

// Compares handles, not content: the document counts as unsaved as soon as `wb` and `saved` are no
// longer the same object.
bool dirty(const Session& session) {
    const DocState& doc = *session.active_doc();
    return !doc.wb.ptr_eq(doc.saved);
}

// Returns the ids journaled at or after position `from`. Taking the journal size as `from` before
// the step under test leaves the set-up commands out.
std::vector<std::string> journal_from(const Session& session, std::size_t from) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < session.journal.size(); ++i) out.push_back(session.journal[i].first);
    return out;
}

// Each mode command answers with the mode it set and acts on the sheet given by index or name, or
// on the active one when none is given. In the failing case `sheet` is not the target but the
// sheet that must stay as it was.
TEST(SheetViewModes, SetTheTargetSheetsModeAndAnswerIt) {
    struct Case {
        const char* id;
        json params;
        std::string answer;
        std::size_t sheet;
        SheetViewMode mode;
    };
    const Case cases[] = {
        {"view.pageLayout", {{"sheet", "sheet2"}}, R"({"view":"pageLayout"})", 1, SheetViewMode::PageLayout},
        {"view.pageBreakPreview", json::object(), R"({"view":"pageBreakPreview"})", 0,
         SheetViewMode::PageBreakPreview},
        {"view.normal", {{"sheet", 2}}, R"({"view":"normal"})", 2, SheetViewMode::Normal},
        {"view.pageLayout", {{"sheet", 9}}, "error: invalid parameters for `sheet`: no such sheet", 0,
         SheetViewMode::Normal},
    };
    for (const Case& c : cases) {
        Session session = three_sheets();
        // A sheet that starts in normal view would hide whether `view.normal` did anything, so
        // these cases start from page layout. The failing case shares this and would reveal an
        // unwanted reset.
        if (c.mode == SheetViewMode::Normal) session.docs[0].wb.make_mut().sheet_mut(c.sheet)->view =
            SheetViewMode::PageLayout;
        const auto before = session.docs[0].wb->sheet(c.sheet)->view;
        EXPECT_EQ(exec(session, c.id, c.params), c.answer) << c.id;
        const bool failed = c.answer.starts_with("error");
        EXPECT_EQ(sheet_at(session, c.sheet).view, failed ? before : c.mode) << c.id;
        EXPECT_TRUE(session.active_doc()->undo.empty()) << c.id;
    }
}

// Changing the view neither marks a clean workbook as edited nor clears the mark of an edited one,
// and it adds no undo step of its own.
TEST(SheetViewModes, LeaveTheEditedMarkAsItWasAndFollowUndo) {
    Session session = three_sheets();
    EXPECT_EQ(exec(session, "view.pageLayout"), R"({"view":"pageLayout"})");
    EXPECT_FALSE(dirty(session));
    EXPECT_TRUE(session.active_doc()->undo.empty());

    ASSERT_FALSE(exec(session, "cell.set", {{"cell", "A1"}, {"input", "1"}}).starts_with("error"));
    ASSERT_TRUE(dirty(session));
    EXPECT_EQ(exec(session, "view.pageBreakPreview"), R"({"view":"pageBreakPreview"})");
    EXPECT_TRUE(dirty(session));
    // The single entry belongs to `cell.set`, not to the view change after it.
    EXPECT_EQ(session.active_doc()->undo.size(), 1u);

    // The undone-to snapshot was taken while the sheet showed page layout.
    ASSERT_FALSE(exec(session, "edit.undo").starts_with("error"));
    // Undo restores the snapshot as a whole, view mode included, so the page break preview chosen
    // after the edit is lost with it.
    EXPECT_EQ(sheet_at(session).view, SheetViewMode::PageLayout);
}

// The third sheet active, A1:B2 and D4 selected, zoom 150, the top row frozen.
Session arranged() {
    Session session = three_sheets();
    // Activation has to come first, because the selection, zoom and freeze steps that follow name
    // no sheet and act on the active one. Freezing at A2 keeps one row and no columns, stored as
    // the pair {1, 0}.
    for (const auto& [id, params] : std::vector<std::pair<const char*, json>>{
             {"sheet.activate", {{"sheet", 2}}},
             {"selection.set", {{"range", "A1:B2,D4"}}},
             {"view.zoom", {{"percent", 150}}},
             {"view.freezePanes", {{"cell", "A2"}}}})
        EXPECT_FALSE(exec(session, id, params).starts_with("error")) << id;
    return session;
}

// Writes the stored views straight into the first document, past the commands. That allows
// malformed values and leaves neither a journal entry nor an undo step to disturb the checks.
void store_views(Session& session, const json& views) {
    orlith_engine::cmd::automate::stash_set(session.docs[0].wb.make_mut(), "_vq_custom_views", views);
}

// Saving records the active sheet, its selection, zoom and frozen panes under the given name and
// answers with all stored views. It leaves the undo list at the same length.
TEST(CustomViews, SaveCapturesTheWindowAndShowBringsItBack) {
    Session session = arranged();
    const std::string saved = R"({"A":{"freeze":[1,0],"selection":"A1:B2,D4","sheet":2,"zoom":150}})";
    const std::size_t undo = session.active_doc()->undo.size();
    EXPECT_EQ(exec(session, "view.customViews", {{"save", "A"}}), saved);
    EXPECT_EQ(session.active_doc()->undo.size(), undo);

    // Moves away from the saved sheet, so that showing the view has to activate it again.
    ASSERT_FALSE(exec(session, "sheet.activate", {{"sheet", 0}}).starts_with("error"));
    const std::size_t from = session.journal.size();
    EXPECT_EQ(exec(session, "view.customViews", {{"show", "A"}}), saved);
    const DocState& doc = *session.active_doc();
    EXPECT_EQ(doc.wb->active_sheet, 2u);
    EXPECT_EQ(doc.sel.a1(), "A1:B2,D4");
    EXPECT_EQ(sheet_at(session, 2).zoom, 150);
    EXPECT_EQ(sheet_at(session, 2).freeze, (Panes{{1, 0}}));
    // The steps are journaled in the order they run, with the outer command last. Freezing adds no
    // entry of its own here.
    EXPECT_EQ(journal_from(session, from), (std::vector<std::string>{"sheet.activate", "selection.set", "view.zoom",
                                                                     "view.customViews"}));
}

// Members missing from the view are skipped, which differs from a null `freeze`: null clears the
// panes. A `freeze` that isn't a pair of usable counts clears them as well. That includes 2^32,
// which doesn't fit the 32-bit counts in Panes.
TEST(CustomViews, ShowRunsEachPresentStepAndStopsAtTheFirstFailure) {
    struct Case {
        const char* name;
        json view;
        Panes freeze;        // afterwards, on the active sheet
        std::size_t active;  // the active sheet afterwards
        std::string failure;  // the nested command and parameters whose error is expected, or empty
        json failing = json::object();
    };
    const Case cases[] = {
        {"null freeze unfreezes", {{"freeze", nullptr}}, std::nullopt, 0, ""},
        {"no freeze member keeps the panes", {{"zoom", 120}}, Panes{{3, 2}}, 0, ""},
        {"pair freezes", {{"freeze", {2, 5}}}, Panes{{2, 5}}, 0, ""},
        {"short array unfreezes", {{"freeze", {1}}}, std::nullopt, 0, ""},
        {"counts of 2^32 unfreeze", {{"freeze", {4294967296ull, 0}}}, std::nullopt, 0, ""},
        {"negative count unfreezes", {{"freeze", {-1, 0}}}, std::nullopt, 0, ""},
        {"text sheet is passed over", {{"sheet", "1"}, {"freeze", {1, 1}}}, Panes{{1, 1}}, 0, ""},
        {"bad selection stops after activating", {{"sheet", 1}, {"selection", "ZZZZ9"}, {"freeze", nullptr}},
         std::nullopt, 1, "selection.set", {{"range", "ZZZZ9"}}},
        {"missing sheet stops at once", {{"sheet", 9}, {"freeze", nullptr}}, Panes{{3, 2}}, 0, "sheet.activate",
         {{"sheet", 9}}},
    };
    for (const Case& c : cases) {
        Session session = three_sheets();
        // Panes of {3, 2} on the first sheet tell the outcomes apart: they stay if the freeze step
        // is skipped, vanish if it clears, and change if it freezes elsewhere.
        session.docs[0].wb.make_mut().sheet_mut(0)->freeze = Panes{{3, 2}};
        store_views(session, {{"V", c.view}});
        std::string want = R"({"V":)" + orlith_engine::json_text(c.view) + "}";
        // The expected error comes from running the inner command alone in a fresh session, so the
        // outer one must pass the message on unchanged and this test need not repeat its wording.
        if (!c.failure.empty()) {
            Session fresh = three_sheets();
            want = exec(fresh, c.failure, c.failing);
            ASSERT_TRUE(want.starts_with("error")) << c.name;
        }
        EXPECT_EQ(exec(session, "view.customViews", {{"show", "V"}}), want) << c.name;
        // Steps done before a failure are not rolled back: with the bad selection, sheet 1 stays
        // active although the command reports an error.
        EXPECT_EQ(session.active_doc()->wb->active_sheet, c.active) << c.name;
        EXPECT_EQ(sheet_at(session, c.active).freeze, c.freeze) << c.name;
    }
}

// Saving and showing both take precedence over deleting when they are given together. A name that
// is not text counts as absent, so `save: 1` with `delete: "B"` deletes B. Stored data that is not
// an object reads as no views, and the next save replaces it.
TEST(CustomViews, ActionsAndTheStoredObject) {
    struct Case {
        const char* name;
        std::optional<json> stored;  // none: nothing stored
        json params;
        std::string answer;
    };
    // This is what saving captures from an untouched three-sheet session: no panes, A1 selected,
    // the first sheet and zoom 100. The cases that save "A" compare with it.
    const json a = {{"freeze", nullptr}, {"selection", "A1"}, {"sheet", 0}, {"zoom", 100}};
    const std::string a_text = orlith_engine::json_text(a);
    const Case cases[] = {
        {"nothing stored", std::nullopt, json::object(), "{}"},
        {"no action keeps the views", json{{"B", 1}}, json::object(), R"({"B":1})"},
        {"save wins over delete", json{{"A", 1}}, {{"save", "A"}, {"delete", "A"}}, R"({"A":)" + a_text + "}"},
        {"show wins over delete", json{{"A", a}}, {{"show", "A"}, {"delete", "A"}}, R"({"A":)" + a_text + "}"},
        {"delete", json{{"A", 1}, {"B", 2}}, {{"delete", "A"}}, R"({"B":2})"},
        {"delete of a missing name", json{{"B", 2}}, {{"delete", "A"}}, R"({"B":2})"},
        {"names that are not text count as absent", json{{"B", 2}}, {{"save", 1}, {"delete", "B"}}, "{}"},
        {"missing view", json{{"B", 2}}, {{"show", "nope"}},
         "error: invalid parameters for `view.customViews`: no such view"},
        {"a stored array reads as none", json::array({1}), json::object(), "{}"},
        {"and the next save replaces it", json::array({1}), {{"save", "A"}}, R"({"A":)" + a_text + "}"},
    };
    for (const Case& c : cases) {
        Session session = three_sheets();
        // Skipped for the first case only, to keep a workbook with no stored views apart from one
        // whose stored value is unusable.
        if (c.stored) store_views(session, *c.stored);
        EXPECT_EQ(exec(session, "view.customViews", c.params), c.answer) << c.name;
        // Showing leaves the undo entries of the commands it runs, and only those.
        if (!c.params.contains("show")) {
            EXPECT_TRUE(session.active_doc()->undo.empty()) << c.name;
        }
    }
}

// Split acts as a toggle. The first call finds the panes from `arranged` and clears them, and the
// second freezes at C3, which means two rows and two columns.
TEST(Split, UnfreezesFrozenPanesElseFreezesAtTheActiveCell) {
    Session session = arranged();
    ASSERT_FALSE(exec(session, "selection.set", {{"range", "C3"}}).starts_with("error"));
    const std::size_t from = session.journal.size();
    // The twin runs the plain unfreeze command on an equal arrangement, and its answer is what
    // split must return when it unfreezes.
    Session twin = arranged();
    const std::string unfrozen = exec(twin, "view.unfreezePanes");
    EXPECT_EQ(exec(session, "view.split"), unfrozen);
    EXPECT_EQ(sheet_at(session, 2).freeze, std::nullopt);
    EXPECT_FALSE(exec(session, "view.split").starts_with("error"));
    EXPECT_EQ(sheet_at(session, 2).freeze, (Panes{{2, 2}}));
    // Each split is journaled after the command it ran, so two calls leave four entries.
    EXPECT_EQ(journal_from(session, from),
              (std::vector<std::string>{"view.unfreezePanes", "view.split", "view.freezePanes", "view.split"}));
}

std::string windows(Session& session) { return exec(session, "view.switchWindows"); }

// The active window after each step, then what the step answered.
std::vector<std::pair<std::size_t, std::string>> run_steps(
    Session& session, const std::vector<std::pair<const char*, json>>& steps) {
    std::vector<std::pair<std::size_t, std::string>> out;
    for (const auto& [id, params] : steps) {
        // The answer is taken in a statement of its own because function arguments have no fixed
        // order of evaluation. Inside one `emplace_back` call, `session.active` could be read
        // before the command changes it.
        std::string answer = exec(session, id, params);
        out.emplace_back(session.active, std::move(answer));
    }
    return out;
}

Session three_documents(std::size_t active) {
    Session session;
    for (int i = 0; i < 3; ++i) session.new_workbook();
    // Sets the front window directly, so the set-up adds no activation to the session's history.
    // `active` must be below 3.
    session.active = active;
    return session;
}

// The new window takes over the content and the selection but starts with an empty undo list and
// counts as saved, although its source has unsaved edits. Its title adds a window number, as in
// Book1:2.
TEST(Windows, NewWindowIsAnUneditedIndependentCopy) {
    Session session = three_sheets();
    ASSERT_FALSE(exec(session, "cell.set", {{"cell", "B2"}, {"input", "7"}}).starts_with("error"));
    ASSERT_FALSE(exec(session, "selection.set", {{"range", "C3:D4"}}).starts_with("error"));
    ASSERT_TRUE(dirty(session));
    EXPECT_EQ(exec(session, "view.newWindow"), R"({"index":1})");
    EXPECT_EQ(session.active, 1u);
    EXPECT_FALSE(dirty(session));
    EXPECT_EQ(session.active_doc()->sel.a1(), "C3:D4");
    EXPECT_TRUE(session.active_doc()->undo.empty());
    EXPECT_EQ(windows(session),
              R"([{"active":false,"hidden":false,"index":0,"title":"Book1"},)"
              R"({"active":true,"hidden":false,"index":1,"title":"Book1:2"}])");

    ASSERT_FALSE(exec(session, "cell.set", {{"cell", "B2"}, {"input", "8"}}).starts_with("error"));
    // Cell positions are zero-based here, so (1, 1) is B2. The edit in the new window must not
    // reach the first document, which keeps its 7.
    EXPECT_EQ(session.docs[0].wb->sheet(0)->value(1, 1).as_number(), 7);
    EXPECT_EQ(session.docs[1].wb->sheet(0)->value(1, 1).as_number(), 8);
}

// Hiding brings the first shown window forward, or the one at position 0 when none is left. From 1
// with three windows, three hides give 0, 2 and 0. Unhiding without an index takes the window
// hidden last, here 2.
TEST(Windows, HideAndUnhideMoveTheFront) {
    struct Case {
        const char* name;
        std::size_t docs;
        std::size_t active;
        std::vector<std::pair<const char*, json>> steps;
        std::vector<std::size_t> fronts;  // the active window after each step
        std::vector<bool> hidden;         // by position at the end
    };
    const json none = json::object();
    const Case cases[] = {
        {"hides walk to the first shown window", 3, 1,
         {{"view.hideWindow", none}, {"view.hideWindow", none}, {"view.hideWindow", none}}, {0, 2, 0},
         {true, true, true}},
        {"unhide takes the window hidden last", 3, 1,
         {{"view.hideWindow", none}, {"view.hideWindow", none}, {"view.hideWindow", none},
          {"view.unhideWindow", none}},
         {0, 2, 0, 2}, {true, true, false}},
        {"unhide of a position past the end does nothing", 3, 1,
         {{"view.hideWindow", none}, {"view.unhideWindow", {{"index", 7}}},
          {"view.unhideWindow", {{"index", 4294967296ull}}}},
         {0, 0, 0}, {false, true, false}},
        {"unhide by position brings a shown window forward too", 3, 0,
         {{"view.hideWindow", none}, {"view.unhideWindow", {{"index", 2}}}, {"view.unhideWindow", {{"index", 0}}}},
         {1, 2, 0}, {false, false, false}},
        {"a window hidden twice loses both marks", 3, 0,
         {{"view.hideWindow", none}, {"window.activate", {{"index", 0}}}, {"view.hideWindow", none},
          {"view.unhideWindow", none}},
         {1, 0, 1, 0}, {false, false, false}},
        {"nothing hidden, unhide does nothing", 3, 2, {{"view.unhideWindow", none}}, {2}, {false, false, false}},
        {"one window stays in front", 1, 0, {{"view.hideWindow", none}}, {0}, {true}},
    };
    for (const Case& c : cases) {
        Session session;
        // The documents are created for each case, since the hidden marks live on in the session
        // and would carry over.
        for (std::size_t i = 0; i < c.docs; ++i) session.new_workbook();
        session.active = c.active;
        std::vector<std::size_t> fronts;
        for (const auto& [front, answer] : run_steps(session, c.steps)) {
            fronts.push_back(front);
            // Steps that change nothing, such as unhiding with no window hidden, answer "null"
            // like the others.
            EXPECT_EQ(answer, "null") << c.name;
        }
        EXPECT_EQ(fronts, c.fronts) << c.name;
        // Reads the marks back through `view.switchWindows` instead of from the session's fields,
        // so the check covers what a caller is told.
        const json listed = json::parse(windows(session));
        std::vector<bool> hidden;
        for (const json& window : listed) hidden.push_back(window["hidden"].get<bool>());
        EXPECT_EQ(hidden, c.hidden) << c.name;
    }
}

// Marks belong to documents, not to positions. Book3 is hidden at index 2, and after document 0
// closes it is listed at index 1 and still hidden.
TEST(Windows, HiddenMarksFollowTheirDocumentsWhenOthersClose) {
    Session session = three_documents(2);
    EXPECT_EQ(exec(session, "view.hideWindow"), "null");
    session.close_document(0);
    EXPECT_EQ(windows(session), R"([{"active":true,"hidden":false,"index":0,"title":"Book2"},)"
                                R"({"active":false,"hidden":true,"index":1,"title":"Book3"}])");

    // Closing a hidden window drops its mark, so unhiding reaches the one hidden before it.
    Session again = three_documents(0);
    EXPECT_EQ(exec(again, "view.hideWindow"), "null");  // Book1, then Book2 comes forward
    EXPECT_EQ(exec(again, "view.hideWindow"), "null");
    ASSERT_EQ(again.active, 2u);
    // Book2 was hidden last and is closed while hidden. If its mark remained, the next unhide
    // would use it up and Book1 would stay hidden.
    again.close_document(1);
    EXPECT_EQ(exec(again, "view.unhideWindow"), "null");
    EXPECT_EQ(again.active, 0u);
    EXPECT_EQ(windows(again), R"([{"active":true,"hidden":false,"index":0,"title":"Book1"},)"
                              R"({"active":false,"hidden":false,"index":1,"title":"Book3"}])");
}

// Listing the windows works on an empty session and gives an empty list, while hiding needs an
// open workbook and is refused before it runs.
TEST(Windows, SwitchWindowsNeedsNoDocument) {
    Session session;
    EXPECT_EQ(windows(session), "[]");
    EXPECT_EQ(exec(session, "view.hideWindow"),
              "error: command `view.hideWindow` is not available right now: no workbook open");
}

// The ruler starts out shown, so the first toggle answers false. A boolean `on` sets the state,
// and repeating it changes nothing. The session stores the opposite, `ruler_hidden`.
TEST(Rulers, ToggleOrTakeTheGivenState) {
    Session session = three_sheets();
    EXPECT_EQ(exec(session, "view.ruler"), R"({"on":false})");
    EXPECT_EQ(exec(session, "view.ruler"), R"({"on":true})");
    EXPECT_EQ(exec(session, "view.ruler", {{"on", true}}), R"({"on":true})");
    EXPECT_EQ(exec(session, "view.ruler", {{"on", false}}), R"({"on":false})");
    EXPECT_TRUE(session.ruler_hidden);
    // Text is not a boolean, so "yes" is ignored and the call toggles. The ruler was off, which
    // makes the answer true by toggling, not by reading the word.
    EXPECT_EQ(exec(session, "view.ruler", {{"on", "yes"}}), R"({"on":true})");
}

// An unknown parameter is accepted without an error, and the only trace the command leaves is its
// journal entry.
TEST(ArrangeAll, AnswersNullJournaledWithoutUndo) {
    Session session = three_sheets();
    EXPECT_EQ(exec(session, "view.arrangeAll", {{"any", 1}}), "null");
    EXPECT_EQ(journal_from(session, 0), (std::vector<std::string>{"view.arrangeAll"}));
    EXPECT_TRUE(session.active_doc()->undo.empty());
    EXPECT_FALSE(dirty(session));
}

}  // namespace
