#pragma once

#include <cstdint>
#include <optional>

namespace orlith_core::date {

// A workbook's date system. The document stores the member's name.
enum class DateSystem : std::uint8_t { D1900, D1904 };

// The parts of a serial date. weekday 0 is Sunday; day 0 only for serial 0 in D1900.
struct DateTime {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t millisecond = 0;
    std::int32_t weekday = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The serial of a date, or none outside the system. Years 0-1899 mean 1900-3799;
// months and days overflow into the next year or month (day 0 is the day before
// the 1st). D1900 keeps the fictitious 29 February 1900 as serial 60.
std::optional<double> serial_from_ymd(DateSystem system, std::int64_t year, std::int64_t month, std::int64_t day);

// Splits a serial into date, time to the millisecond and weekday; none for a
// serial that is negative, not finite or past 31 December 9999.
std::optional<DateTime> datetime_from_serial(DateSystem system, double serial);

// Days of a month (1-12) in a year; February 1900 has 29 days in D1900.
int days_in_month(DateSystem system, std::int64_t year, int month) noexcept;

}  // namespace orlith_core::date
