/*
 * Runs a linear regression of one Y column on up to 16 X columns and lays the result out as a
 * report grid. The inputs are read and checked first, then fitted by `ols`, and the fit feeds the
 * summary, ANOVA and coefficient tables, which sit at fixed rows. The optional residual and
 * probability tables start below the coefficients, at a row that depends on the number of X
 * variables. Undefined statistics in the summary become error cells instead of failing the whole
 * command.
 */
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/user_message.h"
#include "orlith_engine/cmd/analysis/tools.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_functions/stat/collect.h"

namespace orlith_engine::cmd::analysis {

using orlith_core::value::CellError;

namespace {

constexpr std::size_t MAX_X_COLUMNS = 16;
constexpr double DEFAULT_CONFIDENCE = 95;
// First row of coefficients, counted from 0; their headings take the row above.
constexpr std::uint32_t COEFFICIENT_ROW = 16;

Value div0() { return Value::error(CellError::Div0); }

// Non-finite values read as a division by zero in the summary cells.
Value or_div0(double x) { return std::isfinite(x) ? report_number(x) : div0(); }

// A T.INV.2T answer that is no number spoils the bounds it scales.
double t_quantile(double alpha, double df) {
    const Value t = callf("T.INV.2T", std::array{alpha, df});
    return t.is_number() ? t.as_number() : std::nan("");
}

// One decimal is kept, so 95 reads "95.0%" and its headings differ from the fixed "Lower 95%" and
// "Upper 95%".
std::string level_text(double level) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.1f%%", level);
    return text.data();
}

// The variables with their names, next to the same data as plain numbers. `xs` and `x_numbers` run
// in the same order, which ties each slope to its name.
struct Inputs {
    Var y;
    std::vector<Var> xs;
    std::vector<double> y_numbers;
    std::vector<std::vector<double>> x_numbers;
};

Read<Inputs> read_inputs(const Session& session, const nlohmann::json& params) {
    const bool labels = flag(params, "labels");
    const auto y_range = input_range(session, params, {"inputY", "y"});
    if (!y_range) return y_range.error();
    const auto x_range = input_range(session, params, {"inputX", "x"});
    if (!x_range) return x_range.error();
    const auto& yr = y_range->range;
    const auto& xr = x_range->range;
    // Range ends are inclusive, so equal start and end columns mean one column, and equal
    // differences mean equal row counts.
    if (yr.end.col != yr.start.col) return user_message("Input Y range must be a single column.");
    if (yr.end.row - yr.start.row != xr.end.row - xr.start.row)
        return user_message("Input Y range and input X range must have the same number of rows.");
    // Widened before the + 1, so the count is worked out in std::size_t.
    if (std::size_t{xr.end.col} - xr.start.col + 1 > MAX_X_COLUMNS)
        return user_message("Input X range must have " + std::to_string(MAX_X_COLUMNS) + " columns or fewer.");

    // The callback supplies a default name, here "Y"; for X columns it counts from 1, as in "X
    // Variable 1".
    auto ys = variables(session, y_range->sheet, yr, false, labels, [](std::size_t) { return std::string("Y"); });
    if (!ys) return ys.error();
    if (ys->empty()) return bad(ANALYSIS_ID, "empty input Y range");
    auto xs = variables(session, x_range->sheet, xr, false, labels,
                        [](std::size_t i) { return "X Variable " + std::to_string(i + 1); });
    if (!xs) return xs.error();
    Inputs in{std::move(ys->front()), std::move(xs).value(), {}, {}};
    // Rows are paired by index in the fit, so a skipped blank would shift the values after it
    // against the other columns. Hence false here, where rank_percentile passes true.
    auto y_numbers = numbers(in.y.values, false);
    if (!y_numbers) return y_numbers.error();
    in.y_numbers = std::move(y_numbers).value();
    for (const Var& x : in.xs) {
        auto column = numbers(x.values, false);
        if (!column) return column.error();
        in.x_numbers.push_back(std::move(column).value());
    }
    return in;
}

void summary_rows(Grid& grid, const Fit& fit, std::size_t n) {
    const double sst = fit.ssr + fit.sse;
    // With no variation in y there is nothing to explain, and the NaN turns into Div0 in the
    // cells. For ssr = 80, sse = 20, df_r = 1 and df_e = 8, R square is 0.8, mse 2.5, F 80 / 2.5 =
    // 32 and adjusted R square 1 - 2.5 / (100 / 9) = 0.775.
    const double r2 = sst > 0 ? fit.ssr / sst : std::nan("");
    const double mse = fit.sse / fit.df_e;
    const double msr = fit.ssr / fit.df_r;
    const double f = msr / mse;

    grid.txt(0, 0, "SUMMARY OUTPUT");
    grid.txt(2, 0, "Regression Statistics");
    grid.txt(3, 0, "Multiple R");
    // The explicit zero also turns a negative zero into a plain 0; an R square below zero has no
    // root and shows Div0.
    grid.put(3, 1, or_div0(r2 == 0 ? 0 : std::sqrt(r2)));
    grid.txt(4, 0, "R Square");
    grid.put(4, 1, or_div0(r2));
    grid.txt(5, 0, "Adjusted R Square");
    grid.put(5, 1, or_div0(1 - mse / (sst / fit.df_t)));
    grid.txt(6, 0, "Standard Error");
    grid.put(6, 1, or_div0(std::sqrt(mse)));
    grid.txt(7, 0, "Observations");
    grid.num(7, 1, static_cast<double>(n));

    grid.txt(9, 0, "ANOVA");
    static const std::array<std::string, 5> HEADS{"df", "SS", "MS", "F", "Significance F"};
    grid.labels(10, 1, HEADS);
    grid.txt(11, 0, "Regression");
    grid.num(11, 1, fit.df_r);
    grid.num(11, 2, fit.ssr);
    grid.num(11, 3, msr);
    // An exact fit has mse = 0 and no finite F, so F.DIST.RT is not called and both cells show
    // Div0.
    const bool has_f = std::isfinite(f);
    grid.put(11, 4, has_f ? report_number(f) : div0());
    grid.put(11, 5, has_f ? callf("F.DIST.RT", std::array{f, fit.df_r, fit.df_e}) : div0());
    grid.txt(12, 0, "Residual");
    grid.num(12, 1, fit.df_e);
    grid.num(12, 2, fit.sse);
    grid.num(12, 3, mse);
    grid.txt(13, 0, "Total");
    grid.num(13, 1, fit.df_t);
    grid.num(13, 2, sst);
}

// Writes one row per coefficient, the intercept first, with its t test and two confidence
// intervals: a fixed 95% one and one at the requested level.
void coefficient_rows(Grid& grid, const Fit& fit, const Inputs& in, bool constant_zero, double level) {
    const std::array<std::string, 8> heads{"Coefficients",       "Standard Error", "t Stat",
                                           "P-value",            "Lower 95%",      "Upper 95%",
                                           "Lower " + level_text(level), "Upper " + level_text(level)};
    grid.labels(COEFFICIENT_ROW - 1, 1, heads);
    const double t95 = t_quantile(0.05, fit.df_e);
    // A level of 90 gives alpha 0.1, split over both tails. At the default 95 the two intervals
    // agree up to rounding.
    const double t_level = t_quantile(1 - level / 100, fit.df_e);
    for (std::size_t j = 0; j < fit.coefficients.size(); ++j) {
        const auto row = static_cast<std::uint32_t>(COEFFICIENT_ROW + j);
        // Coefficient 0 is the intercept, so slope j belongs to X variable j - 1.
        grid.txt(row, 0, j == 0 ? std::string("Intercept") : in.xs[j - 1].name);
        const double b = fit.coefficients[j];
        grid.num(row, 1, b);
        // An intercept held at zero was not estimated: its coefficient is still shown, and the
        // seven statistics after it read NA.
        if (j == 0 && constant_zero) {
            for (std::uint32_t col = 2; col <= 8; ++col) grid.put(row, col, Value::error(CellError::NA));
            continue;
        }
        const double se = fit.standard_errors[j];
        const double t = b / se;
        grid.put(row, 2, or_div0(se));
        grid.put(row, 3, or_div0(t));
        grid.put(row, 4, std::isfinite(t) ? callf("T.DIST.2T", std::array{std::abs(t), fit.df_e}) : div0());
        grid.num(row, 5, b - t95 * se);
        grid.num(row, 6, b + t95 * se);
        grid.num(row, 7, b - t_level * se);
        grid.num(row, 8, b + t_level * se);
    }
}

void residual_rows(Grid& grid, const Fit& fit, const Inputs& in, std::uint32_t top, bool standardized) {
    const std::vector<double>& y = in.y_numbers;
    grid.txt(top, 0, "RESIDUAL OUTPUT");
    std::vector<std::string> heads{"Observation", "Predicted " + in.y.name, "Residuals"};
    if (standardized) heads.emplace_back("Standard Residuals");
    grid.labels(top + 2, 0, heads);
    // Divides by n - 1, not by df_e, so this scale differs from the summary's Standard Error
    // whenever df_e is not n - 1.
    const double scale_squared = fit.sse / static_cast<double>(y.size() - 1);
    const double scale = std::sqrt(scale_squared);
    for (std::size_t i = 0; i < y.size(); ++i) {
        const auto row = static_cast<std::uint32_t>(top + 3 + i);
        const double e = y[i] - fit.fitted[i];
        grid.num(row, 0, static_cast<double>(i + 1));
        grid.num(row, 1, fit.fitted[i]);
        grid.num(row, 2, e);
        if (!standardized) continue;
        // An exact fit leaves a scale of zero, which has to become Div0 before the division.
        const bool defined = scale_squared != 0 && std::isfinite(scale) && std::isfinite(e);
        grid.put(row, 3, defined ? report_number(e / scale) : div0());
    }
}

// Pairs the sorted y values with evenly spaced percentiles, the data of a normal probability plot.
void probability_rows(Grid& grid, const Inputs& in, std::uint32_t top, std::uint32_t col) {
    const std::vector<double> sorted = orlith_functions::stat::sorted(in.y_numbers);
    const auto n = static_cast<double>(sorted.size());
    grid.txt(top, col, "PROBABILITY OUTPUT");
    grid.txt(top + 2, col, "Percentile");
    grid.txt(top + 2, col + 1, in.y.name);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const auto row = static_cast<std::uint32_t>(top + 3 + i);
        // Each value takes the middle of its share of 100: with n = 4 the percentiles are 12.5,
        // 37.5, 62.5 and 87.5.
        grid.num(row, col, 100 * (static_cast<double>(i) + 0.5) / n);
        grid.num(row, col + 1, sorted[i]);
    }
}

}  // namespace

