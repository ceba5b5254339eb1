/*
 * Renders a day serial as date and time text. render_date rounds the time of day once, carries a
 * rounded-up midnight into the next day, and puts the results in a Clock from which append_part
 * writes each date token. The calendar date is looked up after the carry, so date and time agree.
 * A serial outside the supported range, or a date that cannot be resolved, gives nullopt, which
 * leaves the caller to show an overflow.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "orlith_core/num.h"
#include "orlith_numfmt/render.h"

namespace orlith_numfmt::render {

namespace {

using orlith_core::date::DateSystem;
using orlith_core::date::DateTime;
using parse::DatePart;
using parse::Tok;

constexpr std::int64_t MS_PER_DAY = 86'400'000;
constexpr std::int64_t MS_PER_HOUR = 3'600'000;
constexpr std::int64_t MS_PER_MINUTE = 60'000;
constexpr std::int64_t MS_PER_SECOND = 1'000;
constexpr std::size_t MAX_PAD = 20;

constexpr std::array<std::string_view, 12> MONTHS{"January", "February", "March",     "April",   "May",      "June",
                                                  "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> WEEKDAYS{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};

// The serial after 31 December 9999.
double serial_limit(DateSystem system) { return system == DateSystem::D1904 ? 2'957'004 : 2'958'466; }

std::string_view month_name(std::int32_t month) {
    // An out-of-range month gives an empty view, which the substr(0, n) calls accept.
    return month >= 1 && month <= 12 ? MONTHS[static_cast<std::size_t>(month - 1)] : std::string_view();
}

std::string_view weekday_name(std::int32_t weekday) {
    return weekday >= 0 && weekday <= 6 ? WEEKDAYS[static_cast<std::size_t>(weekday)] : std::string_view();
}

void append_padded(std::string& out, std::int64_t value, std::size_t width) {
    // 24 bytes hold any 64-bit integer, which needs at most 20 characters with its sign.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    const auto len = static_cast<std::size_t>(res.ptr - buf);
    if (len < width) out.append(width - len, '0');
    out.append(buf, len);
}

// The value's digits, padded to the letter count (up to 20) from two letters on.
void append_count_padded(std::string& out, std::int64_t value, std::uint8_t count) {
    append_padded(out, value, count >= 2 ? std::min<std::size_t>(count, MAX_PAD) : 0);
}

// The moment shared by the parts of one section. ms_of_day lies in 0 to 86,399,999 after the
// carry; total_ms counts from serial 0 and feeds the elapsed units; date stays empty when the
// section shows no year, month or day.
struct Clock {
    std::int64_t ms_of_day = 0;
    std::int64_t total_ms = 0;
    bool twelve_hour = false;
    std::optional<DateTime> date;
};

void append_part(std::string& out, const DatePart& part, const Clock& clock) {
    const std::int64_t ms = clock.ms_of_day;
    const std::int64_t hour = ms / MS_PER_HOUR;
    const bool afternoon = ms >= 12 * MS_PER_HOUR;
    const DateTime date = clock.date.value_or(DateTime{});
    switch (part.unit) {
        case DatePart::Year:
            // The double remainder keeps even a negative year in 0 to 99; 2005 gives 05.
            if (part.count <= 2) append_padded(out, ((date.year % 100) + 100) % 100, 2);
            else append_padded(out, date.year, 4);
            break;
        case DatePart::Month:
            // One or two letters give the number, three the short name, five the initial, and
            // other counts the full name.
            if (part.count <= 2) append_count_padded(out, date.month, part.count);
            else if (part.count == 3) out += month_name(date.month).substr(0, 3);
            else if (part.count == 5) out += month_name(date.month).substr(0, 1);
            else out += month_name(date.month);
            break;
        case DatePart::Day:
            if (part.count <= 2) append_count_padded(out, date.day, part.count);
            else if (part.count == 3) out += weekday_name(date.weekday).substr(0, 3);
            else out += weekday_name(date.weekday);
            break;
        case DatePart::Hour: {
            // On the twelve-hour clock 0 and 12 show 12, and 13 shows 1.
            const std::int64_t shown = clock.twelve_hour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            append_count_padded(out, shown, part.count);
            break;
        }
        // Whole minutes since midnight less those in full hours: 13:45 is 825 - 780 = 45.
        case DatePart::Minute: append_count_padded(out, ms / MS_PER_MINUTE - hour * 60, part.count); break;
        case DatePart::Second:
            append_count_padded(out, ms / MS_PER_SECOND - (ms / MS_PER_MINUTE) * 60, part.count);
            break;
        case DatePart::SubSecond: {
            std::string millis;
            // Padding to three digits first keeps leading zeros: 7 ms is 007. Counts beyond three
            // add zeros, as nothing finer than a millisecond is kept.
            append_padded(millis, ms % MS_PER_SECOND, 3);
            out += '.';
            out += std::string_view(millis).substr(0, std::min<std::size_t>(part.count, 3));
            if (part.count > 3) out.append(part.count - 3u, '0');
            break;
        }
        case DatePart::ElapsedHours: append_count_padded(out, clock.total_ms / MS_PER_HOUR, part.count); break;
        case DatePart::ElapsedMinutes: append_count_padded(out, clock.total_ms / MS_PER_MINUTE, part.count); break;
        case DatePart::ElapsedSeconds: append_count_padded(out, clock.total_ms / MS_PER_SECOND, part.count); break;
        case DatePart::AmPm: out += afternoon ? "PM" : "AM"; break;
        case DatePart::AP: out += afternoon ? part.pm : part.am; break;
    }
}

// The time is rounded once, to the finest unit the section shows.
std::int64_t time_unit_ms(const std::vector<Tok>& toks) {
    // The largest count among the sub-second parts wins: one digit rounds to 100 ms, two to 10 and
    // more to 1.
    std::uint8_t digits = 0;
    bool any = false;
    for (const Tok& t : toks) {
        if (t.kind == Tok::Date && t.date.unit == DatePart::SubSecond) {
            any = true;
            digits = std::max(digits, t.date.count);
        }
    }
    if (!any) return 1000;
    return digits == 1 ? 100 : digits == 2 ? 10 : 1;
}

bool has_unit(const std::vector<Tok>& toks, std::initializer_list<DatePart::Unit> units) {
    return std::any_of(toks.begin(), toks.end(), [&](const Tok& t) {
        return t.kind == Tok::Date && std::find(units.begin(), units.end(), t.date.unit) != units.end();
    });
}

}  // namespace

std::optional<Out> render_date(const parse::Section& section, DateSystem system, double x) {
    // The limit is exclusive, and the finite test also turns away NaN, which would slip past both
    // comparisons.
    if (!std::isfinite(x) || x < 0 || x >= serial_limit(system)) return std::nullopt;
    const std::vector<Tok>& toks = section.toks;
    const std::int64_t unit = time_unit_ms(toks);

    double days = std::floor(x);
    // Half away from zero, on a non-negative value.
    std::int64_t ms = orlith_core::num::saturating_cast<std::int64_t>(std::round((x - days) * MS_PER_DAY / unit)) * unit;
    // With whole seconds, 1.999999 is 86,399.9 seconds into day 1, rounds to 86,400,000 ms and
    // becomes 0:00 on day 2.
    if (ms > MS_PER_DAY - 1) {
        ms -= MS_PER_DAY;
        days += 1;
    }
    Clock clock;
    clock.ms_of_day = ms;
    const auto whole_days = orlith_core::num::saturating_cast<std::int64_t>(days);
    const auto day_ms = orlith_core::num::checked_mul(whole_days, MS_PER_DAY);
    const auto total = day_ms ? orlith_core::num::checked_add(*day_ms, ms) : std::nullopt;
    clock.total_ms = total.value_or(INT64_MAX);
    // Found before rendering because an hour can stand ahead of its AM/PM marker.
    clock.twelve_hour = has_unit(toks, {DatePart::AmPm, DatePart::AP});
    if (has_unit(toks, {DatePart::Year, DatePart::Month, DatePart::Day})) {
        clock.date = orlith_core::date::datetime_from_serial(system, days);
        if (!clock.date) return std::nullopt;  // rounded past 31 December 9999
    }

    Out out;
    for (const Tok& t : toks) {
        if (t.kind == Tok::Fill) {
            // The first fill wins; its offset is the byte position reached in the text so far.
            if (!out.fill) out.fill = Fill{t.ch, out.text.size()};
        } else if (t.kind == Tok::Date) {
            append_part(out.text, t.date, clock);
        } else {
            t.append_literal_text(out.text);
        }
    }
    return out;
}

}  // namespace orlith_numfmt::render
