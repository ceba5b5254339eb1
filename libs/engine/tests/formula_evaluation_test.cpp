/*
 * Covers two ways of evaluating a formula: one lists the intermediate steps with their values, the
 * other returns the final value alone. `numbers_and` fills Sheet1 with a few fixed numbers plus
 * the entries of a case, and answers are compared as JSON text. Both commands take an optional
 * context cell, but they treat a formula that can't be parsed differently: stepping reports a
 * command error, plain evaluation returns an error value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "names_fixture.h"
#include "orlith_formula/parser.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::enter;
using orlith_engine::testing::outcome;
using orlith_engine::testing::three_sheets;

struct Entry {
    const char* cell;
    const char* input;
};

// Sheet1 holds 1, 2, 3 in A1:A3 and 10 in B1, and the given entries.
Session numbers_and(const std::vector<Entry>& entries) {
    Session session = three_sheets();
    // The fixed numbers go in first so that a case can overwrite them, as the one that puts
    // "=B1*2" into A1 does.
    for (const Entry& e : std::vector<Entry>{{"A1", "1"}, {"A2", "2"}, {"A3", "3"}, {"B1", "10"}})
        enter(session, "Sheet1", e.cell, e.input);
    for (const Entry& e : entries) enter(session, "Sheet1", e.cell, e.input);
    return session;
}

// Steps come in the reverse of a walk from the top down and left to right, so operands precede the
// operation that uses them and the right operand comes before the left. For SUM(A1:A3)*2+B1 that
// gives B1 = 10, the range, its sum 6, 6 * 2 = 12 and 12 + 10 = 22. Plain numbers are no steps, so
// "=5" has none. The result still covers what is not listed: "=-(A2)" shows A2 as 2 and ends at
// -2.
TEST(EvaluateFormula, StepsThroughReferencesOperationsAndCallsInnermostFirst) {
    struct Case {
        std::vector<Entry> entries;
        json params;
        const char* answer;
    };
    const Case cases[] = {
        {{{"C1", "=1+2"}}, {{"cell", "C1"}},
         R"~({"formula":"=1+2","result":3.0,"steps":[{"expression":"1+2","value":3.0}]})~"},
        {{{"C1", "=A2"}}, {{"cell", "C1"}}, R"~({"formula":"=A2","result":2.0,"steps":[{"expression":"A2","value":2.0}]})~"},
        {{{"C1", "=SUM(A1:A3)*2+B1"}}, {{"cell", "C1"}},
         R"~({"formula":"=SUM(A1:A3)*2+B1","result":22.0,"steps":[{"expression":"B1","value":10.0},)~"
         R"~({"expression":"A1:A3","value":[[1.0],[2.0],[3.0]]},{"expression":"SUM(A1:A3)","value":6.0},)~"
         R"~({"expression":"SUM(A1:A3)*2","value":12.0},{"expression":"SUM(A1:A3)*2+B1","value":22.0}]})~"},
        {{{"C1", "=5"}}, {{"cell", "C1"}}, R"~({"formula":"=5","result":5.0,"steps":[]})~"},
        // Negation and parentheses are walked through, not listed.
        {{{"C1", "=-(A2)"}}, {{"cell", "C1"}},
         R"~({"formula":"=-(A2)","result":-2.0,"steps":[{"expression":"A2","value":2.0}]})~"},
        {{{"C1", "=1/0"}}, {{"cell", "C1"}},
         R"~({"formula":"=1/0","result":{"error":"#DIV/0!"},"steps":[{"expression":"1/0","value":{"error":"#DIV/0!"}}]})~"},
        {{}, {{"formula", "==1+1"}}, R"~({"formula":"=1+1","result":2.0,"steps":[{"expression":"1+1","value":2.0}]})~"},
        // The context cell is what ROW() sees; a formula that is not text counts as missing.
        {{{"C4", "=ROW()"}}, {{"cell", "C4"}, {"formula", 7}},
         R"~({"formula":"=ROW()","result":4.0,"steps":[{"expression":"ROW()","value":4.0}]})~"},
        {{}, {{"cell", "B7"}, {"formula", "ROW()"}},
         R"~({"formula":"=ROW()","result":7.0,"steps":[{"expression":"ROW()","value":7.0}]})~"},
        // Without "cell" the active cell, A1, is evaluated.
        {{{"A1", "=B1*2"}}, json::object(),
         R"~({"formula":"=B1*2","result":20.0,"steps":[{"expression":"B1","value":10.0},{"expression":"B1*2","value":20.0}]})~"},
    };
    for (const Case& c : cases) {
        Session session = numbers_and(c.entries);
        EXPECT_EQ(outcome(session, "formulas.evaluateFormula", c.params), c.answer) << c.params;
    }
}

TEST(EvaluateFormula, FailsWithoutAFormulaOrOnOneThatDoesNotParse) {
    // The wording is taken from the parser itself, so the test checks that its message is passed
    // on and need not repeat it.
    const std::string unparsable = "error: " + orlith_formula::parser::parse_syntax("SUM(").error().message;
    const struct {
        json params;
        std::string message;
    } cases[] = {
        {{{"cell", "A1"}}, "error: The cell has no formula."},
        {{{"cell", "Z99"}}, "error: The cell has no formula."},
        {{{"cell", "A1"}, {"formula", nullptr}}, "error: The cell has no formula."},
        {{{"formula", "=SUM("}}, unparsable},
    };
    Session session = numbers_and({});
    for (const auto& c : cases) EXPECT_EQ(outcome(session, "formulas.evaluateFormula", c.params), c.message) << c.params;
}

// =SUM(A1+A1+…) with 125 references collects 250 nodes; those nearest the top go.
TEST(EvaluateFormula, KeepsTheTwoHundredDeepestSteps) {
    std::string formula = "=SUM(A1";
    // Starts at 1 because the first A1 is already in the text.
    for (int i = 1; i < 125; ++i) formula += "+A1";
    formula += ")";
    Session session = numbers_and({});
    const json answer = *session.execute("formulas.evaluateFormula", {{"formula", formula}});
    // 125 references, 124 additions and one SUM make 250 nodes, so 50 are dropped: the SUM and the
    // 49 outermost additions.
    ASSERT_EQ(answer["steps"].size(), 200u);
    EXPECT_EQ(answer["steps"].front()["expression"], "A1");
    // `rfind` with position 0 returns 0 only if the text begins with "SUM(", so this says the
    // outermost call is not among the steps kept.
    EXPECT_NE(answer["steps"].back()["expression"].get<std::string>().rfind("SUM(", 0), 0u);
    // A1 is 1, so the sum is 125; the result covers the whole formula although its last steps are
    // not listed.
    EXPECT_EQ(answer["result"], 125.0);
}

// The leading "=" is optional here. A second one makes the formula unreadable and yields #NAME?,
// whereas the stepping command accepts "==1+1". A missing or non-text `formula` is a command
// error, not an error value. ROW() gives 1 without a cell, since A1 is active, and 7 for B7; a
// range comes back as a list of rows.
TEST(Evaluate, ReturnsOneValueAtTheContextCell) {
    const struct {
        json params;
        const char* answer;
    } cases[] = {
        {{{"formula", "=ROW()"}}, "1.0"},
        {{{"formula", "=ROW()"}, {"cell", "B7"}}, "7.0"},
        {{{"formula", "SUM(A1:A3)*2"}}, "12.0"},
        {{{"formula", "=A1:A2"}}, "[[1.0],[2.0]]"},
        {{{"formula", "=SUM("}}, R"~({"error":"#NAME?"})~"},
        {{{"formula", "==1"}}, R"~({"error":"#NAME?"})~"},
        {json::object(), "error: invalid parameters for `formulas.evaluate`: missing `formula`"},
        {{{"formula", 5}}, "error: invalid parameters for `formulas.evaluate`: missing `formula`"},
        {{{"formula", "=1"}, {"cell", "Sheet2!A1"}},
         "error: invalid parameters for `cell`: `Sheet2!A1` for `cell` names a sheet other than the one this command "
         "works on"},
    };
    // One session can serve all the cases, as evaluating a formula does not change the workbook.
    Session session = numbers_and({});
    for (const auto& c : cases) EXPECT_EQ(outcome(session, "formulas.evaluate", c.params), c.answer) << c.params;
}

}  // namespace
