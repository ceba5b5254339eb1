#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/ets/timeline.h"
#include "orlith_functions/fn_spec.h"

namespace orlith_functions::ets {

// The longest fixed season.
inline constexpr std::int64_t MAX_SEASON = 8'760;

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
// Missing steps filled linearly between known ones, flat beyond them, 0 when none is known.
std::vector<double> interpolate(std::span<const std::optional<double>> slots);
// The residuals of the least-squares line through (i, y_i).
std::vector<double> detrend(std::span<const double> y);
// The lag of the highest autocorrelation peak above 2 / sqrt(n), or 0.
std::size_t detect_season(std::span<const double> y);

}  // namespace orlith_functions::ets
