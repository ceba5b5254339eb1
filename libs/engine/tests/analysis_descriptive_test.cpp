/*
 * Checks the text report of the descriptive statistics tool on one small sample sheet, first the
 * summary block alone and then the optional rows. Each case builds the sheet anew with sample(),
 * runs the tool through report() and compares one string, which holds either the report or the
 * refusal message. In that string spaces part the cells, "-" is a blank cell and "; " parts the
 * rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis_fixture.h"
#include "orlith_engine/cmd/analysis/grid.h"
#include "orlith_engine/session.h"

namespace {

namespace analysis = orlith_engine::cmd::analysis;
using nlohmann::json;
using orlith_engine::Session;
using namespace analysis_fixture;

// A: 3, 1, 1, 3, 2; B: a single 5; C: 0, 0, 3; D: four 7s; E: blank; F: a text
// among numbers.
Session sample() {
    Session session = book();
    fill(session, "A1", json::array({{3, 5, 0, 7, nullptr, 1},
                                     {1, nullptr, 0, 7, nullptr, nullptr},
                                     {1, nullptr, 3, 7, nullptr, "x"},
                                     {3, nullptr, nullptr, 7},
                                     {2}}));
    return session;
}

// A single group is two columns wide: its name beside a blank cell, then a blank row.
const std::string HEAD = "Column1 -; - -; ";

TEST(AnalysisDescriptive, SummaryRowsShowErrorValuesWhereAStatisticCannotBeComputed) {
    // In A1:A5 both 3 and 1 occur twice, and the mode is 3, which comes first. C1:C3 has mean 1
    // and squared deviations 1 + 1 + 4 = 6, so the variance is 6 / 2 = 3 and the standard error
    // sqrt(3) / sqrt(3) = 1. The equal values in D have no spread to divide by, so kurtosis and
    // skewness are errors. A column without numbers still reports 0 for range, minimum, maximum,
    // sum and count.
    const std::pair<std::string, std::string> cases[] = {
        {"A1:A5",
         "Mean 2; Standard Error 0.447213595499958; Median 2; Mode 3; Standard Deviation 1; Sample Variance 1; "
         "Kurtosis -3; Skewness 0; Range 2; Minimum 1; Maximum 3; Sum 10; Count 5"},
        {"E1:E3",
         "Mean #DIV/0!; Standard Error #DIV/0!; Median #NUM!; Mode #N/A; Standard Deviation #DIV/0!; Sample Variance "
         "#DIV/0!; Kurtosis #DIV/0!; Skewness #DIV/0!; Range 0; Minimum 0; Maximum 0; Sum 0; Count 0"},
        {"B1:B3",
         "Mean 5; Standard Error #DIV/0!; Median 5; Mode #N/A; Standard Deviation #DIV/0!; Sample Variance #DIV/0!; "
         "Kurtosis #DIV/0!; Skewness #DIV/0!; Range 0; Minimum 5; Maximum 5; Sum 5; Count 1"},
        {"C1:C3",
         "Mean 1; Standard Error 1; Median 0; Mode 0; Standard Deviation 1.73205080756888; Sample Variance 3; "
         "Kurtosis #DIV/0!; Skewness 1.73205080756888; Range 3; Minimum 0; Maximum 3; Sum 3; Count 3"},
        {"D1:D4",
         "Mean 7; Standard Error 0; Median 7; Mode 7; Standard Deviation 0; Sample Variance 0; Kurtosis #DIV/0!; "
         "Skewness #DIV/0!; Range 0; Minimum 7; Maximum 7; Sum 28; Count 4"},
    };
    for (const auto& [range, expected] : cases) {
        Session session = sample();
        EXPECT_EQ(report(session, {{"tool", "descriptive"}, {"range", range}}), HEAD + expected) << range;
    }
}

TEST(AnalysisDescriptive, OptionalRowsFollowTheSummaryInOrder) {
    const std::string bad = "invalid parameters for `data.analysisToolPak`: ";
    const std::string choose = bad + "choose at least one of summary, confidence, kthLargest or kthSmallest";
    const std::string level = bad + "the confidence level must be between 0 and 100";
    // A1:A5 has five numbers and a standard deviation of 1, so the half-width is t / sqrt(5) with
    // 4 degrees of freedom. report_number gives it the form the report uses.
    const std::string half_width =
        analysis::report_number(analysis::callf("T.INV.2T", std::vector{0.05, 4.0}).as_number() / std::sqrt(5.0))
            .display();
    // Ranks lose their fraction: 2.9 asks for 2, and 0.9 becomes 0, which counts as not chosen.
    // 1e30 is held at the largest 64-bit unsigned value, and a rank beyond the count gives #NUM!.
    // The levels 0.95, 95 and "95%" agree, while 1 means 1%, not 100%.
    const std::pair<json, std::string> cases[] = {
        {{{"kthLargest", 2.9}}, HEAD + "Largest(2) 3"},
        {{{"kthSmallest", 1}}, HEAD + "Smallest(1) 1"},
        {{{"kthSmallest", 9}}, HEAD + "Smallest(9) #NUM!"},
        {{{"kthLargest", 1e30}}, HEAD + "Largest(18446744073709551615) #NUM!"},
        {{{"kthLargest", 0}}, choose},
        {{{"kthLargest", 0.9}, {"confidence", nullptr}}, choose},
        {{{"summary", nullptr}, {"kthSmallest", 1}}, HEAD + "Smallest(1) 1"},
        {{{"summary", "yes"}, {"kthSmallest", 1}}, HEAD + "Smallest(1) 1"},
        {{{"confidence", 0.95}}, HEAD + "Confidence Level(95.0%) " + half_width},
        {{{"confidence", 95}}, HEAD + "Confidence Level(95.0%) " + half_width},
        {{{"confidence", "95%"}}, HEAD + "Confidence Level(95.0%) " + half_width},
        {{{"confidence", 99.5}, {"range", "B1"}}, HEAD + "Confidence Level(99.5%) #DIV/0!"},
        {{{"confidence", 1}, {"range", "D1:D4"}}, HEAD + "Confidence Level(1.0%) 0"},
        {{{"confidence", 100}}, level},
        {{{"confidence", 0}}, level},
        // A bad range is reported before a bad level, a bad level before the rest.
        {{{"confidence", 100}, {"range", nullptr}}, bad + "missing `range` (the input range)"},
        {{{"confidence", -1}, {"kthLargest", 0}}, level},
        {{{"range", "A1:B2"}, {"kthSmallest", 1}}, "Column1 - Column2 -; - - - -; Smallest(1) 1 Smallest(1) 5"},
        {{{"range", "A1:B1"}, {"groupedBy", "rows"}, {"kthSmallest", 1}}, HEAD + "Smallest(1) 3"},
        {{{"range", "F1:F3"}, {"kthSmallest", 1}}, "Input range contains non-numeric data."},
        {{{"summary", true}, {"range", "D1:D4"}, {"kthLargest", 1}, {"kthSmallest", 4}, {"confidence", 90}},
         HEAD +
             "Mean 7; Standard Error 0; Median 7; Mode 7; Standard Deviation 0; Sample Variance 0; Kurtosis #DIV/0!; "
             "Skewness #DIV/0!; Range 0; Minimum 7; Maximum 7; Sum 28; Count 4; Largest(1) 7; Smallest(4) 7; "
             "Confidence Level(90.0%) 0"},
    };
    for (const auto& [extra, expected] : cases) {
        Session session = sample();
        json params = {{"tool", "descriptive"}, {"range", "A1:A5"}, {"summary", false}};
        // A case's values replace the defaults, so a null range acts as a missing one. Summary
        // starts as false to let each option appear alone.
        params.update(extra);
        EXPECT_EQ(report(session, params), expected) << extra.dump();
    }
}

}  // namespace
