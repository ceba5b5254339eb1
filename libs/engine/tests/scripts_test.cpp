/*
 * Drives the script commands through `exec` and compares their JSON or error replies with what the
 * session then holds: journal, recorded steps, undo stack, queued UI requests and the scripts
 * stored in the active workbook's names. Recording tests start and stop a capture and look at the
 * steps saved from it. Script tests store, list, run and delete scripts, then cover replay limits,
 * undo and handlers called with no document. The last tests write a workbook holding a script to
 * bytes, open it as a file and check when running it needs approval. Commands within a test share
 * one session, so their order matters.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "command_table_fixture.h"
#include "orlith_engine/cmd/automate.h"
#include "orlith_engine/doc_state.h"
#include "orlith_engine/io/base64.h"
#include "orlith_engine/io/open.h"
#include "orlith_engine/ui_request.h"
#include "orlith_xlsx/write/write_xlsx.h"
#include "structure_fixture.h"

namespace {

namespace automate = orlith_engine::cmd::automate;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;

Session one_sheet() { return session_with(book_of({"Sheet1"})); }

// Reads the stored object straight from the workbook's names instead of asking a list command, so
// a test sees the saved steps themselves. The object maps script name to step array, as in
// {"Fill": [...]}.
json stored_scripts(const Session& session) {
    return automate::stash_get(session.active_doc()->wb->names, "_vq_scripts");
}

// The label of the newest undo entry, or an empty string when there is none, since `back()` on an
// empty container is undefined.
std::string undo_label(const Session& session) {
    const auto& undo = session.active_doc()->undo;
    return undo.empty() ? "" : undo.back().label;
}

// Row and column count from zero, so the defaults give A1 and `a1_text(session, 1)` gives A2. An
// empty cell reads as an empty string.
std::string a1_text(const Session& session, std::uint32_t row = 0, std::uint32_t col = 0) {
    return sheet_at(session).value(row, col).display();
}

TEST(Recording, StartsStopsAndSavesTheStepsItSaw) {
    Session session = one_sheet();
    ASSERT_EQ(exec(session, "cell.set", {{"cell", "C1"}, {"value", 1}}).substr(0, 1), "{");
    // Taken before recording starts, because an unnamed script is named after the journal's size
    // at this moment: with one entry it becomes "Script 1".
    const std::size_t start = session.journal.size();
    EXPECT_EQ(exec(session, "automate.recordActions"), R"({"recording":true})");
    // The same command without parameters toggles, so this second call stops. A recording with no
    // steps is still saved, as an empty array.
    EXPECT_EQ(exec(session, "automate.recordActions"),
              R"({"recording":false,"saved":"Script )" + std::to_string(start) + R"(","steps":0})");
    EXPECT_EQ(stored_scripts(session), json({{"Script " + std::to_string(start), json::array()}}));
    EXPECT_EQ(undo_label(session), "New Script");

    // An explicit stop while nothing is being recorded neither starts a recording nor saves a
    // script, so the stored count stays at one.
    EXPECT_EQ(exec(session, "automate.recordActions", {{"stop", true}}), R"({"recording":false})");
    EXPECT_EQ(stored_scripts(session).size(), 1u);
    // A `stop` that is not a boolean is treated as if it were absent, so the call toggles and
    // starts recording.
    EXPECT_EQ(exec(session, "automate.recordActions", {{"stop", "yes"}}), R"({"recording":true})");
    const json values = {{"range", "A1:B1"}, {"values", json::array({1, 2})}};
    ASSERT_EQ(exec(session, "range.setValues", values), R"({"cells":2})");
    ASSERT_EQ(exec(session, "automate.allScripts").substr(0, 1), "[");
    // Three commands run during this recording but two are kept: the script listing is left out,
    // and this step is stored with empty parameters so the password never reaches the workbook.
    ASSERT_EQ(exec(session, "review.protectSheet", {{"password", "secret"}}), "null");
    // `stop` set to false does not keep the recording going. The call still toggles it off, and
    // the given name replaces the default one.
    EXPECT_EQ(exec(session, "automate.recordActions", {{"stop", false}, {"name", "Fill"}}),
              R"({"recording":false,"saved":"Fill","steps":2})");
    EXPECT_FALSE(session.recording);
    EXPECT_EQ(stored_scripts(session)["Fill"],
              json::array({{{"command", "range.setValues"}, {"params", values}},
                           {{"command", "review.protectSheet"}, {"params", json::object()}}}));
}

TEST(Recording, SavesIntoTheDocumentActiveAtStop) {
    Session session = one_sheet();
    ASSERT_EQ(exec(session, "automate.recordActions"), R"({"recording":true})");
    // The recording belongs to the session, not to a document. It carries on into the new
    // workbook, which is active at the stop and so receives the script, while the first workbook's
    // names stay empty.
    session.new_workbook();
    ASSERT_EQ(exec(session, "cell.set", {{"cell", "A1"}, {"value", 5}}).substr(0, 1), "{");
    ASSERT_EQ(exec(session, "automate.recordActions", {{"name", "S"}}), R"({"recording":false,"saved":"S","steps":1})");
    EXPECT_TRUE(session.docs[0].wb->names.empty());
    EXPECT_EQ(stored_scripts(session)["S"][0]["command"], "cell.set");
}

// A command that runs others journals them all, but a recording keeps the outer one alone.
TEST(Recording, KeepsOnlyOutermostCommands) {
    Session session = one_sheet();
    // Zero switches recording on here. Off is the empty state that other tests check with
    // `EXPECT_FALSE`.
    session.recording = 0;
    ASSERT_TRUE(orlith_engine::testing::run_test(session, "nested"));
    std::vector<std::string> journal;
    for (const auto& entry : session.journal) journal.push_back(entry.first);
    // The inner commands come first because the outer one is journaled after the commands it ran.
    EXPECT_EQ(journal, (std::vector<std::string>{"set", "set", "nested"}));
    ASSERT_EQ(session.recorded.size(), 1u);
    EXPECT_EQ(session.recorded[0].first, "nested");
    EXPECT_EQ(session.running, 0u);

    // The count of running commands must drop back to zero after a failure as well, or the next
    // command would look like an inner one.
    ASSERT_FALSE(orlith_engine::testing::run_test(session, "throw.error"));
    EXPECT_EQ(session.running, 0u);
}

TEST(Recording, KeepsNoMoreStepsThanAReplayRuns) {
    Session session = one_sheet();
    session.recording = 0;
    // Fills the recording to one step below the limit with placeholders that are never run. Of the
    // two commands that follow, the first takes the last free place and the second still succeeds
    // but is not recorded.
    session.recorded.assign(orlith_engine::cmd::SCRIPT_STEP_LIMIT - 1, {"x", std::make_shared<const json>()});
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(orlith_engine::testing::run_test(session, "quiet"));
    EXPECT_EQ(session.recorded.size(), orlith_engine::cmd::SCRIPT_STEP_LIMIT);
    EXPECT_EQ(session.recorded.back().first, "quiet");
}

TEST(Recording, ReplayOfAnImportImportsOnce) {
    Session session = one_sheet();
    ASSERT_EQ(exec(session, "automate.recordActions"), R"({"recording":true})");
    ASSERT_NE(exec(session, "data.fromTextCsv", {{"text", "a,b\n1,2\n"}}).substr(0, 6), "error:");
    ASSERT_EQ(exec(session, "automate.recordActions", {{"name", "Import"}}),
              R"({"recording":false,"saved":"Import","steps":1})");
    // The import has added one sheet to the original one, giving two. A replay must add exactly
    // one more, giving three; a higher count would mean the import had been recorded more than
    // once.
    const std::size_t sheets = session.active_doc()->wb->sheets.size();
    ASSERT_EQ(sheets, 2u);
    EXPECT_EQ(exec(session, "automate.runScript", {{"name", "Import"}}), R"({"ran":1})");
    EXPECT_EQ(session.active_doc()->wb->sheets.size(), sheets + 1);
}

TEST(Scripts, StoreListReplayAndDelete) {
    const json steps_ok = json::array({{{"command", "cell.set"}, {"params", {{"cell", "A1"}, {"value", 1}}}}});
    // The rows run in order on one session, so each depends on those before it. Rejected calls
    // store nothing, an empty name is valid, and steps are not checked when saved. Saving "A"
    // again replaces its single step with two, which is why the list shows 2. Running it fails on
    // the null step, which has no command name. Deleting an unknown name is not an error.
    const struct {
        const char* command;
        json params;
        const char* answer;
    } cases[] = {
        {"automate.newScript", {{"name", "A"}, {"commands", 5}},
         "error: invalid parameters for `automate.newScript`: `commands` must be an array"},
        {"automate.newScript", {{"commands", json::array()}}, "error: invalid parameters for `automate.newScript`: missing `name`"},
        {"automate.newScript", {{"name", "A"}, {"commands", steps_ok}}, R"({"name":"A"})"},
        {"automate.newScript", {{"name", ""}, {"commands", json::array({1, "x"})}}, R"({"name":""})"},
        {"automate.newScript", {{"name", "A"}, {"commands", json::array({json(nullptr), steps_ok[0]})}},
         R"({"name":"A"})"},
        {"automate.allScripts", json::object(), R"([{"name":"","steps":2},{"name":"A","steps":2}])"},
        {"view.macros", json::object(), R"([{"name":"","steps":2},{"name":"A","steps":2}])"},
        {"automate.deleteScript", {{"name", "nope"}}, "null"},
        {"automate.deleteScript", json::object(), "error: invalid parameters for `automate.deleteScript`: missing `name`"},
        {"automate.runScript", {{"name", "nope"}}, "error: invalid parameters for `automate.runScript`: no such script"},
        {"automate.runScript", {{"name", 3}}, "error: invalid parameters for `automate.runScript`: missing `name`"},
        {"automate.runScript", {{"name", "A"}}, "error: unknown command ``"},
        {"automate.deleteScript", {{"name", "A"}}, "null"},
        {"automate.allScripts", json::object(), R"([{"name":"","steps":2}])"},
        {"automate.runScript", {{"name", ""}}, "error: unknown command ``"},
    };
    Session session = one_sheet();
    for (const auto& c : cases) EXPECT_EQ(exec(session, c.command, c.params), c.answer) << c.command << c.params;
    // The failed run in the last row left no undo entry on top of the deletion.
    EXPECT_EQ(undo_label(session), "Delete Script");
}

TEST(Scripts, ReplaySkipsScriptCommandsAndStopsAtTheFirstFailure) {
    Session session = one_sheet();
    // Run as written, the first step would call its own script without end and the second would
    // start a recording. Replay passes over both, and `ran` counts only executed steps, hence 0.
    const json self = json::array({{{"command", "automate.runScript"}, {"params", {{"name", "self"}}}},
                                   {{"command", "automate.recordActions"}}});
    ASSERT_EQ(exec(session, "automate.newScript", {{"name", "self"}, {"commands", self}}), R"({"name":"self"})");
    EXPECT_EQ(exec(session, "automate.runScript", {{"name", "self"}}), R"({"ran":0})");
    EXPECT_FALSE(session.recording);

    // The middle step names no valid cell, so A1 should become 7 while A2 must stay empty.
    const json three = json::array({{{"command", "cell.set"}, {"params", {{"cell", "A1"}, {"value", 7}}}},
                                    {{"command", "cell.set"}, {"params", {{"cell", "nowhere"}}}},
                                    {{"command", "cell.set"}, {"params", {{"cell", "A2"}, {"value", 8}}}}});
    ASSERT_EQ(exec(session, "automate.newScript", {{"name", "three"}, {"commands", three}}), R"({"name":"three"})");
    // Running the bad step directly gives the expected text, since a replay must return the
    // failing step's own error unchanged.
    const std::string failure = exec(session, "cell.set", {{"cell", "nowhere"}});
    ASSERT_EQ(failure.substr(0, 6), "error:");
    EXPECT_EQ(exec(session, "automate.runScript", {{"name", "three"}}), failure);
    EXPECT_EQ(a1_text(session), "7");
    EXPECT_EQ(a1_text(session, 1), "");
    // The step completed before the failure keeps its effect, and the run forms a single undo
    // entry. Undoing it clears A1 but leaves both stored scripts in place.
    EXPECT_EQ(undo_label(session), "Run Script");
    ASSERT_EQ(exec(session, "edit.undo"), R"({"undone":"Run Script"})");
    EXPECT_EQ(a1_text(session), "");
    EXPECT_EQ(stored_scripts(session).size(), 2u);
}

// Skipped steps count towards the limit, so the failing step past it never runs.
TEST(Scripts, ReplayLooksAtNoMoreStepsThanTheLimit) {
    Session session = one_sheet();
    // The count and value constructor builds an array of that many equal steps. The bare prefix
    // "automate." is enough for a step to be skipped. If skipped steps did not use up the limit,
    // the last one would be reached and give an unknown command error instead of `ran` 0.
    json long_script(orlith_engine::cmd::SCRIPT_STEP_LIMIT, {{"command", "automate."}});
    long_script.push_back({{"command", "nope"}});
    ASSERT_EQ(exec(session, "automate.newScript", {{"name", "long"}, {"commands", std::move(long_script)}}),
              R"({"name":"long"})");
    EXPECT_EQ(exec(session, "automate.runScript", {{"name", "long"}}), R"({"ran":0})");
}

// The availability test refuses these first; called directly, each handler still refuses.
TEST(Scripts, HandlersRefuseWithoutADocument) {
    // The parameters are well formed for each handler, so the refusal can only come from the
    // missing document.
    const struct {
        automate::CommandResult (*handler)(Session&, const json&);
        json params;
    } cases[] = {
        {automate::record, json::object()},
        {automate::new_script, {{"name", "A"}}},
        {automate::all_scripts, json::object()},
        {automate::run_script, {{"name", "A"}}},
        {automate::delete_script, {{"name", "A"}}},
        {automate::watch_window, {{"add", "A1"}}},
    };
    for (const auto& c : cases) {
        // A default session holds no document. A new one for each row keeps one handler's effects
        // away from the next.
        Session session;
        const auto result = c.handler(session, c.params);
        ASSERT_FALSE(result) << c.params;
        EXPECT_EQ(result.error().message(), "no workbook open") << c.params;
        EXPECT_FALSE(session.recording);
    }
}

TEST(Scripts, MacrosListTheVbaProjectOfAMacroEnabledFile) {
    auto book = book_of({"Sheet1"});
    book.vba_project = std::vector<std::uint8_t>(1234, 7);
    // The macro-enabled kind is needed for the VBA project to survive the trip through the file.
    auto bytes = orlith_xlsx::write::write_xlsx(book, orlith_xlsx::XlsxKind::Xlsm);
    ASSERT_TRUE(bytes);
    auto opened = orlith_engine::io::open_bytes_with_password("book.xlsm", std::move(*bytes), std::nullopt);
    ASSERT_TRUE(opened) << opened.error();
    Session session = session_with(std::move(opened->workbook));
    ASSERT_EQ(exec(session, "automate.newScript", {{"name", "B"}}), R"({"name":"B"})");
    // The VBA project follows the stored scripts, marked as not executed, with its byte count as
    // `size`. The raw string uses ~ as a delimiter because the text itself contains a closing
    // parenthesis followed by a quote.
    EXPECT_EQ(exec(session, "view.macros"),
              R"~([{"name":"B","steps":0},{"executed":false,"kind":"vba","name":"(VBA)","size":1234,"steps":0}])~");
}

// Each step leaves a different trace: the first shows in A1, the second in the session's UI
// requests, so a test can tell whether either one ran.
const json STORED_STEPS = json::array({{{"command", "cell.set"}, {"params", {{"cell", "A1"}, {"value", 7}}}},
                                       {{"command", "link.open"}, {"params", {{"url", "https://example.com/"}}}}});
const std::string RUN_QUESTION = "error: This workbook's scripts can open links and read and write files. Run them?";

// A one-sheet workbook holding the script "Stored" (STORED_STEPS), and a value in B1 so
// that an opened copy is not a blank workbook the next open replaces.
orlith_model::workbook::Workbook book_with_stored_script() {
    Session maker = one_sheet();
    exec(maker, "cell.set", {{"cell", "B1"}, {"value", 1}});
    exec(maker, "automate.newScript", {{"name", "Stored"}, {"commands", STORED_STEPS}});
    // Returned by value, so the workbook outlives the session that built it.
    return *maker.active_doc()->wb;
}

// The parameters of "file.open" that read that workbook as a file.
json open_stored_script_file() {
    const auto bytes = orlith_xlsx::write::write_xlsx(book_with_stored_script(), orlith_xlsx::XlsxKind::Xlsx);
    // A failed write yields empty data instead of dereferencing a result that holds no bytes.
    return {{"base64", orlith_engine::io::base64_encode(bytes ? *bytes : std::vector<std::uint8_t>{})},
            {"name", "book.xlsx"}};
}

// A script that came with an opened file can open links and write files: it asks
// first, once for the document, and its links get the question a click gets.
TEST(Scripts, StoredScriptsAskOnceBeforeRunning) {
    const json steps = STORED_STEPS;
    const json open = open_stored_script_file();
    const std::string& question = RUN_QUESTION;

    Session session;
    ASSERT_EQ(exec(session, "file.open", open).substr(0, 1), "{");
    // Drops whatever opening the file queued, so that index 0 below is the first refused run.
    session.requests.clear();
    EXPECT_EQ(exec(session, "automate.runScript", {{"name", "Stored"}}), question);
    // An explicit false counts the same as no answer. Both refused runs queue their own dialog,
    // which makes two requests, and neither touches A1.
    EXPECT_EQ(exec(session, "automate.runScript", {{"name", "Stored"}, {"trusted", false}}), question);
    EXPECT_EQ(a1_text(session), "");
    ASSERT_EQ(session.requests.size(), 2u);
    const auto& asked = std::get<orlith_engine::UiRequest::OpenDialog>(session.requests[0]);
    EXPECT_EQ(asked.kind, "runScripts");
    EXPECT_EQ(asked.params, json({{"name", "Stored"}}));
    session.requests.clear();

    // The first pass gives the approval and the second leaves it out, which shows that the
    // document remembers it. The link step counts towards `ran` even though it only queues a
    // question.
    for (const json& params : {json{{"name", "Stored"}, {"trusted", true}}, json{{"name", "Stored"}}}) {
        EXPECT_EQ(exec(session, "automate.runScript", params), R"({"ran":2})") << params;
        EXPECT_EQ(a1_text(session), "7");
        ASSERT_EQ(session.requests.size(), 1u);
        const auto& link = std::get<orlith_engine::UiRequest::OpenDialog>(session.requests[0]);
        EXPECT_EQ(link.kind, "openLink");
        EXPECT_EQ(link.params, json({{"url", "https://example.com/"}}));
        session.requests.clear();
    }
    // Outside a script the link opens as before.
    EXPECT_EQ(exec(session, "link.open", {{"url", "https://example.com/"}}), R"({"opened":"https://example.com/"})");

    // Opened again it asks again, but not for scripts saved in this session.
    ASSERT_EQ(exec(session, "file.open", open).substr(0, 1), "{");
    // This script sits in the same unapproved document as "Stored", yet only "Stored" asks.
    ASSERT_EQ(exec(session, "automate.newScript", {{"name", "Mine"}, {"commands", json::array({steps[0]})}}),
              R"({"name":"Mine"})");
    EXPECT_EQ(exec(session, "automate.runScript", {{"name", "Mine"}}), R"({"ran":1})");
    EXPECT_EQ(exec(session, "automate.runScript", {{"name", "Stored"}}), question);
    // Saving over the name makes the script one from this session, so the same steps now run
    // without approval.
    ASSERT_EQ(exec(session, "automate.newScript", {{"name", "Stored"}, {"commands", steps}}), R"({"name":"Stored"})");
    EXPECT_EQ(exec(session, "automate.runScript", {{"name", "Stored"}}), R"({"ran":2})");
}

// The answer belongs to the open document: another workbook, the same file
// opened again, or a later document given a closed one's id never inherits it.
TEST(Scripts, StoredScriptApprovalEndsWithItsDocument) {
    const json open = open_stored_script_file();
    const json run = {{"name", "Stored"}};
    Session session;
    ASSERT_EQ(exec(session, "file.open", open).substr(0, 1), "{");
    ASSERT_EQ(exec(session, "file.open", open).substr(0, 1), "{");
    // Both copies must stay open side by side, or there would be no second document to test the
    // approval against.
    ASSERT_EQ(session.docs.size(), 2u);
    EXPECT_EQ(exec(session, "automate.runScript", {{"name", "Stored"}, {"trusted", true}}), R"({"ran":2})");
    // Approval went to the second copy, which was active after opening. The first has identical
    // content and must still ask.
    session.active = 0;
    EXPECT_EQ(exec(session, "automate.runScript", run), RUN_QUESTION) << "approving one workbook approved another";

    // A window of the approved workbook shares its answer.
    session.active = 1;
    ASSERT_EQ(exec(session, "view.newWindow"), R"({"index":2})");
    EXPECT_EQ(exec(session, "automate.runScript", run), R"({"ran":2})");

    // Closed and opened again, it asks again.
    const json force = {{"force", true}};
    // The approved workbook is open in two windows, so it takes two closes to end it.
    for (int window = 0; window < 2; ++window) ASSERT_EQ(exec(session, "file.close", force), R"({"closed":true})");
    ASSERT_EQ(exec(session, "file.open", open).substr(0, 1), "{");
    EXPECT_EQ(exec(session, "automate.runScript", run), RUN_QUESTION);

    // A document not read from a file runs its scripts, even with the id of a
    // closed one whose scripts asked.
    const std::uint64_t closed = session.active_doc()->uid;
    ASSERT_EQ(exec(session, "file.close", force), R"({"closed":true})");
    // Built before the id counter is changed, because the helper creates a document of its own
    // that would use up the reused id.
    auto book = book_with_stored_script();
    // Makes the closed document's id the next one handed out and keeps the real counter value,
    // which is put back once the session exists so later documents get fresh ids.
    const std::uint64_t next = orlith_engine::NEXT_UID.exchange(closed);
    Session fresh = session_with(std::move(book));
    orlith_engine::NEXT_UID = next;
    // Without a matching id the check below would prove nothing about reuse.
    ASSERT_EQ(fresh.active_doc()->uid, closed);
    EXPECT_EQ(exec(fresh, "automate.runScript", run), R"({"ran":2})");
}

}  // namespace
