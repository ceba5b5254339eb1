/*
 * Tests the exponential smoothing fit in layers, from the error recursion up to the worksheet
 * functions built on it. The golden file and the starting states pin down objective and
 * initial_states, which the grid test then uses as the yardstick for fit. Two further tests hold
 * the exact answers of fit and the results of repeated FORECAST.ETS calls. Parameters go in as
 * alpha, beta, gamma, and a season length of 0 means no seasonal part.
 */
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orlith_functions/ets/fit.h"
#include "rows.h"
#include "values.h"

namespace {

using namespace test;
using orlith_functions::ets::fit;
using orlith_functions::ets::Initial;
using orlith_functions::ets::initial_states;
using orlith_functions::ets::objective;
using orlith_functions::ets::Parameters;

// Splits on bare commas, with no quoting. An empty line gives no fields and an empty field after a
// last comma is dropped, so such rows run into the size check of the caller.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, ',');) out.push_back(f);
    return out;
}

// The running error sum of each prefix of the series against the recursion run
// in 40-digit arithmetic (tools/ets_recursion_golden.py).
TEST(EtsFit, RecursionMatchesReference) {
    std::ifstream in(ORLITH_TESTS_DIR "/golden/ets_recursion.csv");
    ASSERT_TRUE(in) << "golden/ets_recursion.csv";
    std::map<std::string, std::pair<Initial, Parameters>> models;
    std::map<std::string, std::vector<double>> series;
    std::size_t steps = 0;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = fields(line);
        ASSERT_GE(f.size(), 6u) << line;
        // A model row holds its name, the three parameters, level and trend, then one seasonal
        // state per position. A row that stops after the trend leaves seasonal empty.
        if (f[0] == "model") {
            Initial s;
            s.level = std::stod(f[5]);
            s.trend = std::stod(f[6]);
            for (std::size_t i = 7; i < f.size(); ++i) s.seasonal.push_back(std::stod(f[i]));
            models[f[1]] = {s, {std::stod(f[2]), std::stod(f[3]), std::stod(f[4])}};
            continue;
        }
        // at() throws for an unknown name, so a model row has to come before the step rows that
        // use it.
        const auto& [initial, parameters] = models.at(f[1]);
        // The series grows by one value per row, so each row checks the error sum of one longer
        // prefix.
        std::vector<double>& y = series[f[1]];
        y.push_back(std::stod(f[3]));
        const double want = std::stod(f[5]);
        // The tolerance scales with the expected sum, which means a sum of 0 has to be met
        // exactly.
        EXPECT_NEAR(objective(y, initial, parameters), want, 1e-12 * want) << line;
        ++steps;
    }
    // Without this count a file with no step rows would pass.
    EXPECT_EQ(steps, 20u);
}

TEST(EtsFit, InitialStatesOfAPureSeason) {
    // Two full seasons go through centred moving averages, fewer through a line.
    for (const std::vector<double>& y : {std::vector<double>{1, 5, 9, 5, 1, 5, 9, 5, 1, 5, 9, 5},
                                         std::vector<double>{1, 5, 9, 5, 1}}) {
        // The season 1 5 9 5 has mean 5, which leaves the offsets -4 0 4 0 with no trend for both
        // lengths.
        const Initial s = initial_states(y, 4);
        EXPECT_EQ(show(s.seasonal), "[-4 0 4 0]") << y.size();
        EXPECT_NEAR(s.level, 5, 1e-12) << y.size();
        EXPECT_NEAR(s.trend, 0, 1e-12) << y.size();
    }
}

TEST(EtsFit, ExactSeriesKeepFirstGridPoint) {
    // A straight line leaves no error whatever the weights, so the grid points tie at 0 and the
    // first, 0.05, must win. Level 40 and trend 10 are the state after the last value, not the one
    // the recursion starts from.
    const std::vector<double> line = {10, 20, 30, 40};
    const auto f = fit(line, line.size(), 0);
    EXPECT_EQ(f.sse, 0);
    EXPECT_EQ(f.alpha, 0.05);
    EXPECT_EQ(f.beta, 0.05);
    EXPECT_EQ(f.gamma, 0);
    EXPECT_NEAR(f.level, 40, 1e-12);
    EXPECT_NEAR(f.trend, 10, 1e-12);
    EXPECT_TRUE(f.seasonal.empty());

    const std::vector<double> season = {1, 5, 9, 5, 1, 5, 9, 5};
    const auto s = fit(season, season.size(), 4);
    // With a season gamma joins the search, so it too stays at its first grid value instead of the
    // fixed 0.
    EXPECT_EQ(s.gamma, 0.05);
    EXPECT_EQ(show(s.seasonal), "[-4 0 4 0]");
}

