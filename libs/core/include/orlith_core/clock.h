#pragma once

#include <chrono>
#include <optional>

namespace orlith_core::date {

// The calendar year, in UTC, of the clock; 2026 when it reads before 1970.
// Dates typed without a year fall in it.
int current_year();

// The local wall-clock time as a serial date and time (days since 1899-12-30):
// the clock's UTC time plus the local offset at that instant. 46302.5 when the
// clock reads before 1970.
double now_serial();

// Pins the clock that current_year() and now_serial() read, and the local offset
// from UTC, on this thread for the guard's lifetime (tests; nothing else should
// need it).
class ScopedClock {
public:
    explicit ScopedClock(std::chrono::system_clock::time_point now,
                         std::chrono::seconds utc_offset = std::chrono::seconds(0));
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

    struct Pin {
        std::chrono::system_clock::time_point now;
        std::chrono::seconds utc_offset;
    };

private:
    std::optional<Pin> previous_;
};

}  // namespace orlith_core::date
