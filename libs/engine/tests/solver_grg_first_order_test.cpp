#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "solver_sheet.h"

namespace {

using namespace solver_sheet;

// HS044 (optimum -15 at 0, 3, 0, 4) and HS071 (17.0140172891347) typed into a
// workbook: each ends within 1e-6 of its optimum; HS071 converges, within 1e-8,
// and HS044 converges so or says it stopped short, never blaming a limit.
TEST(SolverGrg, ConvergedOnlyAtAFirstOrderPoint) {
    struct Case {
        const char* name;
        solver_fixture::Cells cells;
        json constraints;
        double optimum;
        bool must_converge;
    };
    const Case cases[] = {
        {"HS044",
         {{"A1", "0"}, {"A2", "0"}, {"A3", "0"}, {"A4", "0"}, {"C1", "=A1-A2-A3-A1*A3+A1*A4+A2*A3-A2*A4"},
          {"D1", "=A1+2*A2"}, {"D2", "=4*A1+A2"}, {"D3", "=3*A1+4*A2"}, {"D4", "=2*A3+A4"}, {"D5", "=A3+2*A4"},
          {"D6", "=A3+A4"}},
         {"D1 <= 8", "D2 <= 12", "D3 <= 12", "D4 <= 8", "D5 <= 8", "D6 <= 5"},
         -15,
         false},
        {"HS071",
         {{"A1", "1"}, {"A2", "5"}, {"A3", "5"}, {"A4", "1"}, {"C1", "=A1*A4*(A1+A2+A3)+A3"}, {"B1", "=A1*A2*A3*A4"},
          {"B2", "=SUMSQ(A1:A4)"}},
         {"B1 >= 25", "B2 = 40", "A1:A4 >= 1", "A1:A4 <= 5"},
         17.0140172891347,
         true},
    };
    for (const Case& c : cases) {
        ModelSheet plan(c.cells);
        const json result = plan.result(
            "data.solver", {{"objective", "C1"}, {"goal", "min"}, {"variables", "A1:A4"}, {"constraints", c.constraints}});
        ASSERT_TRUE(result["objective"].is_number()) << c.name << ": " << result["status"];
        const double error = std::fabs(result["objective"].get<double>() - c.optimum) / std::fabs(c.optimum);
        EXPECT_LE(error, 1e-6) << c.name;
        if (c.must_converge) {
            EXPECT_EQ(result["status"], "converged") << c.name;
        }
        if (result["status"] == "converged") {
            EXPECT_LE(error, 1e-8) << c.name;
        } else {
            EXPECT_EQ(result["status"], "notConverged") << c.name;
        }
    }
}

}  // namespace
