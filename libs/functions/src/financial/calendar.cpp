/*
 * Turns pairs of date serials into day counts, year fractions and coupon dates. day_count and
 * year_frac pick a convention by basis number, and the two 30/360 variants share thirty_360 once
 * each has adjusted the days of the month. coupons steps back from maturity through shift_months
 * until it has the coupon dates on both sides of settlement. Failed date conversions go back to
 * the caller as errors.
 */
#include <algorithm>
#include <cmath>

#include "orlith_functions/financial.h"

namespace orlith_functions::financial {

using orlith_core::date::DateSystem;
using orlith_core::value::CellError;

namespace {

bool leap(std::int64_t year) { return month_days(year, 2) == 29; }

// Counts twelve months of 30 days, with d1 and d2 already adjusted by the caller: 15 January to 20
// March is 60 + 5 = 65.
double thirty_360(const DateTime& a, int d1, const DateTime& b, int d2) {
    return (b.year - a.year) * 360.0 + (b.month - a.month) * 30.0 + (d2 - d1);
}

// Each 31st becomes a 30th whatever the other date is, and the end of February is left alone: 28
// February to 31 March is 32 days here but 30 in days360 when the year is not a leap year.
ErrorOr<double> european(double start, double end) {
    const ErrorOr<DateTime> a = ymd(start);
    if (!a) return a.error();
    const ErrorOr<DateTime> b = ymd(end);
    if (!b) return b.error();
    return thirty_360(a.value(), std::min(a.value().day, 30), b.value(), std::min(b.value().day, 30));
}

// 1 January of a year as a serial; 1 January 10000 has none but counts as the day after 9999.
std::optional<double> new_year(std::int64_t year) {
    if (year == 10000) return 2'958'466.0;
    return orlith_core::date::serial_from_ymd(DateSystem::D1900, year, 1, 1);
}

ErrorOr<double> actual_actual(double start, double end) {
    const double diff = end - start;
    const ErrorOr<DateTime> sa = ymd(start);
    if (!sa) return sa.error();
    const ErrorOr<DateTime> sb = ymd(end);
    if (!sb) return sb.error();
    const DateTime& a = sa.value();
    const DateTime& b = sb.value();
    if (a.year == b.year) return diff / (leap(a.year) ? 366 : 365);
    // True up to and including the anniversary, so 15 June to the next 15 June still counts as
    // within a year.
    const bool within_a_year = b.month < a.month || (b.month == a.month && b.day <= a.day);
    if (b.year == a.year + 1 && within_a_year) {
        // The divisor is 366 when a 29 February can fall in the span: the first year's if the
        // start is in January or February, the second's if the end reaches it. 1 March 2023 to 29
        // February 2024 gives 365 / 366.
        const bool long_year = (leap(a.year) && a.month <= 2) || (leap(b.year) && (b.month > 2 || (b.month == 2 && b.day == 29)));
        return diff / (long_year ? 366 : 365);
    }
    const std::optional<double> from = new_year(a.year);
    const std::optional<double> to = new_year(b.year + 1);
    if (!from || !to) return CellError::Num;
    // Longer spans divide by the mean length of the calendar years touched, both end years
    // included: 2023 to 2025 gives 1096 / 3.
    return diff / ((*to - *from) / (b.year - a.year + 1));
}

}  // namespace

ErrorOr<double> days360(double start, double end) {
    const ErrorOr<DateTime> sa = ymd(start);
    if (!sa) return sa.error();
    const ErrorOr<DateTime> sb = ymd(end);
    if (!sb) return sb.error();
    const DateTime& a = sa.value();
    const DateTime& b = sb.value();
    const bool start_feb_end = a.month == 2 && a.day >= month_days(a.year, 2);
    int d1 = a.day, d2 = b.day;
    // Two February ends both count as day 30, so 28 February 2023 to 29 February 2024 is exactly
    // 360.
    if (start_feb_end && b.month == 2 && b.day >= month_days(b.year, 2)) {
        d1 = 30;
        d2 = 30;
    } else if (start_feb_end) {
        d1 = 30;
        if (b.day == 31) d2 = 30;
    } else {
        if (a.day == 31) d1 = 30;
        // An end on the 31st is pulled back only when the start is the 30th or 31st: 15 to 31
        // January is 16 days, 30 January to 31 March is 60.
        if (b.day == 31) d2 = a.day < 30 ? 31 : 30;
    }
    return thirty_360(a, d1, b, d2);
}

ErrorOr<double> day_count(double start, double end, unsigned basis) {
    if (basis == 0) return days360(start, end);
    if (basis == 4) return european(start, end);
    return std::trunc(end) - std::trunc(start);
}

ErrorOr<double> year_frac(double a, double b, unsigned basis) {
    // Ordering the dates first makes the result the same whichever is passed first.
    const double start = std::min(a, b), end = std::max(a, b);
    switch (basis) {
    case 0: {
        const ErrorOr<double> d = days360(start, end);
        if (!d) return d;
        return d.value() / 360;
    }
    case 2: return (end - start) / 360;
    case 3: return (end - start) / 365;
    case 4: {
        const ErrorOr<double> d = european(start, end);
        if (!d) return d;
        return d.value() / 360;
    }
    default: return actual_actual(start, end);
    }
}

ErrorOr<double> shift_months(const DateTime& date, std::int64_t months, bool eom) {
    // Counting months from year 0 makes the carry one division: January 2024 less one month is
    // 24287, which is year 2023, remainder 11, so December.
    const std::int64_t index = date.year * std::int64_t{12} + (date.month - 1) + months;
    const std::int64_t year = index >= 0 ? index / 12 : -1;
    if (year < 1900 || year > 9999) return CellError::Num;
    const int month = static_cast<int>(index % 12) + 1;
    const int last = month_days(year, month);
    // Without eom the day is only cut to fit, so 31 January plus one month is the last of
    // February; with eom 28 February 2023 plus six months is 31 August.
    const int day = eom ? last : std::min(date.day, last);
    const std::optional<double> s = orlith_core::date::serial_from_ymd(DateSystem::D1900, year, month, day);
    if (!s) return CellError::Num;
    return *s;
}

// Finds the smallest n whose date, n steps before maturity, is on or before settlement. That n is
// the number of coupons still due, and previous <= settlement < next.
ErrorOr<Coupons> coupons(double settlement, double maturity, double frequency) {
    if (settlement >= maturity) return CellError::Num;
    const ErrorOr<DateTime> m = ymd(maturity);
    if (!m) return m.error();
    const DateTime& end = m.value();
    const bool eom = end.day == month_days(end.year, end.month);
    const auto step = static_cast<std::int64_t>(12 / frequency);
    // Each date is counted from maturity, not from its neighbour, so the day does not drift: two
    // half-years before 30 August is again 30 August, though the step between lands on the end of
    // February.
    auto date = [&](std::int64_t k) { return shift_months(end, -k * step, eom); };

    // Bounded: settlement and maturity are serials below 3 million.
    const auto estimate = static_cast<std::int64_t>(std::floor((maturity - settlement) / 365.25 * frequency));
    std::int64_t n = 1;
    // The estimate may miss by a step, so this walks back until date n - 1 is after settlement and
    // the scan below moves forward. From 15 January 2020 to 15 November 2022 at frequency 2 the
    // estimate is 5 and the scan ends at 6.
    if (estimate >= 2) {
        n = estimate;
        while (n >= 2) {
            const ErrorOr<double> d = date(n - 1);
            if (!d) return d.error();
            if (d.value() > settlement) break;
            --n;
        }
    }
    constexpr std::int64_t MAX_STEPS = 100'000;
    for (std::int64_t steps = 0;; ++steps, ++n) {
        const ErrorOr<double> d = date(n);
        if (!d) return d.error();
        if (d.value() <= settlement) {
            // When n is 1 this is zero steps back, which is maturity itself.
            const ErrorOr<double> next = date(n - 1);
            if (!next) return next.error();
            return Coupons{d.value(), next.value(), static_cast<double>(n)};
        }
        if (steps == MAX_STEPS) return CellError::Num;
    }
}

}  // namespace orlith_functions::financial
