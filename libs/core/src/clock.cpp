#include "orlith_core/clock.h"

namespace orlith_core::date {
namespace {

thread_local std::optional<std::chrono::system_clock::time_point> pinned_now;

constexpr int YEAR_BEFORE_1970 = 2026;

}  // namespace

int current_year() {
    using namespace std::chrono;
    const system_clock::time_point now = pinned_now ? *pinned_now : system_clock::now();
    const auto days = floor<std::chrono::days>(now);
    if (days < sys_days(year(1970) / January / 1)) return YEAR_BEFORE_1970;
    return static_cast<int>(year_month_day(days).year());
}

ScopedClock::ScopedClock(std::chrono::system_clock::time_point now) : previous_(pinned_now) { pinned_now = now; }

ScopedClock::~ScopedClock() { pinned_now = previous_; }

}  // namespace orlith_core::date
