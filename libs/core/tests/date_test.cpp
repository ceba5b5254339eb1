/*
 * Checks the conversion between calendar dates and day serials in the 1900 and 1904 systems.
 * serial_from_ymd lets months and days run over into their neighbours, and datetime_from_serial
 * splits a serial into date, time and weekday; the last test feeds one into the other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "orlith_core/date.h"

using namespace orlith_core::date;

namespace {
constexpr auto D1900 = DateSystem::D1900;
constexpr auto D1904 = DateSystem::D1904;
constexpr std::int64_t I64_MIN = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t I64_MAX = std::numeric_limits<std::int64_t>::max();
}  // namespace

// The 1900 system counts a 29 February 1900 that never existed, as serial 60, so 1 March is 61.
// Years below 1900 have 1900 added, which makes year 99 mean 1999. Month 13 of 2024 is January
// 2025, and 30 February 2024 is 1 March.
TEST(SerialFromYmd, CountsDaysInBothSystems) {
    struct Case {
        DateSystem system;
        std::int64_t year, month, day;
        std::optional<double> serial;
    };
    const Case cases[] = {
        {D1900, 1900, 1, 1, 1},
        {D1900, 1900, 2, 28, 59},
        {D1900, 1900, 2, 29, 60},
        {D1900, 1900, 1, 60, 60},
        {D1900, 1900, 3, 0, 60},
        {D1900, 1900, 3, 1, 61},
        {D1900, 1900, 1, 61, 61},
        {D1900, 1900, 1, 0, 0},
        {D1900, 1900, 1, -1, std::nullopt},
        {D1900, 0, 1, 1, 1},
        {D1900, 99, 1, 1, 36161},
        {D1900, 1900, 0, 1, std::nullopt},
        {D1900, 1901, 0, 1, 336},
        {D1900, 2024, 1, 5, 45296},
        {D1900, 2024, 13, 1, 45658},
        {D1900, 2024, -1, 1, 45231},  // November 2023
        {D1900, 2024, 2, 30, 45352},
        {D1900, 2000, 1, 1, 36526},
        {D1900, 9999, 12, 31, 2958465},
        {D1900, 9999, 12, 32, std::nullopt},
        {D1900, 10000, 1, 1, std::nullopt},
        {D1900, -5, 1, 1, std::nullopt},
        {D1904, 1904, 1, 1, 0},
        {D1904, 1904, 1, 0, std::nullopt},
        {D1904, 1903, 12, 31, std::nullopt},
        {D1904, 2000, 1, 1, 35064},
        {D1904, 2024, 1, 5, 43834},
        {D1904, 9999, 12, 31, 2957003},
        // Overflowing arguments give none instead of wrapping.
        {D1900, I64_MAX, I64_MAX, I64_MAX, std::nullopt},
        {D1900, 2024, I64_MIN, 1, std::nullopt},
        {D1900, 2024, 1, I64_MIN, std::nullopt},
        {D1900, 2024, 1, I64_MAX, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(serial_from_ymd(c.system, c.year, c.month, c.day), c.serial) << c.year << "-" << c.month << "-" << c.day;
}

// The last field is the weekday, with 0 for Sunday. The invented leap day shifts the weekdays
// before it: 1 January 1900 was a Monday but reads as 0. From serial 61 on they match the
// calendar.
TEST(DatetimeFromSerial, SplitsDateTimeAndWeekday) {
    struct Case {
        DateSystem system;
        double serial;
        DateTime expected;
    };
    const Case cases[] = {
        {D1900, 0, {1900, 1, 0, 0, 0, 0, 0, 6}},
        {D1900, 1, {1900, 1, 1, 0, 0, 0, 0, 0}},
        {D1900, 59, {1900, 2, 28, 0, 0, 0, 0, 2}},
        {D1900, 60, {1900, 2, 29, 0, 0, 0, 0, 3}},
        {D1900, 61, {1900, 3, 1, 0, 0, 0, 0, 4}},
        {D1900, 45296.75, {2024, 1, 5, 18, 0, 0, 0, 5}},
        {D1900, 45296.4375 + 1.5 / 86400, {2024, 1, 5, 10, 30, 1, 500, 5}},
        {D1900, 0.999999999999, {1900, 1, 1, 0, 0, 0, 0, 0}},  // rounds up into the next day
        {D1900, 2958465.999999999, {10000, 1, 1, 0, 0, 0, 0, 6}},
        {D1904, 0, {1904, 1, 1, 0, 0, 0, 0, 5}},
        {D1904, 1461, {1908, 1, 1, 0, 0, 0, 0, 3}},
    };
    for (const Case& c : cases) {
        auto dt = datetime_from_serial(c.system, c.serial);
        ASSERT_TRUE(dt) << c.serial;
        EXPECT_EQ(*dt, c.expected) << c.serial;
    }
}

TEST(DatetimeFromSerial, RefusesSerialsOutsideTheSystem) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double s : {-1.0, -0.5, 2958466.0, inf, -inf, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(datetime_from_serial(D1900, s)) << s;
    EXPECT_FALSE(datetime_from_serial(D1904, 2957004));
    EXPECT_TRUE(datetime_from_serial(D1904, 2957003));
}

TEST(DatetimeFromSerial, RoundTripsEveryDayOfSerialFromYmd) {
    // Steps of 997 sample nearly 3,000 days across the whole range instead of visiting all of
    // them.
    for (double s = 1; s < 2958466; s += 997) {
        auto dt = datetime_from_serial(D1900, s);
        ASSERT_TRUE(dt);
        EXPECT_EQ(serial_from_ymd(D1900, dt->year, dt->month, dt->day), s);
    }
}
