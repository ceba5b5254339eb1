#pragma once

#include <cstdint>
#include <span>

#include "orlith_core/date.h"
#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/date.h"
#include "orlith_functions/fn_spec.h"
#include "orlith_functions/util.h"

// The rows of the date family and the checks they share.
namespace orlith_functions::date {

using orlith_core::date::DateTime;
using orlith_core::value::CellError;
using orlith_core::value::Value;

// Serials below this are dates in both systems (1 January 10000 in the 1900 system).
inline constexpr double SERIAL_END = 2'958'466.0;

// A date argument at least 0 and below SERIAL_END, floored; else #NUM!.
ErrorOr<std::int64_t> whole_date(ErrorOr<double> x);
// The same, keeping the time of day.
ErrorOr<double> checked_date(ErrorOr<double> x);
// Finite with a magnitude of at most 2^53, truncated toward zero; else #NUM!.
ErrorOr<std::int64_t> whole_number(ErrorOr<double> x);

// 0 for Sunday to 6 for Saturday.
int weekday_index(DateSystem system, std::int64_t serial) noexcept;
// The calendar parts of a whole serial; #NUM! where it has none.
ErrorOr<DateTime> parts(DateSystem system, std::int64_t serial);
// The serial of a date; #NUM! outside the system.
ErrorOr<std::int64_t> serial_of(DateSystem system, std::int64_t year, std::int64_t month, std::int64_t day);

// A number result through util::finish.
using util::finish_number;
Value finish_whole(ErrorOr<std::int64_t> r);

Value date_row(std::span<const Arg> args, Ctx& ctx);
Value time_row(std::span<const Arg> args, Ctx& ctx);
Value year_row(std::span<const Arg> args, Ctx& ctx);
Value month_row(std::span<const Arg> args, Ctx& ctx);
Value day_row(std::span<const Arg> args, Ctx& ctx);
Value hour_row(std::span<const Arg> args, Ctx& ctx);
Value minute_row(std::span<const Arg> args, Ctx& ctx);
Value second_row(std::span<const Arg> args, Ctx& ctx);
Value now_row(std::span<const Arg> args, Ctx& ctx);
Value today_row(std::span<const Arg> args, Ctx& ctx);
Value weekday_row(std::span<const Arg> args, Ctx& ctx);
Value weeknum_row(std::span<const Arg> args, Ctx& ctx);
Value isoweeknum_row(std::span<const Arg> args, Ctx& ctx);
Value edate_row(std::span<const Arg> args, Ctx& ctx);
Value eomonth_row(std::span<const Arg> args, Ctx& ctx);
Value datedif_row(std::span<const Arg> args, Ctx& ctx);
Value datevalue_row(std::span<const Arg> args, Ctx& ctx);
Value timevalue_row(std::span<const Arg> args, Ctx& ctx);
Value days_row(std::span<const Arg> args, Ctx& ctx);
Value days360_row(std::span<const Arg> args, Ctx& ctx);
Value networkdays_row(std::span<const Arg> args, Ctx& ctx);
Value networkdays_intl_row(std::span<const Arg> args, Ctx& ctx);
Value workday_row(std::span<const Arg> args, Ctx& ctx);
Value workday_intl_row(std::span<const Arg> args, Ctx& ctx);
Value yearfrac_row(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::date
