#pragma once

#include <optional>
#include <string_view>

namespace orlith_xlsx::ods {

inline constexpr std::string_view DATE_CODE = "yyyy-mm-dd";
inline constexpr std::string_view DATE_TIME_CODE = "yyyy-mm-dd hh:mm:ss.000";
inline constexpr std::string_view DURATION_CODE = "[h]:mm:ss.000";
inline constexpr std::string_view PERCENT_CODE = "0.00%";

struct DateValue {
    double serial = 0;
    std::string_view code;  // DATE_CODE or DATE_TIME_CODE
};

// "2024-03-01" or "2024-03-01T12:00:00.5" as a 1900-system serial; no time zone.
std::optional<DateValue> parse_date(std::string_view text);
// "-P1DT2H30M5.5S" as days; no years or months.
std::optional<double> parse_duration(std::string_view text);
// Digits with an optional fraction: no sign, no exponent, finite.
std::optional<double> decimal(std::string_view text);
// An office:value: sign, digits with an optional point, an optional exponent; finite.
std::optional<double> number(std::string_view text);

}  // namespace orlith_xlsx::ods
