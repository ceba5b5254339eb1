#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/analysis/grid.h"
#include "orlith_engine/cmd/analysis/inputs.h"
#include "orlith_functions/math/accurate_mean.h"

namespace orlith_engine {
struct Session;
}
namespace orlith_model::sheet {
class Sheet;
}

// The thirteen statistical tools and the builders of their reports.
namespace orlith_engine::cmd::analysis {

using Builder = Read<Grid> (*)(Session& session, const nlohmann::json& params);

struct Tool {
    std::string_view id;
    std::string_view label;
    Builder build = nullptr;
};

// In menu and matching order.
std::span<const Tool> tools();
// ASCII letters and digits only, lower-cased.
std::string norm(std::string_view text);
// The first tool whose identifier, then label, normalises to the text's form.
const Tool* find_tool(std::string_view text);

// Places the report of `tool` on a new sheet or below and right of "output",
// checks its fit and the cells it would cover, and writes it in one edit.
Read<nlohmann::json> write_report(Session& session, const nlohmann::json& params, std::string_view tool, Grid grid);

// The stored cells of the rectangle holding a value or a formula, row by row;
// the rectangle's first cell alone when only a spilled value lies inside.
std::vector<orlith_core::addr::CellRef> occupied(const orlith_model::sheet::Sheet& sheet,
                                                 const orlith_core::addr::RangeRef& rect);

// Pearson's r over the shorter list, each mean over its whole list.
Value correlation(std::span<const double> x, std::span<const double> y);
// The cross sum over the shorter list divided by x's count.
Value covariance_p(std::span<const double> x, std::span<const double> y);
// A variable's numbers with their mean and sum of squared deviations, found once.
struct Centred {
    std::span<const double> xs;
    orlith_functions::math::AccurateMean mean;
    double squares = 0;

    static Centred of(std::span<const double> xs);
};
using PairStat = Value (*)(const Centred& x, const Centred& y);
using DiagonalStat = Value (*)(const Centred& x);
// The lower triangle of `pair` over the variables, `diagonal` of each on the diagonal.
Grid matrix(const std::vector<NamedNumbers>& vars, PairStat pair, DiagonalStat diagonal);
Read<Grid> correlation_matrix(Session& session, const nlohmann::json& params);
Read<Grid> covariance_matrix(Session& session, const nlohmann::json& params);

// A forecast per point; none where the series has no forecast yet.
using Forecasts = std::vector<std::optional<double>>;
// The forecasts, and their standard errors over `window` points when asked.
Grid forecast_grid(std::span<const double> x, const Forecasts& forecasts, std::size_t window,
                   const nlohmann::json& params);
Read<Grid> moving_average(Session& session, const nlohmann::json& params);
Read<Grid> exponential_smoothing(Session& session, const nlohmann::json& params);

// Two samples under "range1" and "range2": the F-test for their variances and
// the t-tests for their means.
Read<Grid> f_test(Session& session, const nlohmann::json& params);
Read<Grid> t_test_equal(Session& session, const nlohmann::json& params);
Read<Grid> t_test_unequal(Session& session, const nlohmann::json& params);
Read<Grid> t_test_paired(Session& session, const nlohmann::json& params);
// Each variable's numbers, largest first, with their rank and percent rank.
Read<Grid> rank_percentile(Session& session, const nlohmann::json& params);
// Each variable's summary statistics, k-th values and confidence half-width.
Read<Grid> descriptive(Session& session, const nlohmann::json& params);
// A least-squares fit; the intercept first in the per-coefficient lists.
struct Fit {
    std::vector<double> coefficients;
    std::vector<double> standard_errors;  // NaN for a forced zero intercept
    std::vector<double> fitted;
    double sse = 0;
    double ssr = 0;
    double df_r = 0;
    double df_e = 0;
    double df_t = 0;
};
// Orthogonal factorisation of the centred data (uncentred when
// `constant_zero`); none when the columns are collinear to rounding, whatever
// their units.
std::optional<Fit> ols(std::span<const double> y, const std::vector<std::vector<double>>& columns,
                       bool constant_zero);
Read<Grid> regression(Session& session, const nlohmann::json& params);
Read<Grid> anova_single(Session& session, const nlohmann::json& params);
Read<Grid> histogram(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::analysis
