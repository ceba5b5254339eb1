/*
 * Numbers the day within a week and the week within a year. Both rest on weekday_index, where
 * Sunday is 0, and on week_start, which turns a return type into the first day of the week. ISO
 * weeks take their own path through iso_week, shared by ISOWEEKNUM and WEEKNUM's type 21.
 */
#include <cmath>

#include "date/rows.h"
#include "orlith_functions/util.h"

// WEEKDAY, WEEKNUM and ISOWEEKNUM.
namespace orlith_functions::date {
namespace {

constexpr int MONDAY = 1;
constexpr std::int64_t ISO_TYPE = 21;

// The weekday index (0 Sunday) a return type starts its week on; none for a type
// WEEKDAY and WEEKNUM do not know.
std::optional<int> week_start(std::int64_t type) {
    if (type == 1 || type == 17) return 0;
    if (type == 2 || type == 11) return MONDAY;
    // Types 12 to 16 run from Tuesday to Saturday, so 13 gives 3, Wednesday.
    if (type >= 12 && type <= 16) return static_cast<int>(type - 10);
    return std::nullopt;
}

// Rounds down for negative spans too: -3 days give -1, where integer division would give 0.
std::int64_t floor_weeks(std::int64_t days) { return static_cast<std::int64_t>(std::floor(days / 7.0)); }

ErrorOr<std::int64_t> iso_week(DateSystem system, std::int64_t s) {
    // The Thursday of a week decides its ISO year. For Sunday 1 January 2023 it is 29 December
    // 2022, 362 days after 1 January, so the week is 51 + 1 = 52.
    const std::int64_t thursday = s - (weekday_index(system, s) + 6) % 7 + 3;
    std::int64_t year = 1900;
    if (thursday > 0) {
        ErrorOr<DateTime> dt = parts(system, thursday);
        if (!dt) return dt.error();
        year = dt.value().year;
    }
    ErrorOr<std::int64_t> jan1 = serial_of(system, year, 1, 1);
    if (!jan1) return jan1.error();
    return floor_weeks(thursday - jan1.value()) + 1;
}

ErrorOr<std::int64_t> weekday(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<std::int64_t> s = whole_date(date_num(args, 0, ctx));
    if (!s) return s.error();
    ErrorOr<std::int64_t> type = whole_number(util::opt_num(args, 1, 1));
    if (!type) return type.error();
    const int d = weekday_index(ctx.date_system(), s.value());
    // Type 3 counts from 0 on Monday, unlike the others, which count from 1.
    if (type.value() == 3) return (d + 6) % 7;
    std::optional<int> first = week_start(type.value());
    if (!first) return CellError::Num;
    return (d - *first + 7) % 7 + 1;
}

ErrorOr<std::int64_t> weeknum(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<std::int64_t> s = whole_date(date_num(args, 0, ctx));
    if (!s) return s.error();
    ErrorOr<std::int64_t> type = whole_number(util::opt_num(args, 1, 1));
    if (!type) return type.error();
    const DateSystem system = ctx.date_system();
    // Must come before week_start, which has no answer for this type.
    if (type.value() == ISO_TYPE) return iso_week(system, s.value());
    std::optional<int> first = week_start(type.value());
    if (!first) return CellError::Num;
    ErrorOr<DateTime> dt = parts(system, s.value());
    if (!dt) return dt.error();
    ErrorOr<std::int64_t> jan1 = serial_of(system, dt.value().year, 1, 1);
    if (!jan1) return jan1.error();
    // The days by which 1 January follows the start of its week. In 2023 it is a Sunday, so with
    // Monday weeks this is 6, and 2 January falls in week 2.
    const std::int64_t off = (weekday_index(system, jan1.value()) - *first + 7) % 7;
    return floor_weeks(s.value() - jan1.value() + off) + 1;
}

ErrorOr<std::int64_t> isoweeknum(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<std::int64_t> s = whole_date(date_num(args, 0, ctx));
    if (!s) return s.error();
    return iso_week(ctx.date_system(), s.value());
}

}  // namespace

Value weekday_row(std::span<const Arg> args, Ctx& ctx) { return finish_whole(weekday(args, ctx)); }
Value weeknum_row(std::span<const Arg> args, Ctx& ctx) { return finish_whole(weeknum(args, ctx)); }
Value isoweeknum_row(std::span<const Arg> args, Ctx& ctx) { return finish_whole(isoweeknum(args, ctx)); }

}  // namespace orlith_functions::date
