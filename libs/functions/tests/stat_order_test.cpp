#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "orlith_functions/stat/collect.h"
#include "orlith_functions/stat/descriptive.h"
#include "orlith_functions/stat/order.h"
#include "rows.h"

using namespace orlith_functions;
// The system header's struct stat hides the namespace from clang.
namespace stats = orlith_functions::stat;
using namespace test;
using namespace test::given;

namespace {

Arg nums(std::vector<double> xs) {
    std::vector<Value> cells;
    for (double x : xs) cells.push_back(number(x));
    return written(row(std::move(cells)));
}

std::string counts(const std::vector<std::size_t>& cs) {
    std::string out;
    for (std::size_t c : cs) out += (out.empty() ? "" : " ") + std::to_string(c);
    return out;
}

// The mode search as a plain scan of the distinct values seen so far.
std::vector<double> scanned_modes(const std::vector<double>& list) {
    std::vector<std::pair<double, std::size_t>> table;
    for (double x : list) {
        auto it = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == x; });
        if (it == table.end()) table.push_back({x, 1});
        else ++it->second;
    }
    std::size_t most = 0;
    for (const auto& e : table) most = std::max(most, e.second);
    std::vector<double> out;
    if (most > 1)
        for (const auto& e : table)
            if (e.second == most) out.push_back(e.first);
    return out;
}

// Frequency as a scan of the bins in stable ascending order.
std::vector<std::size_t> scanned_frequency(const std::vector<double>& data, const std::vector<double>& bins) {
    std::vector<std::size_t> order(bins.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return bins[a] < bins[b]; });
    std::vector<std::size_t> out(bins.size() + 1, 0);
    for (double x : data) {
        std::size_t slot = bins.size();
        for (std::size_t at : order)
            if (bins[at] >= x) {
                slot = at;
                break;
            }
        ++out[slot];
    }
    return out;
}

}  // namespace

TEST(StatOrder, KthElement) {
    expect_outcomes({
        {show(stats::kth({3, 1, 2}, true, 1)), "3"},
        {show(stats::kth({3, 1, 2}, false, 1.2)), "2"},  // k rounds up
        {show(stats::kth({3, 1, 2}, true, 0)), "#NUM!"},
        {show(stats::kth({3, 1, 2}, true, 4)), "#NUM!"},
        {show(stats::kth({3, 1, 2}, true, 3)), "1"},
        {show(stats::kth({3, 1, 2}, false, 3)), "3"},
        {show(stats::kth({3, 1, 2}, false, 1e300)), "#NUM!"},
        {show(stats::kth({3, 1, 2}, false, NAN)), "#NUM!"},
        {show(stats::kth({}, false, 1)), "#NUM!"},
        {show(stats::kth({2, 5, 5, 1}, true, 2)), "5"},
    });
}

TEST(StatOrder, Percentiles) {
    expect_outcomes({
        {show(stats::percentile_inc({1, 2, 3, 4}, 0.5)), "2.5"},
        {show(stats::percentile_inc({4, 3, 2, 1}, 1)), "4"},
        {show(stats::percentile_inc({4, 3, 2, 1}, 0)), "1"},
        {show(stats::percentile_inc({1, 2, 3, 4}, 0.25)), "1.75"},
        {show(stats::percentile_inc({7}, 0.3)), "7"},
        {show(stats::percentile_inc({1, 2}, 1.01)), "#NUM!"},
        {show(stats::percentile_inc({1, 2}, -0.01)), "#NUM!"},
        {show(stats::percentile_inc({}, 0.5)), "#NUM!"},
        {show(stats::percentile_exc({1, 2, 3, 4}, 0.1)), "#NUM!"},  // 0.1 x 5 < 1
        {show(stats::percentile_exc({1, 2, 3, 4}, 0.5)), "2.5"},
        {show(stats::percentile_exc({1, 2, 3, 4}, 0.8)), "4"},
        {show(stats::percentile_exc({1, 2, 3, 4}, 0.81)), "#NUM!"},
        {show(stats::percentile_exc({1, 2, 3, 4}, 0.25)), "1.25"},
        {show(stats::percentile_exc({1, 2, 3, 4}, 0)), "#NUM!"},
        {show(stats::percentile_exc({}, 0.5)), "#NUM!"},
        {show(stats::quartile_inc({1, 2, 3, 4}, 4.9)), "4"},
        {show(stats::quartile_inc({1, 2, 3, 4}, -0.5)), "1"},
        {show(stats::quartile_inc({1, 2, 3, 4}, 5)), "#NUM!"},
        {show(stats::quartile_exc({1, 2, 3, 4}, 0)), "#NUM!"},
        {show(stats::quartile_exc({1, 2, 3, 4, 5, 6, 7}, 3.9)), "6"},
        {show(stats::quartile_exc({1, 2, 3, 4}, 4)), "#NUM!"},
    });
}

