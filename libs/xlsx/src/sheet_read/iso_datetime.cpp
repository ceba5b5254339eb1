/*
 * Converts ISO date, time or combined text to a serial number, whole days from the date and a
 * fraction from the time. The text is cut at 'T'; without one, a colon marks it as a time alone.
 * Each half is parsed separately and the results are added, and a half that fails makes the whole
 * result none.
 */
#include "orlith_xlsx/sheet_read/iso_datetime.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "orlith_core/decimal.h"

namespace orlith_xlsx::sheet_read {

namespace {

// One or more digits after an optional "+".
std::optional<std::int64_t> read_whole(std::string_view text) noexcept {
    // from_chars does not accept a plus sign, so it is removed first. It does accept a minus,
    // which the digit check below refuses.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Fails on overflow and on trailing characters, so "12a" is not read as 12.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

struct Split {
    std::string_view head;
    // None when the separator is absent, but empty when it is the last character.
    std::optional<std::string_view> tail;
};

Split split_at(std::string_view text, char sep) noexcept {
    const auto at = text.find(sep);
    if (at == std::string_view::npos) return {text, std::nullopt};
    return {text.substr(0, at), text.substr(at + 1)};
}

std::optional<double> date_serial(std::string_view date, orlith_core::date::DateSystem system) {
    const Split year = split_at(date, '-');
    if (!year.tail) return std::nullopt;
    const Split month = split_at(*year.tail, '-');
    if (!month.tail) return std::nullopt;
    const Split day = split_at(*month.tail, '-');  // anything after the day is ignored
    const auto y = read_whole(year.head);
    const auto m = read_whole(month.head);
    const auto d = read_whole(day.head);
    // The day is checked only against 31 here; the length of the month is left to serial_from_ymd.
    if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
    return orlith_core::date::serial_from_ymd(system, *y, *m, *d);
}

std::optional<double> day_fraction(std::string_view time) noexcept {
    // An offset of either sign is cut off: a negative one is as valid as a positive one.
    time = time.substr(0, time.find_first_of("+-"));
    const Split hours = split_at(time, ':');
    double parts[3] = {0, 0, 0};
    // Absent minutes and seconds stay zero: "12:30" gives (43200 + 1800) / 86400, about 0.5208.
    std::optional<std::string_view> texts[3] = {hours.head, std::nullopt, std::nullopt};
    if (hours.tail) {
        const Split minutes = split_at(*hours.tail, ':');
        texts[1] = minutes.head;
        if (minutes.tail) texts[2] = split_at(*minutes.tail, ':').head;
    }
    for (int i = 0; i < 3; ++i) {
        if (!texts[i]) continue;
        const auto value = orlith_core::num::read_decimal(*texts[i]);
        if (!value) return std::nullopt;
        parts[i] = *value;
    }
    const auto [h, m, s] = parts;
    // Also refuses NaN, which compares false.
    if (!(h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 61)) return std::nullopt;
    // Seconds may reach 60 for a leap second, so "23:59:60" gives exactly 1, the start of the next
    // day.
    return (h * 3600 + m * 60 + s) / 86'400;
}

}  // namespace

std::optional<double> parse_iso_datetime(std::string_view text, orlith_core::date::DateSystem system) {
    while (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
    std::string_view date = text;
    std::optional<std::string_view> time;
    if (const auto t = text.find('T'); t != std::string_view::npos) {
        date = text.substr(0, t);
        time = text.substr(t + 1);
    } else if (text.find(':') != std::string_view::npos) {
        date = {};
        time = text;
    }
    // An empty date adds nothing, so "T06:00" gives 0.25 and empty text gives 0.
    double serial = 0;
    if (!date.empty()) {
        const auto days = date_serial(date, system);
        if (!days) return std::nullopt;
        serial = *days;
    }
    if (time) {
        const auto fraction = day_fraction(*time);
        if (!fraction) return std::nullopt;
        serial += *fraction;
    }
    return serial;
}

}  // namespace orlith_xlsx::sheet_read
