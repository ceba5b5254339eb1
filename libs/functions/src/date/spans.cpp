/*
 * Moves dates by months and measures the distance between two dates in days, months or fractions
 * of a year. Arguments become whole serials first; the calendar parts are then read from these
 * under the context's date system. Plain day counts subtract serials, while the 360-day methods
 * adjust the day numbers and pass them to days_360. The row functions at the end wrap the results.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "date/rows.h"
#include "orlith_functions/util.h"

// Month arithmetic and the spans between two dates: EDATE, EOMONTH, DATEDIF,
// DAYS, DAYS360 and YEARFRAC.
namespace orlith_functions::date {
namespace {

// An exclusive limit: shifts of up to 200000 months either way are accepted.
constexpr std::int64_t MONTHS_LIMIT = 200'001;

bool leap(std::int64_t year) { return month_length(year, 2) == 29; }
bool last_of_february(const DateTime& dt) { return dt.month == 2 && dt.day == month_length(dt.year, 2); }

// Keeps a serial with its calendar parts, since some callers need both.
struct Dated {
    std::int64_t serial = 0;
    DateTime parts;
};

ErrorOr<Dated> dated(std::span<const Arg> args, std::size_t i, Ctx& ctx) {
    ErrorOr<std::int64_t> s = whole_date(date_num(args, i, ctx));
    if (!s) return s.error();
    ErrorOr<DateTime> dt = parts(ctx.date_system(), s.value());
    if (!dt) return dt.error();
    return Dated{s.value(), dt.value()};
}

ErrorOr<std::int64_t> month_step(std::span<const Arg> args, Ctx& ctx, bool end_of_month) {
    ErrorOr<Dated> start = dated(args, 0, ctx);
    if (!start) return start.error();
    ErrorOr<std::int64_t> months = whole_number(util::num(args, 1));
    if (!months) return months.error();
    if (std::abs(months.value()) >= MONTHS_LIMIT) return CellError::Num;
    const DateTime& p = start.value().parts;
    // Counts months from year 0 with January as 0. 31 January 2024 plus one month gives 24289,
    // which is year 2024, month 2.
    const std::int64_t total = std::int64_t{p.year} * 12 + (p.month - 1) + months.value();
    // Floor, unlike integer division, also rounds negative totals down, so the month below stays
    // within 1 to 12.
    const std::int64_t year = static_cast<std::int64_t>(std::floor(total / 12.0));
    const int month = static_cast<int>(total - year * 12) + 1;
    if (year < 1900 || year > 9999) return CellError::Num;
    const int length = month_length(year, month);
    // EDATE keeps the day but cuts it to the month's length, so 31 January 2024 plus one month is
    // 29 February.
    return serial_of(ctx.date_system(), year, month, end_of_month ? length : std::min(p.day, length));
}

ErrorOr<std::int64_t> datedif(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<std::int64_t> s1 = whole_date(date_num(args, 0, ctx));
    if (!s1) return s1.error();
    ErrorOr<std::int64_t> s2 = whole_date(date_num(args, 1, ctx));
    if (!s2) return s2.error();
    ErrorOr<util::SharedStr> unit_text = util::text(args, 2);
    if (!unit_text) return unit_text.error();
    std::string unit(unit_text.value().view());
    // Units match in either case; only ASCII letters are changed.
    for (char& c : unit) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    const std::int64_t start = s1.value(), end = s2.value();
    if (end < start) return CellError::Num;
    ErrorOr<DateTime> a = parts(ctx.date_system(), start);
    if (!a) return a.error();
    ErrorOr<DateTime> b = parts(ctx.date_system(), end);
    if (!b) return b.error();
    const DateTime &p = a.value(), &q = b.value();
    // A month counts only once its day is reached. 15 March 2020 to 10 March 2023 is 36 - 1 = 35
    // months, so Y gives 2 and YM gives 11.
    const std::int64_t months = std::int64_t{q.year - p.year} * 12 + (q.month - p.month) - (q.day < p.day ? 1 : 0);
    if (unit == "Y") return months / 12;
    if (unit == "M") return months;
    if (unit == "D") return end - start;
    if (unit == "YM") return months % 12;
    if (unit == "MD") {
        if (q.day >= p.day) return q.day - p.day;
        // Borrows the length of the month before the end date, with December's 31 when the end is
        // in January. 20 January to 10 March 2023 gives 10 - 20 + 28 = 18.
        return q.day - p.day + (q.month == 1 ? 31 : month_length(q.year, q.month - 1));
    }
    if (unit == "YD") {
        // Finds the last anniversary of the start that is not after the end. From 15 November 2022
        // to 10 January 2024 that is 15 November 2023, which gives 56 days. A start on 29 February
        // falls back to the 28th in common years.
        const std::int64_t year = q.year - ((p.month > q.month || (p.month == q.month && q.day < p.day)) ? 1 : 0);
        ErrorOr<std::int64_t> anniversary =
            serial_of(ctx.date_system(), year, p.month, std::min(p.day, month_length(year, p.month)));
        if (!anniversary) return anniversary.error();
        return end - anniversary.value();
    }
    return CellError::Num;
}

// The end date is the first argument. The order is not checked, so an end before the start gives a
// negative count.
ErrorOr<std::int64_t> days(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<std::int64_t> end = whole_date(date_num(args, 0, ctx));
    if (!end) return end.error();
    ErrorOr<std::int64_t> start = whole_date(date_num(args, 1, ctx));
    if (!start) return start.error();
    return end.value() - start.value();
}

// The day numbers are separate parameters because each method adjusts them before the count.
std::int64_t days_360(const DateTime& p, int d1, const DateTime& q, int d2) {
    return std::int64_t{q.year - p.year} * 360 + (q.month - p.month) * 30 + (d2 - d1);
}

ErrorOr<std::int64_t> days360(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<Dated> start = dated(args, 0, ctx);
    if (!start) return start.error();
    ErrorOr<Dated> end = dated(args, 1, ctx);
    if (!end) return end.error();
    ErrorOr<bool> european = util::opt_bool(args, 2, false);
    if (!european) return european.error();
    const DateTime &p = start.value().parts, &q = end.value().parts;
    int d1 = p.day, d2 = q.day;
    if (european.value()) {
        d1 = std::min(d1, 30);
        d2 = std::min(d2, 30);
    } else {
        // The start must be adjusted first, since the end's rule tests the new d1. 31 January to
        // 31 March gives 60, but 15 January to 31 March keeps the 31 and gives 76.
        if (d1 == 31 || last_of_february(p)) d1 = 30;
        if (d2 == 31 && d1 >= 30) d2 = 30;
    }
    return days_360(p, d1, q, d2);
}

double actual_year_length(DateSystem system, const Dated& lo, const Dated& hi) {
    const DateTime &p = lo.parts, &q = hi.parts;
    // True when the end is no later than the first anniversary of the start.
    const bool within_a_year = p.year == q.year || (q.year == p.year + 1 && (p.month > q.month ||
                                                                            (p.month == q.month && p.day >= q.day)));
    if (within_a_year) {
        const bool feb29 = feb29_between(system, static_cast<double>(lo.serial), static_cast<double>(hi.serial),
                                         p.year, q.year) ||
                           (q.month == 2 && q.day == 29);
        return feb29 ? 366 : 365;
    }
    std::optional<double> after = orlith_core::date::serial_from_ymd(system, q.year + 1, 1, 1);
    std::optional<double> first = orlith_core::date::serial_from_ymd(system, p.year, 1, 1);
    // Averages the length of all calendar years touched: 2019 to 2021 gives 1096 / 3. If a 1
    // January has no serial, the date itself, or the day after the end, bounds the span instead.
    const double span =
        after.value_or(static_cast<double>(hi.serial + 1)) - first.value_or(static_cast<double>(lo.serial));
    return span / static_cast<double>(q.year - p.year + 1);
}

ErrorOr<double> yearfrac(std::span<const Arg> args, Ctx& ctx) {
    ErrorOr<std::int64_t> s1 = whole_date(date_num(args, 0, ctx));
    if (!s1) return s1.error();
    ErrorOr<std::int64_t> s2 = whole_date(date_num(args, 1, ctx));
    if (!s2) return s2.error();
    std::int64_t basis = 0;
    // A basis written as an empty argument counts as absent; an empty cell as 0.
    if (args.size() == 3 && (!args[2].value.is_empty() || args[2].from_ref)) {
        ErrorOr<std::int64_t> b = whole_number(util::num(args, 2));
        if (!b) return b.error();
        basis = b.value();
    }
    const DateSystem system = ctx.date_system();
    // The dates are put in order, so the fraction is never negative.
    const std::int64_t lo_serial = std::min(s1.value(), s2.value()), hi_serial = std::max(s1.value(), s2.value());
    ErrorOr<DateTime> a = parts(system, lo_serial);
    if (!a) return a.error();
    ErrorOr<DateTime> b = parts(system, hi_serial);
    if (!b) return b.error();
    // Tested after both dates are resolved, so a date error takes precedence over a bad basis.
    if (basis < 0 || basis > 4) return CellError::Num;
    const Dated lo{lo_serial, a.value()}, hi{hi_serial, b.value()};
    const DateTime &p = lo.parts, &q = hi.parts;
    const double days = static_cast<double>(hi_serial - lo_serial);
    int d1 = p.day, d2 = q.day;
    switch (basis) {
        case 0:
            if (d1 == 31) {
                d1 = 30;
                if (d2 == 31) d2 = 30;
            } else if (d1 == 30 && d2 == 31) {
                d2 = 30;
            } else if (last_of_february(p)) {
                d1 = 30;
                if (last_of_february(q)) d2 = 30;
            }
            return static_cast<double>(days_360(p, d1, q, d2)) / 360;
        case 1:
            // Within one leap year the divisor is 366 even if 29 February lies outside the span: 1
            // March to 1 July 2024 is 122 / 366.
            if (p.year == q.year && leap(p.year)) return days / 366;
            return days / actual_year_length(system, lo, hi);
        case 2: return days / 360;
        case 3: return days / 365;
        // Only basis 4 arrives here, because other values were rejected above. Both days are
        // capped at 30 independently.
        default: return static_cast<double>(days_360(p, std::min(d1, 30), q, std::min(d2, 30))) / 360;
    }
}

}  // namespace

// Both bounds are inclusive. A year whose 29 February has no serial in the system is passed over.
bool feb29_between(DateSystem system, double lo, double hi, std::int64_t first_year, std::int64_t last_year) {
    for (std::int64_t y = first_year; y <= last_year; ++y) {
        const std::int64_t year = y < 1900 ? y + 1900 : y;
        if (!leap(year)) continue;
        std::optional<double> s = orlith_core::date::serial_from_ymd(system, year, 2, 29);
        if (s && *s >= lo && *s <= hi) return true;
    }
    return false;
}

Value edate_row(std::span<const Arg> args, Ctx& ctx) { return finish_whole(month_step(args, ctx, false)); }
Value eomonth_row(std::span<const Arg> args, Ctx& ctx) { return finish_whole(month_step(args, ctx, true)); }
Value datedif_row(std::span<const Arg> args, Ctx& ctx) { return finish_whole(datedif(args, ctx)); }
Value days_row(std::span<const Arg> args, Ctx& ctx) { return finish_whole(days(args, ctx)); }
Value days360_row(std::span<const Arg> args, Ctx& ctx) { return finish_whole(days360(args, ctx)); }
Value yearfrac_row(std::span<const Arg> args, Ctx& ctx) { return finish_number(yearfrac(args, ctx)); }

}  // namespace orlith_functions::date
