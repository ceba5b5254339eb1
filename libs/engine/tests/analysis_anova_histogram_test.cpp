// The single-factor analysis of variance and the histogram: their refusals,
// layouts and the bin counting rule against a brute-force count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis_fixture.h"
#include "orlith_engine/cmd/analysis/tools.h"
#include "orlith_engine/session.h"

namespace {

namespace analysis = orlith_engine::cmd::analysis;
using nlohmann::json;
using orlith_engine::Session;
using namespace analysis_fixture;

// One run of a tool. The expected text has spaces between cells, "-" for a blank cell and "; "
// between rows, or is the message when the tool refuses.
struct ReportCase {
    json cells;  // from A1
    json params;
    std::string_view expected;
};

// Runs each case in a new workbook. The tool name goes into a copy of the parameters, so a failure
// prints only the case's own.
void check_reports(std::string_view tool, std::span<const ReportCase> cases) {
    for (const ReportCase& c : cases) {
        Session session = book();
        fill(session, "A1", c.cells);
        json params = c.params;
        params["tool"] = tool;
        EXPECT_EQ(report(session, params), c.expected) << c.params.dump();
    }
}

TEST(AnalysisAnova, SummarisesGroupsAndTestsTheirMeans) {
    const json two = json::array({{1, 4}, {2, 5}, {3, 6}});
    // In the first case the group means are 2 and 5 around a grand mean of 3.5, so the sum of
    // squares between groups is 2 * 3 * 2.25 = 13.5. Within groups it is 2 + 2 = 4 over 4 degrees
    // of freedom, which makes F 13.5. The named rows have means 1.5 and 6 around 4.2, giving 2 *
    // 7.29 + 3 * 3.24 = 24.3; the blank enters neither count nor mean.
    const ReportCase cases[] = {
        {two, {{"range", "A1:B3"}},
         "Anova: Single Factor - - - - - -; - - - - - - -; SUMMARY - - - - - -; "
         "Groups Count Sum Average Variance - -; Column 1 3 6 2 1 - -; Column 2 3 15 5 1 - -; - - - - - - -; "
         "- - - - - - -; ANOVA - - - - - -; Source of Variation SS df MS F P-value F crit; "
         "Between Groups 13.5 1 13.5 13.5 0.0213116411287568 7.70864742217679; Within Groups 4 4 1 - - -; "
         "- - - - - - -; Total 17.5 5 - - - -"},
        // Only the critical value moves with alpha.
        {two, {{"range", "A1:B3"}, {"alpha", 0.01}},
         "Anova: Single Factor - - - - - -; - - - - - - -; SUMMARY - - - - - -; "
         "Groups Count Sum Average Variance - -; Column 1 3 6 2 1 - -; Column 2 3 15 5 1 - -; - - - - - - -; "
         "- - - - - - -; ANOVA - - - - - -; Source of Variation SS df MS F P-value F crit; "
         "Between Groups 13.5 1 13.5 13.5 0.0213116411287568 21.1976895843913; Within Groups 4 4 1 - - -; "
         "- - - - - - -; Total 17.5 5 - - - -"},
        // One number a group: nothing within the groups to compare against.
        {json::array({{1, 4, 9}}), {{"range", "A1:C1"}},
         "Anova: Single Factor - - - - - -; - - - - - - -; SUMMARY - - - - - -; "
         "Groups Count Sum Average Variance - -; Column 1 1 1 1 #DIV/0! - -; Column 2 1 4 4 #DIV/0! - -; "
         "Column 3 1 9 9 #DIV/0! - -; - - - - - - -; - - - - - - -; ANOVA - - - - - -; "
         "Source of Variation SS df MS F P-value F crit; Between Groups 32.6666666666667 2 16.3333333333333 "
         "#DIV/0! #DIV/0! #DIV/0!; Within Groups 0 0 #DIV/0! - - -; - - - - - - -; Total 32.6666666666667 2 - - - -"},
        // Rows as named groups, a blank skipped, unequal sizes.
        {json::array({{"a", 1, 2, nullptr}, {"b", 4, 5, 9}}), {{"range", "A1:D2"}, {"groupedBy", "rows"}, {"labels", true}},
         "Anova: Single Factor - - - - - -; - - - - - - -; SUMMARY - - - - - -; "
         "Groups Count Sum Average Variance - -; a 2 3 1.5 0.5 - -; b 3 18 6 7 - -; - - - - - - -; "
         "- - - - - - -; ANOVA - - - - - -; Source of Variation SS df MS F P-value F crit; "
         "Between Groups 24.3 1 24.3 5.02758620689655 0.110732559312074 10.1279644860139; "
         "Within Groups 14.5 3 4.83333333333333 - - -; - - - - - - -; Total 38.8 4 - - - -"},
    };
    check_reports("anovaSingle", cases);
}

TEST(AnalysisAnova, RefusesBadAlphaBeforeTheRangeAndGroupsWithoutNumbers) {
    // The order of the checks shows here: alpha 1 without a range still reports alpha. A1:D3 holds
    // both the blank column C and the text in D1, and the text is what gets reported. A1:A3 is a
    // single group, and A1:C3 fails because C has no numbers.
    const std::pair<json, std::string_view> cases[] = {
        {{{"alpha", 1}}, "invalid parameters for `data.analysisToolPak`: alpha must be between 0 and 1"},
        {{{"alpha", 0}, {"range", "A1:B3"}}, "invalid parameters for `data.analysisToolPak`: alpha must be between 0 and 1"},
        {{{"range", "A1:A3"}}, "Anova needs at least two groups, each with at least one number."},
        {{{"range", "A1:C3"}}, "Anova needs at least two groups, each with at least one number."},
        {{{"range", "A1:D3"}}, "Input range contains non-numeric data."},
    };
    for (const auto& [params, expected] : cases) {
        Session session = book();
        fill(session, "A1", json::array({{1, 4, nullptr, "x"}, {2, 5, nullptr, 1}, {3, 6, nullptr, 1}}));
        json call = params;
        call["tool"] = "anovaSingle";
        EXPECT_EQ(refusal(session, call), expected) << params.dump();
    }
}

TEST(AnalysisHistogram, CountsIntoGivenOrAutomaticBins) {
    const json ten = json::array({{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}});
    const json binned = json::array({{5, 20}, {10, 10}, {15, nullptr}, {20, nullptr}, {25, nullptr}});
    // Without bins the edges run from the smallest to the largest number in equal steps: 1 to 10
    // gives 1, 4, 7 and 10, and five equal numbers give one edge. A numeric bins is passed over
    // for binRange, while " " asks for automatic edges even with binRange present. With labels the
    // first cell of both ranges is dropped, so 10, 15, 20 and 25 meet the single edge 10 and count
    // 1 and 3.
    const ReportCase cases[] = {
        {ten, {{"range", "A1:A10"}}, "Bin Frequency; 1 1; 4 3; 7 3; 10 3; More 0"},
        {json::array({{7, 7, 7, 7, 7}}), {{"range", "A1:E1"}}, "Bin Frequency; 7 5; More 0"},
        // Descending bins are sorted; a number on an edge counts in that edge's bin.
        {binned, {{"range", "A1:A5"}, {"bins", "B1:B2"}}, "Bin Frequency; 10 2; 20 2; More 1"},
        {binned, {{"range", "A1:A5"}, {"bins", "B1:B2"}, {"labels", true}}, "Bin Frequency; 10 1; More 3"},
        {binned, {{"range", "A1:A5"}, {"bins", 5}, {"binRange", "B1:B2"}}, "Bin Frequency; 10 2; 20 2; More 1"},
        {binned, {{"range", "A1:A5"}, {"bins", " "}, {"binRange", "B1:B2"}},
         "Bin Frequency; 5 1; 15 2; 25 2; More 0"},
        {binned, {{"range", "A1:A5"}, {"bins", "B1:B2"}, {"cumulative", true}},
         "Bin Frequency Cumulative %; 10 2 0.4; 20 2 0.8; More 1 1"},
        {binned, {{"range", "A1:A5"}, {"bins", "B1:B2"}, {"pareto", true}},
         "Bin Frequency Bin Frequency; 10 2 10 2; 20 2 20 2; More 1 More 1"},
        // The Pareto table reorders the rows, "More" among them, each with its own running share.
        {json::array({{1, 5}, {9, nullptr}, {9, nullptr}}),
         {{"range", "A1:A3"}, {"bins", "B1"}, {"cumulative", true}, {"pareto", true}},
         "Bin Frequency Cumulative % Bin Frequency Cumulative %; 5 1 0.333333333333333 More 2 0.666666666666667; "
         "More 2 1 5 1 1"},
        {json::array({{nullptr, 3}}), {{"range", "A1"}, {"bins", "B1"}, {"cumulative", true}},
         "Bin Frequency Cumulative %; 3 0 #DIV/0!; More 0 #DIV/0!"},
        {json::array({{nullptr, 3}}), {{"range", "A1"}}, "The input range holds no numbers."},
        {json::array({{1, nullptr}}), {{"range", "A1"}, {"bins", "B1"}}, "The bin range holds no numbers."},
        {json::array({{1, "x"}}), {{"range", "A1:B1"}}, "Input range contains non-numeric data."},
        {json::array({{"label", 2}}), {{"range", "A1:B1"}, {"labels", true}}, "Bin Frequency; 2 1; More 0"},
    };
    // Refusals sit in the same table. An input without numbers is refused only when the edges must
    // come from it; with bins given it counts zero, and the shares become #DIV/0!.
    check_reports("histogram", cases);
}

TEST(AnalysisHistogram, RefusesMoreThanAHundredThousandEdges) {
    Session session = book();
    auto& sheet = *session.docs[0].wb.make_mut().sheet_mut(0);
    // One valid input number, so that the number of edges is the only ground for refusal.
    sheet.set_value(0, 0, orlith_core::value::Value::number(1));
    for (std::uint32_t row = 0; row < 100'001; ++row) sheet.set_value(row, 1, orlith_core::value::Value::number(row));
    EXPECT_EQ(refusal(session, {{"tool", "histogram"}, {"range", "A1"}, {"bins", "B1:B100001"}}),
              "invalid parameters for `data.analysisToolPak`: too many bins (100000 at most)");
}

// Each number in the bin after the edges strictly below it, against a plain count.
TEST(AnalysisHistogram, CountsMatchABruteForceCountWithRepeatedEdges) {
    // A fixed seed repeats the run. The distribution may yield other numbers under another
    // standard library, but the expected counts come from the same data.
    std::mt19937 random(230);
    std::uniform_int_distribution<int> small(-20, 20);
    std::vector<double> data(400);
    std::vector<double> edges(30);
    // Halves are exact in a double, so 3 can truly equal an edge while 3.5 falls between two.
    for (double& x : data) x = small(random) / 2.0;
    // Thirty draws from 41 integers make repeated edges all but certain. The data stays within -10
    // to 10, so edges below that give empty bins.
    for (double& e : edges) e = small(random);
    json data_rows = json::array();
    for (const double x : data) data_rows.push_back({x});
    json edge_rows = json::array();
    for (const double e : edges) edge_rows.push_back({e});
    Session session = book();
    fill(session, "A1", data_rows);
    fill(session, "B1", edge_rows);
    auto grid = analysis::histogram(session, {{"range", "A1:A400"}, {"bins", "B1:B30"}});
    // Stops on a refusal, since grid is dereferenced below.
    ASSERT_TRUE(grid);

    std::vector<double> sorted = edges;
    std::sort(sorted.begin(), sorted.end());
    // The extra slot is for numbers above the last edge.
    std::vector<double> expected(sorted.size() + 1, 0);
    for (const double x : data) {
        // The count of edges strictly below x is the index of its bin. With edges 3, 3 and 5, x =
        // 3 has none below and lands in the first 3, while x = 4 has two and lands in 5. The
        // second 3 stays at zero.
        std::size_t below = 0;
        for (const double e : sorted) below += e < x ? 1 : 0;
        ++expected[below];
    }
    // Starting at -1 tells an absent count cell from a count of zero.
    std::vector<double> got(sorted.size() + 1, -1);
    std::vector<double> labels(sorted.size(), 0);
    for (const auto& cell : grid->finish()) {
        if (cell.row == 0) continue;
        if (cell.col == 1) got[cell.row - 1] = cell.value.as_number();
        // The last row is labelled with text instead of an edge, so its label is left out.
        if (cell.col == 0 && cell.row <= sorted.size()) labels[cell.row - 1] = cell.value.as_number();
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(labels, sorted);
}

}  // namespace
