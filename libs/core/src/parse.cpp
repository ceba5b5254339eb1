/*
 * Turns entered text into a value and, where the notation suggests one, a number format code.
 * parse_input first settles empty text, a leading apostrophe, booleans and error names, then asks
 * parse_numeric. That function tries a plain number, a mixed fraction, a time, a date and finally
 * a date with a time, and the first reading that succeeds wins. Whatever matches nothing is kept
 * as text.
 */
#include "orlith_core/parse.h"

#include <cmath>
#include <string>

#include "orlith_core/date_input.h"
#include "orlith_core/decimal.h"
#include "orlith_core/utf8.h"

namespace orlith_core::parse {
namespace {

using date::DateSystem;

constexpr std::string_view CODE_CURRENCY = "\"$\"#,##0";
constexpr std::string_view CODE_CURRENCY_DECIMALS = "\"$\"#,##0.00";
constexpr std::string_view CODE_PERCENT = "0%";
constexpr std::string_view CODE_PERCENT_DECIMALS = "0.00%";
constexpr std::string_view CODE_SCIENTIFIC = "0.00E+00";
constexpr std::string_view CODE_GROUPED = "#,##0";
constexpr std::string_view CODE_GROUPED_DECIMALS = "#,##0.00";
constexpr std::string_view CODE_FRACTION = "# ?/?";
constexpr std::string_view CODE_TIME = "h:mm";
constexpr std::string_view CODE_TIME_SECONDS = "h:mm:ss";
constexpr std::string_view CODE_TIME_MARKER = "h:mm AM/PM";
constexpr std::string_view CODE_TIME_SECONDS_MARKER = "h:mm:ss AM/PM";
constexpr std::string_view CODE_DURATION = "[h]:mm:ss";
constexpr std::string_view CODE_DATE_TIME = "m/d/yyyy h:mm";

bool is_number_char(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// "1,234,567.5" without its separators into out; false unless the first group
// has 1-3 characters and every later group exactly 3.
bool ungroup(std::string_view rest, std::string& out) {
    std::size_t point = rest.find('.');
    std::string_view whole = rest.substr(0, point);
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        std::size_t comma = whole.find(',', start);
        std::string_view group = whole.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // "1,234" splits into "1" and "234" and passes, while "12,34" fails on its two-character
        // second group. On failure out may already hold some groups.
        if (first ? (group.empty() || group.size() > 3) : group.size() != 3) return false;
        out.append(group);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Commas after the point are copied along. plain_number then refuses them, as in "1.5,000",
    // because a comma is not a number character.
    if (point != std::string_view::npos) out.append(rest.substr(point));
    return true;
}

// Sign, "$", "%", digit grouping and exponent around a decimal number.
std::optional<Numeric> plain_number(std::string_view rest) {
    bool negative = false;
    bool minus_seen = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        // minus_seen allows only one minus around the dollar sign: "$-5" and "+$-5" read as -5,
        // while "-$-5" is refused.
        negative = minus_seen = rest.front() == '-';
        rest = utf8::trim_start(rest.substr(1));
        if (rest.empty()) return std::nullopt;
    }
    bool currency = false;
    if (!rest.empty() && rest.front() == '$') {
        currency = true;
        rest = utf8::trim_start(rest.substr(1));
        if (!minus_seen && !rest.empty() && rest.front() == '-') {
            negative = true;
            rest.remove_prefix(1);
        }
        if (rest.empty()) return std::nullopt;
    }
    bool percent = false;
    // back() needs a non-empty rest. parse_numeric turns empty text away, and each step above
    // returns when nothing is left.
    if (rest.back() == '%') {
        percent = true;
        rest = utf8::trim_end(rest.substr(0, rest.size() - 1));
        if (rest.empty()) return std::nullopt;
    }
    bool grouped = false;
    // Declared outside the block because rest becomes a view of it and is used until the end.
    std::string joined;
    if (rest.find(',') != std::string_view::npos) {
        if (!ungroup(rest, joined)) return std::nullopt;
        grouped = true;
        rest = joined;
    }
    // The signs were handled above, so a further one in front is refused here, and words such as
    // "inf" never reach read_decimal.
    if (rest.empty() || !(rest.front() == '.' || (rest.front() >= '0' && rest.front() <= '9'))) return std::nullopt;
    for (char c : rest)
        if (!is_number_char(c)) return std::nullopt;
    auto x = num::read_decimal(rest);
    if (!x || !std::isfinite(*x)) return std::nullopt;

    double number = percent ? *x / 100 : *x;
    if (negative) number = -number;
    const bool decimals = rest.find('.') != std::string_view::npos;
    std::optional<std::string_view> code;
    // Currency outranks percent, which outranks an exponent, which outranks grouping. "$5%" is
    // 0.05 with the currency code, "12.5%" is 0.125 with two decimals, and a plain "42" gets no
    // code.
    if (currency) code = decimals ? CODE_CURRENCY_DECIMALS : CODE_CURRENCY;
    else if (percent) code = decimals ? CODE_PERCENT_DECIMALS : CODE_PERCENT;
    else if (rest.find_first_of("eE") != std::string_view::npos) code = CODE_SCIENTIFIC;
    else if (grouped) code = decimals ? CODE_GROUPED_DECIMALS : CODE_GROUPED;
    return Numeric{number, code};
}

// "1 1/2", "-1 1/2": a whole part, one space, then numerator/denominator.
std::optional<Numeric> mixed_fraction(std::string_view text) {
    std::size_t space = text.find(' ');
    // A bare "1/2" has no space and is left to the later readings.
    if (space == std::string_view::npos) return std::nullopt;
    std::string_view whole_text = text.substr(0, space);
    // The sign is set aside and applied to the whole sum, so "-1 1/2" gives -(1 + 0.5) = -1.5 and
    // not -0.5.
    const bool negative = !whole_text.empty() && whole_text.front() == '-';
    while (!whole_text.empty() && whole_text.front() == '-') whole_text.remove_prefix(1);
    auto whole = num::read_decimal(whole_text);
    if (!whole || !std::isfinite(*whole)) return std::nullopt;

    std::string_view rest = utf8::trim(text.substr(space + 1));
    std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    auto numerator = num::read_decimal(rest.substr(0, slash));
    auto denominator = num::read_decimal(rest.substr(slash + 1));
    if (!numerator || !denominator || *denominator == 0) return std::nullopt;
    double value = *whole + *numerator / *denominator;
    return Numeric{negative ? -value : value, CODE_FRACTION};
}

std::optional<Numeric> time_of_day(std::string_view text) {
    auto t = parse_time(text);
    if (!t) return std::nullopt;
    std::string_view code;
    // The fraction counts days. From 1 up a clock format would drop the full days, so the hours
    // are shown as a running total: 1.25 is 30 hours.
    if (t->fraction >= 1) code = CODE_DURATION;
    else if (t->has_seconds) code = t->has_marker ? CODE_TIME_SECONDS_MARKER : CODE_TIME_SECONDS;
    else code = t->has_marker ? CODE_TIME_MARKER : CODE_TIME;
    return Numeric{t->fraction, code};
}

// Calls visit(p, groups_before) for the first space (U+0020) of each run of white
// space in text, with the number of non-white-space groups before it; returns the
// number of groups in all.
template <typename Visit>
std::size_t for_each_space_run(std::string_view text, Visit&& visit) {
    std::size_t groups = 0;
    bool in_group = false;
    bool run_visited = false;
    for (std::size_t pos = 0; pos < text.size();) {
        // decode moves pos past the character, so its start is kept for visit.
        const std::size_t at = pos;
        const char32_t cp = utf8::decode(text, pos);
        if (!utf8::is_white_space(cp)) {
            if (!in_group) ++groups;
            in_group = true;
            run_visited = false;
            continue;
        }
        in_group = false;
        // Other white space, such as a tab, separates groups but is not offered as a place to
        // split. In "a  b c" the visits are at position 1 with one group before it and at 4 with
        // two, and the result is 3.
        if (cp == U' ' && !run_visited) {
            run_visited = true;
            // Stopping early cuts the group count short, so it is complete only when visit keeps
            // returning true.
            if (!visit(at, groups)) break;
        }
    }
    return groups;
}

// "1/5/2024 10:30": a date and a time split at the first space where both read.
// Spaces within one run of white space split alike (both halves are trimmed), and
// a time holds at most two groups of non-white-space, so only a few splits are
// tried: the reading stays linear in the length of the text.
std::optional<Numeric> date_and_time(std::string_view text, DateSystem system) {
    constexpr std::size_t MAX_TIME_GROUPS = 2;  // "12:30:15" and "PM"
    // A first pass just counts, so that the second can tell how many groups follow each space.
    const std::size_t groups = for_each_space_run(text, [](std::size_t, std::size_t) { return true; });
    std::optional<Numeric> result;
    for_each_space_run(text, [&](std::size_t space, std::size_t groups_before) {
        // "Jan 5 2024 10:30 PM" has five groups. The first two spaces leave four and three groups
        // and are passed over; the third leaves two and is tried.
        if (groups - groups_before > MAX_TIME_GROUPS) return true;
        auto d = parse_date(text.substr(0, space), system);
        auto t = d ? parse_time(text.substr(space + 1)) : std::nullopt;
        // The time is added as part of a day: serial 45000 with 10:30 gives 45000.4375. Returning
        // false below then ends the search.
        if (t) result = Numeric{d->serial + t->fraction, CODE_DATE_TIME};
        return !result;
    });
    return result;
}

}  // namespace

std::optional<Numeric> parse_numeric(std::string_view text, DateSystem system) {
    // Peeled in a loop rather than by recursion: the nesting is the user's.
    bool negate = false;
    // Parentheses mean a negative amount, and each pair flips the sign: "(5)" is -5 and "((5))" is
    // 5. The text should arrive trimmed, as outer spaces would hide the parentheses; inner ones
    // are trimmed on each round.
    while (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        text = utf8::trim(text.substr(1, text.size() - 2));
        negate = !negate;
    }
    // "()" ends here, and plain_number depends on never getting empty text.
    if (text.empty()) return std::nullopt;

    std::optional<Numeric> result = plain_number(text);
    if (!result) result = mixed_fraction(text);
    if (!result) result = time_of_day(text);
    if (!result) {
        if (auto d = parse_date(text, system)) result = Numeric{d->serial, d->code};
    }
    if (!result) result = date_and_time(text, system);
    // Applied after all the readings, so a date or time in parentheses is negated too and keeps
    // its format code.
    if (result && negate) result->number = -result->number;
    return result;
}

std::optional<double> parse_number_text(std::string_view text) {
    // This function takes no date system, so dates in the text are always counted in the 1900 one.
    // The format code is dropped.
    auto n = parse_numeric(utf8::trim(text), DateSystem::D1900);
    if (!n || !std::isfinite(n->number)) return std::nullopt;
    return n->number;
}

Parsed parse_input(std::string_view text, DateSystem system) {
    using value::Value;
    if (text.empty()) return {Value(), std::nullopt};
    // A leading apostrophe forces text and is itself removed, so '123 becomes the text 123. It is
    // looked for before trimming, so it must be the very first character.
    if (text.front() == '\'') return {Value::from(text.substr(1)), std::nullopt};

    std::string_view trimmed = utf8::trim(text);
    if (utf8::eq_ignore_ascii_case(trimmed, "true")) return {Value::boolean(true), std::nullopt};
    if (utf8::eq_ignore_ascii_case(trimmed, "false")) return {Value::boolean(false), std::nullopt};
    if (auto error = value::CellError::parse(trimmed)) return {Value::error(*error), std::nullopt};
    if (auto n = parse_numeric(trimmed, system)) {
        // Adding or converting may still leave a number that is not finite. It becomes an error
        // value but keeps its format code.
        if (!std::isfinite(n->number)) return {Value::error(value::CellError::Num), n->code};
        // Negative zero compares equal to 0, so "-0" and "(0)" are stored as plain zero.
        return {Value::number(n->number == 0 ? 0.0 : n->number), n->code};
    }
    // The text is kept as entered, including the outer spaces that were trimmed for the checks.
    return {Value::from(text), std::nullopt};
}

}  // namespace orlith_core::parse
