/*
 * Builds date and time serials from their parts and takes them apart again. A serial's whole part
 * is the day and its fraction the time, so the date parts go through whole_date and the time parts
 * through day_seconds. The row functions at the end only turn these results, or their errors, into
 * a Value.
 */
#include <cmath>

#include "date/rows.h"
#include "orlith_functions/util.h"

// DATE and TIME, the parts of a serial, NOW and TODAY.
namespace orlith_functions::date {
namespace {

constexpr double SECONDS_PER_DAY = 86'400.0;
constexpr std::int64_t MAX_TIME_PART = 32'767;

enum class Part { Year, Month, Day };

ErrorOr<std::int64_t> date_part(std::span<const Arg> args, Ctx& ctx, Part part) {
    ErrorOr<std::int64_t> s = whole_date(date_num(args, 0, ctx));
    if (!s) return s.error();
    ErrorOr<DateTime> dt = parts(ctx.date_system(), s.value());
    if (!dt) return dt.error();
    switch (part) {
        case Part::Year: return dt.value().year;
        case Part::Month: return dt.value().month;
        case Part::Day: return dt.value().day;
    }
    return CellError::Num;
}

// The time of day in whole seconds, rounded half away from zero; midnight is 0.
ErrorOr<std::int64_t> day_seconds(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<double> x = checked_date(date_num(args, 0, ctx));
    if (!x) return x.error();
    // Rounding can reach a full day: 0.999999 gives 86399.91, which rounds to 86400 and so wraps
    // to 0 on the next line.
    const double s = std::round((x.value() - std::floor(x.value())) * SECONDS_PER_DAY);
    return s >= SECONDS_PER_DAY ? 0 : static_cast<std::int64_t>(s);
}

ErrorOr<double> now(Ctx& ctx) {
    double n = ctx.now_serial();
    // now_serial() counts in the 1900 system; the same day has a serial 1462 lower in the 1904
    // system.
    if (ctx.date_system() == DateSystem::D1904) n -= 1462;
    if (!std::isfinite(n)) return CellError::Num;
    return n;
}

ErrorOr<double> date_of(std::span<const Arg> args, Ctx& ctx) {
    std::int64_t ymd[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        ErrorOr<std::int64_t> x = whole_number(util::num(args, i));
        if (!x) return x.error();
        ymd[i] = x.value();
    }
    const std::int64_t year = ymd[0], month = ymd[1], day = ymd[2];
    // Months and days may lie outside the calendar, even below zero, and are left to serial_of to
    // resolve; these limits only bound their size.
    if (year < 0 || year > 9'999 || std::abs(month) > 1'000'000 || std::abs(day) > 100'000'000) {
        return CellError::Num;
    }
    ErrorOr<std::int64_t> s = serial_of(ctx.date_system(), year, month, day);
    if (!s) return s.error();
    return static_cast<double>(s.value());
}

ErrorOr<double> time_of(std::span<const Arg> args) {
    double hms[3];
    for (std::size_t i = 0; i < 3; ++i) {
        ErrorOr<double> x = util::num(args, i);
        if (!x) return x.error();
        hms[i] = std::trunc(x.value());
        // Written as a negated test so that NaN is rejected too. Negative parts pass here, because
        // only the total must not be negative: 1, -30, 0 gives 1800 seconds.
        if (!(hms[i] <= MAX_TIME_PART)) return CellError::Num;
    }
    const double total = hms[0] * 3600 + hms[1] * 60 + hms[2];
    if (total < 0) return CellError::Num;
    // Whole days are dropped: 27 hours are 97200 seconds, which leave 10800, or 0.125.
    return std::fmod(total, SECONDS_PER_DAY) / SECONDS_PER_DAY;
}

}  // namespace

Value date_row(std::span<const Arg> args, Ctx& ctx) { return finish_number(date_of(args, ctx)); }
Value time_row(std::span<const Arg> args, Ctx&) { return finish_number(time_of(args)); }

Value year_row(std::span<const Arg> args, Ctx& ctx) { return finish_whole(date_part(args, ctx, Part::Year)); }
Value month_row(std::span<const Arg> args, Ctx& ctx) { return finish_whole(date_part(args, ctx, Part::Month)); }
Value day_row(std::span<const Arg> args, Ctx& ctx) { return finish_whole(date_part(args, ctx, Part::Day)); }

Value hour_row(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<std::int64_t> s = day_seconds(args, ctx);
    return finish_whole(s ? ErrorOr<std::int64_t>(s.value() / 3600) : s);
}

// Hour, minute and second all start from the same rounded count, so they agree with each other.
// 0.52 is 44928 seconds, which reads as 12, 28 and 48.
Value minute_row(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<std::int64_t> s = day_seconds(args, ctx);
    return finish_whole(s ? ErrorOr<std::int64_t>(s.value() / 60 % 60) : s);
}

Value second_row(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<std::int64_t> s = day_seconds(args, ctx);
    return finish_whole(s ? ErrorOr<std::int64_t>(s.value() % 60) : s);
}

Value now_row(std::span<const Arg>, Ctx& ctx) { return finish_number(now(ctx)); }

// Flooring comes after the shift in now(), so the day is in the context's date system.
Value today_row(std::span<const Arg>, Ctx& ctx) {
    ErrorOr<double> n = now(ctx);
    return finish_number(n ? ErrorOr<double>(std::floor(n.value())) : n);
}

}  // namespace orlith_functions::date