TEST(StatOrder, RowsReadDataThenParameters) {
    const Value data = grid(1, 4, {1, 2, 2, 3});
    check_calls({
        {"RANK", {n(2), written(data)}, "2"},
        {"RANK", {n(2), written(data), n(1)}, "2"},
        {"RANK.EQ", {n(3), written(data), n(-1)}, "4"},
        {"RANK.AVG", {n(2), written(data)}, "2.5"},
        {"RANK.AVG", {n(2), written(data), n(1)}, "2.5"},
        {"RANK", {n(5), nums({1, 2})}, "#N/A"},
        {"RANK", {e(CellError::Ref), written(row({err(CellError::NA)}))}, "#REF!"},
        {"RANK", {n(2), written(data), s("x")}, "#VALUE!"},

        {"PERCENTRANK.INC", {nums({1, 2, 3, 4}), n(3)}, "0.666"},
        {"PERCENTRANK", {nums({1, 2, 3, 4}), n(2.5)}, "0.5"},
        {"PERCENTRANK.INC", {nums({1, 2, 3, 4}), n(2.5), n(1)}, "0.5"},
        {"PERCENTRANK.INC", {nums({1, 2, 4}), n(3), n(2)}, "0.75"},
        {"PERCENTRANK.EXC", {nums({1, 2, 3, 4}), n(1)}, "0.2"},
        {"PERCENTRANK.EXC", {nums({4, 3, 2, 1}), n(4)}, "0.8"},
        {"PERCENTRANK.INC", {nums({5}), n(5)}, "1"},
        {"PERCENTRANK.INC", {nums({1, 2, 2, 3}), n(2)}, "0.333"},
        {"PERCENTRANK.INC", {nums({1, 2, 3, 4}), n(5)}, "#N/A"},
        {"PERCENTRANK.INC", {nums({1, 2, 3, 4}), n(0)}, "#N/A"},
        {"PERCENTRANK.INC", {nums({1, 2, 3, 4}), n(3), n(0.5)}, "#NUM!"},
        {"PERCENTRANK.INC", {written(blank()), n(3)}, "#NUM!"},
        {"PERCENTRANK.INC", {nums({1, 2, 3, 4}), n(3), n(1e10)}, "#NUM!"},  // 10^d overflows
        {"PERCENTRANK.INC", {nums({1, 2, 3, 4}), n(3), n(15)}, "0.666666666666666"},

        {"PERCENTILE", {nums({1, 2, 3, 4}), n(0.5)}, "2.5"},
        {"PERCENTILE.EXC", {nums({1, 2, 3, 4}), n(0.1)}, "#NUM!"},
        {"QUARTILE", {nums({1, 2, 3, 4}), n(1)}, "1.75"},
        {"QUARTILE.EXC", {nums({1, 2, 3, 4}), n(0)}, "#NUM!"},
        {"QUARTILE.INC", {written(row({number(1), err(CellError::Ref)})), e(CellError::NA)}, "#REF!"},
        {"QUARTILE.INC", {nums({1, 2}), e(CellError::NA)}, "#N/A"},
        {"SMALL", {nums({3, 1, 2}), n(1.2)}, "2"},
        {"LARGE", {nums({3, 1, 2}), s("x")}, "#VALUE!"},
    });
}

