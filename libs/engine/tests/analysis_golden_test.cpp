// Correlation and population covariance reports against NumPy's
// (tools/analysis_golden.py writes the golden file).

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "analysis_fixture.h"
#include "orlith_core/addr.h"

namespace {

using nlohmann::json;
using namespace analysis_fixture;

constexpr std::uint32_t REPORT_COL = 25;  // the report starts at Z1

TEST(AnalysisGolden, MatricesMatchNumPyWithinOnePartInATrillion) {
    std::ifstream in(ORLITH_TESTS_DIR "/golden/analysis.txt");
    ASSERT_TRUE(in) << "golden/analysis.txt is missing";
    int cases = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') continue;
        const json golden = json::parse(line);
        const json& columns = golden["columns"];
        json rows = json::array();
        for (std::size_t r = 0; r < columns[0].size(); ++r) {
            json row = json::array();
            for (const json& column : columns) row.push_back(column[r]);
            rows.push_back(std::move(row));
        }
        Session session = book();
        fill(session, "A1", rows);
        const std::string range = "A1:" + orlith_core::addr::col_to_letters(static_cast<std::uint32_t>(columns.size() - 1)) +
                                  std::to_string(rows.size());
        const auto report = session.execute("data.analysisToolPak",
                                            {{"tool", golden["tool"]}, {"range", range}, {"output", "Z1"}});
        ASSERT_TRUE(report) << report.error().message();
        const auto* sheet = session.docs[0].wb->sheet(0);
        const json& expected = golden["expected"];
        for (std::uint32_t i = 0; i < expected.size(); ++i) {
            for (std::uint32_t j = 0; j < expected[i].size(); ++j) {
                const auto got = sheet->value(1 + i, REPORT_COL + 1 + j);
                const json& want = expected[i][j];
                if (want.is_string()) {
                    EXPECT_EQ(got.display(), want.get<std::string>()) << golden["tool"] << " " << i << "," << j;
                    continue;
                }
                ASSERT_TRUE(got.is_number()) << got.display();
                const double x = want.get<double>();
                EXPECT_LE(std::abs(got.as_number() - x), 1e-12 * std::abs(x)) << golden["tool"] << " " << i << "," << j;
            }
        }
        ++cases;
    }
    EXPECT_EQ(cases, 8);
}

}  // namespace
