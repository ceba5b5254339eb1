#pragma once

#include <optional>
#include <string_view>

#include "orlith_core/date.h"

namespace orlith_core::parse {

// A typed time: the day fraction (0.5 is noon; 1 or more is a duration of days),
// whether seconds were given and whether an AM or PM marker was given.
struct ParsedTime {
    double fraction = 0;
    bool has_seconds = false;
    bool has_marker = false;
};

// A typed date: a whole-day serial and the date code the text implies, one of
// "yyyy-mm-dd", "m/d/yyyy", "d-mmm-yy", "d-mmm" and "mmm-yy" (static text).
struct ParsedDate {
    double serial = 0;
    std::string_view code;
};

// "12:30", "9:05:30", "3 PM", "25:00"; surrounding white space is ignored.
// The word nan in a part reads as a NaN fraction; callers must check.
std::optional<ParsedTime> parse_time(std::string_view text);

// Month-first numeric dates ("1/5/2024"), year-first with four digits
// ("2024-01-05"), and dates with English month names ("5-Jan", "January 5, 2024").
// Two-digit years pivot at 30; a date without a year falls in date::current_year().
std::optional<ParsedDate> parse_date(std::string_view text, date::DateSystem system);

// 1-12 for an English month name or a prefix of it of three letters or more, in
// any ASCII case; "may" must be whole.
std::optional<int> month_from_name(std::string_view text);

}  // namespace orlith_core::parse