TEST(StatOrder, Frequency) {
    expect_outcomes({
        {counts(stats::frequency(std::vector<double>{1, 2, 3, 4, 5}, std::vector<double>{2, 4})), "2 2 1"},
        {counts(stats::frequency(std::vector<double>{1, 2, 3}, std::vector<double>{2, 2})), "2 0 1"},
        {counts(stats::frequency(std::vector<double>{1, 2, 3, 4, 5}, std::vector<double>{4, 2})), "2 2 1"},
        {counts(stats::frequency(std::vector<double>{1, 2, 3}, std::vector<double>{})), "3"},
        {counts(stats::frequency(std::vector<double>{}, std::vector<double>{1})), "0 0"},
        {counts(stats::frequency(std::vector<double>{0, 0.5}, std::vector<double>{0, -0.0})), "0 1 1"},  // -0 sorts first
    });
    check_calls({
        {"FREQUENCY", {nums({1, 2, 3, 4, 5}), nums({2, 4})}, "{2;2;1}"},
        {"FREQUENCY", {nums({1, 2, 3}), from_cells(col({blank(), blank()}))}, "{3}"},
        {"FREQUENCY", {nums({1}), written(row({err(CellError::NA)}))}, "#N/A"},
        {"FREQUENCY", {written(row({err(CellError::Ref)})), written(row({err(CellError::NA)}))}, "#REF!"},
    });
}

// The hashed mode search and the binary bin search give what the plain scans give.
TEST(StatOrder, FastSearchesMatchTheScans) {
    std::mt19937_64 rng(56);
    for (int round = 0; round < 200; ++round) {
        std::uniform_int_distribution<int> size(0, 60);
        std::uniform_int_distribution<int> value(-8, 8);
        std::vector<double> data(static_cast<std::size_t>(size(rng)));
        for (double& x : data) x = value(rng) * 0.5;
        std::vector<double> bins(static_cast<std::size_t>(size(rng) % 12));
        for (double& b : bins) b = value(rng) * 0.5;
        EXPECT_EQ(show(stats::modes(data)), show(scanned_modes(data))) << "round " << round;
        EXPECT_EQ(counts(stats::frequency(data, bins)), counts(scanned_frequency(data, bins))) << "round " << round;
    }
}

// Long lists go through the radix selection; it must pick what the stable sort
// puts there, -0 before +0 included.
TEST(StatOrder, SelectionOnLongListsMatchesTheSort) {
    std::mt19937_64 rng(7);
    const double pool[] = {-1e300, -3.5, -1, -0.0, 0, 1e-310, 2, 2.5, 1e6, 1e300};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1);
    std::uniform_real_distribution<double> wide(-1e4, 1e4);
    for (std::size_t n : {1500u, 4099u, 20000u}) {
        std::vector<double> list(n);
        for (std::size_t i = 0; i < n; ++i) list[i] = i % 3 == 0 ? wide(rng) : pool[pick(rng)];
        const std::vector<double> s = stats::sorted(list);
        for (std::size_t k : {std::size_t{1}, n / 3, n / 2, n - 1, n}) {
            EXPECT_EQ(show(stats::kth(list, false, static_cast<double>(k))), show(s[k - 1])) << n << " " << k;
            EXPECT_EQ(show(stats::kth(list, true, static_cast<double>(k))), show(s[n - k])) << n << " " << k;
        }
        const double h = 0.37 * static_cast<double>(n - 1);
        const std::size_t i = static_cast<std::size_t>(h);
        EXPECT_EQ(show(stats::percentile_inc(list, 0.37)), show((h - static_cast<double>(i)) * (s[i + 1] - s[i]) + s[i]));
        const double median = n % 2 ? s[n / 2] : (s[n / 2] + s[n / 2 - 1]) * 0.5;
        EXPECT_EQ(show(stats::median(list)), show(median)) << n;
    }
}