Read<Grid> regression(Session& session, const nlohmann::json& params) {
    const auto in = read_inputs(session, params);
    if (!in) return in.error();
    const bool constant_zero = flag(params, "constantZero");
    const std::size_t n = in->y_numbers.size();
    const std::size_t k = in->xs.size();
    // Leaves at least one residual degree of freedom, which `ols` divides by. Two X variables need
    // 4 observations, or 3 when the intercept is held at zero.
    if (constant_zero ? n <= k : n <= k + 1) return user_message("Too few observations for this many X variables.");
    const auto fit = ols(in->y_numbers, in->x_numbers, constant_zero);
    if (!fit) return user_message("The X variables are collinear; the regression can't be computed.");
    double level = num(params, "confidence").value_or(DEFAULT_CONFIDENCE);
    // A fraction is taken as a share, so 0.9 means 90; exactly 1 stays 1 percent.
    if (level > 0 && level < 1) level *= 100;
    // Written as a negation so that NaN is refused too.
    if (!(level > 0 && level < 100))
        return bad(ANALYSIS_ID, "the confidence level must be between 0 and 100");

    Grid grid;
    summary_rows(grid, *fit, n);
    coefficient_rows(grid, *fit, *in, constant_zero, level);
    const bool standardized = flag(params, "standardizedResiduals");
    const bool residuals = standardized || flag(params, "residuals");
    // Coefficients end at row 16 + k, so three blank rows separate them from the optional tables.
    const auto top = static_cast<std::uint32_t>(k + 20);
    if (residuals) residual_rows(grid, *fit, *in, top, standardized);
    // The probability table stands one blank column right of the residual table, which is four
    // columns wide with standard residuals and three without. With no residual table it starts at
    // column 0.
    if (flag(params, "normalProbability")) probability_rows(grid, *in, top, standardized ? 5 : residuals ? 4 : 0);
    return grid;
}

}  // namespace orlith_engine::cmd::analysis
