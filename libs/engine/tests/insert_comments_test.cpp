/*
 * Runs the review commands for notes and threaded comments on a two-sheet workbook and compares
 * the records of the first sheet in a compact text form. Notes and threads are the same kind of
 * record, kept by cell and told apart by a flag, so a new note takes the place of a thread in its
 * cell. One test plays sequences of steps that must succeed; the other checks replies, refusals,
 * undo and the form in which a cell's comment is shown.
 */
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_model/doc/comment.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::selection::Selection;
using orlith_engine::testing::book_of;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::features::Comment;

Session two_sheets() {
    Session session = session_with(book_of({"Sheet1", "Sheet2"}));
    // Commands that get no `cell` or `range` fall back to this selection, which is why many steps
    // below land on A1 without naming it.
    session.active_doc()->sel = Selection::at(cell("A1"));
    return session;
}

// Every annotation of the first sheet as "A1 author|text|threaded|resolved|visible|replies".
std::string annotations(const Session& session) {
    std::string out;
    for (const auto& [at, c] : *sheet_at(session).comments) {
        // The resolved and shown marks print when set and are left out otherwise: an open, hidden
        // thread reads `A1 Ann|q|thread`, and once resolved with a reply it reads `A1
        // Ann|q|thread|resolved|Bo:a`.
        out += (out.empty() ? "" : "; ") + at.a1() + " " + c.author + "|" + c.text + "|" +
               (c.threaded ? "thread" : "note") + (c.resolved ? "|resolved" : "") + (c.visible ? "|shown" : "");
        for (const auto& [author, text] : c.replies) out += "|" + author + ":" + text;
    }
    return out;
}

// A new note over a thread drops the replies and the resolved mark. A parameter of the wrong type
// counts as absent: author 3 gives the default user, and the string `false` resolves instead of
// reopening. showNote toggles, so two calls end hidden. Resolving or showing on an empty cell
// succeeds and creates nothing.
TEST(Annotations, StepsChangeOnlyTheRecordsTheyName) {
    const struct {
        const char* what;
        std::vector<std::pair<const char*, json>> steps;  // all succeed
        // Describes the first sheet alone, so the note on Sheet2!B2 never shows here. Deleting
        // A1:C3 takes A1 and the far corner C3 and leaves D1.
        const char* after;
    } cases[] = {
        {"a note by the user, hidden", {{"review.newNote", {{"text", "hi"}}}}, "A1 Plenara Zarara User|hi|note"},
        {"a thread without text", {{"review.newComment", {{"cell", "B2"}, {"author", "Ann"}}}}, "B2 Ann||thread"},
        {"a note replaces a thread with its replies",
         {{"review.newComment", {{"text", "q"}}},
          {"review.replyComment", {{"text", "a"}}},
          {"review.replyComment", {{"text", "b"}}},
          {"review.resolveComment", json::object()},
          {"review.newNote", {{"text", "n"}}}},
         "A1 Plenara Zarara User|n|note"},
        {"replies keep their order, also on a note",
         {{"review.newNote", {{"text", "q"}}},
          {"review.replyComment", {{"text", "first"}, {"author", "Bo"}}},
          {"review.replyComment", {{"text", "second"}, {"author", 3}}}},
         "A1 Plenara Zarara User|q|note|Bo:first|Plenara Zarara User:second"},
        {"resolving: absent resolves, false reopens, text counts as absent",
         {{"review.newComment", {{"text", "q"}}},
          {"review.resolveComment", json::object()},
          {"review.resolveComment", {{"resolved", false}}},
          {"review.resolveComment", {{"resolved", "false"}}}},
         "A1 Plenara Zarara User|q|thread|resolved"},
        {"showing twice hides again",
         {{"review.newNote", {{"text", "n"}}},
          {"review.showNote", json::object()},
          {"review.showNote", json::object()}},
         "A1 Plenara Zarara User|n|note"},
        {"showing once", {{"review.newNote", {{"text", "n"}}}, {"review.showNote", json::object()}},
         "A1 Plenara Zarara User|n|note|shown"},
        {"resolving and showing nothing is no error",
         {{"review.resolveComment", {{"cell", "C3"}}}, {"review.showNote", {{"cell", "C3"}}}}, ""},
        {"deleting over a range keeps what lies outside",
         {{"review.newNote", {{"cell", "A1"}}},
          {"review.newNote", {{"cell", "C3"}}},
          {"review.newNote", {{"cell", "D1"}}},
          {"review.newNote", {{"cell", "Sheet2!B2"}}},
          {"review.deleteComment", {{"range", "A1:C3"}}}},
         "D1 Plenara Zarara User||note"},
        {"deleting on another sheet leaves this one", {{"review.newNote", {{"cell", "B2"}}},
                                                       {"review.deleteComment", {{"range", "Sheet2!A1:C3"}}}},
         "B2 Plenara Zarara User||note"},
    };
    for (const auto& c : cases) {
        Session session = two_sheets();
        for (const auto& [id, params] : c.steps) {
            const std::string result = exec(session, id, params);
            ASSERT_FALSE(result.starts_with("error")) << c.what << ": " << id << " " << result;
        }
        EXPECT_EQ(annotations(session), c.after) << c.what;
        // Comments are kept apart from cell contents, so commenting on A1 must not create a cell
        // there.
        EXPECT_TRUE(sheet_at(session).cells.get(0, 0) == nullptr) << c.what;
    }
}

TEST(Annotations, ResultsFailuresAndUndo) {
    Session session = two_sheets();
    // The reply gives the cell without its sheet, although the comment went to Sheet2.
    EXPECT_EQ(exec(session, "review.newComment", {{"cell", "Sheet2!C7"}, {"text", "t"}}), R"({"cell":"C7"})");
    EXPECT_EQ(sheet_at(session, 1).comments->size(), 1u);
    // A reply needs an existing comment, unlike resolving and showing, which pass over an empty
    // cell without an error.
    EXPECT_EQ(exec(session, "review.replyComment", {{"cell", "B2"}, {"text", "x"}}),
              "error: There's no comment in this cell.");
    EXPECT_EQ(exec(session, "review.newNote", {{"cell", "A0"}}),
              "error: invalid parameters for `cell`: invalid cell reference `A0` for `cell`");
    EXPECT_EQ(exec(session, "review.newNote", {{"sheet", "Nope"}}),
              "error: invalid parameters for `sheet`: no sheet named `Nope`");
    EXPECT_EQ(exec(session, "review.newNote", {{"text", "x"}}), R"({"cell":"A1"})");
    // Without parameters the deletion falls on the selected A1, where the note was just made; the
    // undo that follows has to bring back its author and text.
    EXPECT_EQ(exec(session, "review.deleteComment"), "null");
    EXPECT_EQ(annotations(session), "");
    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Delete Comment"})");
    EXPECT_EQ(annotations(session), "A1 Plenara Zarara User|x|note");

    // What "cell.get" shows is the record's document form.
    const Comment& note = sheet_at(session).comments->at(cell("A1"));
    const json shown = *session.run("cell.get", {{"cell", "A1"}});
    EXPECT_EQ(shown["comment"], *orlith_model::doc::serialize(note));
    EXPECT_FALSE(shown["comment"].contains("dates"));
}

}  // namespace
