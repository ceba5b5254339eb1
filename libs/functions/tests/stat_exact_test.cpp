// Least squares and moments on hard data against exact references
// (tools/exact_stats_golden.py writes golden/exact_stats.jsonl): Longley, the
// Wampler polynomials (-3 to -5 with large residuals), Norris, polynomials of
// degree 7 to 10, x = 1e7 + i and moments of 1e6 + small steps, each to its
// number of significant digits.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "values.h"

using namespace test;
using nlohmann::json;

namespace {

Value column(const json& xs) {
    std::vector<Value> cells;
    for (const json& x : xs) cells.push_back(number(x.get<double>()));
    return Value::from(Array::column(std::move(cells)));
}

// The columns side by side, one observation a row.
Value block(const json& columns) {
    const std::size_t n = columns[0].size();
    const std::size_t k = columns.size();
    std::vector<Value> cells;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < k; ++j) cells.push_back(number(columns[j][i].get<double>()));
    return arr(n, k, std::move(cells));
}

void expect_digits(const Value& got, double want, double digits, const std::string& where) {
    ASSERT_TRUE(got.is_number()) << show(got) << " at " << where;
    const double error = std::fabs(got.as_number() - want);
    EXPECT_LE(error, std::pow(10.0, -digits) * std::fabs(want))
        << got.as_number() << " against " << want << " at " << where;
}

TEST(StatExact, LeastSquaresAndMomentsHoldTheirDigits) {
    std::ifstream in(ORLITH_TESTS_DIR "/golden/exact_stats.jsonl");
    ASSERT_TRUE(in) << "golden/exact_stats.jsonl is missing";
    int cases = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') continue;
        const json row = json::parse(line);
        const std::string fn = row["fn"].get<std::string>();
        const std::string where = fn + " " + row["case"].get<std::string>();
        const double digits = row["digits"].get<double>();
        ++cases;
        if (fn != "LINEST") {
            std::vector<Arg> args{from_cells(column(row["xs"]))};
            if (row.contains("ys")) args.push_back(from_cells(column(row["ys"])));
            expect_digits(run(fn, args), row["want"].get<double>(), digits, where);
            continue;
        }
        const std::vector<Arg> args{from_cells(column(row["y"])), from_cells(block(row["x"])), given::b(true),
                                    given::b(true)};
        const Value got = run(fn, args);
        ASSERT_TRUE(got.is_array()) << show(got) << " at " << where;
        const json& want = row["want"];
        const std::size_t cols = want[0].size();
        ASSERT_EQ(got.as_array().rows, want.size()) << where;
        ASSERT_EQ(got.as_array().cols, cols) << where;
        for (std::size_t r = 0; r < want.size(); ++r)
            for (std::size_t c = 0; c < cols; ++c)
                if (!want[r][c].is_null())
                    expect_digits(got.as_array().data[r * cols + c], want[r][c].get<double>(), digits,
                                  where + " cell " + std::to_string(r) + "," + std::to_string(c));
    }
    EXPECT_EQ(cases, 23);
}

}  // namespace
