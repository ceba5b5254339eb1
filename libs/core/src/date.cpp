/*
 * Converts between calendar dates and spreadsheet serial numbers in the 1900 and 1904 date
 * systems. Both directions go through a count of days since 1970-01-01, shifted by the epoch of
 * the chosen system. The 1900 system also counts a 29 February 1900 that never existed, so serials
 * up to 60 need special handling both ways. Input outside the supported range gives nullopt.
 */
#include "orlith_core/date.h"

#include <cmath>

#include "orlith_core/num.h"

namespace orlith_core::date {
namespace {

constexpr double D1900_LIMIT = 2'958'466;  // 1 January 10000
// 1462 less than D1900_LIMIT, the number of days between the two epochs.
constexpr double D1904_LIMIT = 2'957'004;

// Days since 1970-01-01 of a proleptic Gregorian date; the year must be modest
// (callers check 1900-9999 first), month 1-12.
constexpr std::int64_t days_from_civil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before. 1970-01-01 becomes day 306 of year 1969, and the sum comes to 719468 -
    // 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

constexpr Civil civil_from_days(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so 10 and 11 are January and February of the next calendar
    // year.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

// With this epoch, serial 61 is 1 March 1900; earlier dates need a correction of one day.
constexpr std::int64_t D1900_EPOCH = days_from_civil(1899, 12, 30);
constexpr std::int64_t D1904_EPOCH = days_from_civil(1904, 1, 1);

bool is_leap(std::int64_t y) noexcept { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

int days_in_month(DateSystem system, std::int64_t year, int month) noexcept {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && (is_leap(year) || (year == 1900 && system == DateSystem::D1900))) return 29;
    return DAYS[month - 1];
}

std::optional<double> serial_from_ymd(DateSystem system, std::int64_t year, std::int64_t month, std::int64_t day) {
    // Short years count from 1900: 26 means 1926, and 1899 means 3799.
    if (year >= 0 && year <= 1899) year += 1900;
    auto m0 = num::checked_sub<std::int64_t>(month, 1);
    if (!m0) return std::nullopt;
    std::int64_t carry = *m0 / 12;
    std::int64_t m = *m0 % 12;
    // C++ division truncates toward zero, so month 0 gives remainder -1; the fix makes it December
    // of the year before. Month 14 of 2023 becomes February 2024.
    if (m < 0) {
        m += 12;
        carry -= 1;
    }
    auto y = num::checked_add(year, carry);
    if (!y) return std::nullopt;
    ++m;
    const std::int64_t first_year = system == DateSystem::D1900 ? 1900 : 1904;
    if (*y < first_year || *y > 9999) return std::nullopt;

    auto offset = num::checked_sub<std::int64_t>(day, 1);
    if (!offset) return std::nullopt;
    // The day is added as an offset from the first, so it may leave the month: day 0 is the last
    // day of the month before.
    auto n = num::checked_add(days_from_civil(*y, m, 1), *offset);
    if (!n) return std::nullopt;

    std::optional<std::int64_t> serial;
    double limit;
    if (system == DateSystem::D1900) {
        serial = num::checked_sub(*n, D1900_EPOCH);
        // The fictitious 29 February 1900 shifts every earlier serial down by one;
        // the month as given decides, not the date the day count reaches.
        if (serial && *y == 1900 && m <= 2) --*serial;
        limit = D1900_LIMIT;
    } else {
        serial = num::checked_sub(*n, D1904_EPOCH);
        limit = D1904_LIMIT;
    }
    // Checked again because the day offset can pass the end of 9999 or fall before the epoch.
    if (!serial || *serial < 0 || static_cast<double>(*serial) >= limit) return std::nullopt;
    return static_cast<double>(*serial);
}

std::optional<DateTime> datetime_from_serial(DateSystem system, double serial) {
    const double limit = system == DateSystem::D1900 ? D1900_LIMIT : D1904_LIMIT;
    if (!std::isfinite(serial) || serial < 0 || serial >= limit) return std::nullopt;

    double whole = std::floor(serial);
    auto days = static_cast<std::int64_t>(whole);
    auto ms = static_cast<std::int64_t>(std::round((serial - whole) * 86'400'000.0));
    // Rounding can fill the day: 1.999999999999 rounds to 86,400,000 ms and becomes midnight of
    // day 2.
    if (ms >= 86'400'000) {
        ms -= 86'400'000;
        ++days;
    }

    DateTime dt;
    Civil civil;
    if (system == DateSystem::D1900) {
        // 0 is Sunday. The count runs unbroken through the fictitious day 60.
        dt.weekday = static_cast<std::int32_t>((days + 6) % 7);
        // Serial 0 has no real date and is given as day 0 of January 1900.
        if (days == 0) civil = {1900, 1, 0};
        else if (days == 60) civil = {1900, 2, 29};
        else if (days < 60) civil = civil_from_days(D1900_EPOCH + days + 1);
        else civil = civil_from_days(D1900_EPOCH + days);
    } else {
        dt.weekday = static_cast<std::int32_t>((days + 5) % 7);
        civil = civil_from_days(D1904_EPOCH + days);
    }
    dt.year = static_cast<std::int32_t>(civil.year);
    dt.month = civil.month;
    dt.day = civil.day;
    dt.hour = static_cast<std::int32_t>(ms / 3'600'000);
    dt.minute = static_cast<std::int32_t>(ms / 60'000 % 60);
    dt.second = static_cast<std::int32_t>(ms / 1'000 % 60);
    dt.millisecond = static_cast<std::int32_t>(ms % 1'000);
    return dt;
}

}  // namespace orlith_core::date
