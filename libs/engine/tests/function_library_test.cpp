/*
 * Runs the function library commands through `exec`, which gives back the answer as text, and
 * compares that text with expected JSON or error messages. The category commands are checked
 * against `formulas.functions`, so no list of functions is repeated here. The recently used list
 * is derived from the session's journal, which the tests fill either by hand or by real `cell.set`
 * commands. The remaining tests cover a command that hands work to the UI through
 * `session.requests` and one that answers with a fixed hint.
 */
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "structure_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::UiRequest;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;

TEST(FunctionLibrary, CategoryCommandsAnswerAsTheCatalogue) {
    // A command with a category of its own ignores the parameter: `formulas.financial` given
    // "Text" still lists Financial. `formulas.moreFunctions` does read it: "engineering" matches
    // whatever its case, the number 7 falls back to Statistical, and an unknown name is passed on
    // and finds nothing.
    const struct {
        const char* command;
        json params;
        json category;
    } cases[] = {
        {"formulas.financial", {{"category", "Text"}}, "Financial"},
        {"formulas.logical", json::object(), "Logical"},
        {"formulas.text", json::object(), "Text"},
        {"formulas.dateTime", json::object(), "DateTime"},
        {"formulas.lookupReference", json::object(), "Lookup"},
        {"formulas.mathTrig", json::object(), "MathTrig"},
        {"formulas.moreFunctions", json::object(), "Statistical"},
        {"formulas.moreFunctions", {{"category", "engineering"}}, "Engineering"},
        {"formulas.moreFunctions", {{"category", 7}}, "Statistical"},
        {"formulas.moreFunctions", {{"category", "nope"}}, "nope"},
    };
    Session session;  // no workbook needed
    for (const auto& c : cases) {
        const std::string got = exec(session, c.command, c.params);
        EXPECT_EQ(got, exec(session, "formulas.functions", {{"category", c.category}})) << c.command << c.params;
        // Two empty lists would also be equal, so known categories must in addition differ from
        // "[]".
        EXPECT_NE(got, c.category == "nope" ? "" : "[]") << c.command << c.params;
    }
    EXPECT_EQ(exec(session, "formulas.moreFunctions", {{"category", "nope"}}), "[]");
    // Listing functions is a read, so none of the calls above may leave a journal entry.
    EXPECT_TRUE(session.journal.empty());
}

TEST(FunctionLibrary, RecentlyUsedWalksCellEntriesNewestFirst) {
    // Names come from the newest entry first and, within one formula, in the order they are
    // written: IF, MAX, then the older SUM. Text without a leading `=` is read too, which is where
    // ABS comes from. A number, a missing input and the unfinished "=SUM(" add nothing. The id
    // must be exactly `cell.set`, so `range.fill` and `cell.Set` are passed over, and `sum` is
    // reported as SUM.
    const struct {
        std::vector<std::pair<const char*, json>> entries;  // oldest first
        const char* want;
    } cases[] = {
        {{{"cell.set", {{"input", "=SUM(A1:A3)"}}}, {"cell.set", {{"input", "=IF(B1>0,MAX(C:C),0)"}}}},
         R"(["IF","MAX","SUM"])"},
        {{{"cell.set", {{"input", "==SUM(A1)"}}}, {"cell.set", {{"input", "ABS(SUM(1))"}}}}, R"(["ABS","SUM"])"},
        {{{"cell.set", {{"input", 5}}}, {"cell.set", json::object()}, {"cell.set", {{"input", "=SUM("}}}}, "[]"},
        {{{"range.fill", {{"input", "=PI()"}}}, {"cell.Set", {{"input", "=PI()"}}}, {"cell.set", {{"input", "=sum(1)"}}}},
         R"(["SUM"])"},
        // Nine names, then one entry with three new calls: nothing is cut off, older entries are not read.
        {{{"cell.set", {{"input", "=ROUND(1)"}}},
          {"cell.set", {{"input", "=N(1)+T(1)+CHAR(65)"}}},
          {"cell.set", {{"input", "=ABS(1)+INT(1)+LEN(1)+LN(1)+EXP(1)+SIN(1)+COS(1)+TAN(1)+SQRT(1)"}}}},
         R"(["ABS","INT","LEN","LN","EXP","SIN","COS","TAN","SQRT","N","T","CHAR"])"},
    };
    for (const auto& c : cases) {
        Session session = session_with(book_of({"Sheet1"}));
        // The entries are placed in the journal without being run, which allows ids and inputs
        // that a real command would not leave there.
        for (const auto& [id, params] : c.entries)
            session.journal.emplace_back(id, std::make_shared<const json>(params));
        EXPECT_EQ(exec(session, "formulas.recentlyUsed"), c.want) << c.entries.size();
    }
}

// Ties the hand-made entries above to reality: the journal written by `cell.set` itself must have
// the shape the reader expects.
TEST(FunctionLibrary, RecentlyUsedReadsEntriesTypedIntoCells) {
    Session session = session_with(book_of({"Sheet1"}));
    ASSERT_FALSE(exec(session, "cell.set", {{"cell", "A1"}, {"input", "=SUM(1,2)"}}).starts_with("error"));
    ASSERT_FALSE(exec(session, "cell.set", {{"cell", "A2"}, {"input", "=ABS(-1)"}}).starts_with("error"));
    EXPECT_EQ(exec(session, "formulas.recentlyUsed"), R"(["ABS","SUM"])");
}

TEST(FunctionLibrary, UseInFormulaBeginsEditingWithTheName) {
    Session session = session_with(book_of({"Sheet1"}));
    EXPECT_EQ(exec(session, "formulas.useInFormula", {{"name", "Sales"}}), "null");
    ASSERT_EQ(session.requests.size(), 1u);
    // `get_if` gives null when the request is of another kind, so the check after it must come
    // before `edit->text` is read.
    const auto* edit = std::get_if<UiRequest::BeginEdit>(&session.requests[0]);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text, "=Sales");
    // Nothing in the workbook has changed yet, so there is nothing to undo, though the command is
    // journaled.
    EXPECT_TRUE(session.active_doc()->undo.empty());
    EXPECT_EQ(session.journal.size(), 1u);

    // A name of the wrong type is reported as missing, and the failed call must not queue a second
    // request.
    EXPECT_EQ(exec(session, "formulas.useInFormula", {{"name", 3}}),
              "error: invalid parameters for `formulas.useInFormula`: missing `name`");
    EXPECT_EQ(session.requests.size(), 1u);
}

TEST(FunctionLibrary, AddInsPointsElsewhereWithoutAWorkbook) {
    Session session;
    EXPECT_EQ(exec(session, "home.addIns"), R"({"addIns":[],"hint":"Use orlith-cli mcp or Automate › scripts"})");
}

}  // namespace
