#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis_fixture.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/analysis/tools.h"
#include "orlith_engine/session.h"

namespace {

namespace analysis = orlith_engine::cmd::analysis;
using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::Session;
using namespace analysis_fixture;

// What the worksheet function gives for these arguments, as a cell shows it.
std::string fn(std::string_view name, std::initializer_list<double> xs) {
    return analysis::callf(name, std::vector<double>(xs)).display();
}

// The tails and critical values of a t-test at |t| and df with alpha 0.05.
std::string tails(double t, double df) {
    return "P(T<=t) one-tail " + fn("T.DIST.RT", {t, df}) + " -; t Critical one-tail " + fn("T.INV", {0.95, df}) +
           " -; P(T<=t) two-tail " + fn("T.DIST.2T", {t, df}) + " -; t Critical two-tail " + fn("T.INV.2T", {0.05, df}) +
           " -";
}

// A1:A4 1..4 and B1:B4 2, 4, 6, 8; C holds six numbers, D a constant, E a
// blank, F text.
Session samples() {
    Session session = book();
    fill(session, "A1", json::array({{1, 2, 1, 5, 1, 1},
                                     {2, 4, 2, 5, nullptr, 2},
                                     {3, 6, 3, 5, 3, "x"},
                                     {4, 8, 4, 5, 4, 4},
                                     {nullptr, nullptr, 5, nullptr, 5, nullptr},
                                     {nullptr, nullptr, 6, nullptr, nullptr, nullptr}}));
    return session;
}

const std::string HEAD =
    "- Variable 1 Variable 2; Mean 2.5 5; Variance 1.66666666666667 6.66666666666667; Observations 4 4; ";

TEST(AnalysisTwoSample, ReportsFollowEachTestsRowLayout) {
    const std::string f_rt = fn("F.DIST.RT", {4, 3, 3});
    const Value f_left = analysis::call(
        "F.DIST", std::vector{Value::number(0.25), Value::number(3), Value::number(3), Value::boolean(true)});
    const std::pair<json, std::string> cases[] = {
        {{{"tool", "fTest"}},
         "F-Test Two-Sample for Variances - -; - - -; " + HEAD + "df 3 3; F 0.25 -; P(F<=f) one-tail " +
             f_left.display() + " -; F Critical one-tail " + fn("F.INV", {0.05, 3, 3}) + " -"},
        {{{"tool", "fTest"}, {"range1", "B1:B4"}, {"range2", "A1:A4"}},
         "F-Test Two-Sample for Variances - -; - - -; - Variable 1 Variable 2; Mean 5 2.5; Variance 6.66666666666667 "
         "1.66666666666667; Observations 4 4; df 3 3; F 4 -; P(F<=f) one-tail " +
             f_rt + " -; F Critical one-tail " + fn("F.INV.RT", {0.05, 3, 3}) + " -"},
        {{{"tool", "tTestEqual"}},
         "t-Test: Two-Sample Assuming Equal Variances - -; - - -; " + HEAD +
             "Pooled Variance 4.16666666666667 -; Hypothesized Mean Difference 0 -; df 6 -; t Stat "
             "-1.73205080756888 -; " +
             tails(1.7320508075688772, 6)},
        {{{"tool", "tTestUnequal"}},
         "t-Test: Two-Sample Assuming Unequal Variances - -; - - -; " + HEAD +
             "Hypothesized Mean Difference 0 -; df 4 -; t Stat -1.73205080756888 -; " + tails(1.7320508075688772, 4)},
        {{{"tool", "tTestPaired"}},
         "t-Test: Paired Two Sample for Means - -; - - -; " + HEAD +
             "Pearson Correlation 1 -; Hypothesized Mean Difference 0 -; df 3 -; t Stat -3.87298334620742 -; " +
             tails(3.872983346207417, 3)},
    };
    for (const auto& [extra, expected] : cases) {
        Session session = samples();
        json params = {{"range1", "A1:A4"}, {"range2", "B1:B4"}};
        params.update(extra);
        EXPECT_EQ(report(session, params), expected) << extra.dump();
    }
}

// Column `col` of the report written over H1, as a cell shows it, row by
// row; the message alone when the tool fails.
std::vector<std::string> values_at(Session& session, json params, std::uint32_t col,
                                   std::initializer_list<std::uint32_t> rows) {
    params["output"] = "H1";
    params["overwrite"] = true;
    const auto got = session.execute("data.analysisToolPak", params);
    if (!got) return {got.error().message()};
    std::vector<std::string> out;
    for (const std::uint32_t row : rows) out.push_back(session.docs[0].wb->sheet(0)->value(row, 7 + col).display());
    return out;
}

TEST(AnalysisTwoSample, DegenerateSamplesShowErrorValuesAndTheRestIsComputed) {
    Session session = samples();
    fill(session, "H20", json::array({{-1, -2}, {1, -1}, {-1, 0}, {1, 0}, {nullptr, 1}, {nullptr, 2}}));
    fill(session, "J20", json::array({{2, 1}, {17, 10}, {17, 18}, {17, 18}, {8, 12}, {nullptr, 16}, {nullptr, 17},
                                      {nullptr, 10}}));
    using Rows = std::initializer_list<std::uint32_t>;
    const std::string div0 = "#DIV/0!";
    struct Case {
        json params;
        Rows rows;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // A constant second sample: no ratio, so no tail and no critical value.
        {{{"tool", "fTest"}, {"range2", "D1:D4"}}, {7, 8, 9}, {div0, div0, div0}},
        // Differences all 0: t is 0 / 0, the critical values stand.
        {{{"tool", "tTestPaired"}, {"range2", "A1:A4"}}, {9, 10, 11, 12, 13},
         {div0, div0, fn("T.INV", {0.95, 3}), div0, fn("T.INV.2T", {0.05, 3})}},
        {{{"tool", "tTestPaired"}, {"range2", "D1:D4"}}, {6, 8, 9}, {div0, "3", "-3.87298334620742"}},
        // Welch's df of exactly 7.5 rounds up, of 7.49999 down.
        {{{"tool", "tTestUnequal"}, {"range1", "H20:H23"}, {"range2", "I20:I25"}}, {7}, {"8"}},
        {{{"tool", "tTestUnequal"}, {"range1", "J20:J24"}, {"range2", "K20:K27"}}, {7}, {"7"}},
    };
    for (const Case& c : cases) {
        json params = {{"range1", "A1:A4"}, {"range2", "B1:B4"}};
        params.update(c.params);
        EXPECT_EQ(values_at(session, params, 1, c.rows), c.expected) << c.params.dump();
    }
}

TEST(AnalysisTwoSample, ChecksAlphaFirstAndReadsTheDifference) {
    const std::string alpha = "invalid parameters for `data.analysisToolPak`: alpha must be between 0 and 1";
    const std::string same_count = "Input ranges must have the same number of values.";
    const std::string non_numeric = "Input range contains non-numeric data.";
    struct Case {
        json params;
        std::uint32_t row;
        std::string expected;
    };
    const Case cases[] = {
        {{{"alpha", 1}, {"range1", "Z1:Z2"}}, 0, alpha},
        {{{"alpha", 0}}, 0, alpha},
        {{{"alpha", "5%"}}, 0, alpha},
        {{{"alpha", "0.01"}}, 11, fn("T.INV", {0.99, 6})},
        {{{"alpha", nullptr}}, 11, fn("T.INV", {0.95, 6})},
        {{{"difference", -2.5}}, 9, "0"},
        {{{"difference", 1}, {"hypothesizedDifference", -2.5}}, 7, "-2.5"},
        {{{"tool", "tTestPaired"}, {"range2", "C1:C6"}}, 0, same_count},
        {{{"range1", "C1:C6"}}, 5, "6"},
        // A blank is skipped where the samples are independent, refused in pairs.
        {{{"range1", "E1:E5"}}, 5, "4"},
        {{{"tool", "tTestPaired"}, {"range2", "E1:E4"}}, 0, non_numeric},
        {{{"range2", "F1:F4"}}, 0, non_numeric},
        {{{"range2", "A1"}}, 0, "Each input range needs at least two numbers."},
    };
    for (const Case& c : cases) {
        Session session = samples();
        json params = {{"tool", "tTestEqual"}, {"range1", "A1:A4"}, {"range2", "B1:B4"}};
        params.update(c.params);
        EXPECT_EQ(values_at(session, params, 1, {c.row}), std::vector{c.expected}) << c.params.dump();
    }
}

TEST(AnalysisRankPercentile, RanksLargestFirstAndCutsThePercentToThreeDecimals) {
    const std::pair<json, std::string> cases[] = {
        {{{"range", "A1:A5"}},
         "Point Column1 Rank Percent; 5 30 1 1; 2 20 2 0.333; 3 20 2 0.333; 1 10 4 0"},
        {{{"range", "B3"}}, "Point Column1 Rank Percent; 1 7 1 1"},
        {{{"range", "C1:D4"}, {"labels", true}},
         "Point up Rank Percent Point down Rank Percent; 3 3 1 1 1 3 1 1; 2 2 2 0.5 2 2 2 0.5; 1 1 3 0 3 1 3 0"},
        {{{"range", "C2:D3"}}, "Point Column1 Rank Percent Point Column2 Rank Percent; 2 2 1 1 1 3 1 1; 1 1 2 0 2 2 2 0"},
        {{{"range", "C1:C4"}, {"groupedBy", "rows"}, {"labels", true}},          "Point up Rank Percent Point 1 Rank Percent Point 2 Rank Percent Point 3 Rank Percent"},
        {{{"range", "B1:B3"}}, "Input range contains non-numeric data."},
    };
    for (const auto& [extra, expected] : cases) {
        Session session = book();
        fill(session, "A1", json::array({{10, "x", "up", "down"}, {20, nullptr, 1, 3}, {20, 7, 2, 2},
                                         {nullptr, nullptr, 3, 1}, {30}}));
        json params = {{"tool", "rankPercentile"}};
        params.update(extra);
        EXPECT_EQ(report(session, params), expected) << extra.dump();
    }
}

TEST(AnalysisRankPercentile, ShowsOnlyThePercentColumnAsPercentages) {
    Session session = book();
    fill(session, "A1", json::array({{1, 4}, {2, 5}}));
    const auto grid = analysis::rank_percentile(session, {{"range", "A1:B2"}});
    ASSERT_TRUE(grid) << grid.error().message();
    using Offset = std::pair<std::uint32_t, std::uint32_t>;
    EXPECT_EQ(grid->percent, (std::vector<Offset>{{1, 3}, {2, 3}, {1, 7}, {2, 7}}));
}

}  // namespace
