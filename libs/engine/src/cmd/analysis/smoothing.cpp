/*
 * Turns a series of numbers into a forecast column, by moving average or by exponential smoothing,
 * with a second column of standard errors on request. Both tools read the series, check their one
 * setting and fill a Forecasts vector that has one slot per point. A slot left empty means there
 * is no forecast yet. forecast_grid then writes one row per point and shows an empty slot as the
 * NA error.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "cmd/user_message.h"
#include "orlith_engine/cmd/analysis/tools.h"

namespace orlith_engine::cmd::analysis {

using orlith_core::value::CellError;

namespace {

constexpr double DEFAULT_INTERVAL = 3;
constexpr double DEFAULT_DAMPING = 0.3;
// Exponential smoothing's errors always look at three points.
constexpr std::size_t SMOOTHING_WINDOW = 3;

// The root mean square of the misses over the window ending at j.
Value standard_error(std::span<const double> x, const Forecasts& forecasts, std::size_t j, std::size_t window) {
    double sum = 0;
    // The start is unsigned, so the caller must make sure that j + 1 >= window. With a window of 3
    // and j = 4 the loop covers points 2, 3 and 4.
    for (std::size_t k = j + 1 - window; k <= j; ++k) {
        // One point without a forecast voids the whole window. A moving average over 3 points
        // first has a forecast at j = 2, so its first numeric error comes at j = 4.
        if (!forecasts[k]) return Value::error(CellError::NA);
        const double miss = x[k] - *forecasts[k];
        sum += miss * miss;
    }
    const double mean = sum / static_cast<double>(window);
    if (mean == 0) return Value::number(0);
    return report_number(std::sqrt(mean));
}

}  // namespace

Grid forecast_grid(std::span<const double> x, const Forecasts& forecasts, std::size_t window,
                   const nlohmann::json& params) {
    Grid grid;
    const bool errors = flag(params, "standardErrors") && !x.empty();
    for (std::size_t j = 0; j < x.size(); ++j) {
        const auto row = static_cast<std::uint32_t>(j);
        const auto& f = forecasts[j];
        grid.put(row, 0, f ? report_number(*f) : Value::error(CellError::NA));
        if (errors)
            grid.put(row, 1, j + 1 < window ? Value::error(CellError::NA) : standard_error(x, forecasts, j, window));
    }
    return grid;
}

Read<Grid> moving_average(Session& session, const nlohmann::json& params) {
    const auto xs = series(session, params);
    if (!xs) return xs.error();
    const std::vector<double>& x = *xs;
    const double interval = num(params, "interval").value_or(DEFAULT_INTERVAL);
    // The negated comparison also refuses NaN. An empty series fails here for every interval,
    // because the upper limit is then 0.
    if (!(interval >= 1) || interval != std::floor(interval) || interval > static_cast<double>(x.size()))
        return user_message(
            "The interval must be a whole number from 1 to the "
            "number of data points.");
    const auto n = static_cast<std::size_t>(interval);
    Forecasts forecasts(x.size());
    double sum = 0;
    for (std::size_t j = 0; j < x.size(); ++j) {
        sum += x[j];
        // Drops the value that has just left the window, so the sum is never rebuilt. With n = 3
        // and j = 3, x[0] goes and x[1] to x[3] remain.
        if (j >= n) sum -= x[j - n];
        if (j + 1 >= n) forecasts[j] = sum / interval;
    }
    return forecast_grid(x, forecasts, n, params);
}

Read<Grid> exponential_smoothing(Session& session, const nlohmann::json& params) {
    const auto xs = series(session, params);
    if (!xs) return xs.error();
    const std::vector<double>& x = *xs;
    const double d = num(params, "damping").value_or(DEFAULT_DAMPING);
    if (!(d >= 0 && d <= 1)) return user_message("The damping factor must be between 0 and 1.");
    const double smoothing = 1 - d;
    Forecasts forecasts(x.size());
    if (x.size() > 1) forecasts[1] = x[0];
    // Slot 1 is filled whenever this loop runs, so the previous forecast can be dereferenced. With
    // damping 0.3 and a series starting 10, 20, slot 1 is 10 and slot 2 is 20 * 0.7 + 10 * 0.3 =
    // 17.
    for (std::size_t j = 2; j < x.size(); ++j) forecasts[j] = x[j - 1] * smoothing + *forecasts[j - 1] * d;
    return forecast_grid(x, forecasts, SMOOTHING_WINDOW, params);
}

}  // namespace orlith_engine::cmd::analysis
