/*
 * Reads and range-checks the arguments that the financial functions share. Numbers are truncated
 * before the check, a failed read passes its own error on, and a value out of range becomes Num.
 * date_arg gives whole-day serials as integers, and day_arg builds on it for callers that work in
 * doubles.
 */
#include <cmath>

#include "orlith_functions/date.h"
#include "orlith_functions/financial.h"
#include "orlith_functions/util.h"
#include "financial/readers.h"

namespace orlith_functions::financial {

using orlith_core::date::DateSystem;
using orlith_core::value::CellError;

namespace {
constexpr double LAST_SERIAL = 2'958'465.0;  // 31 December 9999
}

ErrorOr<std::int64_t> date_arg(std::span<const Arg> args, std::size_t i, Ctx& ctx) {
    const ErrorOr<double> x = date::date_num(args, i, ctx);
    if (!x) return x.error();
    const double d = std::trunc(x.value());
    // Compared as a double first, so NaN and huge values never reach a cast.
    if (!(d >= 0 && d <= LAST_SERIAL)) return CellError::Num;
    return static_cast<std::int64_t>(d);
}

ErrorOr<double> day_arg(std::span<const Arg> args, std::size_t i, Ctx& ctx) {
    const ErrorOr<std::int64_t> d = date_arg(args, i, ctx);
    if (!d) return d.error();
    return static_cast<double>(d.value());
}

ErrorOr<double> freq_arg(std::span<const Arg> args, std::size_t i) {
    const ErrorOr<double> x = util::num(args, i);
    if (!x) return x.error();
    const double f = std::trunc(x.value());
    // An input of 2.9 reads as 2. Limiting f to 1, 2 and 4 keeps 12 / f a whole number of months
    // for the coupon steps.
    if (!(f == 1 || f == 2 || f == 4)) return CellError::Num;
    return f;
}

ErrorOr<unsigned> basis_arg(std::span<const Arg> args, std::size_t i) {
    const ErrorOr<double> x = util::opt_num(args, i, 0);
    if (!x) return x.error();
    const double b = std::trunc(x.value());
    // NaN fails this test too, so the cast to unsigned sees only 0 to 4.
    if (!(b >= 0 && b <= 4)) return CellError::Num;
    return static_cast<unsigned>(b);
}

ErrorOr<DateTime> ymd(double serial) {
    const std::optional<DateTime> dt = orlith_core::date::datetime_from_serial(DateSystem::D1900, std::trunc(serial));
    if (!dt) return CellError::Num;
    DateTime out = *dt;
    // A day of 0 becomes 1, so that month shifts start from a real calendar day.
    if (out.day == 0) out.day = 1;
    return out;
}

ErrorOr<double> par_arg(std::span<const Arg> args, std::size_t i) {
    using orlith_core::value::Value;
    // An empty cell reached through a reference does not get the 1000; it goes on to the ordinary
    // number read.
    if (i < args.size() && args[i].value.kind() == Value::Kind::Empty && !args[i].from_ref) return 1000.0;
    return util::num(args, i);
}

int month_days(std::int64_t year, int month) noexcept { return date::month_length(year, month); }

}  // namespace orlith_functions::financial
