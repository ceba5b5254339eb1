#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/analysis/tools.h"

namespace orlith_engine::cmd::analysis {

using orlith_core::value::CellError;

namespace {

double mean(std::span<const double> xs) {
    double sum = 0;
    for (const double x : xs) sum += x;
    return sum / static_cast<double>(xs.size());
}

double squares(std::span<const double> xs, double m) {
    double sum = 0;
    for (const double x : xs) sum += (x - m) * (x - m);
    return sum;
}

double cross(std::span<const double> x, double mx, std::span<const double> y, double my) {
    const std::size_t n = std::min(x.size(), y.size());
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += (x[i] - mx) * (y[i] - my);
    return sum;
}

Value one(std::span<const double>) { return Value::number(1); }

Value variance_p(std::span<const double> x) { return covariance_p(x, x); }

Read<Grid> matrix_tool(Session& session, const nlohmann::json& params, PairStat pair,
                       Value (*diagonal)(std::span<const double>)) {
    const auto vars = matrix_vars(session, params);
    if (!vars) return vars.error();
    return matrix(*vars, pair, diagonal);
}

}  // namespace

Value correlation(std::span<const double> x, std::span<const double> y) {
    if (x.empty() || y.empty()) return Value::error(CellError::Div0);
    const double mx = mean(x);
    const double my = mean(y);
    const double product = squares(x, mx) * squares(y, my);
    if (!(product > 0)) return Value::error(CellError::Div0);
    return report_number(cross(x, mx, y, my) / std::sqrt(product));
}

Value covariance_p(std::span<const double> x, std::span<const double> y) {
    if (x.empty()) return Value::error(CellError::Div0);
    const double mx = mean(x);
    const double my = y.empty() ? 0 : mean(y);
    const double c = cross(x, mx, y, my) / static_cast<double>(x.size());
    return std::isfinite(c) ? Value::number(c) : Value::error(CellError::Num);
}

Grid matrix(const std::vector<NamedNumbers>& vars, PairStat pair, Value (*diagonal)(std::span<const double>)) {
    Grid grid;
    for (std::size_t i = 0; i < vars.size(); ++i) {
        const auto at = static_cast<std::uint32_t>(i + 1);
        if (!vars[i].first.empty()) {
            grid.txt(0, at, vars[i].first);
            grid.txt(at, 0, vars[i].first);
        }
        for (std::size_t j = 0; j < i; ++j)
            grid.put(at, static_cast<std::uint32_t>(j + 1), pair(vars[i].second, vars[j].second));
        grid.put(at, at, diagonal(vars[i].second));
    }
    return grid;
}

Read<Grid> correlation_matrix(Session& session, const nlohmann::json& params) {
    return matrix_tool(session, params, correlation, one);
}

Read<Grid> covariance_matrix(Session& session, const nlohmann::json& params) {
    return matrix_tool(session, params, covariance_p, variance_p);
}

}  // namespace orlith_engine::cmd::analysis
