// The regression tool: its refusals, the least-squares fit and inversion, the
// report's layout, and statsmodels' fits and the NIST Longley certified values
// (tools/analysis_golden.py writes golden/analysis_fits.txt).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis_fixture.h"
#include "orlith_core/addr.h"
#include "orlith_engine/cmd/analysis/tools.h"
#include "orlith_engine/session.h"

namespace {

namespace analysis = orlith_engine::cmd::analysis;
using nlohmann::json;
using orlith_engine::Session;
using namespace analysis_fixture;

constexpr std::uint32_t OUT_COL = 7;  // reports go to H1

// A report cell as shown, offsets from H1.
std::string shown(Session& session, std::uint32_t row, std::uint32_t col) {
    const auto value = session.docs[0].wb->sheet(0)->value(row, OUT_COL + col);
    return value.is_empty() ? "-" : value.display();
}

json regression(json params) {
    params["tool"] = "regression";
    params["output"] = "H1";
    return params;
}

// Y 1..4 in A, X in B (2x), C (= B), D (constant), E (a blank), F, G.
Session sample() {
    Session session = book({"Sheet2"});
    fill(session, "A1", json::array({{1, 2, 2, 5, 1, 1, 1}, {2, 4, 4, 5, nullptr, 3, 0}, {3, 6, 6, 5, 3, 2, 2},
                                     {4, 8, 8, 5, 4, 5, 1}}));
    return session;
}

TEST(AnalysisRegression, RefusesInTheOrderTheInputsAreRead) {
    const std::pair<json, std::string_view> cases[] = {
        {{{"inputX", "B1:B4"}}, "invalid parameters for `data.analysisToolPak`: missing `inputY` (the input range)"},
        {{{"inputY", "A1:B4"}, {"inputX", "B1:B4"}}, "Input Y range must be a single column."},
        {{{"inputY", "A1:A4"}, {"inputX", "B1:B3"}}, "Input Y range and input X range must have the same number of rows."},
        {{{"inputY", "A1:A4"}, {"inputX", "B1:R4"}}, "Input X range must have 16 columns or fewer."},
        {{{"inputY", "A1:A4"}, {"inputX", "E1:E4"}}, "Input range contains non-numeric data."},
        {{{"inputY", "A1:A3"}, {"inputX", "F1:G3"}}, "Too few observations for this many X variables."},
        {{{"inputY", "A1:A4"}, {"inputX", "B1:C4"}}, "The X variables are collinear; the regression can't be computed."},
        {{{"inputY", "A1:A4"}, {"inputX", "D1:D4"}}, "The X variables are collinear; the regression can't be computed."},
        {{{"inputY", "A1:A4"}, {"inputX", "B1:C4"}, {"confidence", 100}},
         "The X variables are collinear; the regression can't be computed."},
        {{{"inputY", "A1:A4"}, {"inputX", "B1:B4"}, {"confidence", 100}},
         "invalid parameters for `data.analysisToolPak`: the confidence level must be between 0 and 100"},
        {{{"inputY", "A1:A4"}, {"inputX", "B1:B4"}, {"confidence", -5}},
         "invalid parameters for `data.analysisToolPak`: the confidence level must be between 0 and 100"},
    };
    for (const auto& [params, expected] : cases) {
        Session session = sample();
        EXPECT_EQ(refusal(session, regression(params)), expected) << params.dump();
    }
}

TEST(AnalysisRegression, FitsExactlyAndThroughTheOrigin) {
    struct Case {
        json params;
        std::vector<std::pair<std::pair<std::uint32_t, std::uint32_t>, std::string_view>> cells;
    };
    const Case cases[] = {
        // A perfect fit: no residual variance to test against.
        {{{"inputY", "A1:A4"}, {"inputX", "B1:B4"}},
         {{{16, 1}, "0"}, {{17, 1}, "0.5"}, {{4, 1}, "1"}, {{6, 1}, "0"}, {{11, 4}, "#DIV/0!"},
          {{11, 5}, "#DIV/0!"}, {{17, 3}, "#DIV/0!"}}},
        // Three observations and two X pass without an intercept; SSR is uncentred.
        {{{"inputY", "A1:A3"}, {"inputX", "F1:G3"}, {"constantZero", true}},
         {{{12, 1}, "1"}, {{13, 1}, "3"}, {{16, 1}, "0"}, {{16, 2}, "#N/A"}, {{16, 8}, "#N/A"}}},
    };
    for (const Case& c : cases) {
        Session session = sample();
        ASSERT_EQ(analyse(session, regression(c.params)).rfind("error", 0), std::string::npos) << c.params.dump();
        for (const auto& [at, expected] : c.cells)
            EXPECT_EQ(shown(session, at.first, at.second), expected) << c.params.dump() << " " << at.first << "," << at.second;
    }
}

TEST(AnalysisRegression, ThroughTheOriginTheTotalIsTheUncentredSum) {
    Session session = sample();
    ASSERT_EQ(analyse(session, regression({{"inputY", "A1:A4"}, {"inputX", "F1:F4"}, {"constantZero", true},
                                           {"residuals", true}})).rfind("error", 0),
              std::string::npos);
    const auto* sheet = session.docs[0].wb->sheet(0);
    const auto number = [&](std::uint32_t row, std::uint32_t col) { return sheet->value(row, OUT_COL + col).as_number(); };
    double fitted_squares = 0;
    for (std::uint32_t i = 0; i < 4; ++i) fitted_squares += number(24 + i, 1) * number(24 + i, 1);
    EXPECT_DOUBLE_EQ(number(11, 2), fitted_squares);
    EXPECT_DOUBLE_EQ(number(13, 2), number(11, 2) + number(12, 2));
    EXPECT_EQ(number(13, 1), 4);
}

TEST(AnalysisRegression, LaysOutTheSummaryCoefficientsResidualsAndProbabilities) {
    Session session = sample();
    ASSERT_EQ(analyse(session, regression({{"inputY", "A1:A4"}, {"inputX", "F1:G4"}, {"confidence", 0.9},
                                           {"standardizedResiduals", true}, {"normalProbability", true}}))
                  .rfind("error", 0),
              std::string::npos);
    static constexpr struct {
        std::uint32_t row;
        std::uint32_t col;
        std::string_view text;
    } CELLS[] = {
        {0, 0, "SUMMARY OUTPUT"}, {2, 0, "Regression Statistics"}, {3, 0, "Multiple R"}, {4, 0, "R Square"},
        {5, 0, "Adjusted R Square"}, {6, 0, "Standard Error"}, {7, 0, "Observations"}, {7, 1, "4"},
        {9, 0, "ANOVA"}, {10, 1, "df"}, {10, 2, "SS"}, {10, 3, "MS"}, {10, 4, "F"}, {10, 5, "Significance F"},
        {11, 0, "Regression"}, {12, 0, "Residual"}, {13, 0, "Total"}, {15, 1, "Coefficients"},
        {15, 2, "Standard Error"}, {15, 3, "t Stat"}, {15, 4, "P-value"}, {15, 5, "Lower 95%"},
        {15, 6, "Upper 95%"}, {15, 7, "Lower 90.0%"}, {15, 8, "Upper 90.0%"}, {16, 0, "Intercept"},
        {17, 0, "X Variable 1"}, {18, 0, "X Variable 2"}, {19, 0, "-"}, {22, 0, "RESIDUAL OUTPUT"},
        {24, 0, "Observation"}, {24, 1, "Predicted Y"}, {24, 2, "Residuals"}, {24, 3, "Standard Residuals"},
        {25, 0, "1"}, {28, 0, "4"}, {22, 5, "PROBABILITY OUTPUT"}, {24, 5, "Percentile"}, {24, 6, "Y"},
        {25, 5, "12.5"}, {25, 6, "1"}, {28, 5, "87.5"}, {28, 6, "4"},
    };
    for (const auto& c : CELLS) EXPECT_EQ(shown(session, c.row, c.col), c.text) << c.row << "," << c.col;
}

TEST(AnalysisRegression, ProbabilityTableStandsBesideTheResiduals) {
    const std::pair<json, std::uint32_t> cases[] = {
        {{{"normalProbability", true}}, 0},
        {{{"normalProbability", true}, {"residuals", true}}, 4},
        {{{"normalProbability", true}, {"standardizedResiduals", true}}, 5},
    };
    for (const auto& [flags, col] : cases) {
        Session session = sample();
        json params = regression({{"inputY", "A1:A4"}, {"inputX", "F1:F4"}});
        params.update(flags);
        ASSERT_EQ(analyse(session, params).rfind("error", 0), std::string::npos);
        EXPECT_EQ(shown(session, 21, col), "PROBABILITY OUTPUT") << flags.dump();
        EXPECT_EQ(shown(session, 15, 7), "Lower 95.0%");
    }
}

TEST(AnalysisRegression, NamesComeFromLabelsOnEitherSheet) {
    Session session = sample();
    ASSERT_TRUE(session.execute("range.setValues",
                                {{"range", "Sheet2!A1:A5"}, {"values", json::array({{"Sales"}, {3}, {1}, {4}, {1}})}}));
    fill(session, "F10", json::array({{"Price", nullptr}, {1, 2}, {2, 1}, {3, 3}, {4, 1}}));
    ASSERT_EQ(analyse(session, regression({{"inputY", "Sheet2!A1:A5"}, {"inputX", "F10:G14"}, {"labels", true},
                                           {"residuals", true}}))
                  .rfind("error", 0),
              std::string::npos);
    EXPECT_EQ(shown(session, 17, 0), "Price");
    EXPECT_EQ(shown(session, 18, 0), "X Variable 2");
    EXPECT_EQ(shown(session, 24, 1), "Predicted Sales");
}

// Fills Y in column A and the X columns from B, or the groups from A.
Session golden_book(const json& columns) {
    Session session = book();
    fill(session, "A1", sample_rows(columns.get<std::vector<json>>()));
    return session;
}

std::string rect(std::size_t width, std::size_t height, std::uint32_t from = 0) {
    return orlith_core::addr::col_to_letters(from) + "1:" +
           orlith_core::addr::col_to_letters(static_cast<std::uint32_t>(from + width - 1)) + std::to_string(height);
}

// Runs every case of a golden file (one JSON object a line: the tool, its
// data and the report cells it must hold to a relative tolerance); the number
// of cases run.
int run_golden(const std::string& name) {
    std::ifstream in(ORLITH_TESTS_DIR "/golden/" + name);
    EXPECT_TRUE(in) << name << " is missing";
    int cases = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') continue;
        const json golden = json::parse(line);
        json params;
        Session session = book();
        if (golden["tool"] == "regression") {
            json columns = json::array({golden["y"]});
            for (const json& x : golden["x"]) columns.push_back(x);
            session = golden_book(columns);
            const std::size_t n = golden["y"].size();
            params = {{"tool", "regression"},      {"inputY", rect(1, n)},
                      {"inputX", rect(golden["x"].size(), n, 1)}, {"constantZero", golden["constantZero"]},
                      {"confidence", golden["confidence"]}, {"residuals", true}};
        } else {
            session = golden_book(golden["groups"]);
            std::size_t height = 0;
            for (const json& g : golden["groups"]) height = std::max(height, g.size());
            params = {{"tool", "anovaSingle"}, {"range", rect(golden["groups"].size(), height)}, {"alpha", golden["alpha"]}};
        }
        params["output"] = "Z1";
        const auto report = session.execute("data.analysisToolPak", params);
        const std::string where_case = golden.value("case", golden["tool"].get<std::string>());
        if (!report) {
            ADD_FAILURE() << report.error().message() << " in " << where_case;
            continue;
        }
        const auto* sheet = session.docs[0].wb->sheet(0);
        const double tolerance = golden["tolerance"].get<double>();
        for (const json& cell : golden["expected"]) {
            const auto got = sheet->value(cell[0].get<std::uint32_t>(), 25 + cell[1].get<std::uint32_t>());
            const std::string where = where_case + " " + cell.dump();
            if (cell[2].is_string()) {
                EXPECT_EQ(got.display(), cell[2].get<std::string>()) << where;
                continue;
            }
            if (!got.is_number()) {
                ADD_FAILURE() << got.display() << " " << where;
                continue;
            }
            const double want = cell[2].get<double>();
            EXPECT_LE(std::abs(got.as_number() - want), tolerance * std::abs(want)) << got.as_number() << " " << where;
        }
        ++cases;
    }
    return cases;
}

TEST(AnalysisGolden, RegressionAndAnovaMatchStatsmodelsAndScipy) { EXPECT_EQ(run_golden("analysis_fits.txt"), 8); }

// Exact references (tools/exact_stats_golden.py): Wampler-1 to -5, Longley,
// Norris, a degree-7 polynomial in x^k and in (x/20)^k, and Anova groups
// offset by 1e6 and 1e12.
TEST(AnalysisGolden, RegressionAndAnovaHoldTheirDigitsOnHardData) { EXPECT_EQ(run_golden("analysis_exact.txt"), 11); }

}  // namespace