// The search starts from the best grid point and only ever keeps better vertices.
TEST(EtsFit, SearchNeverLosesToTheGrid) {
    const std::vector<double> y = {12, 15, 21, 14, 13, 17, 24, 15, 16, 19, 27, 18, 17, 23, 29, 20};
    for (std::size_t m : {0u, 4u}) {
        const auto f = fit(y, y.size(), m);
        const Initial s = initial_states(y, m);
        double grid = INFINITY;
        for (double a : {0.05, 0.25, 0.5, 0.75, 0.95}) {
            for (double b : {0.05, 0.25, 0.5, 0.75, 0.95}) {
                // Without a season gamma is held at 0, as fit does, and the inner loop just
                // repeats the same point.
                for (double g : {0.05, 0.25, 0.5, 0.75, 0.95}) grid = std::min(grid, objective(y, s, {a, b, m ? g : 0}));
            }
        }
        EXPECT_LE(f.sse, grid) << m;
        // Equality is exact here and for the sum below. Floating point sums depend on their order,
        // so the error terms must be added first to last, just as this loop does.
        EXPECT_EQ(f.sse, objective(y, s, {f.alpha, f.beta, f.gamma})) << m;
        double sum = 0;
        for (double e : f.errors) sum += e * e;
        EXPECT_EQ(sum, f.sse) << m;
        EXPECT_EQ(f.errors.size(), y.size()) << m;
        for (double p : {f.alpha, f.beta, f.gamma}) {
            EXPECT_GE(p, 0) << m;
            EXPECT_LE(p, 1) << m;
        }
    }
}

// The search can land in different local minima, so its answer is part of the
// result: these bits came from an optimised build and hold at -O0 too.
TEST(EtsFit, SameBitsInEveryBuild) {
    const std::vector<double> y = {12, 15, 21, 14, 13, 17, 24, 15, 16, 19, 27, 18, 17, 23, 29, 20};
    const auto plain = fit(y, y.size(), 0);
    // Alpha ends at 0, below the lowest grid value 0.05, which shows that the search may leave the
    // grid as far as the bound. EXPECT_EQ compares doubles exactly, where EXPECT_DOUBLE_EQ would
    // let a few last bits differ.
    EXPECT_EQ(plain.alpha, 0x0p+0);
    EXPECT_EQ(plain.beta, 0x1.6666666666666p-2);
    EXPECT_EQ(plain.level, 0x1.54f2094f20952p+4);
    EXPECT_EQ(plain.sse, 0x1.027bb51d10a6fp+8);
    const auto seasonal = fit(y, y.size(), 4);
    EXPECT_EQ(seasonal.alpha, 0x1.10d453e43a11bp-3);
    EXPECT_EQ(seasonal.beta, 0x1.1431a4d8e4a64p-1);
    EXPECT_EQ(seasonal.gamma, 0x0p+0);
    EXPECT_EQ(seasonal.level, 0x1.719d9bac5befep+4);
    EXPECT_EQ(seasonal.sse, 0x1.0556406c769fdp+3);
}

// The last series and fit are kept between calls: a different series or option
// in between must not leak into the next answer, and a lifted target array
// gives what the single calls give.
TEST(EtsFit, RememberedModelGivesFreshAnswers) {
    const Value a = grid(8, 1, {3, 8, 2, 9, 4, 7, 5, 10});
    const Value b = grid(8, 1, {30, 8, 25, 9, 40, 7, 50, 10});
    const Value t = grid(8, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    const auto stat = [&](const Value& v, double season, double type) {
        return call_named("FORECAST.ETS.STAT", {from_cells(v), from_cells(t), written(number(type)),
                                                written(number(season))});
    };
    // The calls alternate on purpose: a changed season, then a changed series, each followed by
    // the first question again, whose answer must come back unchanged.
    const std::string first = stat(a, 0, 7);
    const std::string seasonal = stat(a, 2, 7);
    EXPECT_NE(first, seasonal) << first;
    EXPECT_EQ(first.find("#"), std::string::npos) << first;
    EXPECT_EQ(stat(a, 0, 7), first);
    EXPECT_NE(stat(b, 0, 7), first);
    EXPECT_EQ(stat(a, 0, 7), first);

    const std::string at9 = call_named("FORECAST.ETS", {written(number(9)), from_cells(a), from_cells(t)});
    const std::string at12 = call_named("FORECAST.ETS", {written(number(12.5)), from_cells(a), from_cells(t)});
    const std::string both =
        call_named("FORECAST.ETS", {written(grid(1, 2, {9, 12.5})), from_cells(a), from_cells(t)});
    EXPECT_EQ(both, "{" + at9 + "," + at12 + "}");
}

}  // namespace
