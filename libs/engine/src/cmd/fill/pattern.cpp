/*
 * Works out how a run of cells continues and supplies the text and date helpers that fills use.
 * Pattern::detect sends an all-number lane to number_rules and an all-text lane to text_rules;
 * lanes with formulas, gaps or mixed kinds simply repeat. Text is matched against custom lists,
 * then built-in lists, then as a numbered label. Numbers become a month step or a straight line,
 * depending on the format code and the values. split_num, tokens and add_months_clamped stand
 * apart from detect, and of these text_rules calls split_num.
 */
#include "orlith_engine/cmd/fill/pattern.h"

#include <array>
#include <charconv>
#include <limits>

#include "letters.h"
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/display.h"
#include "orlith_numfmt/number_format.h"

namespace orlith_engine::fill {
namespace {

using orlith_core::date::DateSystem;
using orlith_core::value::Value;

constexpr std::array<std::string_view, 7> SHORT_DAYS = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> DAYS = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> SHORT_MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> MONTHS = {"January", "February", "March",     "April",
                                                     "May",     "June",     "July",      "August",
                                                     "September", "October", "November", "December"};
constexpr std::array<std::string_view, 4> QUARTERS = {"Q1", "Q2", "Q3", "Q4"};
// Order decides ties. "May" alone matches the short months, while "May" and "June" fail there and
// match the full names. The spans point at the static arrays above.
constexpr std::array<std::span<const std::string_view>, 5> BUILTIN = {SHORT_DAYS, DAYS, SHORT_MONTHS, MONTHS,
                                                                      QUARTERS};

// The first entry equal to the text with ASCII letters compared without case.
template <typename Entries>
std::optional<std::size_t> position(const Entries& entries, std::string_view text) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (orlith_core::utf8::eq_ignore_ascii_case(entries[i], text)) return i;
    }
    return std::nullopt;
}

// Succeeds if every text is an entry of the list. "Mon" and "Wed" sit at positions 1 and 3, so the
// step is 2 and last is 3. The step comes from the first two texts; later ones need only be in the
// list and move last.
template <typename Entries>
std::optional<Pattern> from_list(const Entries& entries, std::span<const std::string_view> texts) {
    std::size_t first = 0;
    std::size_t second = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto at = position(entries, texts[i]);
        if (!at) return std::nullopt;
        if (i == 0) first = *at;
        if (i == 1) second = *at;
        last = *at;
    }
    Pattern::List list;
    list.items.assign(entries.begin(), entries.end());
    list.first = first;
    list.last = last;
    // The subtraction is signed because a list can run backwards: "Wed" then "Mon" gives -2.
    list.step = texts.size() == 1 ? 1 : static_cast<std::int64_t>(second) - static_cast<std::int64_t>(first);

    bool has_lower = false;
    bool has_upper = false;
    bool has_alpha = false;
    const std::string_view t0 = texts.front();
    for (std::size_t pos = 0; pos < t0.size();) {
        const char32_t c = orlith_core::utf8::decode(t0, pos);
        has_lower = has_lower || letters::is_lower(c);
        has_upper = has_upper || letters::is_upper(c);
        has_alpha = has_alpha || letters::is_alphabetic(c);
    }
    const bool one_ascii_letter =
        t0.size() == 1 && ((t0[0] >= 'A' && t0[0] <= 'Z') || (t0[0] >= 'a' && t0[0] <= 'z'));
    // Case is judged from the first text: "MON" sets upper, "mon" sets lower and "Mon" sets
    // neither. A lone ASCII capital does not set upper, as it could equally be a capitalised word.
    list.upper = !has_lower && has_alpha && !one_ascii_letter;
    list.lower = !has_upper;
    return list;
}

Pattern text_rules(std::span<const std::string_view> texts, const CustomLists& custom_lists) {
    // Custom lists come first, so a user's list wins over a built-in one that holds the same
    // texts.
    for (const auto& entries : custom_lists) {
        if (auto found = from_list(entries, texts)) return std::move(*found);
    }
    for (const auto entries : BUILTIN) {
        if (auto found = from_list(entries, texts)) return std::move(*found);
    }
    // Numbered labels must agree in all but the number. "Item 1" and "Item 3" give the prefix
    // "Item ", the step 2 and the last number 3; "Item 1" and "Box 2" repeat instead.
    std::optional<SplitNum> first;
    std::int64_t second = 0;
    std::int64_t last = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto split = split_num(texts[i]);
        if (!split) return Pattern::Repeat{};
        if (i == 0) {
            first = std::move(split);
        } else if (split->prefix != first->prefix || split->suffix != first->suffix) {
            return Pattern::Repeat{};
        }
        if (i == 1) second = split->number;
        last = i == 0 ? first->number : split->number;
    }
    // Both numbers are non-negative, so their difference fits.
    const std::int64_t step = texts.size() == 1 ? 1 : second - first->number;
    return Pattern::TextNumber{.prefix = std::move(first->prefix),
                               .suffix = std::move(first->suffix),
                               .last = last,
                               .first = first->number,
                               .step = step,
                               .width = first->width};
}

// Least squares over the positions 0 … n−1.
Pattern::Linear line_fit(std::span<const double> y) {
    const double n = static_cast<double>(y.size());
    const double mean_x = (n - 1) / 2;
    double sum = 0;
    for (double v : y) sum += v;
    const double mean_y = sum / n;
    double sxx = 0;
    double sxy = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double dx = static_cast<double>(i) - mean_x;
        sxx += dx * dx;
        sxy += (y[i] - mean_y) * dx;
    }
    // A single value has no spread in x, so the step is 0 instead of a division by zero.
    const double step = sxx == 0 ? 0 : sxy / sxx;
    return Pattern::Linear{.last = mean_y + (n - 1 - mean_x) * step, .first = mean_y - mean_x * step, .step = step};
}

