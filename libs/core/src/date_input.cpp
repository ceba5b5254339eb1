#include "orlith_core/date_input.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "orlith_core/clock.h"
#include "orlith_core/decimal.h"
#include "orlith_core/utf8.h"

namespace orlith_core::parse {
namespace {

using date::DateSystem;

constexpr std::string_view CODE_YMD = "yyyy-mm-dd";
constexpr std::string_view CODE_MDY = "m/d/yyyy";
constexpr std::string_view CODE_DAY_MONTH_YEAR = "d-mmm-yy";
constexpr std::string_view CODE_DAY_MONTH = "d-mmm";
constexpr std::string_view CODE_MONTH_YEAR = "mmm-yy";

constexpr std::array<std::string_view, 12> MONTHS = {
    "january", "february", "march", "april", "may", "june",
    "july", "august", "september", "october", "november", "december",
};

// A whole decimal number: an optional sign and ASCII digits only, within int64.
std::optional<std::int64_t> read_integer(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    // Read the magnitude as unsigned so that INT64_MIN fits.
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    constexpr std::uint64_t LIMIT = std::uint64_t(INT64_MAX);
    if (!negative) {
        if (magnitude > LIMIT) return std::nullopt;
        return static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > LIMIT + 1) return std::nullopt;
    return magnitude == LIMIT + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
}

// A year written with at most two characters: 00-29 are 20xx, 30-99 are 19xx.
std::int64_t pivot_year(std::int64_t year, std::string_view written) {
    if (written.size() > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

bool ends_with_ci(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && utf8::eq_ignore_ascii_case(s.substr(s.size() - suffix.size()), suffix);
}

// Up to MAX pieces of s cut at any of the separators; count says how many there
// were in all, so a text with more pieces than MAX is recognisable.
template <std::size_t MAX>
struct Pieces {
    std::array<std::string_view, MAX> part{};
    std::size_t count = 0;
};

template <std::size_t MAX>
Pieces<MAX> split_at_any(std::string_view s, std::string_view separators) {
    Pieces<MAX> out;
    std::size_t start = 0;
    while (true) {
        std::size_t cut = s.find_first_of(separators, start);
        std::string_view piece = s.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
        if (out.count < MAX) out.part[out.count] = piece;
        ++out.count;
        if (cut == std::string_view::npos) return out;
        start = cut + 1;
    }
}

struct Ymd {
    std::int64_t year;
    std::int64_t month;
    std::int64_t day;
};

bool valid(DateSystem system, const Ymd& d) {
    return d.month >= 1 && d.month <= 12 && d.year >= 1900 && d.day >= 1 &&
           d.day <= date::days_in_month(system, d.year, static_cast<int>(d.month));
}

// A matched shape decides the result: none when its date is invalid or outside the system.
std::optional<ParsedDate> decide(DateSystem system, const Ymd& d, std::string_view code) {
    if (!valid(system, d)) return std::nullopt;
    auto serial = date::serial_from_ymd(system, d.year, d.month, d.day);
    if (!serial) return std::nullopt;
    return ParsedDate{*serial, code};
}

// The result of one shape: no match passes on to the next shape.
using ShapeResult = std::optional<std::optional<ParsedDate>>;

ShapeResult three_parts(DateSystem system, std::string_view a, std::string_view b, std::string_view c) {
    auto ia = read_integer(a);
    auto ib = read_integer(b);
    auto ic = read_integer(c);
    if (ia && ib && ic) {
        if (a.size() == 4) return decide(system, {*ia, *ib, *ic}, CODE_YMD);
        return decide(system, {pivot_year(*ic, c), *ia, *ib}, CODE_MDY);
    }
    if (ia && ic) {
        if (auto month = month_from_name(b)) return decide(system, {pivot_year(*ic, c), *month, *ia}, CODE_DAY_MONTH_YEAR);
    }
    return std::nullopt;
}

ShapeResult two_parts(DateSystem system, std::string_view a, std::string_view b) {
    auto ia = read_integer(a);
    auto ib = read_integer(b);
    if (ia && ib && *ia >= 1 && *ia <= 12) {
        if (*ib >= 1 && *ib <= 31) return decide(system, {date::current_year(), *ia, *ib}, CODE_DAY_MONTH);
        if (b.size() == 4) return decide(system, {*ib, *ia, 1}, CODE_MONTH_YEAR);
    }
    if (ia) {
        if (auto month = month_from_name(b)) return decide(system, {date::current_year(), *month, *ia}, CODE_DAY_MONTH);
    }
    if (ib) {
        if (auto month = month_from_name(a)) return decide(system, {pivot_year(*ib, b), *month, 1}, CODE_MONTH_YEAR);
    }
    return std::nullopt;
}

// "January 5, 2024", "5 Jan 24": exactly three words cut at spaces and commas.
std::optional<ParsedDate> word_date(DateSystem system, std::string_view text) {
    std::array<std::string_view, 3> words;
    std::size_t count = 0;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t cut = std::min(text.find_first_of(" ,", start), text.size());
        if (cut > start) {
            if (count == words.size()) return std::nullopt;
            words[count++] = text.substr(start, cut - start);
        }
        start = cut + 1;
    }
    if (count != 3) return std::nullopt;
    auto year = read_integer(words[2]);
    if (!year) return std::nullopt;
    std::int64_t y = pivot_year(*year, words[2]);
    auto m1 = month_from_name(words[0]);
    auto d2 = read_integer(words[1]);
    if (m1 && d2) return decide(system, {y, *m1, *d2}, CODE_DAY_MONTH_YEAR);
    auto d1 = read_integer(words[0]);
    auto m2 = month_from_name(words[1]);
    if (d1 && m2) return decide(system, {y, *m2, *d1}, CODE_DAY_MONTH_YEAR);
    return std::nullopt;
}

}  // namespace

std::optional<int> month_from_name(std::string_view text) {
    if (utf8::count_chars(text) < 3) return std::nullopt;
    for (std::size_t i = 0; i < MONTHS.size(); ++i) {
        std::string_view name = MONTHS[i];
        if (text.size() > name.size()) continue;
        if (name == "may" && text.size() != name.size()) continue;
        if (utf8::eq_ignore_ascii_case(text, name.substr(0, text.size()))) return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

std::optional<ParsedTime> parse_time(std::string_view text) {
    text = utf8::trim(text);
    bool am = false;
    bool pm = false;
    struct Marker {
        std::string_view suffix;
        bool is_pm;
    };
    static constexpr Marker MARKERS[] = {{"am", false}, {"a", false}, {"pm", true}, {"p", true}};
    for (auto [suffix, is_pm] : MARKERS) {
        if (ends_with_ci(text, suffix)) {
            (is_pm ? pm : am) = true;
            text = utf8::trim(text.substr(0, text.size() - suffix.size()));
            break;
        }
    }
    const bool marker = am || pm;

    auto pieces = split_at_any<3>(text, ":");
    if (pieces.count > 3 || (!marker && pieces.count < 2)) return std::nullopt;
    std::array<double, 3> hms{0, 0, 0};
    for (std::size_t i = 0; i < pieces.count; ++i) {
        if (pieces.part[i].empty()) return std::nullopt;
        auto x = num::read_decimal(pieces.part[i]);
        if (!x) return std::nullopt;
        hms[i] = *x;
    }
    auto [hours, minutes, seconds] = hms;
    // Written as refusals so that a NaN part passes them; the caller reports it.
    if (hours < 0 || minutes < 0 || minutes >= 60 || seconds < 0 || seconds >= 60) return std::nullopt;
    if (marker) {
        if (!(hours >= 0 && hours <= 12)) return std::nullopt;
        if (hours == 12) hours = 0;
        if (pm) hours += 12;
    } else if (hours >= 10'000) {
        return std::nullopt;
    }
    return ParsedTime{(seconds + (minutes * 60 + hours * 3'600)) / 86'400, pieces.count == 3, marker};
}

std::optional<ParsedDate> parse_date(std::string_view text, DateSystem system) {
    text = utf8::trim(text);
    while (!text.empty() && text.back() == ',') text.remove_suffix(1);

    auto pieces = split_at_any<3>(text, "/-.");
    std::array<std::string_view, 3> parts;
    for (std::size_t i = 0; i < pieces.part.size(); ++i) parts[i] = utf8::trim(pieces.part[i]);
    ShapeResult shaped;
    if (pieces.count == 3) shaped = three_parts(system, parts[0], parts[1], parts[2]);
    else if (pieces.count == 2) shaped = two_parts(system, parts[0], parts[1]);
    if (shaped) return *shaped;
    return word_date(system, text);
}

}  // namespace orlith_core::parse
