/*
 * Works out how a set of times is spaced and converts between times and step numbers.
 * detect_axis() first tries a constant numeric step, then whole months anchored on one day of the
 * month or on month ends. Axis::position() maps a time to a possibly fractional step, and
 * Timeline::after_last() goes the other way to produce times beyond the data. Timeline::detect()
 * accepts raw points, whereas detect_axis() expects them ascending and distinct.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

#include "orlith_core/date.h"
#include "orlith_core/num.h"
#include "orlith_functions/ets/timeline.h"

namespace orlith_functions::ets {
namespace {

using orlith_core::value::CellError;
namespace date = orlith_core::date;
namespace num = orlith_core::num;

// Months are numbered continuously so that differences cross year ends: March 2024 is 2024 * 12 +
// 2 = 24290.
std::int64_t month_index(const date::DateTime& dt) { return std::int64_t{dt.year} * 12 + dt.month - 1; }

// Points closer than this to a whole number of steps count as on the axis.
constexpr double STEP_SLACK = 1e-6;

bool evenly_spaced(std::span<const double> points, double e) {
    if (!(e > 0) || !std::isfinite(e)) return false;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // Gaps must be whole multiples of e, not equal to it, so missing steps are allowed: 1, 2,
        // 4 passes with e = 1, while 1, 2, 3.5 fails on a quotient of 1.5.
        const double q = (points[i + 1] - points[i]) / e;
        if (!(std::fabs(q - std::round(q)) <= STEP_SLACK)) return false;
    }
    return true;
}

}  // namespace

ErrorOr<Axis> detect_axis(std::span<const double> points, DateSystem date_system) {
    if (points.size() < 2) return CellError::Num;
    double e = std::numeric_limits<double>::infinity();
    // The smallest gap is the candidate step.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) e = std::min(e, points[i + 1] - points[i]);
    if (evenly_spaced(points, e)) {
        Axis axis;
        axis.start = points[0];
        axis.step = e;
        return axis;
    }

    bool same_day = true;
    bool month_end = true;
    std::optional<date::DateTime> first;
    std::int64_t previous = 0;
    std::uint64_t months = 0;
    for (const double p : points) {
        if (p != std::floor(p)) return CellError::Num;
        const std::optional<date::DateTime> dt = date::datetime_from_serial(date_system, p);
        if (!dt || dt->day == 0) return CellError::Num;
        const std::int64_t index = month_index(*dt);
        if (!first) {
            first = dt;
        } else {
            if (index - previous < 1) return CellError::Num;
            // Starting from 0 works because gcd(0, x) is x. January, April, October gives gaps of
            // 3 and 6, hence a step of 3 months. The test above keeps the gaps positive, so months
            // cannot end up as zero, which position() divides by.
            months = std::gcd(months, static_cast<std::uint64_t>(index - previous));
        }
        previous = index;
        same_day = same_day && dt->day == first->day;
        month_end = month_end && dt->day == date::days_in_month(date_system, dt->year, dt->month);
    }
    if (!same_day && !month_end) return CellError::Num;
    Axis axis;
    axis.kind = Axis::Kind::Monthly;
    // If the dates share a day and are all month ends, such as 30 June, 30 September and 30
    // November, the shared day wins and later steps aim at the 30th.
    axis.same_day = same_day;
    axis.day = static_cast<std::uint32_t>(first->day);
    axis.start_month = month_index(*first);
    axis.months = months;
    axis.date_system = date_system;
    return axis;
}

std::optional<double> Axis::position(double x) const {
    if (kind == Kind::Numeric) return (x - start) / step;
    const double d = std::floor(x);
    const std::optional<date::DateTime> dt = date::datetime_from_serial(date_system, d);
    if (!dt || dt->day == 0) return std::nullopt;
    const double dim = date::days_in_month(date_system, dt->year, dt->month);
    // The anchor day is cut to the length of a short month, so an axis on the 30th expects 28 or
    // 29 February.
    const double anchor = same_day ? std::min(dim, static_cast<double>(day)) : dim;
    const double whole = static_cast<double>(month_index(*dt)) - static_cast<double>(start_month);
    // Days away from the anchor count as a fraction of that month. On a monthly axis starting 1
    // January, 16 March is 2 + 15 / 31, about 2.48; a time of day adds to the fraction.
    return (whole + ((x - d) + (dt->day - anchor)) / dim) / static_cast<double>(months);
}

std::optional<Timeline> Timeline::detect(std::span<const double> points, DateSystem date_system) {
    if (points.empty()) return std::nullopt;
    // NaN has to be ruled out before sorting, because it breaks the ordering std::sort depends on.
    if (!std::all_of(points.begin(), points.end(), [](double p) { return std::isfinite(p); })) return std::nullopt;
    std::vector<double> distinct(points.begin(), points.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const ErrorOr<Axis> axis = detect_axis(distinct, date_system);
    if (!axis) return std::nullopt;
    const std::optional<double> position = axis.value().position(distinct.back());
    if (!position) return std::nullopt;
    const double last = std::round(*position);
    if (!(last >= 0 && last < static_cast<double>(MAX_POINTS))) return std::nullopt;
    const double steps = last + 1;
    // This is the same 30 percent limit on missing steps that prepare() applies, counted here on
    // distinct times.
    if (steps - static_cast<double>(distinct.size()) > steps * 0.3) return std::nullopt;
    return Timeline{axis.value(), static_cast<std::int64_t>(last)};
}

std::optional<double> Timeline::after_last(std::uint32_t k) const {
    // Each integer step is overflow-checked, and a result that does not fit yields no time.
    const std::optional<std::int64_t> c = num::checked_add(last, std::int64_t{k});
    if (!c) return std::nullopt;
    if (axis.kind == Axis::Kind::Numeric) {
        const double x = static_cast<double>(*c) * axis.step + axis.start;
        if (!std::isfinite(x)) return std::nullopt;
        return x;
    }
    if (axis.months > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    const std::optional<std::int64_t> scaled = num::checked_mul(*c, static_cast<std::int64_t>(axis.months));
    if (!scaled) return std::nullopt;
    const std::optional<std::int64_t> m = num::checked_add(*scaled, axis.start_month);
    if (!m) return std::nullopt;
    // Division truncates toward zero, so a negative remainder is moved into 0..11 and the year
    // lowered. For November 2023 (24286) with last = 2 and k = 1, index 24289 gives year 2024 and
    // month0 1, February.
    std::int64_t year = *m / 12;
    std::int64_t month0 = *m % 12;
    if (month0 < 0) {
        month0 += 12;
        --year;
    }
    if (year < 1900 || year > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    const int month = static_cast<int>(month0) + 1;
    const std::int64_t dim = date::days_in_month(axis.date_system, year, month);
    // The day is cut to the month's length as in position(), so an axis on the 30th gives 29
    // February 2024.
    const std::int64_t d = axis.same_day ? std::min<std::int64_t>(axis.day, dim) : dim;
    return date::serial_from_ymd(axis.date_system, year, month, d);
}

}  // namespace orlith_functions::ets
