// Analysis reports against NumPy's and SciPy's figures
// (tools/analysis_golden.py writes the golden file).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis_fixture.h"
#include "orlith_core/addr.h"

namespace {

using nlohmann::json;
using namespace analysis_fixture;

// Counted from zero, and it must agree with the "Z1" that both tests pass as the output.
constexpr std::uint32_t REPORT_COL = 25;  // the report starts at Z1

// The golden lines that hold `key`.
std::vector<json> golden_lines(std::string_view key) {
    // A missing file doesn't stop the test here: the list comes back empty and the caller's check
    // of the line count ends it.
    std::ifstream in(ORLITH_TESTS_DIR "/golden/analysis.txt");
    EXPECT_TRUE(in) << "golden/analysis.txt is missing";
    std::vector<json> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') continue;
        json golden = json::parse(line);
        // The key sorts the lines between the two tests: "expected" marks a whole matrix, "cells"
        // single figures of a report.
        if (golden.contains(key)) out.push_back(std::move(golden));
    }
    return out;
}

// The column counts from zero and the range starts at row 1: column 1 with height 12 gives B1:B12.
std::string column_range(std::size_t col, std::size_t height) {
    const std::string letters = orlith_core::addr::col_to_letters(static_cast<std::uint32_t>(col));
    return letters + "1:" + letters + std::to_string(height);
}

TEST(AnalysisGolden, MatricesMatchNumPyWithinOnePartInATrillion) {
    const std::vector<json> lines = golden_lines("expected");
    // The exact count makes the test fail if lines go missing, where the loop alone would pass
    // over an empty list.
    ASSERT_EQ(lines.size(), 8u);
    for (const json& golden : lines) {
        const std::vector<json> columns = golden["columns"].get<std::vector<json>>();
        const json rows = sample_rows(columns);
        Session session = book();
        fill(session, "A1", rows);
        // The range spans the tallest column. Three columns with at most 10 values give A1:C10,
        // and shorter ones end in blank cells.
        const std::string range = "A1:" + orlith_core::addr::col_to_letters(static_cast<std::uint32_t>(columns.size() - 1)) +
                                  std::to_string(rows.size());
        const auto report = session.execute("data.analysisToolPak",
                                            {{"tool", golden["tool"]}, {"range", range}, {"output", "Z1"}});
        ASSERT_TRUE(report) << report.error().message();
        const auto* sheet = session.docs[0].wb->sheet(0);
        const json& expected = golden["expected"];
        for (std::uint32_t i = 0; i < expected.size(); ++i) {
            for (std::uint32_t j = 0; j < expected[i].size(); ++j) {
                // The 1 added to row and column steps over the report's names, so the first figure
                // of the matrix is read from AA2.
                const auto got = sheet->value(1 + i, REPORT_COL + 1 + j);
                const json& want = expected[i][j];
                // A text in the matrix is what the cell must display, since the relative check
                // below needs a number.
                if (want.is_string()) {
                    EXPECT_EQ(got.display(), want.get<std::string>()) << golden["tool"] << " " << i << "," << j;
                    continue;
                }
                ASSERT_TRUE(got.is_number()) << got.display();
                const double x = want.get<double>();
                // The tolerance scales with the expected figure, so an expected 0 must be met
                // exactly.
                EXPECT_LE(std::abs(got.as_number() - x), 1e-12 * std::abs(x)) << golden["tool"] << " " << i << "," << j;
            }
        }
    }
}

TEST(AnalysisGolden, TwoSampleTestsAndDescriptiveStatisticsMatchSciPy) {
    const std::vector<json> lines = golden_lines("cells");
    ASSERT_EQ(lines.size(), 18u);
    for (const json& golden : lines) {
        json params = golden["params"];
        params["tool"] = golden["tool"];
        params["output"] = "Z1";
        std::vector<json> columns;
        // A line holds either a list of columns, of which only the first is the input range, or
        // two samples. Those go to columns A and B, each with a range of its own height, as they
        // may differ in length.
        if (golden.contains("columns")) {
            columns = golden["columns"].get<std::vector<json>>();
            params["range"] = column_range(0, columns[0].size());
        } else {
            columns = {golden["range1"], golden["range2"]};
            params["range1"] = column_range(0, columns[0].size());
            params["range2"] = column_range(1, columns[1].size());
        }
        Session session = book();
        fill(session, "A1", sample_rows(columns));
        const auto report = session.execute("data.analysisToolPak", params);
        ASSERT_TRUE(report) << report.error().message();
        const auto* sheet = session.docs[0].wb->sheet(0);
        // Each entry is row, column, figure and relative tolerance, with the position counted from
        // Z1: row 2, column 1 is AA3.
        for (const json& cell : golden["cells"]) {
            const auto row = cell[0].get<std::uint32_t>();
            const auto col = cell[1].get<std::uint32_t>();
            const auto got = sheet->value(row, REPORT_COL + col);
            ASSERT_TRUE(got.is_number()) << golden["tool"] << " " << row << "," << col << " " << got.display();
            const double x = cell[2].get<double>();
            EXPECT_LE(std::abs(got.as_number() - x), cell[3].get<double>() * std::abs(x))
                << golden["tool"] << " " << row << "," << col << " " << got.as_number() << " vs " << x;
        }
    }
}

}  // namespace
