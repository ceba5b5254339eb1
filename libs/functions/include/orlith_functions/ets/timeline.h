#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "orlith_core/date.h"
#include "orlith_core/value.h"

namespace orlith_functions::ets {

using orlith_core::date::DateSystem;
using orlith_core::value::ErrorOr;

// The most value cells, and the bound on the last step's position.
inline constexpr std::size_t MAX_POINTS = 200'000;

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

// The axis of distinct points in ascending order, or #NUM!.
ErrorOr<Axis> detect_axis(std::span<const double> points, DateSystem date_system);

}  // namespace orlith_functions::ets
