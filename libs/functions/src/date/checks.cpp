/*
 * Holds the argument checks and serial conversions that the date functions share. Each step takes
 * or returns an ErrorOr, so an error from reading an argument passes unchanged through the range
 * checks to the final Value.
 */
#include <cmath>

#include "date/rows.h"
#include "orlith_core/num.h"
#include "orlith_functions/util.h"

namespace orlith_functions::date {
namespace {

// Up to this magnitude a double holds every integer exactly.
constexpr double MAX_WHOLE = 9007199254740992.0;  // 2^53

}  // namespace

// Gives 0 for a month outside 1 to 12. By the century rule February has 28 days in 1900 and 29 in
// 2000.
int month_length(std::int64_t year, int month) noexcept {
    constexpr int LENGTHS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return month >= 1 && month <= 12 ? LENGTHS[month - 1] : 0;
}

ErrorOr<double> date_num(std::span<const Arg> args, std::size_t i, Ctx& ctx) {
    if (i >= args.size()) return CellError::Value;
    return args[i].value.to_number_in(ctx.date_system());
}

ErrorOr<double> checked_date(ErrorOr<double> x) {
    if (!x) return x.error();
    // Compared as a double first, so NaN and huge values never reach a cast.
    if (!(x.value() >= 0 && x.value() < SERIAL_END)) return CellError::Num;
    return x.value();
}

ErrorOr<std::int64_t> whole_date(ErrorOr<double> x) {
    ErrorOr<double> d = checked_date(x);
    if (!d) return d.error();
    return static_cast<std::int64_t>(std::floor(d.value()));
}

ErrorOr<std::int64_t> whole_number(ErrorOr<double> x) {
    if (!x) return x.error();
    const double v = x.value();
    // The bound keeps the result well inside int64, so callers can take its absolute value without
    // overflow.
    if (!std::isfinite(v) || std::fabs(v) > MAX_WHOLE) return CellError::Num;
    return orlith_core::num::saturating_cast<std::int64_t>(v);
}

int weekday_index(DateSystem system, std::int64_t serial) noexcept {
    // The systems start on different weekdays: serial 1 of the 1900 system gives 0, Sunday, and
    // serial 0 of the 1904 system gives 5, Friday. The second modulo keeps negative serials within
    // 0 to 6.
    const std::int64_t k = system == DateSystem::D1904 ? 1 : 0;
    return static_cast<int>(((serial + 6 - k) % 7 + 7) % 7);
}

ErrorOr<DateTime> parts(DateSystem system, std::int64_t serial) {
    std::optional<DateTime> dt = orlith_core::date::datetime_from_serial(system, static_cast<double>(serial));
    if (!dt) return CellError::Num;
    return *dt;
}

ErrorOr<std::int64_t> serial_of(DateSystem system, std::int64_t year, std::int64_t month, std::int64_t day) {
    std::optional<double> s = orlith_core::date::serial_from_ymd(system, year, month, day);
    if (!s) return CellError::Num;
    return static_cast<std::int64_t>(*s);
}

Value finish_whole(ErrorOr<std::int64_t> r) {
    if (!r) return util::finish(r.error());
    return util::finish(Value::number(static_cast<double>(r.value())));
}

}  // namespace orlith_functions::date
