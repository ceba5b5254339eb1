#include <gtest/gtest.h>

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
using orlith_engine::Session;
using namespace analysis_fixture;

TEST(AnalysisMatrix, PairStatisticsTakeEachMeanOverItsWholeList) {
    struct Case {
        std::vector<double> x;
        std::vector<double> y;
        std::string_view correlation;
        std::string_view covariance;
    };
    const Case cases[] = {
        {{1, 2, 3}, {2, 4, 6}, "1", "1.33333333333333"},
        {{1, 2, 3}, {3, 2, 1}, "-1", "-0.666666666666667"},
        {{5, 5, 5}, {1, 2, 3}, "#DIV/0!", "0"},
        {{1, 2, 3, 4}, {1, 2}, "0.316227766016838", "0.125"},
        {{}, {1, 2}, "#DIV/0!", "#DIV/0!"},
        {{1e300, -1e300}, {1e300, -1e300}, "#NUM!", "#NUM!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(analysis::correlation(c.x, c.y).display(), c.correlation) << c.correlation;
        EXPECT_EQ(analysis::covariance_p(c.x, c.y).display(), c.covariance) << c.covariance;
    }
}

TEST(AnalysisMatrix, WritesTheLowerTriangleUnderTheVariablesNames) {
    Session session = book();
    fill(session, "A1", json::array({{"a", "b"}, {1, 5}, {2, 5}, {3, 5}}));
    fill(session, "D1", json::array({{1, 2}, {2, 4}, {3, 6}}));
    static const std::pair<json, std::string_view> CASES[] = {
        {{{"tool", "correlation"}, {"range", "D1:E3"}}, "- Column 1 Column 2; Column 1 1 -; Column 2 1 1"},
        {{{"tool", "covariance"}, {"range", "D1:E3"}},
         "- Column 1 Column 2; Column 1 0.666666666666667 -; Column 2 1.33333333333333 2.66666666666667"},
        {{{"tool", "correlation"}, {"range", "A1:B4"}, {"labels", true}}, "- a b; a 1 -; b #DIV/0! 1"},
        {{{"tool", "covariance"}, {"range", "A1:B4"}, {"labels", true}}, "- a b; a 0.666666666666667 -; b 0 0"},
        {{{"tool", "covariance"}, {"range", "D1:D3"}}, "- Column 1; Column 1 0.666666666666667"},
        {{{"tool", "correlation"}, {"range", "A1:B1"}, {"labels", true}}, "- a b; a 1 -; b #DIV/0! 1"},
        {{{"tool", "covariance"}, {"range", "A1:B1"}, {"labels", true}}, "- a b; a #DIV/0! -; b #DIV/0! #DIV/0!"},
        {{{"tool", "covariance"}, {"range", "D1:E2"}, {"groupedBy", "rows"}},
         "- Column 1 Column 2; Column 1 0.25 -; Column 2 0.5 1"},
        {{{"tool", "correlation"}, {"range", "A1:B4"}}, "Input range contains non-numeric data."},
    };
    for (const auto& [params, expected] : CASES) {
        Session copy = book();
        copy.docs[0].wb = session.docs[0].wb;
        EXPECT_EQ(report(copy, params), expected) << params.dump();
    }
}

TEST(AnalysisSmoothing, MovingAverageCarriesItsSumAndChecksTheInterval) {
    const std::string interval = "The interval must be a whole number from 1 to the number of data points.";
    static const std::pair<json, std::string> CASES[] = {
        {json::object(), "#N/A; #N/A; 2; 3; 4"},
        {{{"standardErrors", true}}, "#N/A #N/A; #N/A #N/A; 2 #N/A; 3 #N/A; 4 1"},
        {{{"interval", 5}}, "#N/A; #N/A; #N/A; #N/A; 3"},
        {{{"interval", 1}, {"standardErrors", 1}}, "1 0; 2 0; 3 0; 4 0; 5 0"},
        {{{"interval", "4%"}}, "#N/A; #N/A; #N/A; 2.5; 3.5"},
        {{{"interval", "abc"}}, "#N/A; #N/A; 2; 3; 4"},
        {{{"interval", 2.5}}, interval},
        {{{"interval", 0}}, interval},
        {{{"interval", 6}}, interval},
        {{{"range", "A1"}}, interval},
        {{{"range", "A1"}, {"labels", true}, {"interval", 1}}, interval},
    };
    for (const auto& [extra, expected] : CASES) {
        Session session = book();
        fill(session, "A1", json::array({{1}, {2}, {3}, {4}, {5}}));
        json params = {{"tool", "movingAverage"}, {"range", "A1:A5"}};
        params.update(extra);
        EXPECT_EQ(report(session, params), expected) << extra.dump();
    }
}

TEST(AnalysisSmoothing, ExponentialSmoothingForecastsFromThePointsBefore) {
    static const std::pair<json, std::string> CASES[] = {
        {json::object(), "#N/A; 10; 17"},
        {{{"damping", 0}}, "#N/A; 10; 20"},
        {{{"damping", 1}}, "#N/A; 10; 10"},
        {{{"damping", "abc"}}, "#N/A; 10; 17"},
        {{{"damping", -0.1}}, "The damping factor must be between 0 and 1."},
        {{{"damping", 1.5}}, "The damping factor must be between 0 and 1."},
        {{{"range", "B1:B5"}, {"standardErrors", true}},
         "#N/A #N/A; 10 #N/A; 17 #N/A; 26.1 12.41249370594; 35.83 #NUM!"},
        {{{"range", "B1"}, {"standardErrors", true}}, "#N/A #N/A"},
        {{{"range", "A1:A4"}, {"labels", true}}, "#N/A; 10; 17"},
        {{{"range", "A1"}, {"labels", true}}, "-"},
    };
    for (const auto& [extra, expected] : CASES) {
        Session session = book();
        fill(session, "A1", json::array({{"Sales", 10}, {10, 20}, {20, 30}, {30, 40}, {nullptr, 1e308}}));
        json params = {{"tool", "Exponential Smoothing"}, {"range", "B1:B3"}};
        params.update(extra);
        EXPECT_EQ(report(session, params), expected) << extra.dump();
    }
}

}  // namespace
