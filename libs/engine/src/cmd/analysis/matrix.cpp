/*
 * Computes correlation and population covariance, either for two lists or as a matrix over all the
 * variables a command selects. Values are first centred into a mean and a sum of squares, and the
 * pair functions work from those forms. Both matrix commands go through one shared path and differ
 * only in the pair and diagonal functions they hand to it.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/analysis/tools.h"

namespace orlith_engine::cmd::analysis {

using orlith_core::value::CellError;

namespace {

// Over the shorter list, one term at a time.
double cross_sum(const Centred& x, const Centred& y) {
    const std::size_t n = std::min(x.xs.size(), y.xs.size());
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += x.mean.deviation(x.xs[i]) * y.mean.deviation(y.xs[i]);
    return sum;
}

Value pearson(const Centred& x, const Centred& y) {
    if (x.xs.empty()) return Value::error(CellError::Div0);
    // The negated test sends a NaN product to Div0 along with a zero one, which is what a constant
    // list gives. For 1, 2, 3 against 2, 4, 6 the squares are 2 and 8 and the cross sum is 4, so
    // the result is 4 / sqrt(16) = 1.
    const double product = x.squares * y.squares;
    if (!(product > 0)) return Value::error(CellError::Div0);
    return report_number(cross_sum(x, y) / std::sqrt(product));
}

Value population_covariance(const Centred& x, const Centred& y) {
    if (x.xs.empty()) return Value::error(CellError::Div0);
    // Divides by the count, not the count less one: 1, 2, 3 against 2, 4, 6 gives 4 / 3.
    const double c = cross_sum(x, y) / static_cast<double>(x.xs.size());
    return std::isfinite(c) ? Value::number(c) : Value::error(CellError::Num);
}

Value one(const Centred&) { return Value::number(1); }

// The cross sum of a variable with itself is its sum of squares, term for term.
Value population_variance(const Centred& x) { return population_covariance(x, x); }

Read<Grid> matrix_tool(Session& session, const nlohmann::json& params, PairStat pair, DiagonalStat diagonal) {
    const auto vars = matrix_vars(session, params);
    if (!vars) return vars.error();
    return matrix(*vars, pair, diagonal);
}

}  // namespace

// The result refers to the caller's numbers through the span, so they must outlive it.
Centred Centred::of(std::span<const double> xs) {
    Centred c{xs, orlith_functions::math::accurate_mean(xs)};
    for (const double x : xs) {
        const double d = c.mean.deviation(x);
        c.squares += d * d;
    }
    return c;
}

Value correlation(std::span<const double> x, std::span<const double> y) {
    return pearson(Centred::of(x), Centred::of(y));
}

Value covariance_p(std::span<const double> x, std::span<const double> y) {
    return population_covariance(Centred::of(x), Centred::of(y));
}

Grid matrix(const std::vector<NamedNumbers>& vars, PairStat pair, DiagonalStat diagonal) {
    // Centring once per variable spares every pair from repeating it.
    std::vector<Centred> centred;
    centred.reserve(vars.size());
    for (const auto& var : vars) centred.push_back(Centred::of(var.second));
    Grid grid;
    for (std::size_t i = 0; i < vars.size(); ++i) {
        // Row 0 and column 0 hold the names, so variable i sits at i + 1.
        const auto at = static_cast<std::uint32_t>(i + 1);
        if (!vars[i].first.empty()) {
            grid.txt(0, at, vars[i].first);
            grid.txt(at, 0, vars[i].first);
        }
        // Both statistics are symmetric, so just the cells left of the diagonal are filled.
        for (std::size_t j = 0; j < i; ++j)
            grid.put(at, static_cast<std::uint32_t>(j + 1), pair(centred[i], centred[j]));
        grid.put(at, at, diagonal(centred[i]));
    }
    return grid;
}

Read<Grid> correlation_matrix(Session& session, const nlohmann::json& params) {
    return matrix_tool(session, params, pearson, one);
}

Read<Grid> covariance_matrix(Session& session, const nlohmann::json& params) {
    return matrix_tool(session, params, population_covariance, population_variance);
}

}  // namespace orlith_engine::cmd::analysis
