/*
 * Tests how the analysis tools read their input: finding the range, splitting it into named
 * variables, and turning cells into numbers or refusing them. The helpers list() and shown() turn
 * a result or its error message into one text, so a table can hold good and refused input side by
 * side. The range tests fill a small sheet and call the readers directly, without running the
 * command. The last test covers the writing of a labelled row of a report.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis_fixture.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/analysis/grid.h"
#include "orlith_engine/cmd/analysis/inputs.h"
#include "orlith_engine/session.h"

namespace {

namespace analysis = orlith_engine::cmd::analysis;
using nlohmann::json;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_engine::Session;
using namespace analysis_fixture;

// No numbers give an empty text, which the tests below use to tell an empty result from a refusal.
std::string list(const std::vector<double>& xs) {
    std::string out;
    for (const double x : xs) out += (out.empty() ? "" : " ") + Value::number(x).display();
    return out;
}

// "name: 1 2 3 | name: …" or the message.
std::string shown(const analysis::Read<std::vector<analysis::NamedNumbers>>& vars) {
    if (!vars) return vars.error().message();
    std::string out;
    for (const auto& [name, xs] : *vars) out += (out.empty() ? "" : " | ") + name + ": " + list(xs);
    return out;
}

std::string shown(const analysis::Read<std::vector<double>>& xs) { return xs ? list(*xs) : xs.error().message(); }

TEST(AnalysisInputs, InputRangeTakesTheFirstTextKeyWithinTheSizeLimit) {
    const std::string missing = "invalid parameters for `data.analysisToolPak`: missing `range` (the input range)";
    // Keys are tried in the order given: one that isn't text is passed over, but a blank text ends
    // the search as missing. ALL is column 1000, so A1:ALL1000 holds exactly the 1,000,000 cells
    // allowed and one more row is too many.
    static const std::pair<json, std::string> CASES[] = {
        {{{"input", "B2:B20"}}, "0!B2:B20"},
        {{{"range", 5}, {"input", "B2:B20"}}, "0!B2:B20"},
        {{{"range", " "}, {"input", "B2:B20"}}, missing},
        {json::object(), missing},
        {{{"range", " Data!B2:D40 "}}, "1!B2:D40"},
        {{{"range", "A1:ALL1000"}}, "0!A1:ALL1000"},
        {{{"range", "A1:ALL1001"}},
         "invalid parameters for `data.analysisToolPak`: the input range is too large (1000000 cells at most)"},
    };
    Session session = book({"Data"});
    for (const auto& [params, expected] : CASES) {
        const auto got = analysis::input_range(session, params, {"range", "input"});
        // The number before the mark is the sheet's index: 0 for a range without a sheet name, 1
        // for Data.
        EXPECT_EQ(got ? std::to_string(got->sheet) + "!" + got->range.a1() : got.error().message(), expected)
            << params.dump();
    }
    Session none;
    EXPECT_EQ(analysis::input_range(none, {{"range", "A1"}}, {"range"}).error().message(), "no workbook open");
}

TEST(AnalysisInputs, LabelsNameTheVariablesAndAreLeftOutOfTheirValues) {
    Session session = book();
    // The first row mixes a text, a blank, an error, a number and a lone space. The error and the
    // number become names as displayed; the blank and the space fall back to "Column n".
    fill(session, "B1", json::array({{"Sales", nullptr, "=NA()", 2024, " "}, {1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}));
    // The fallback counts within the range and not by sheet letter, so C1, the second cell of
    // B1:F3, gives Column 2.
    EXPECT_EQ(shown(analysis::matrix_vars(session, {{"range", "B1:F3"}, {"labels", "true"}})),
              "Sales: 1 6 | Column 2: 2 7 | #N/A: 3 8 | 2024: 4 9 | Column 5: 5 10");
    EXPECT_EQ(shown(analysis::matrix_vars(session, {{"range", "B2:D3"}, {"groupedBy", "Rows"}})),
              "Column 1: 1 2 3 | Column 2: 6 7 8");
    // Without the labels flag the first row is data, and its text is refused.
    EXPECT_EQ(shown(analysis::matrix_vars(session, {{"range", "B1:F3"}})), "Input range contains non-numeric data.");
    // IW is column 257, one more than allowed. The cells are blank, but the count is what gets
    // reported.
    EXPECT_EQ(shown(analysis::matrix_vars(session, {{"range", "A1:IW1"}})),
              "invalid parameters for `data.analysisToolPak`: too many variables (256 at most)");

    // A text that starts with "row" in any case is enough. It isn't trimmed, so a leading space
    // means columns, as does a value that isn't text.
    static constexpr std::pair<std::string_view, bool> GROUPS[] = {
        {"rows", true}, {"Row", true}, {"rowwise", true}, {" rows", false}, {"columns", false}};
    for (const auto& [text, rows] : GROUPS) EXPECT_EQ(analysis::by_rows({{"groupedBy", text}}), rows) << text;
    EXPECT_FALSE(analysis::by_rows({{"groupedBy", 1}}));
}

TEST(AnalysisInputs, NumbersRefuseAnythingElseAndBlanksUnlessSkipped) {
    const std::string refused = "Input range contains non-numeric data.";
    struct Case {
        std::vector<Value> values;
        bool skip_blanks;
        std::string expected;
    };
    // Nothing is converted: the text "12" and the boolean are refused like an error value.
    // Skipping applies to blanks alone, and an empty list gives an empty result, not a refusal.
    const Case cases[] = {
        {{Value::number(1), Value(), Value::number(3)}, true, "1 3"},
        {{Value::number(1), Value(), Value::number(3)}, false, refused},
        {{Value::from("12")}, true, refused},
        {{Value::boolean(true)}, true, refused},
        {{Value::error(CellError::NA)}, true, refused},
        {{}, false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(analysis::numbers(c.values, c.skip_blanks)), c.expected);
}

TEST(AnalysisInputs, ShapedReadersTakeOneRowOrColumnAndCountTheirNumbers) {
    Session session = book();
    // Column A holds 1, 2, a blank and 4 under its label, column B holds 2, a blank, 4 and "x".
    // The blanks separate the readers that skip them from those that refuse them.
    fill(session, "A1", json::array({{"Left", "Right", 7, 8}, {1, 2}, {2, nullptr}, {nullptr, 4}, {4, "x"}}));
    // With labels on, the first cell is left out, so the single cell A2 leaves no numbers, and
    // that is no error. A2:A5 is refused for its blank, and A2:B3 for being two cells wide and two
    // high.
    static const std::pair<json, std::string> SERIES[] = {
        {{{"range", "A2:A3"}}, "1 2"},
        {{{"input", "C1:D1"}}, "7 8"},
        {{{"range", "A2"}}, "1"},
        {{{"range", "A1:A2"}, {"labels", 1}}, "1"},
        {{{"range", "A2"}, {"labels", true}}, ""},
        {{{"range", "A2:A5"}}, "Input range contains non-numeric data."},
        {{{"range", "A2:B3"}}, "Input range must be a single row or column."},
    };
    for (const auto& [params, expected] : SERIES)
        EXPECT_EQ(shown(analysis::series(session, params)), expected) << params.dump();

    // The last argument skips blanks. Each sample drops its own, so 3 and 2 numbers remain and
    // they no longer pair up by row.
    const auto samples = analysis::two_samples(session, {{"range1", "A2:A5"}, {"range2", "B2:B4"}}, true);
    ASSERT_TRUE(samples) << samples.error().message();
    EXPECT_EQ(samples->first.name + " " + samples->second.name, "Variable 1 Variable 2");
    EXPECT_EQ(list(samples->xs) + " / " + list(samples->ys), "1 2 4 / 2 4") << "the blanks left out";
    const auto labelled =
        analysis::two_samples(session, {{"range1", "A1:A3"}, {"range2", "B1:B4"}, {"labels", true}}, true);
    ASSERT_TRUE(labelled);
    EXPECT_EQ(labelled->first.name + " " + labelled->second.name, "Left Right");
    // Blanks aren't skipped here, so the empty A4 is enough to refuse the first case. C1 is a
    // valid range but gives one number where two are needed.
    static const std::pair<json, std::string> REFUSED[] = {
        {{{"range1", "A2:A4"}, {"range2", "B2:B4"}}, "Input range contains non-numeric data."},
        {{{"range1", "A2:A3"}, {"range2", "C1"}}, "Each input range needs at least two numbers."},
        {{{"range1", "A2:A3"}}, "invalid parameters for `data.analysisToolPak`: missing `range2` (the input range)"},
    };
    for (const auto& [params, expected] : REFUSED) {
        const auto got = analysis::two_samples(session, params, false);
        EXPECT_EQ(got ? "read" : got.error().message(), expected) << params.dump();
    }
}

TEST(AnalysisInputs, PairRowWritesTheLabelAndTheValuesItHas) {
    analysis::Grid grid;
    analysis::pair_row(grid, 2, "Mean", Value::number(1.5), Value());
    // The same row is written again without its first value. An empty value stores nothing, so the
    // 1.5 of the first call stays in column 1.
    analysis::pair_row(grid, 2, "Mean", Value(), Value::number(4));
    std::string out;
    for (const auto& cell : grid.finish()) out += std::to_string(cell.col) + "=" + cell.value.display() + " ";
    EXPECT_EQ(out, "0=Mean 1=1.5 2=4 ");
}

}  // namespace
