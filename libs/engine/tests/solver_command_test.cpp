/*
 * Runs the solver command end to end on small sheets: a test writes cells, passes the model as
 * JSON and checks the returned status, message and values as well as what was written to the
 * sheet. A run can write the solution into the variable cells and save the model as defined names,
 * and both belong to a single undo step. The first tests cover outcomes, saving and refusals. The
 * later ones compare optima with stored reference results, with a full enumeration or with values
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/solver/reports.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "orlith_engine/ui_request.h"
#include "solver_lp_golden.h"
#include "solver_sheet.h"
#include "whatif_fixture.h"

namespace {

using namespace solver_sheet;

constexpr std::string_view SOLVER = "data.solver";

// A1 and B1 the variables, C1 =A1+B1, goal max, "C1 <= 4"; `more` over that.
json sum_model(const json& more = json::object()) {
    json params{{"objective", "C1"}, {"variables", "A1:B1"}, {"constraints", {"C1 <= 4"}}};
    // The update replaces whole keys, so passing `constraints` drops "C1 <= 4" instead of adding
    // to it.
    params.update(more);
    return params;
}

// A1 and B1 are left empty: they count as 0 when solving and read as null again after an undo.
ModelSheet sum_sheet() { return ModelSheet({{"C1", "=A1+B1"}}); }

// A saved model lives in workbook names that start with "solver_", so a count above zero tells
// that one was saved.
std::size_t saved_names(const Session& session) {
    const auto& names = session.docs[0].wb->names;
    return static_cast<std::size_t>(std::count_if(names.begin(), names.end(), [](const auto& name) {
        return name.name.starts_with("solver_");
    }));
}

// The result without its "model", which the saved-model tests cover.
std::string without_model(json result) {
    result.erase("model");
    return orlith_engine::json_text(result);
}

TEST(SolverCommand, SimplexWritesTheSolutionAndSavesTheModelInOneUndoStep) {
    ModelSheet plan = sum_sheet();
    // Taken after the sheet is built, so steps from the setup don't count.
    const std::size_t undo = plan.session.docs[0].undo.size();
    const json result = plan.result(SOLVER, sum_model({{"method", "simplex"}}));
    EXPECT_EQ(without_model(result),
              R"({"changed":true,"evaluations":6,"message":"Solver found an optimal solution. All constraints are )"
              R"(satisfied.","objective":4.0,"original":{"A1":0.0,"B1":0.0},"status":"optimal","values":{"A1":4.0,"B1":0.0}})");
    EXPECT_EQ(result["model"]["variables"], "A1:B1");
    // For a cell with a formula the helper shows the formula, not its result, so this also proves
    // that C1 was not overwritten with a number.
    EXPECT_EQ(plan.shown("A1") + " " + plan.shown("B1") + " " + plan.shown("C1"), "4.0 0.0 =A1+B1");
    EXPECT_GT(saved_names(plan.session), 0u);
    EXPECT_EQ(plan.session.docs[0].undo.size(), undo + 1);

    ASSERT_TRUE(plan.session.execute("edit.undo", json::object()));
    EXPECT_EQ(plan.shown("A1") + " " + plan.shown("B1"), "null null");
    // A single undo must take back the values and the saved names together.
    EXPECT_EQ(saved_names(plan.session), 0u);
}

struct StatusCase {
    const char* name;
    solver_fixture::Cells cells;
    json params;
    const char* summary;  // status, objective, values and changed
    const char* message;
};

json with(json params, const json& more) {
    params.update(more);
    return params;
}

// Folds the four fields into one line for the case table. A run without a solution gives "null {}"
// for the objective and the values.
std::string summary(const json& result) {
    return result["status"].get<std::string>() + " " + orlith_engine::json_text(result["objective"]) + " " +
           orlith_engine::json_text(result["values"]) + " " + (result["changed"].get<bool>() ? "changed" : "kept");
}

TEST(SolverCommand, EachOutcomeHasItsStatusAndMessage) {
    // D1 is empty and so starts at 0, where the objective is 9; the minimum is 0 at D1 = 3.
    const json square{{"objective", "E1"}, {"goal", "min"}, {"variables", "D1"}, {"constraints", {"D1 >= 0"}}};
    const json if_model{{"objective", "B1"}, {"variables", "A1"}, {"constraints", {"C1 <= 4"}}, {"method", "simplex"}};
    // The limits are chosen so that the outcome is forced. Two evaluations leave the search at its
    // feasible start with the objective at 9, while one evaluation under "E1 <= 1" has seen no
    // feasible point at all. The evolutionary case adds an upper bound because that method needs
    // both bounds.
    const StatusCase cases[] = {
        {"grg", {{"E1", "=(D1-3)^2"}}, square, R"(converged 0.0 {"D1":3.0} changed)",
         "Solver converged to a locally optimal solution. All constraints are satisfied."},
        {"evaluation limit, feasible", {{"E1", "=(D1-3)^2"}}, with(square, {{"maxEvaluations", 2}}),
         R"(iterationLimit 9.0 {"D1":0.0} changed)",
         "Solver stopped at its evaluation limit; the best solution found satisfies the constraints."},
        {"evaluation limit, infeasible", {{"E1", "=(D1-3)^2"}},
         with(square, {{"constraints", {"E1 <= 1"}}, {"maxEvaluations", 1}}), "iterationLimit null {} kept",
         "Solver stopped at its evaluation limit without finding a feasible solution."},
        {"evolutionary stalled", {{"E1", "=(D1-3)^2"}},
         with(square, {{"constraints", {"D1 >= 0", "D1 <= 10"}}, {"method", "evolutionary"}}),
         R"(cannotImprove 0.0 {"D1":3.0} changed)",
         "Solver stopped when the best solution stopped improving. All constraints are satisfied."},
        {"infeasible",
         {{"C1", "=A1+B1"}},
         sum_model({{"constraints", {"C1 <= 4", "C1 >= 5"}}, {"method", "simplex"}}),
         "infeasible null {} kept",
         "Solver could not find a solution that satisfies all constraints."},
        {"unbounded", {{"C1", "=A1+B1"}}, sum_model({{"constraints", json::array()}, {"method", "simplex"}}),
         "unbounded null {} kept", "The objective can grow without limit: the problem is unbounded."},
        // Linear near the start, where the test point lies; at the program's
        // optimum A1 = 4 the real C1 is 6.
        {"not linear", {{"B1", "=A1"}, {"C1", "=IF(A1<=3,A1,3*A1-6)"}}, if_model, "notLinear null {} kept",
         "The model isn't linear in the variable cells, so Simplex LP can't solve it. Try GRG Nonlinear."},
    };
    for (const StatusCase& c : cases) {
        ModelSheet plan(c.cells);
        const json result = plan.result(SOLVER, c.params);
        EXPECT_EQ(summary(result), c.summary) << c.name;
        EXPECT_EQ(result["message"], c.message) << c.name;
        // The model is saved after every one of these outcomes, including those that found no
        // solution.
        EXPECT_EQ(saved_names(plan.session) > 0, true) << c.name;
    }
}

// An objective or a constraint cell that is text or an error has no optimum:
// every method says so and leaves the variable cells as they were.
TEST(SolverCommand, AModelThatIsNotANumberFailsUnderEveryMethod) {
    // One objective of each kind: a text, a division by zero and a #N/A error.
    const char* const objectives[] = {R"(="abc"&A1)", "=1/(A1-A1)", "=NA()+A1"};
    for (const char* method : {"grg", "simplex", "evolutionary"}) {
        for (const char* objective : objectives) {
            ModelSheet plan({{"A1", "2"}, {"B1", objective}});
            const json result = plan.result(
                SOLVER, {{"objective", "B1"}, {"variables", "A1"}, {"constraints", {"A1 >= 0", "A1 <= 10"}},
                         {"method", method}, {"reports", {"answer"}}});
            const std::string name = std::string(method) + " " + objective;
            EXPECT_EQ(summary(result), "notNumeric null {} kept") << name;
            EXPECT_EQ(result["message"], "The objective cell does not contain a number.") << name;
            // The answer report was asked for, but without a solution the result carries no
            // reports.
            EXPECT_FALSE(result.contains("reports")) << name;
            EXPECT_EQ(plan.shown("A1"), "2.0") << name;
        }
    }
    // Here the objective is a number and the constraint cell is the text, so the message has to
    // name that cell.
    ModelSheet plan({{"A1", "2"}, {"B1", "=A1*2"}, {"C5", R"(="x")"}});
    const json result = plan.result(SOLVER, {{"objective", "B1"}, {"variables", "A1"}, {"constraints", {"C5 <= 3"}}});
    EXPECT_EQ(result["message"], "The constraint cell `C5` does not contain a number.");
    EXPECT_EQ(plan.shown("A1"), "2.0");
}

// Piecewise-linear objectives of A1 on [0, 10], from A1 = 0: each ends at its
// true optimum or as not linear, never as an optimum it has not reached.
TEST(SolverCommand, SimplexNeverCallsAWrongPointOptimal) {
    struct Case {
        const char* formula;
        const char* goal;
        double optimum;
    };
    // The optima by hand: 5-1.5*A1 meets A1 at A1 = 2, where both are 2; the distance to 3 is 0 at
    // A1 = 3; the third formula jumps to 20-5 = 15 at A1 = 5; the last is 100 for any A1 above
    // 9.9.
    const Case cases[] = {
        {"=MAX(5-1.5*A1,A1)", "min", 2},
        {"=ABS(A1-3)", "min", 0},
        {"=IF(A1<5,A1,20-A1)", "max", 15},
        // Linear at every probe; only the solution shows the jump.
        {"=IF(A1>9.9,100,A1)", "max", 100},
    };
    for (const Case& c : cases) {
        ModelSheet plan({{"A1", "0"}, {"B1", c.formula}});
        const json result = plan.result(SOLVER, {{"objective", "B1"}, {"goal", c.goal}, {"variables", "A1"},
                                                 {"constraints", {"A1 <= 10"}}, {"method", "simplex"}});
        // Both answers are accepted, since a method may reach the true optimum or give up. What
        // fails the test is an "optimal" with any other objective value.
        if (result["status"] == "optimal") {
            EXPECT_NEAR(result["objective"].get<double>(), c.optimum, 1e-9) << c.formula;
        } else {
            EXPECT_EQ(result["status"], "notLinear") << c.formula;
            EXPECT_EQ(plan.shown("A1"), "0.0") << c.formula;
        }
    }
}

TEST(SolverCommand, AnUnreachableValueIsNoSolution) {
    ModelSheet plan({{"A1", "2"}, {"B1", "=A1^2"}});
    // A square can't be -1. Negative values of A1 are allowed so that the default lower bound
    // isn't what rules the goal out.
    const json result = plan.result(SOLVER, {{"objective", "B1"}, {"goal", "value"}, {"value", -1},
                                             {"variables", "A1"}, {"nonNegative", false}});
    EXPECT_EQ(result["status"], "infeasible");
    // Only the start of the message is compared, as the closest value that follows depends on the
    // search.
    EXPECT_TRUE(result["message"].get<std::string>().starts_with(
        "Solver could not find a solution that satisfies all constraints. The closest value of the objective found "
        "is "))
        << result["message"];
    EXPECT_EQ(result["values"], json::object());
    EXPECT_FALSE(result["changed"].get<bool>());
    EXPECT_EQ(plan.shown("A1"), "2.0");

    // The counterpart that can be met: 3*A1 = 7.5 gives A1 = 2.5.
    ModelSheet reachable({{"A1", "1"}, {"B1", "=A1*3"}});
    const json met = reachable.result(SOLVER, {{"objective", "B1"}, {"goal", "value"}, {"value", 7.5},
                                              {"variables", "A1"}, {"method", "simplex"}});
    EXPECT_EQ(met["status"], "optimal");
    EXPECT_EQ(reachable.shown("A1"), "2.5");
}

TEST(SolverCommand, TheEvaluationBudgetIsReadLeniently) {
    // Values that can't serve as a budget (0, a negative number, a text) fall back to 20000
    // instead of failing. Too large a number is capped at 200000, and a fraction is cut, so 12.7
    // becomes 12.
    const std::pair<json, std::uint32_t> cases[] = {
        {json::object(), 20000},          {{{"maxEvaluations", 0}}, 20000},     {{{"maxEvaluations", -5}}, 20000},
        {{{"maxEvaluations", "500"}}, 20000}, {{{"maxEvaluations", 1e9}}, 200000}, {{{"maxEvaluations", 12.7}}, 12},
    };
    for (const auto& [params, budget] : cases)
        EXPECT_EQ(orlith_engine::cmd::solver::evaluation_budget(params), budget) << params.dump();

    ModelSheet plan({{"E1", "=(D1-3)^2"}});
    const json result = plan.result(SOLVER, {{"objective", "E1"}, {"goal", "min"}, {"variables", "D1"},
                                             {"constraints", {"D1 >= 0", "D1 <= 10"}}, {"method", "evolutionary"},
                                             {"maxEvaluations", 12.7}});
    EXPECT_EQ(result["status"], "iterationLimit");
    // The cut budget is also the exact number of evaluations spent, so the limit holds without
    // overshooting.
    EXPECT_EQ(result["evaluations"], 12);
}

TEST(SolverCommand, NotLinearLeavesTheCellsAsTheyWere) {
    // A1 starts at 1, not empty, so that a cell left alone can be told from one reset to 0. Near 1
    // the constraint cell equals A1, which suggests an optimum at A1 = 4, but there C1 is 3*4-6 =
    // 6 and breaks the limit of 4.
    ModelSheet plan({{"A1", "1"}, {"B1", "=A1"}, {"C1", "=IF(A1<=3,A1,3*A1-6)"}});
    const json result = plan.result(
        SOLVER, {{"objective", "B1"}, {"variables", "A1"}, {"constraints", {"C1 <= 4"}}, {"method", "simplex"}});
    EXPECT_EQ(result["status"], "notLinear");
    EXPECT_EQ(plan.shown("A1"), "1.0");
}

TEST(SolverCommand, KeepAndSaveModelDecideWhatIsWritten) {
    struct Case {
        json params;
        const char* cells;  // A1 B1 after
        bool changed;
        bool saved;
        std::size_t undo_steps;
    };
    // The two switches act separately. Without `keep` the solution is reported but A1 still holds
    // "x"; without `saveModel` no names are written. An undo step is added when at least one of
    // them writes, and none when neither does.
    const Case cases[] = {
        {{{"method", "simplex"}}, "4.0 0.0", true, true, 1},
        {{{"method", "simplex"}, {"saveModel", false}}, "4.0 0.0", true, false, 1},
        {{{"method", "simplex"}, {"keep", false}}, "\"x\" 0.0", false, true, 1},
        {{{"method", "simplex"}, {"keep", false}, {"saveModel", false}}, "\"x\" 0.0", false, false, 0},
    };
    for (const Case& c : cases) {
        // A text variable starts from 0.
        ModelSheet plan({{"A1", "x"}, {"B1", "0"}, {"C1", "=N(A1)+B1"}});
        const std::size_t undo = plan.session.docs[0].undo.size();
        const json result = plan.result(SOLVER, sum_model(c.params));
        EXPECT_EQ(orlith_engine::json_text(result["values"]), R"({"A1":4.0,"B1":0.0})") << c.params.dump();
        // The original value of A1 is given as the 0 that the solver started from, not as the text
        // in the cell.
        EXPECT_EQ(orlith_engine::json_text(result["original"]), R"({"A1":0.0,"B1":0.0})") << c.params.dump();
        EXPECT_EQ(result["changed"], c.changed) << c.params.dump();
        EXPECT_EQ(plan.shown("A1") + " " + plan.shown("B1"), c.cells) << c.params.dump();
        EXPECT_EQ(saved_names(plan.session) > 0, c.saved) << c.params.dump();
        EXPECT_EQ(plan.session.docs[0].undo.size(), undo + c.undo_steps) << c.params.dump();
    }
}

TEST(SolverCommand, WithoutAnObjectiveItAsksForTheDialog) {
    // An objective of nothing but spaces counts as missing, even when variables are given.
    for (const json& params : {json::object(), json{{"objective", "   "}, {"variables", "A1"}}}) {
        ModelSheet plan = sum_sheet();
        // Emptied first, so that the one request found afterwards must come from this command.
        plan.session.requests.clear();
        // The helper puts "ran: " before the result of a command that did not fail, so asking for
        // the dialog counts as success.
        EXPECT_EQ(whatif_fixture::refusal(plan.session, SOLVER, params), R"(ran: {"model":null})");
        ASSERT_EQ(plan.session.requests.size(), 1u) << params.dump();
        const auto* dialog = std::get_if<orlith_engine::UiRequest::OpenDialog>(&plan.session.requests[0]);
        ASSERT_TRUE(dialog) << params.dump();
        EXPECT_EQ(dialog->kind, "solver");
        EXPECT_EQ(dialog->params, json::object());
    }
}

TEST(SolverCommand, TheSavedModelIsSolvedWithTheGivenParametersOverIt) {
    ModelSheet plan = sum_sheet();
    // Saves the model but leaves the cells alone. The status "converged" shows that the default
    // method is not simplex, which reports "optimal".
    ASSERT_EQ(plan.result(SOLVER, sum_model({{"keep", false}}))["status"], "converged");
    // Empty parameters don't solve anything, even with a model saved; they return that model for
    // the dialog.
    EXPECT_EQ(plan.result(SOLVER, json::object())["model"]["objective"], "C1");
    // The given method replaces the saved one, while the objective, variables and constraints come
    // from the saved model.
    const json result = plan.result(SOLVER, {{"saved", true}, {"method", "simplex"}});
    EXPECT_EQ(result["status"], "optimal");
    EXPECT_EQ(plan.shown("A1"), "4.0");
}

TEST(SolverCommand, FailuresChangeNothing) {
    struct Case {
        const char* name;
        json params;
        const char* message;
    };
    // Unlike `maxEvaluations`, a bad `workLimit` is refused and not replaced by a default. "A
    // constant objective" points at A1, which holds no formula, and the evolutionary case has a
    // limit on the sum but no upper bound on each variable.
    const Case cases[] = {
        {"no saved model", {{"saved", true}}, "This sheet has no saved Solver model."},
        {"a constant objective", sum_model({{"objective", "A1"}}), "The objective cell must contain a formula."},
        {"reports not a list", sum_model({{"reports", "answer"}}),
         "invalid parameters for `data.solver`: `reports` must be an array of answer and limits"},
        {"workLimit a text", sum_model({{"method", "simplex"}, {"workLimit", "abc"}}),
         "invalid parameters for `data.solver`: `workLimit` must be a whole number of at least 1"},
        {"workLimit 0", sum_model({{"method", "simplex"}, {"workLimit", 0}}),
         "invalid parameters for `data.solver`: `workLimit` must be a whole number of at least 1"},
        {"workLimit negative", sum_model({{"method", "simplex"}, {"workLimit", -3}}),
         "invalid parameters for `data.solver`: `workLimit` must be a whole number of at least 1"},
        {"workLimit a fraction", sum_model({{"method", "simplex"}, {"workLimit", 2.5}}),
         "invalid parameters for `data.solver`: `workLimit` must be a whole number of at least 1"},
        {"evolutionary without bounds", sum_model({{"method", "evolutionary"}}),
         "The Evolutionary method needs a lower and an upper bound on every variable cell (constraints such as "
         "\"A1:A3 <= 10\"), or requireBounds: false."},
    };
    for (const Case& c : cases) {
        ModelSheet plan = sum_sheet();
        // The message is compared whole, and a command that ran would give text starting with
        // "ran: ", so a match also proves the refusal.
        EXPECT_EQ(whatif_fixture::refusal(plan.session, SOLVER, c.params), c.message) << c.name;
    }
}

TEST(SolverCommand, AProtectedModelSheetRefusesTheWrite) {
    ModelSheet plan = sum_sheet();
    // Protection has to be in place before solving; neither the solution nor the model's names may
    // then be written.
    ASSERT_TRUE(plan.session.execute("review.protectSheet", json::object()));
    const std::string refused = whatif_fixture::refusal(plan.session, SOLVER, sum_model());
    EXPECT_FALSE(refused.starts_with("ran:")) << refused;
    EXPECT_EQ(saved_names(plan.session), 0u);
}

// Every tenth instance of the GLPK table, built as cells and solved by the command.
TEST(SolverCommand, GlpkProgramsThroughTheCommand) {
    const std::vector<json> instances = solver_lp_golden::instances();
    ASSERT_EQ(instances.size(), 200u);
    // Taking every tenth of the 200 instances gives 20 runs.
    for (std::size_t i = 0; i < instances.size(); i += 10) {
        const json& golden = instances[i];
        // The objective comes first and the rows follow in their order. The returned cell
        // addresses keep that order, so row j is found at cells[j + 1].
        std::vector<std::vector<double>> forms{golden["objective"].get<std::vector<double>>()};
        for (const json& row : golden["rows"]) forms.push_back(row["a"].get<std::vector<double>>());
        ModelSheet plan;
        const std::vector<std::string> cells = plan.put_linear(forms);
        const std::size_t n = forms[0].size();

        json constraints = json::array();
        for (std::size_t j = 0; j < golden["rows"].size(); ++j) {
            const json& row = golden["rows"][j];
            // Three name and value pairs make one JSON object, so the command gets these
            // constraints in parts, while the bounds below are passed as text.
            constraints.push_back({{"lhs", cells[j + 1]}, {"op", row["sense"]}, {"rhs", row["rhs"]}});
        }
        for (std::size_t v = 0; v < n; ++v) {
            // Variable v sits in row 1 at column v, counted from zero, so v = 2 is C1.
            const std::string at = orlith_core::addr::CellRef{0, static_cast<std::uint32_t>(v)}.a1();
            // A null bound means that the side is open, and then no constraint may be added.
            if (!golden["lower"][v].is_null()) constraints.push_back(at + " >= " + golden["lower"][v].dump());
            if (!golden["upper"][v].is_null()) constraints.push_back(at + " <= " + golden["upper"][v].dump());
            if (golden["integer"][v].get<bool>()) constraints.push_back(at + " int");
        }
        // Default non-negativity is switched off because the instance states its own lower bounds;
        // leaving it on would shrink the feasible region of variables that may go below zero.
        const json result = plan.result(SOLVER, {{"objective", cells[0]},
                                                 {"goal", "min"},
                                                 {"variables", ModelSheet::variables(n)},
                                                 {"constraints", constraints},
                                                 {"nonNegative", false},
                                                 {"method", "simplex"},
                                                 {"saveModel", false}});
        const std::string status = golden["status"];
        EXPECT_EQ(result["status"], status) << "instance " << i;
        if (status == "optimal" && result["objective"].is_number()) {
            const double want = golden["value"];
            // The tolerance is relative for large optima and absolute for small ones: an optimum
            // of 250 allows 2.5e-5, one of 0.2 allows 1e-7.
            EXPECT_LE(std::abs(result["objective"].get<double>() - want), 1e-7 * std::max(1.0, std::abs(want)))
                << "instance " << i;
        }
    }
}

// Knapsacks of 100 and 200 items, a 10 × 10 transportation model and three
// whose half-unit demands make their relaxations fractional, with CBC's
// proven optima (tools/solver_lp_golden.py), proven with the default options.
TEST(SolverCommand, IntegerModelsAreProvenOptimal) {
    std::ifstream in(ORLITH_TESTS_DIR "/golden/solver_mip.txt");
    ASSERT_TRUE(in) << "golden/solver_mip.txt is missing";
    int models = 0;
    // Each line is a complete model in JSON; empty lines and those starting with # are skipped.
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') continue;
        const json model = json::parse(line);
        ModelSheet plan;
        json params{{"method", "simplex"}, {"saveModel", false}};
        if (model["kind"] == "knapsack") {
            // The first cell sums the values of the chosen items and the second their weights, so
            // one is the objective and the other is held to the capacity.
            const std::vector<std::string> cells = plan.put_linear(
                {model["values"].get<std::vector<double>>(), model["weights"].get<std::vector<double>>()});
            const std::size_t n = model["values"].size();
            params.update({{"objective", cells[0]},
                           {"goal", "max"},
                           {"variables", ModelSheet::variables(n)},
                           {"constraints", {ModelSheet::variables(n) + " bin",
                                            cells[1] + " <= " + model["capacity"].dump()}}});
        } else {
            const std::size_t size = model["supply"].size();
            // One form for the cost, then one sum per supplier, then one per customer. For size 10
            // that is 21 forms over 100 variables.
            std::vector<std::vector<double>> forms(1 + 2 * size, std::vector<double>(size * size, 0.0));
            // Variable k is the amount sent from supplier k / size to customer k % size. For size
            // 10, k = 37 goes from supplier 3 to customer 7 and is counted in forms 4 and 18.
            for (std::size_t k = 0; k < size * size; ++k) {
                forms[0][k] = model["costs"][k / size][k % size];
                forms[1 + k / size][k] = 1;
                forms[1 + size + k % size][k] = 1;
            }
            const std::vector<std::string> cells = plan.put_linear(forms);
            // The braces make an array with one entry, which the loop then extends.
            json constraints{ModelSheet::variables(size * size) + " int"};
            for (std::size_t i = 0; i < size; ++i) {
                constraints.push_back(cells[1 + i] + " <= " + model["supply"][i].dump());
                constraints.push_back(cells[1 + size + i] + " >= " + model["demand"][i].dump());
            }
            // No lower bound is listed, so it is the default non-negativity that keeps shipments
            // from dropping below 0.
            params.update({{"objective", cells[0]},
                           {"goal", "min"},
                           {"variables", ModelSheet::variables(size * size)},
                           {"constraints", constraints}});
        }
        const json result = plan.result(SOLVER, params);
        EXPECT_EQ(result["status"], "optimal") << model["kind"] << ": " << result["message"];
        // Compared without a tolerance, so a solution merely close to the optimum fails.
        EXPECT_EQ(result["objective"], model["optimum"]) << model["kind"];
        ++models;
    }
    // Guards against a file that is cut short, which would otherwise pass with fewer models
    // checked.
    EXPECT_EQ(models, 6);
}

// Twenty binary choices under a weight limit: a linear cost plus a quadratic
// pull of a second sum towards 12.5, its optimum enumerated here. GRG solves
// the relaxations and rounds and repairs their points into incumbents.
TEST(SolverCommand, GrgReachesTheOptimumOfABinaryModel) {
    constexpr std::size_t N = 20;
    std::vector<std::vector<double>> forms(3, std::vector<double>(N));
    for (std::size_t i = 0; i < N; ++i) {
        // The cast to int comes before the subtraction because the index is unsigned: for i = 0
        // the remainder is 0 and the cost has to be -0.5, not a huge number. The costs run from
        // -0.5 to 0.5, so some choices pay off by themselves.
        forms[0][i] = static_cast<double>(static_cast<int>(i * 7 % 11) - 5) / 10;  // cost
        forms[1][i] = static_cast<double>(1 + i * 3 % 5);                          // pulled towards 12.5
        forms[2][i] = static_cast<double>(2 + i * 5 % 7);                          // weight, at most 30
    }
    // Bit i of `set` tells whether item i is chosen. The formula must stay equal to the one
    // written to V1 below, or the two optima can't be compared.
    const auto objective = [&](std::uint32_t set) {
        double cost = 0, pulled = 0;
        for (std::size_t i = 0; i < N; ++i)
            if (set >> i & 1) cost += forms[0][i], pulled += forms[1][i];
        return cost + (pulled - 12.5) * (pulled - 12.5) / 4;
    };
    double best = HUGE_VAL;
    // Walks all 1048576 subsets. The empty one weighs 0 and is allowed, so `best` ends up finite
    // and at most 12.5^2/4 = 39.0625.
    for (std::uint32_t set = 0; set < (1U << N); ++set) {
        double weight = 0;
        for (std::size_t i = 0; i < N; ++i)
            if (set >> i & 1) weight += forms[2][i];
        if (weight <= 30) best = std::min(best, objective(set));
    }

    ModelSheet plan;
    const std::vector<std::string> cells = plan.put_linear(forms);
    // The squared term can't be given as a linear form, so it is built on top of the cost and pull
    // cells. V1 lies to the right of the 20 variables in A1 to T1.
    plan.put("V1", "=" + cells[0] + "+(" + cells[1] + "-12.5)^2/4");
    const json result = plan.result(SOLVER, {{"objective", "V1"},
                                             {"goal", "min"},
                                             {"variables", ModelSheet::variables(N)},
                                             {"method", "grg"},
                                             {"saveModel", false},
                                             {"constraints", {ModelSheet::variables(N) + " bin", cells[2] + " <= 30"}}});
    // Stops here if there is no number, since reading the objective below would throw. The status
    // is printed on failure but not required to be a certain one.
    ASSERT_TRUE(result["objective"].is_number()) << result["status"] << ": " << result["message"];
    EXPECT_NEAR(result["objective"].get<double>(), best, 1e-9) << result["status"] << ": " << result["message"];
}

// A fixed charge: x ≤ M·y switches x on, y binary; max 2x − 50y with x ≤ 40
// gives 30 at x = 40, y = 1, whatever the size of M. The relaxation's y of
// 40/M is whole within the integrality tolerance; the row written the other
// way round leaves entries of 1/M in the tableau. A square in the row is no
// big-M row, however large the other term.
TEST(SolverCommand, BigMRowsAreLinear) {
    struct Case {
        const char* row;
        const char* holds;
        const char* status;
    };
    // The factor runs from 1E6 to 1E12, and the third and fourth rows state the same condition
    // with the signs turned round. Each linear row must end in the same solution.
    const Case cases[] = {
        {"=A1-1E6*B1", "C1 <= 0", "optimal"},   {"=A1-1E9*B1", "C1 <= 0", "optimal"},
        {"=A1-1E12*B1", "C1 <= 0", "optimal"},  {"=1E12*B1-A1", "C1 >= 0", "optimal"},
        {"=A1^2-1E9*B1", "C1 <= 0", "notLinear"},
    };
    for (const Case& c : cases) {
        // With A1 = 40 and B1 = 1 the objective is 2*40-50 = 30. With B1 = 0 the row forces A1
        // down to 0 and the objective to 0, so paying the charge is worthwhile.
        ModelSheet plan({{"C1", c.row}, {"D1", "=2*A1-50*B1"}});
        const json result = plan.result(SOLVER, {{"objective", "D1"},
                                                 {"variables", "A1:B1"},
                                                 {"method", "simplex"},
                                                 {"constraints", {c.holds, "A1 <= 40", "B1 bin"}}});
        EXPECT_EQ(result["status"], json(c.status)) << c.row << ": " << result["message"];
        if (result["status"] == "optimal") {
            // The text is compared exactly, so B1 has to hold a whole 1 and not the tiny 40/M that
            // the relaxation would accept.
            EXPECT_EQ(plan.shown("A1") + " " + plan.shown("B1"), "40.0 1.0") << c.row;
        }
    }
}

}  // namespace
