#include <cmath>
#include <cstdint>

#include "cf/rules.h"
#include "orlith_core/clock.h"
#include "orlith_core/date.h"

namespace orlith_engine::cf {

using orlith_core::date::DateSystem;

namespace {

// Serial days between the 1900 and the 1904 date systems.
constexpr double D1904_OFFSET = 1462;

// Months since year 0, so that a month moved by one crosses years on its own.
std::int64_t month_index(std::int64_t year, std::int64_t month) { return year * 12 + month - 1; }

}  // namespace

bool in_time_period(std::string_view period, double value, DateSystem system) {
    double today = std::floor(orlith_core::date::now_serial());
    if (system == DateSystem::D1904) today -= D1904_OFFSET;
    const auto now = orlith_core::date::datetime_from_serial(system, today);
    const double week = today - (now ? now->weekday : 0);
    const double d = std::floor(value);

    if (period == "today") return d == today;
    if (period == "yesterday") return d == today - 1;
    if (period == "tomorrow") return d == today + 1;
    if (period == "last7Days") return today - 7 < d && d <= today;
    if (period == "lastWeek") return week - 7 <= d && d < week;
    if (period == "thisWeek") return week <= d && d < week + 7;
    if (period == "nextWeek") return week + 7 <= d && d < week + 14;

    int shift = 0;
    if (period == "lastMonth") {
        shift = -1;
    } else if (period == "nextMonth") {
        shift = 1;
    } else if (period != "thisMonth") {
        return false;
    }
    const auto day = orlith_core::date::datetime_from_serial(system, d);
    if (!day) return false;
    const std::int64_t current = now ? month_index(now->year, now->month) : month_index(2026, 1);
    return month_index(day->year, day->month) == current + shift;
}

}  // namespace orlith_engine::cf
