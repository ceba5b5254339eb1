/*
 * Counts the working days between two dates, or finds the date a number of working days away. The
 * row functions pick the weekend mask and the holiday argument, then hand over to a core that
 * computes on whole serials and passes the outcome to finish_whole. Holidays are reduced to
 * sorted, distinct working days before any counting, because both calculations first ignore
 * holidays and then correct for them. That correction is a subtraction when counting and extra
 * steps when moving.
 */
#include <algorithm>
#include <cmath>

#include "date/rows.h"
#include "orlith_functions/util.h"

// NETWORKDAYS, WORKDAY and their .INTL forms. Whole weeks are jumped at once and
// holidays counted by binary search, so no loop runs over the days of a span.
namespace orlith_functions::date {
namespace {

// True marks a day off. Index 0 is Sunday and index 6 is Saturday.
constexpr WeekendMask SATURDAY_SUNDAY = {true, false, false, false, false, false, true};
constexpr double MAX_WORKDAYS = 10'000'000;
constexpr std::int64_t LAST_SERIAL = 2'958'465;

ErrorOr<WeekendMask> mask_text(std::string_view text) {
    if (text.size() != 7) return CellError::Value;
    WeekendMask mask{};
    for (std::size_t i = 0; i < 7; ++i) {
        if (text[i] != '0' && text[i] != '1') return CellError::Value;
        // For "0000011" the ones at i = 5 and i = 6 land on indexes 6 and 0, Saturday and Sunday.
        mask[(i + 1) % 7] = text[i] == '1';  // the text starts on Monday
    }
    // A week without any working day is refused, since workday could never take a step in it.
    if (std::all_of(mask.begin(), mask.end(), [](bool off) { return off; })) return CellError::Value;
    return mask;
}

ErrorOr<WeekendMask> mask_number(std::int64_t n) {
    WeekendMask mask{};
    // Codes 1 to 7 take two neighbouring days off: 1 gives indexes 6 and 0 (Saturday, Sunday), 2
    // gives 0 and 1, 7 gives 5 and 6. Codes 11 to 17 take one day off, from index 0 to index 6.
    if (n >= 1 && n <= 7) {
        mask[static_cast<std::size_t>((n + 5) % 7)] = true;
        mask[static_cast<std::size_t>((n + 6) % 7)] = true;
    } else if (n >= 11 && n <= 17) {
        mask[static_cast<std::size_t>(n - 11)] = true;
    } else {
        return CellError::Num;
    }
    return mask;
}

std::int64_t working_per_week(const WeekendMask& mask) {
    return std::count(mask.begin(), mask.end(), false);
}

// The days of week that are worked, tested on whole serials of one date system.
struct Week {
    // Held by reference, so the mask must outlive the Week.
    const WeekendMask& mask;
    DateSystem system;
    bool works(std::int64_t serial) const { return !mask[static_cast<std::size_t>(weekday_index(system, serial))]; }
};

// Holidays that fall on working days; the others change nothing.
ErrorOr<std::vector<std::int64_t>> working_holidays(const Arg* list, Ctx& ctx, const Week& week) {
    ErrorOr<std::vector<std::int64_t>> all = holidays(list, ctx);
    if (!all) return all.error();
    std::vector<std::int64_t> kept = std::move(all).value();
    // A holiday on a day off was never counted as worked, so keeping it would take it away a
    // second time.
    std::erase_if(kept, [&](std::int64_t h) { return !week.works(h); });
    return kept;
}

// How many of the sorted holidays lie from lo to hi.
std::int64_t count_between(const std::vector<std::int64_t>& sorted, std::int64_t lo, std::int64_t hi) {
    // Both ends are included. The list must be sorted for the searches and free of duplicates for
    // the count; holidays() sees to both.
    return std::upper_bound(sorted.begin(), sorted.end(), hi) - std::lower_bound(sorted.begin(), sorted.end(), lo);
}

// Both end dates count. The span is measured from the earlier to the later date, and the sign is
// put back at the end, so swapping the dates negates the result.
ErrorOr<std::int64_t> networkdays(std::span<const Arg> args, Ctx& ctx, const WeekendMask& mask,
                                  const Arg* holiday_list) {
    ErrorOr<std::int64_t> start = whole_date(date_num(args, 0, ctx));
    if (!start) return start.error();
    ErrorOr<std::int64_t> end = whole_date(date_num(args, 1, ctx));
    if (!end) return end.error();
    const Week week{mask, ctx.date_system()};
    ErrorOr<std::vector<std::int64_t>> off = working_holidays(holiday_list, ctx, week);
    if (!off) return off.error();
    const std::int64_t lo = std::min(start.value(), end.value()), hi = std::max(start.value(), end.value());
    const std::int64_t weeks = (hi - lo + 1) / 7;
    // Any seven days in a row hold the same number of working days, so only the remainder of at
    // most six days is tested singly. Ten days from a Monday with Saturday and Sunday off give 1 *
    // 5, then Monday to Wednesday add 3, making 8.
    std::int64_t count = weeks * working_per_week(mask);
    for (std::int64_t d = lo + 7 * weeks; d <= hi; ++d) count += week.works(d) ? 1 : 0;
    count -= count_between(off.value(), lo, hi);
    return end.value() < start.value() ? -count : count;
}

ErrorOr<std::int64_t> workday(std::span<const Arg> args, Ctx& ctx, const WeekendMask& mask, const Arg* holiday_list) {
    ErrorOr<std::int64_t> start = whole_date(date_num(args, 0, ctx));
    if (!start) return start.error();
    ErrorOr<double> days = util::num(args, 1);
    if (!days) return days.error();
    const double steps = std::trunc(days.value());
    // Written as a negated comparison so that NaN is rejected too, which keeps the cast to an
    // integer below valid.
    if (!(std::fabs(steps) <= MAX_WORKDAYS)) return CellError::Num;
    const Week week{mask, ctx.date_system()};
    ErrorOr<std::vector<std::int64_t>> off = working_holidays(holiday_list, ctx, week);
    if (!off) return off.error();
    const std::int64_t per_week = working_per_week(mask);
    // Zero would be a divisor in the loop, and the walk would find no day to stop on.
    if (per_week == 0) return CellError::Value;
    std::int64_t t = start.value();
    const std::int64_t u = steps < 0 ? -1 : 1;
    std::int64_t n = static_cast<std::int64_t>(std::fabs(steps));
    // The first pass moves n working days as if there were no holidays. Each further pass moves on
    // by the number of holidays met in the last span, until a span holds none. Zero steps skip the
    // loop and return the start even if it is a day off.
    while (n >= 1) {
        // Dividing n - 1 leaves r between 1 and per_week, so each pass ends by walking onto a
        // working day. With five days a week, n = 5 gives q = 0, r = 5 and n = 6 gives q = 1, r =
        // 1. Plain n / per_week could leave r = 0 and stop on a day off.
        const std::int64_t q = (n - 1) / per_week;
        std::int64_t r = n - q * per_week;
        std::int64_t f = t + 7 * q * u;
        while (r > 0) {
            f += u;
            if (week.works(f)) --r;
        }
        // Holidays in the span just covered push the end on; the start never counts.
        n = u > 0 ? count_between(off.value(), t + 1, f) : count_between(off.value(), f, t - 1);
        t = f;
        if (t < 0 || t > LAST_SERIAL) return CellError::Num;
    }
    return t;
}

const Arg* arg_at(std::span<const Arg> args, std::size_t i) { return i < args.size() ? &args[i] : nullptr; }

// The core is a template argument, so one body serves both .INTL functions, whose weekend is
// argument 2 and whose holidays are argument 3.
template <Value (*core)(std::span<const Arg>, Ctx&, const WeekendMask&, const Arg*)>
Value intl(std::span<const Arg> args, Ctx& ctx) {
    // The weekend is read first, so its error comes before any date's.
    ErrorOr<WeekendMask> mask = weekend_mask(arg_at(args, 2));
    if (!mask) return finish_whole(mask.error());
    return core(args, ctx, mask.value(), arg_at(args, 3));
}

}  // namespace

ErrorOr<WeekendMask> weekend_mask(const Arg* weekend) {
    if (!weekend) return SATURDAY_SUNDAY;
    const Value v = weekend->value.scalar();
    // A blank written in the call means the default weekend, while a blank cell reached by
    // reference goes on to be read as a number.
    if (v.is_empty() && !weekend->from_ref) return SATURDAY_SUNDAY;
    if (v.is_error()) return v.as_error();
    if (v.is_text()) return mask_text(v.as_text().view());
    ErrorOr<std::int64_t> n = whole_number(v.to_number());
    if (!n) return n.error();
    return mask_number(n.value());
}

ErrorOr<std::vector<std::int64_t>> holidays(const Arg* list, Ctx& ctx) {
    std::vector<std::int64_t> days;
    if (!list) return days;
    const util::ArrayArg array = util::as_array(list->value);
    days.reserve(array->data.size());
    for (const Value& element : array->data) {
        // Blank cells are skipped, so a holiday range may have gaps. The first element that gives
        // no valid date fails the whole call.
        if (element.is_empty()) continue;
        ErrorOr<std::int64_t> day = whole_date(element.to_number_in(ctx.date_system()));
        if (!day) return day.error();
        days.push_back(day.value());
    }
    std::sort(days.begin(), days.end());
    // A date listed twice would otherwise be taken off twice. unique removes neighbouring equals
    // only, so the sort must come first.
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

Value networkdays_core(std::span<const Arg> args, Ctx& ctx, const WeekendMask& weekend, const Arg* holiday_list) {
    return finish_whole(networkdays(args, ctx, weekend, holiday_list));
}

Value workday_core(std::span<const Arg> args, Ctx& ctx, const WeekendMask& weekend, const Arg* holiday_list) {
    return finish_whole(workday(args, ctx, weekend, holiday_list));
}

// With no weekend argument in this form, the holidays move up to argument 2.
Value networkdays_row(std::span<const Arg> args, Ctx& ctx) {
    return networkdays_core(args, ctx, SATURDAY_SUNDAY, arg_at(args, 2));
}
Value networkdays_intl_row(std::span<const Arg> args, Ctx& ctx) { return intl<networkdays_core>(args, ctx); }
Value workday_row(std::span<const Arg> args, Ctx& ctx) {
    return workday_core(args, ctx, SATURDAY_SUNDAY, arg_at(args, 2));
}
Value workday_intl_row(std::span<const Arg> args, Ctx& ctx) { return intl<workday_core>(args, ctx); }

}  // namespace orlith_functions::date