Pattern number_rules(std::span<const double> y, DateSystem system, std::string_view code) {
    const bool d = code.find('d') != std::string_view::npos;
    const bool yr = code.find('y') != std::string_view::npos;
    const bool m = code.find('m') != std::string_view::npos;
    const bool h = code.find('h') != std::string_view::npos;
    // m without h is a month; with h it is minutes.
    const bool date_like = d || yr || (m && !h);
    // A single number shows no step, so the format chooses one: a day for dates, an hour (1/24 of
    // a day) for times. Other numbers repeat.
    if (y.size() == 1) {
        if (date_like) return Pattern::Linear{.last = y[0], .first = y[0], .step = 1};
        if (display::parsed(code).kind() == orlith_numfmt::FormatKind::Time) {
            return Pattern::Linear{.last = y[0], .first = y[0], .step = 1.0 / 24};
        }
        return Pattern::Repeat{};
    }
    if (date_like) {
        const auto a = orlith_core::date::datetime_from_serial(system, y[0]);
        const auto b = orlith_core::date::datetime_from_serial(system, y[1]);
        // The same day in different months means a month step: 15 January and 15 March give 2. The
        // first two values decide this, and a falling pair gives a negative count. Dates that
        // share a month, such as 1 and 8 May, go to the line fit.
        if (a && b && a->day == b->day && (a->year != b->year || a->month != b->month)) {
            const std::int64_t months = (std::int64_t{b->year} - a->year) * 12 + (std::int64_t{b->month} - a->month);
            return Pattern::Months{.last = y.back(), .first = y.front(), .months = months};
        }
    }
    return line_fit(y);
}

}  // namespace

std::span<const std::span<const std::string_view>> builtin_lists() { return BUILTIN; }

Pattern Pattern::detect(std::span<const LaneCell> lane, const CustomLists& custom_lists, DateSystem system,
                        std::string_view format_code) {
    if (lane.empty()) return Repeat{};
    bool numbers = true;
    bool texts = true;
    for (const LaneCell& at : lane) {
        if (at.cell && at.cell->formula) return Repeat{};
        const Value* v = at.cell ? &at.cell->value : nullptr;
        // An absent cell clears both flags, so the branches below can dereference at.cell for the
        // whole lane.
        numbers = numbers && v != nullptr && v->is_number();
        texts = texts && v != nullptr && v->is_text();
    }
    if (numbers) {
        std::vector<double> y;
        y.reserve(lane.size());
        for (const LaneCell& at : lane) y.push_back(at.cell->value.as_number());
        return number_rules(y, system, format_code);
    }
    if (texts) {
        std::vector<std::string_view> t;
        t.reserve(lane.size());
        for (const LaneCell& at : lane) t.push_back(at.cell->value.as_text().view());
        return text_rules(t, custom_lists);
    }
    return Repeat{};
}

// Splits around the last run of ASCII digits: "A1-007b" gives the prefix "A1-", the number 7, the
// suffix "b" and the width 3. A minus sign stays in the prefix, so the number is never negative.
std::optional<SplitNum> split_num(std::string_view text) {
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t end = text.size();
    while (end > 0 && !is_digit(text[end - 1])) --end;
    if (end == 0) return std::nullopt;
    std::size_t begin = end - 1;
    while (begin > 0 && is_digit(text[begin - 1])) --begin;
    std::int64_t number = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, number);
    // A run of digits too large for 64 bits counts as no number at all.
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    // The width is the length of the run if it starts with 0, and 1 otherwise.
    return SplitNum{.prefix = std::string(text.substr(0, begin)),
                    .number = number,
                    .suffix = std::string(text.substr(end)),
                    .width = text[begin] == '0' ? end - begin : 1};
}

// Moves a date by whole months and shortens the day to fit the target month. 31 January 2024 plus
// 1 is 2024 * 12 + 0 + 1 = 24289, which splits into year 2024 and month index 1; the leap year
// gives 29 days, so the result is 29 February.
std::optional<double> add_months_clamped(DateSystem system, std::int64_t months, double serial) {
    const auto date = orlith_core::date::datetime_from_serial(system, serial);
    if (!date) return std::nullopt;
    const auto t = orlith_core::num::checked_add(std::int64_t{date->year} * 12 + (date->month - 1), months);
    if (!t) return std::nullopt;
    // Floor division and a non-negative remainder, for sums below zero.
    std::int64_t year = *t / 12;
    std::int64_t month0 = *t % 12;
    if (month0 < 0) {
        month0 += 12;
        --year;
    }
    // Below the earliest year the date functions would read a year as an
    // offset from 1900, not as the year itself.
    if (year < 1900 || year > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    const int month = static_cast<int>(month0) + 1;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static constexpr std::array<int, 12> LENGTHS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int length = month == 2 && leap ? 29 : LENGTHS[static_cast<std::size_t>(month0)];
    const int day = date->day < length ? date->day : length;
    return orlith_core::date::serial_from_ymd(system, year, month, day);
}

// Letters, numeric characters and apostrophes build words, and anything else separates them:
// "O'Neil, Ann" gives "O'Neil" and "Ann". Neighbouring separators produce no empty word, which
// lets callers take the first character of each word.
std::vector<std::string> tokens(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t c = orlith_core::utf8::decode(text, pos);
        if (c == U'\'' || letters::is_alphanumeric(c)) continue;
        if (at > start) out.emplace_back(text.substr(start, at - start));
        start = pos;
    }
    if (text.size() > start) out.emplace_back(text.substr(start));
    return out;
}

}  // namespace orlith_engine::fill
