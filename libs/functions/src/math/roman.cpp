/*
 * Writes whole numbers as Roman numerals and reads them back. Writing takes tokens greedily from
 * one of five tables, built at compile time from the seven letters and the limits of each form.
 * Reading uses no table of pairs: it compares each letter with the one after it, and so accepts
 * spellings that writing does not produce.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "orlith_core/utf8.h"
#include "orlith_functions/math/numerals.h"
#include "orlith_functions/util.h"
#include "rows.h"

namespace orlith_functions::math {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

struct Letter {
    char upper;
    std::uint16_t value;
    bool five;  // V, L and D; I, X, C and M are powers of ten
};

constexpr Letter LETTERS[] = {{'I', 1, false},   {'V', 5, true},   {'X', 10, false},  {'L', 50, true},
                              {'C', 100, false}, {'D', 500, true}, {'M', 1000, false}};

// How many times larger the letter after a subtracted one may be, per form.
struct Limits {
    std::uint16_t after_ten;
    std::uint16_t after_five;
};
// The forms get looser from 0 to 4. Form 0 never subtracts V, L or D, since its second limit is 0.
// 499 is CDXCIX in form 0, LDVLIV in form 1, XDIX in form 2, VDIV in form 3 and ID in form 4.
constexpr Limits FORMS[] = {{10, 0}, {10, 20}, {100, 20}, {100, 200}, {1000, 200}};

constexpr std::size_t MAX_TOKENS = 7 + 7 * 6 / 2;  // the letters and every pair of them

struct TokenTable {
    std::array<RomanToken, MAX_TOKENS> tokens{};
    // Entries from here on stay zeroed and must not be handed out: a token of value 0 would keep
    // the loop in to_roman running forever.
    std::size_t count = 0;
};

constexpr bool is_letter_value(int value) {
    return std::any_of(std::begin(LETTERS), std::end(LETTERS), [&](const Letter& l) { return l.value == value; });
}

constexpr TokenTable build_tokens(const Limits& limits) {
    TokenTable table;
    for (const Letter& l : LETTERS) table.tokens[table.count++] = RomanToken{{l.upper, '\0'}, 1, l.value};
    for (std::size_t s = 0; s < std::size(LETTERS); ++s) {
        const Letter& small = LETTERS[s];
        // The limit applies to the ratio of the two letters. X before C is 10 and passes in form
        // 0, while X before D is 50 and needs a limit of 100.
        const int limit = small.five ? limits.after_five : limits.after_ten;
        for (std::size_t b = s + 1; b < std::size(LETTERS); ++b) {
            const Letter& big = LETTERS[b];
            const int value = big.value - small.value;
            // VX, LC and DM would only spell a letter again.
            if (big.value / small.value > limit || is_letter_value(value)) continue;
            table.tokens[table.count++] =
                RomanToken{{small.upper, big.upper}, 2, static_cast<std::uint16_t>(value)};
        }
    }
    // Largest value first, as the greedy loop in to_roman relies on this order. Only the filled
    // part is sorted, so the zeroed entries stay behind it.
    std::sort(table.tokens.begin(), table.tokens.begin() + static_cast<std::ptrdiff_t>(table.count),
              [](const RomanToken& a, const RomanToken& b) {
                  return a.value != b.value ? a.value > b.value : a.length < b.length;
              });
    return table;
}

constexpr TokenTable TABLES[] = {build_tokens(FORMS[0]), build_tokens(FORMS[1]), build_tokens(FORMS[2]),
                                 build_tokens(FORMS[3]), build_tokens(FORMS[4])};

constexpr double MAX_ROMAN = 3999;
constexpr std::size_t MAX_ARABIC_CHARS = 255;

ErrorOr<Value> to_roman(std::span<const Arg> args) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return x.error();
    double form = 0;
    if (args.size() > 1) {
        const Value& f = util::top_left(args[1].value);
        // A boolean has to be caught before the numeric read, because TRUE means form 0 and FALSE
        // means form 4.
        if (f.is_bool()) {
            form = f.as_bool() ? 0 : 4;
        } else {
            const ErrorOr<double> read = util::num(args, 1);
            if (!read) return read.error();
            form = std::trunc(read.value());
        }
    }
    double n = std::trunc(x.value());
    // NaN fails these tests as well, so the cast of form to an index below is in range.
    if (!(n >= 0 && n <= MAX_ROMAN) || !(form >= 0 && form < std::size(TABLES))) return CellError::Value;

    std::string out;
    // 1994 in form 0 takes M, CM, XC and IV, leaving 994, 94, 4 and 0. An n of 0 takes no token
    // and gives an empty text.
    for (const RomanToken& token : roman_tokens(static_cast<std::size_t>(form))) {
        while (n >= token.value) {
            out += token.text();
            n -= token.value;
        }
    }
    return Value::from(out);
}

// A Roman letter's value in either case, else 0.
int letter_value(char c) {
    const char upper = orlith_core::utf8::ascii_upper(c);
    for (const Letter& l : LETTERS)
        if (l.upper == upper) return l.value;
    return 0;
}

ErrorOr<double> from_roman(std::span<const Arg> args) {
    const auto read = util::text(args, 0);
    if (!read) return read.error();
    std::string_view t = orlith_core::utf8::trim(read.value().view());
    if (t.size() > MAX_ARABIC_CHARS && orlith_core::utf8::count_chars(t) > MAX_ARABIC_CHARS) return CellError::Value;
    const bool negative = !t.empty() && t.front() == '-';
    // The minus sign has already counted towards the length limit. It is accepted only directly
    // before the letters, as a space after it is no letter.
    if (negative) t.remove_prefix(1);

    double total = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const int v = letter_value(t[i]);
        if (v == 0) return CellError::Value;
        // Subtracted before a larger letter; no other rule of numerals is checked.
        const int next = i + 1 < t.size() ? letter_value(t[i + 1]) : 0;
        // Only the next letter matters: IIX is 1 - 1 + 10 = 10. An invalid next letter reads as 0
        // here and is refused on the following pass. Empty text gives 0.
        total += next > v ? -v : v;
    }
    return negative ? -total : total;
}

}  // namespace

std::span<const RomanToken> roman_tokens(std::size_t form) noexcept {
    // An unknown form gives an empty span, so a caller looping over it does nothing.
    if (form >= std::size(TABLES)) return {};
    return {TABLES[form].tokens.data(), TABLES[form].count};
}

Value roman(std::span<const Arg> args, Ctx&) { return util::finish(to_roman(args)); }
Value arabic(std::span<const Arg> args, Ctx&) { return finish_number(from_roman(args)); }

}  // namespace orlith_functions::math
