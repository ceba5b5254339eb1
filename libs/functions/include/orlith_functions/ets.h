#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "orlith_core/date.h"
#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// Exponential-smoothing forecasts: a values range on an irregular timeline made
// into a regular series, and an additive (AAA) model fitted to it.
namespace orlith_functions::ets {

using orlith_core::date::DateSystem;
using orlith_core::value::ErrorOr;

// The most value cells, and the bound on the last step's position.
inline constexpr std::size_t MAX_POINTS = 200'000;
inline constexpr std::int64_t MAX_SEASON = 8'760;

// A detected regular timeline: evenly spaced numbers, or serial dates a whole
// number of months apart (all on one day of the month, or all month ends).
struct Axis {
    enum class Kind : std::uint8_t { Numeric, Monthly };
    Kind kind = Kind::Numeric;
    // Numeric: the smallest point and the distance between points.
    double start = 0;
    double step = 1;
    // Monthly: month index = year * 12 + month - 1.
    bool same_day = true;
    std::uint32_t day = 1;
    std::int64_t start_month = 0;
    std::uint64_t months = 1;
    DateSystem date_system = DateSystem::D1900;

    // The steps from the first point to x, fractional between points; none when a
    // monthly axis cannot read x as a date.
    std::optional<double> position(double x) const;
};

struct Timeline {
    Axis axis;
    std::int64_t last = 0;  // the last point's position

    // The timeline of any list of points, or none when no regular one fits.
    static std::optional<Timeline> detect(std::span<const double> points, DateSystem date_system);
    // The point k steps after the last, or none when it cannot be represented.
    std::optional<double> after_last(std::uint32_t k) const;
};

enum class Aggregation : std::uint8_t { Average, Count, CountA, Max, Median, Min, Sum };

struct Options {
    // -1 automatic, 0 none, else the fixed season length.
    std::int64_t seasonality = -1;
    bool complete = true;
    Aggregation aggregation = Aggregation::Average;

    friend bool operator==(const Options&, const Options&) = default;
};

struct Prepared {
    std::vector<double> values;
    Axis axis;
    double step = 0;
    std::size_t season = 0;
};

// The optional arguments at those positions; with `with_seasonality` false the
// season is always detected.
ErrorOr<Options> options(std::span<const Arg> args, bool with_seasonality, std::size_t seasonality_pos,
                         std::size_t completion_pos, std::size_t aggregation_pos);
ErrorOr<Prepared> prepare(std::span<const Arg> args, Ctx& ctx, std::size_t values_pos, std::size_t timeline_pos,
                          const Options& options);
// The axis of distinct points in ascending order, or #NUM!.
ErrorOr<Axis> detect_axis(std::span<const double> points, DateSystem date_system);
// Missing steps filled linearly between known ones, flat beyond them, 0 when none is known.
std::vector<double> interpolate(std::span<const std::optional<double>> slots);
// The residuals of the least-squares line through (i, y_i).
std::vector<double> detrend(std::span<const double> y);
// The lag of the highest autocorrelation peak above 2 / sqrt(n), or 0.
std::size_t detect_season(std::span<const double> y);

struct Fit {
    std::vector<double> seasonal;
    double level = 0;
    double trend = 0;
    double sse = 0;
    std::vector<double> errors;
    double alpha = 0;
    double beta = 0;
    double gamma = 0;
    std::size_t season = 0;
    std::size_t length = 0;
};

// The states the recursion starts from.
struct Initial {
    double level = 0;
    double trend = 0;
    std::vector<double> seasonal;
};

struct Parameters {
    double alpha = 0;
    double beta = 0;
    double gamma = 0;
};

Initial initial_states(std::span<const double> values, std::size_t m);
// The sum of squared one-step errors, +inf when not finite.
double objective(std::span<const double> values, const Initial& initial, const Parameters& parameters);
Fit fit(std::span<const double> values, std::size_t n, std::size_t m);

// The family's descriptors, in table order.
std::span<const FnSpec> specs();

}  // namespace orlith_functions::ets
