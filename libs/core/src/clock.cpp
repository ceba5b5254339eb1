/*
 * Supplies the current year and the current date serial, from the system clock or from a time
 * pinned for the current thread. Both readers go through clock_now, so a pin affects them alike.
 */
#include "orlith_core/clock.h"

#include <ctime>

namespace orlith_core::date {
namespace {

thread_local std::optional<ScopedClock::Pin> pinned;

constexpr int YEAR_BEFORE_1970 = 2026;
// Lies 20733.5 days after SERIAL_OF_EPOCH, which falls in the year of YEAR_BEFORE_1970; change the
// two together.
constexpr double SERIAL_BEFORE_1970 = 46302.5;
// The serial of 1970-01-01 00:00.
constexpr double SERIAL_OF_EPOCH = 25569;
constexpr double MS_PER_DAY = 86'400'000;

std::chrono::system_clock::time_point clock_now() { return pinned ? pinned->now : std::chrono::system_clock::now(); }

// The C library's offset of local time from UTC at that instant, daylight saving included.
std::chrono::seconds local_offset(std::chrono::system_clock::time_point now) {
    if (pinned) return pinned->utc_offset;
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace

int current_year() {
    using namespace std::chrono;
    const system_clock::time_point now = clock_now();
    const auto days = floor<std::chrono::days>(now);
    if (days < sys_days(year(1970) / January / 1)) return YEAR_BEFORE_1970;
    return static_cast<int>(year_month_day(days).year());
}

double now_serial() {
    using namespace std::chrono;
    const system_clock::time_point now = clock_now();
    if (now < system_clock::time_point{}) return SERIAL_BEFORE_1970;
    const duration<double, std::milli> ms = now.time_since_epoch() + local_offset(now);
    // Noon on 2 January 1970 local time is 1.5 days, giving 25570.5.
    return ms.count() / MS_PER_DAY + SERIAL_OF_EPOCH;
}

// Saves the pin it replaces, so scopes can nest; they must end in reverse order, on the thread
// that made them.
ScopedClock::ScopedClock(std::chrono::system_clock::time_point now, std::chrono::seconds utc_offset)
    : previous_(pinned) {
    pinned = Pin{now, utc_offset};
}

ScopedClock::~ScopedClock() { pinned = previous_; }

}  // namespace orlith_core::date
