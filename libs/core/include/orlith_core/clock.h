#pragma once

#include <chrono>
#include <optional>

namespace orlith_core::date {

// The calendar year, in UTC, of the clock; 2026 when it reads before 1970.
// Dates typed without a year fall in it.
int current_year();

// Pins the clock that current_year() reads to a fixed time on this thread for
// the guard's lifetime (tests; nothing else should need it).
class ScopedClock {
public:
    explicit ScopedClock(std::chrono::system_clock::time_point now);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    std::optional<std::chrono::system_clock::time_point> previous_;
};

}  // namespace orlith_core::date
