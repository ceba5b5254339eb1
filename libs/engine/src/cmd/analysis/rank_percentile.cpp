/*
 * Ranks the numbers of each selected variable from largest to smallest and reports their position,
 * value, rank and percentile. Each variable gets its own block of four columns, side by side in
 * one grid. The percentile column is also recorded as percent cells, for the report writer to
 * format.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/analysis/tools.h"
#include "orlith_functions/stat/collect.h"

namespace orlith_engine::cmd::analysis {

namespace {

// Keeps a number tied to its place in the input once sorting has moved it.
struct Point {
    double position = 0;  // counted over blanks too, from 1
    double value = 0;
};

// The share of the other values below, cut (not rounded) to three decimals.
double percent_below(std::size_t below, std::size_t n) {
    // A lone value has no others to compare with and would divide by zero; it gets 100%.
    if (n < 2) return 1;
    // The small term keeps a quotient that lands just under a whole step from losing that step.
    return std::floor(static_cast<double>(below) / static_cast<double>(n - 1) * 1000 + 1e-9) / 1000;
}

// `numbers` must hold exactly the numeric cells of `var`, since its length bounds the reads from
// `points`.
void block(Grid& grid, std::uint32_t col, const Var& var, const std::vector<double>& numbers) {
    const std::array<std::string, 4> header{"Point", var.name, "Rank", "Percent"};
    grid.labels(0, col, header);
    std::vector<Point> points;
    points.reserve(numbers.size());
    for (std::size_t i = 0; i < var.values.size(); ++i)
        if (var.values[i].is_number()) points.push_back({static_cast<double>(i + 1), var.values[i].as_number()});
    // A stable sort leaves equal values in input order.
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.value > b.value; });

    const std::vector<double> sorted = orlith_functions::stat::sorted(numbers);
    const std::size_t n = sorted.size();
    for (std::size_t k = 0; k < n; ++k) {
        const double x = points[k].value;
        // Ties share the better rank. In 10, 20, 20, 30 a 20 has below = 1 and upto = 3, so its
        // rank is 4 - 3 + 1 = 2 and its percentile 1/3, cut to 0.333.
        const auto below = static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), x) - sorted.begin());
        const auto upto = static_cast<std::size_t>(std::upper_bound(sorted.begin(), sorted.end(), x) - sorted.begin());
        const auto row = static_cast<std::uint32_t>(k + 1);
        grid.num(row, col, points[k].position);
        grid.num(row, col + 1, x);
        grid.num(row, col + 2, static_cast<double>(n - upto + 1));
        grid.num(row, col + 3, percent_below(below, n));
        grid.percent.emplace_back(row, col + 3);
    }
}

}  // namespace

Read<Grid> rank_percentile(Session& session, const nlohmann::json& params) {
    const auto vars = range_vars(session, params);
    if (!vars) return vars.error();
    Grid grid;
    std::size_t values = 0;
    for (const Var& var : *vars) values += var.values.size();
    // Four cells per value plus four headings per variable; blanks make this an upper bound.
    grid.reserve(4 * (values + vars->size()));
    grid.percent.reserve(values);
    for (std::size_t j = 0; j < vars->size(); ++j) {
        // Refuses text, booleans and errors; the blanks left are skipped.
        const auto numbers = analysis::numbers((*vars)[j].values, true);
        if (!numbers) return numbers.error();
        block(grid, static_cast<std::uint32_t>(4 * j), (*vars)[j], *numbers);
    }
    return grid;
}

}  // namespace orlith_engine::cmd::analysis
