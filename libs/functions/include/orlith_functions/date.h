#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "orlith_core/date.h"
#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

namespace orlith_functions::date {

using orlith_core::date::DateSystem;
using orlith_core::value::ErrorOr;

// The date and time family's descriptors, in table order.
std::span<const FnSpec> specs();

// Days of a month (1-12) by the Gregorian rule alone: February 1900 has 28.
int month_length(std::int64_t year, int month) noexcept;

// Date argument i as a number; text is read in the context's date system, so a
// typed date means the same day in a 1904 workbook.
ErrorOr<double> date_num(std::span<const Arg> args, std::size_t i, Ctx& ctx);

// A number read from date or time text, with the format code the text implies.
struct ParsedText {
    double number = 0;
    std::string_view code;
};
// The first argument of DATEVALUE or TIMEVALUE read as a date or time text.
ErrorOr<ParsedText> parsed_text(std::span<const Arg> args, Ctx& ctx);

// Whether a 29 February of the years first..last lies from serial lo to hi.
bool feb29_between(DateSystem system, double lo, double hi, std::int64_t first_year, std::int64_t last_year);

// Weekend flags indexed 0 Sunday to 6 Saturday; a set flag is a day off.
using WeekendMask = std::array<bool, 7>;

// The weekend of an .INTL argument; Saturday and Sunday without one.
ErrorOr<WeekendMask> weekend_mask(const Arg* weekend);
// Whole holiday serials, sorted and distinct; text is read in the context's date system.
ErrorOr<std::vector<std::int64_t>> holidays(const Arg* list, Ctx& ctx);

// NETWORKDAYS of arguments 0 and 1 with this weekend and holiday argument.
orlith_core::value::Value networkdays_core(std::span<const Arg> args, Ctx& ctx, const WeekendMask& weekend,
                                           const Arg* holiday_list);
// WORKDAY of arguments 0 and 1 with this weekend and holiday argument.
orlith_core::value::Value workday_core(std::span<const Arg> args, Ctx& ctx, const WeekendMask& weekend,
                                       const Arg* holiday_list);

}  // namespace orlith_functions::date
