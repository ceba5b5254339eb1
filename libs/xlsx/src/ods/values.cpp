/*
 * Converts ODS attribute text into doubles: plain numbers, and dates and durations measured in
 * days. Each parser first checks the exact shape of the text by counting digits and only then
 * converts, so partly valid input yields an empty optional rather than a prefix value. The helpers
 * index without bounds checks of their own, which makes the order of the tests in each condition
 * matter.
 */
#include "orlith_xlsx/ods/values.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "orlith_core/date.h"

namespace orlith_xlsx::ods {

namespace {

constexpr double SECONDS_PER_DAY = 86'400;
constexpr double MAX_DAYS = 2'958'465;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Length of the digit run starting at pos, 0 when pos is at the end of the text.
std::size_t digits_at(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && is_digit(text[end])) ++end;
    return end - pos;
}

bool all_digits(std::string_view text) { return !text.empty() && digits_at(text, 0) == text.size(); }

// The whole text through from_chars, which never consults the locale.
std::optional<double> finite(std::string_view text) {
    double x = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
    // Rejects leftover characters and values outside the range of double; the isfinite test also
    // covers "inf" and "nan", which from_chars accepts.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(x)) return std::nullopt;
    return x;
}

// The caller must already have checked that two digits are there.
std::uint32_t two_digits(std::string_view text) { return std::uint32_t(text[0] - '0') * 10 + std::uint32_t(text[1] - '0'); }

// The digits before `marker` at the front of rest, which then moves past it; 0 when the marker is absent.
std::optional<double> field(std::string_view& rest, char marker, bool fraction) {
    const std::size_t at = rest.find(marker);
    // rest stays untouched here, so the next field sees the same text, and leftovers fail
    // parse_duration's rest.empty() test.
    if (at == std::string_view::npos) return 0.0;
    const std::string_view head = rest.substr(0, at);
    rest.remove_prefix(at + 1);
    if (fraction) return decimal(head);
    if (!all_digits(head)) return std::nullopt;
    return finite(head);
}

}  // namespace

// Unsigned, with digits required on both sides of a point: "5" and "5.25" pass, "5." and ".5" do
// not.
std::optional<double> decimal(std::string_view text) {
    const std::size_t whole = digits_at(text, 0);
    if (whole == 0) return std::nullopt;
    if (whole < text.size()) {
        if (text[whole] != '.' || digits_at(text, whole + 1) == 0 || whole + 1 + digits_at(text, whole + 1) != text.size())
            return std::nullopt;
    }
    return finite(text);
}

std::optional<double> number(std::string_view text) {
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const std::size_t whole = digits_at(text, pos);
    pos += whole;
    std::size_t frac = 0;
    if (pos < text.size() && text[pos] == '.') {
        frac = digits_at(text, pos + 1);
        pos += 1 + frac;
    }
    // One side of the point may be empty, so ".5" and "5." pass while "." alone fails.
    if (whole == 0 && frac == 0) return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        const std::size_t exp = digits_at(text, pos);
        // An exponent mark needs digits after it, so "1e" and "1e+" fail.
        if (exp == 0) return std::nullopt;
        pos += exp;
    }
    if (pos != text.size()) return std::nullopt;
    // from_chars takes no leading "+".
    return finite(text[0] == '+' ? text.substr(1) : text);
}

std::optional<DateValue> parse_date(std::string_view text) {
    const std::size_t t = text.find('T');
    // Without a "T", t is npos and substr takes the whole text.
    const std::string_view date = text.substr(0, t);
    // The length test comes first so that the fixed positions after it are in range.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || digits_at(date, 0) != 4 || digits_at(date, 5) != 2 ||
        digits_at(date, 8) != 2)
        return std::nullopt;
    const std::uint32_t year = std::uint32_t(two_digits(date.substr(0, 2)) * 100 + two_digits(date.substr(2, 2)));
    const std::uint32_t month = two_digits(date.substr(5, 2));
    const std::uint32_t day = two_digits(date.substr(8, 2));
    if (year < 1900 || month < 1 || month > 12) return std::nullopt;
    // Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static constexpr std::uint32_t DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const std::uint32_t month_days = month == 2 && leap ? 29 : DAYS[month - 1];
    if (day < 1 || day > month_days) return std::nullopt;
    const auto serial = orlith_core::date::serial_from_ymd(orlith_core::date::DateSystem::D1900, year, month, day);
    if (!serial) return std::nullopt;
    if (t == std::string_view::npos) return DateValue{*serial, DATE_CODE};

    const std::string_view time = text.substr(t + 1);
    // At least six characters are needed before both colons can be examined.
    if (time.size() < 6 || time[2] != ':' || time[5] != ':' || digits_at(time, 0) != 2 || digits_at(time, 3) != 2)
        return std::nullopt;
    const std::string_view seconds_text = time.substr(6);
    // Whole seconds must be exactly two characters, so "05.5" passes and "5.5" does not; decimal
    // then checks that they are digits.
    if (seconds_text.find(':') != std::string_view::npos || seconds_text.substr(0, seconds_text.find('.')).size() != 2)
        return std::nullopt;
    const auto seconds = decimal(seconds_text);
    const std::uint32_t hours = two_digits(time.substr(0, 2));
    const std::uint32_t minutes = two_digits(time.substr(3, 2));
    if (!seconds || hours > 23 || minutes > 59 || *seconds >= 60) return std::nullopt;
    // The time becomes a fraction of a day: 06:30:00 adds 23400 / 86400, about 0.2708.
    return DateValue{*serial + (hours * 3'600.0 + minutes * 60.0 + *seconds) / SECONDS_PER_DAY, DATE_TIME_CODE};
}

std::optional<double> parse_duration(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || text[0] != 'P') return std::nullopt;
    text.remove_prefix(1);

    double total = 0;
    // Days are the largest unit taken. "P1Y2D" fails because "1Y2" is not all digits, and "P1M"
    // fails for want of a "T".
    const std::size_t d = text.find('D');
    if (d != std::string_view::npos) {
        const std::string_view head = text.substr(0, d);
        if (!all_digits(head)) return std::nullopt;
        total = *finite(head) * SECONDS_PER_DAY;
        text.remove_prefix(d + 1);
    }
    // "P2D" may stop after the days, but a bare "P" may not, and a "T" must be followed by at
    // least one unit.
    if (!text.empty() || d == std::string_view::npos) {
        if (text.empty() || text[0] != 'T') return std::nullopt;
        std::string_view rest = text.substr(1);
        // Each flag is read before its field call, because field removes the marker. Searching
        // only what remains also enforces the order: in "5M2H" the hours head is "5M2", which
        // fails.
        const bool has_h = rest.find('H') != std::string_view::npos;
        const auto hours = field(rest, 'H', false);
        const bool has_m = hours && rest.find('M') != std::string_view::npos;
        const auto minutes = field(rest, 'M', false);
        const bool has_s = minutes && rest.find('S') != std::string_view::npos;
        const auto seconds = field(rest, 'S', true);
        if (!hours || !minutes || !seconds || !rest.empty() || !(has_h || has_m || has_s)) return std::nullopt;
        // Hours and minutes have no upper limit of their own: "PT36H15M" is 130500 seconds, about
        // 1.51 days.
        total += *hours * 3'600 + *minutes * 60 + *seconds;
    }
    const double result = total / SECONDS_PER_DAY;
    // The limit applies to the magnitude, before the sign returns, so it is the same in both
    // directions and includes MAX_DAYS itself.
    if (!std::isfinite(result) || result > MAX_DAYS) return std::nullopt;
    return negative ? -result : result;
}

}  // namespace orlith_xlsx::ods
