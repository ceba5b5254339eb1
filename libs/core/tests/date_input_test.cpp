/*
 * Checks how typed text becomes a date or a time of day. parse_date gives a serial number and the
 * format code that suits the shape typed, filling in a missing year from the clock; parse_time
 * gives a fraction of a day and notes which parts were present. Tests that depend on the current
 * year replace the clock with a ScopedClock, so results do not change with the day they run. Each
 * table lists accepted texts beside near misses that must yield nothing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string_view>

#include "orlith_core/clock.h"
#include "orlith_core/date_input.h"

using namespace orlith_core;
using namespace orlith_core::parse;
using date::DateSystem;
using namespace std::chrono;

namespace {

// Dates without a year fall in 2031 here; no test depends on today's date.
class DateInput : public ::testing::Test {
protected:
    // Being a fixture member, it is set up before each test body and lives until that body has
    // finished.
    date::ScopedClock clock_{sys_days(year(2031) / June / 15)};
};

// Dereferences the optional unchecked, so pass only dates that exist in the 1900 system.
double serial(int y, int m, int d) { return *date::serial_from_ymd(DateSystem::D1900, y, m, d); }

}  // namespace

// With two numbers the reading depends on the second: 1/2 is a day in the current year, 12/2024 a
// month. A number after a month name is a year, so Jan-5 means January 2005 while 5-Jan is a day.
// Years 0 to 29 fall in the 2000s and 30 to 99 in the 1900s. A day out of range is not retried as
// a year: 2/31 gives nothing, not February 1931.
TEST_F(DateInput, ReadsTheDateShapes) {
    struct Case {
        std::string_view text;
        std::optional<double> serial;
        // Follows the shape and not the exact spelling: "5-Jan-2024" and "January 5, 2024" both
        // give d-mmm-yy.
        std::string_view code;
    };
    const Case cases[] = {
        {"2024-01-05", 45296, "yyyy-mm-dd"},
        {"2024/1/5", 45296, "yyyy-mm-dd"},
        {"1/5/2024", 45296, "m/d/yyyy"},
        {"1.5.2024", 45296, "m/d/yyyy"},
        {" 1 / 5 / 2024 ,,", 45296, "m/d/yyyy"},
        {"1-5-24", 45296, "m/d/yyyy"},
        {"1/5/29", serial(2029, 1, 5), "m/d/yyyy"},
        {"1/5/30", serial(1930, 1, 5), "m/d/yyyy"},
        {"1/2/3", serial(2003, 1, 2), "m/d/yyyy"},
        {"2/29/1900", 60, "m/d/yyyy"},
        {"12/31/9999", 2958465, "m/d/yyyy"},
        {"5-Jan-2024", 45296, "d-mmm-yy"},
        {"5-January-24", 45296, "d-mmm-yy"},
        {"1/2", serial(2031, 1, 2), "d-mmm"},
        {"5-Jan", serial(2031, 1, 5), "d-mmm"},
        {"12/2024", serial(2024, 12, 1), "mmm-yy"},
        {"Jan-2024", 45292, "mmm-yy"},
        {"Jan-5", serial(2005, 1, 1), "mmm-yy"},
        {"Sept/99", serial(1999, 9, 1), "mmm-yy"},
        {"Jan-0", serial(2000, 1, 1), "mmm-yy"},
        {"January 5, 2024", 45296, "d-mmm-yy"},
        {"5 January 2024", 45296, "d-mmm-yy"},
        {"Jan 5 24,", 45296, "d-mmm-yy"},
        {"5,Jan,2024", 45296, "d-mmm-yy"},
        // Shapes that match with values out of range, and texts that match none.
        {"1/5/999", std::nullopt, ""},
        {"13/1/2024", std::nullopt, ""},
        {"2/30/2024", std::nullopt, ""},
        {"2024-Jan-05", std::nullopt, ""},
        {"Jan-5-2024", std::nullopt, ""},
        {"2/31", std::nullopt, ""},
        {"12/99", std::nullopt, ""},
        {"Jan. 5, 2024", std::nullopt, ""},
        {"1/1/10000", std::nullopt, ""},
        {"Jan 5", std::nullopt, ""},
        {"5 Jan", std::nullopt, ""},
        {"5 Jan 2024 extra", std::nullopt, ""},
        {"Ma-5", std::nullopt, ""},
        {"1/2/3/4", std::nullopt, ""},
        {"1/5/99999999999999999999", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        auto got = parse_date(c.text, DateSystem::D1900);
        ASSERT_EQ(got.has_value(), c.serial.has_value()) << c.text;
        // The assertion above has shown that both sides agree, so an empty result here is an
        // expected refusal with nothing more to compare.
        if (!got) continue;
        EXPECT_EQ(got->serial, *c.serial) << c.text;
        EXPECT_EQ(got->code, c.code) << c.text;
    }
}

// The 1904 system starts four years later, so dates from 1900 have no serial in it. The same day
// is 1,462 lower: 45296 becomes 43834.
TEST_F(DateInput, TheDateSystemBoundsTheDates) {
    EXPECT_FALSE(parse_date("1/1/1900", DateSystem::D1904));
    EXPECT_FALSE(parse_date("2/29/1900", DateSystem::D1904));
    EXPECT_EQ(parse_date("1/5/2024", DateSystem::D1904)->serial, 43834);
}

// Each clock sits in its own block so that it is gone before the next one is set. The last two
// instants lie on either side of the limit: the final day of 1969 gives the fallback 2026, the
// first of 1970 its own year.
TEST(CurrentYear, ComesFromTheClockWithAFallbackBefore1970) {
    {
        date::ScopedClock clock(sys_days(year(1999) / December / 31) + hours(23));
        EXPECT_EQ(date::current_year(), 1999);
        EXPECT_EQ(parse_date("5-Jan", DateSystem::D1900)->serial, serial(1999, 1, 5));
    }
    {
        date::ScopedClock clock(sys_days(year(1969) / December / 31));
        EXPECT_EQ(date::current_year(), 2026);
    }
    date::ScopedClock clock(sys_days(year(1970) / January / 1));
    EXPECT_EQ(date::current_year(), 1970);
}

// The text must be a prefix of the full English name, in either case. "ma" is too short, and
// "mays" runs past the end of its month.
TEST(MonthFromName, TakesPrefixesOfThreeLettersOrMore) {
    struct Case {
        std::string_view text;
        std::optional<int> month;
    };
    const Case cases[] = {
        {"jan", 1},  {"JANU", 1}, {"January", 1}, {"sep", 9},  {"Sept", 9}, {"september", 9},
        {"mar", 3},  {"may", 5},  {"dec", 12},    {"ma", std::nullopt}, {"mays", std::nullopt},
        {"januaryx", std::nullopt}, {"jan.", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(month_from_name(c.text), c.month) << c.text;
}

TEST(ParseTime, ReadsClockTimesAndDurations) {
    struct Case {
        std::string_view text;
        // In days, so 3 PM is 15 / 24 = 0.625, and a duration may pass 1: 25:00 is 25 / 24.
        std::optional<double> fraction;
        bool seconds;
        // With a marker the hour is held to a 12-hour clock, so 13:00 PM is refused although 13:00
        // alone would lie in range. Without one the hours may run to 9999.
        bool marker;
    };
    const Case cases[] = {
        {"12:30", 12.5 / 24, false, false},
        {"9:05:30", (30 + (5 * 60 + 9 * 3600.0)) / 86400, true, false},
        {"3 PM", 0.625, false, true},
        {"3pm", 0.625, false, true},
        {" 3 p ", 0.625, false, true},
        {"12 AM", 0, false, true},
        {"12:00 pm", 0.5, false, true},
        {"0:30 am", 0.5 / 24, false, true},
        {"25:00", 25.0 / 24, false, false},
        {"9999:59:59", (59 + (59 * 60 + 9999 * 3600.0)) / 86400, true, false},
        {"11:59:59.999 PM", (59.999 + (59 * 60 + 23 * 3600.0)) / 86400, true, true},
        {"1.5:00", 0.0625, false, false},
        {"13:00 PM", std::nullopt, false, false},
        {"7", std::nullopt, false, false},
        {"1:60", std::nullopt, false, false},
        {"1:00:60", std::nullopt, false, false},
        {"-1:00", std::nullopt, false, false},
        {"12 :30", std::nullopt, false, false},
        {"10000:00", std::nullopt, false, false},
        {"inf:00", std::nullopt, false, false},
        {"1:2:3:4", std::nullopt, false, false},
        {"1::2", std::nullopt, false, false},
        {"3 P.M.", std::nullopt, false, false},
        {"pm", std::nullopt, false, false},
        {"nan pm", std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        auto got = parse_time(c.text);
        ASSERT_EQ(got.has_value(), c.fraction.has_value()) << c.text;
        if (!got) continue;
        // The expected sums may round differently from the parser's, so this allows a few units in
        // the last place.
        EXPECT_DOUBLE_EQ(got->fraction, *c.fraction) << c.text;
        EXPECT_EQ(got->has_seconds, c.seconds) << c.text;
        EXPECT_EQ(got->has_marker, c.marker) << c.text;
    }
}

// A result can hold NaN, so a caller cannot take its presence as proof of a usable number.
// Infinity is refused instead, as is NaN before a marker.
TEST(ParseTime, NanPartsReachTheCallerAsNan) {
    for (std::string_view text : {"nan:00", "1:nan", "1:00:NaN"}) {
        auto got = parse_time(text);
        ASSERT_TRUE(got) << text;
        EXPECT_TRUE(std::isnan(got->fraction)) << text;
    }
}
