// The nonlinear method against SciPy's SLSQP on convex quadratic programs
// (tools/solver_nlp_golden.py writes the golden file).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/solver/methods.h"
#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/cmd/solver/outcome.h"
#include "orlith_engine/cmd/solver/problem.h"
#include "orlith_engine/cmd/whatif/trial.h"
#include "orlith_engine/session.h"
#include "solver_fixture.h"

namespace {

using namespace solver_fixture;
using orlith_core::addr::col_to_letters;
using orlith_core::value::Value;

// The data starts in column A, so a case has room for at most eleven variables, A to K; a twelfth
// would share this column with the formulas. The addresses in build spell the column as the letter
// L and have to change with it.
constexpr std::uint32_t FORMULA_COL = 11;  // L: the objective and the rows' left sides

// Row and column count from zero and cell.set takes A1 text, hence the + 1. A failed ASSERT
// returns from this helper alone; the caller goes on.
void enter(Session& session, std::uint32_t row, std::uint32_t col, const std::string& input) {
    const json params{{"sheet", "Sheet1"}, {"cell", col_to_letters(col) + std::to_string(row + 1)}, {"input", input}};
    ASSERT_TRUE(session.execute("cell.set", params)) << input;
}

// Stores the numbers directly in the first sheet, without a command. build puts down the numbers a
// formula reads before it enters that formula.
void put_row(Session& session, std::uint32_t row, const json& numbers) {
    auto& sheet = *session.docs[0].wb.make_mut().sheet_mut(0);
    for (std::uint32_t col = 0; col < numbers.size(); ++col) sheet.set_value(row, col, Value::number(numbers[col]));
}

// x in row 1, Q below it, then c, then Q·x, then one row of coefficients per
// constraint; the objective 0.5·x·(Qx) + c·x in L1, each row's a·x in L.
json build(Session& session, const json& golden) {
    // With two variables x is in A1:B1, Q in rows 2 and 3, c in row 4, Q·x in row 5, and the first
    // constraint in row 6.
    const auto n = static_cast<std::uint32_t>(golden["c"].size());
    const std::string last = col_to_letters(n - 1);
    const auto span = [&](std::uint32_t row) {
        const std::string r = std::to_string(row + 1);
        return "A" + r + ":" + last + r;
    };
    const std::string x = "$A$1:$" + last + "$1";
    put_row(session, 0, json(std::vector<double>(n, 0.0)));
    for (std::uint32_t i = 0; i < n; ++i) put_row(session, 1 + i, golden["Q"][i]);
    put_row(session, n + 1, golden["c"]);
    // Entry i of Q·x goes into column i, so the product lies in a row of the same shape as x, as
    // SUMPRODUCT needs for the objective.
    for (std::uint32_t i = 0; i < n; ++i) enter(session, n + 2, i, "=SUMPRODUCT(" + x + "," + span(1 + i) + ")");
    enter(session, 0, FORMULA_COL, "=0.5*SUMPRODUCT(" + x + "," + span(n + 2) + ")+SUMPRODUCT(" + x + "," + span(n + 1) + ")");
    json constraints = json::array();
    for (std::uint32_t k = 0; k < golden["rows"].size(); ++k) {
        const json& row = golden["rows"][k];
        put_row(session, n + 3 + k, row["a"]);
        enter(session, n + 3 + k, FORMULA_COL, "=SUMPRODUCT(" + x + "," + span(n + 3 + k) + ")");
        // n + 4 + k is the A1 row number for index n + 3 + k: with two variables the first left
        // side is L6.
        constraints.push_back({{"lhs", "L" + std::to_string(n + 4 + k)}, {"op", row["op"]}, {"rhs", row["b"]}});
    }
    // Bounds are optional in a case. They are passed as constraints of a number on a variable
    // cell, which build_problem turns into bounds and not into rows.
    for (std::uint32_t i = 0; i < n && golden["lower"].is_array(); ++i) {
        const std::string cell = col_to_letters(i) + "1";
        constraints.push_back({{"lhs", cell}, {"op", ">="}, {"rhs", golden["lower"][i]}});
        constraints.push_back({{"lhs", cell}, {"op", "<="}, {"rhs", golden["upper"][i]}});
    }
    return {{"objective", "L1"}, {"goal", "min"}, {"variables", "A1:" + last + "1"},
            {"nonNegative", false}, {"constraints", constraints}};
}

TEST(SolverNlpGolden, ConvexQuadraticProgramsMatchSlsqp) {
    std::ifstream in(ORLITH_TESTS_DIR "/golden/solver_nlp.txt");
    ASSERT_TRUE(in) << "golden/solver_nlp.txt is missing";
    int cases = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') continue;
        const json golden = json::parse(line);
        Session session = book({"Sheet1"});
        const json params = build(session, golden);
        const auto model = solver::parse_model(session, params);
        ASSERT_TRUE(model) << model.error().message();
        const solver::Problem problem = solver::build_problem(*model);
        solver::TrialRuns source(orlith_engine::cmd::whatif::Trial::make(session.docs[0]));
        solver::Evaluator ev{source, std::nullopt, model->variables, problem.rows, model->sheet, model->objective,
                             0, 100000};
        const std::vector<double> start(model->variables.size(), 0.0);
        const auto outcome = solver::nlp(ev, start, problem.lower, problem.upper, 0, solver::Goal::Min);
        const auto* solved = std::get_if<solver::Outcome::Solved>(&outcome);
        ASSERT_TRUE(solved) << "case " << cases << ": outcome " << outcome.index();
        EXPECT_TRUE(solved->converged) << "case " << cases;
        const double want = golden["objective"];
        // The tolerance is relative above 1 and absolute below: an objective of 250 allows 0.0025,
        // one of 0.2 allows 0.00001.
        EXPECT_NEAR(solved->objective, want, 1e-5 * std::max(std::fabs(want), 1.0))
            << "case " << cases << " after " << ev.evaluations << " evaluations";
        ++cases;
    }
    // The count makes a shortened golden file fail; with no cases at all, the loop alone would
    // pass.
    EXPECT_EQ(cases, 10);
}

}  // namespace
