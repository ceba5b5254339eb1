/*
 * Converts prices between fractional and decimal notation, and amounts between currencies through
 * fixed euro rates. Both dollar functions run one helper that differs only in its last formula.
 * euroconvert looks up the two codes, goes from source to euro to target, and rounds on the way as
 * its options ask. The lookup returns pointers into one constant table, so comparing pointers is
 * enough to compare currencies.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "financial/rows.h"
#include "orlith_functions/financial.h"
#include "orlith_functions/util.h"

namespace orlith_functions::financial {

using orlith_core::value::CellError;
using orlith_core::value::Value;

namespace {

// Rows hold the code, the units per euro and the decimals for rounding. EUR has to stay last
// because euroconvert finds it with back(), and codes must be upper case because same_code raises
// only the typed text.
constexpr std::array<Currency, 14> EURO_TABLE{{
    {"BEF", 40.3399, 0},
    {"LUF", 40.3399, 0},
    {"DEM", 1.95583, 2},
    {"ESP", 166.386, 0},
    {"FRF", 6.55957, 2},
    {"IEP", 0.787564, 2},
    {"ITL", 1936.27, 0},
    {"NLG", 2.20371, 2},
    {"ATS", 13.7603, 2},
    {"PTE", 200.482, 0},
    {"FIM", 5.94573, 2},
    {"GRD", 340.75, 0},
    {"SIT", 239.64, 2},
    {"EUR", 1, 2},
}};

constexpr double MAX_TRIANGULATION = 17;
constexpr double MIN_TRIANGULATION = 3;

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_code(std::string_view text, std::string_view code) {
    if (text.size() != code.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (upper(text[i]) != code[i]) return false;
    return true;
}

// DOLLARDE (decimal true) or DOLLARFR of their two arguments.
rows::Result dollar(rows::Args args, bool decimal) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return x;
    const ErrorOr<double> fraction = util::num(args, 1);
    if (!fraction) return fraction;
    const double f = std::trunc(fraction.value());
    if (f < 0) return CellError::Num;
    // Anything that truncates to zero lands here, including -0.5, which becomes a negative zero
    // and passes the test above.
    if (f < 1) return CellError::Div0;
    // The power of ten that leaves room for the fraction's digits: 16 gives 100, while 10 gives
    // 10.
    const double e = std::pow(10, std::ceil(std::log10(f)));
    const double whole = std::trunc(x.value());
    const double part = x.value() - whole;
    // In sixteenths 1.02 means 1 and 2/16, so decimal gives 1 + 0.02 * 100 / 16 = 1.125, and the
    // other branch turns 1.125 back into 1.02.
    return whole + (decimal ? part * e / f : part * f / e);
}

}  // namespace

// Ignores surrounding white space and letter case. The pointer stays valid because the table is
// static; text that matches no code gives Value.
ErrorOr<const Currency*> euro_currency(std::span<const Arg> args, std::size_t i) {
    const ErrorOr<util::SharedStr> text = util::text(args, i);
    if (!text) return text.error();
    std::string_view code = text.value().view();
    while (!code.empty() && space(code.front())) code.remove_prefix(1);
    while (!code.empty() && space(code.back())) code.remove_suffix(1);
    for (const Currency& c : EURO_TABLE)
        if (same_code(code, c.code)) return &c;
    return CellError::Value;
}

namespace rows {

Result dollarde(Args args, Ctx&) { return dollar(args, true); }
Result dollarfr(Args args, Ctx&) { return dollar(args, false); }

Result euroconvert(Args args, Ctx&) {
    const ErrorOr<double> number = util::num(args, 0);
    if (!number) return number;
    const ErrorOr<const Currency*> source = euro_currency(args, 1);
    if (!source) return source.error();
    const ErrorOr<const Currency*> target = euro_currency(args, 2);
    if (!target) return target.error();
    const ErrorOr<bool> full = util::opt_bool(args, 3, false);
    if (!full) return full.error();
    // An empty literal leaves the precision out; an empty cell gives one (of 0).
    const bool given = args.size() >= 5 && !(args[4].value.kind() == Value::Kind::Empty && !args[4].from_ref);
    double digits = 0;
    if (given) {
        const ErrorOr<double> p = util::num(args, 4);
        if (!p) return p;
        digits = std::trunc(p.value());
        // A precision below 3 is an error, while one above 17 is quietly cut to 17.
        if (!(digits >= MIN_TRIANGULATION)) return CellError::Value;
        digits = std::min(digits, MAX_TRIANGULATION);
    }
    const Currency& from = *source.value();
    const Currency& to = *target.value();
    // Converting a currency to itself returns the number before any rounding applies.
    if (&from == &to) return number.value();
    double euro = number.value() / from.per_euro;
    // An amount that starts in euros has no intermediate step to round.
    if (given && &from != &EURO_TABLE.back()) euro = util::to_sig_digits(static_cast<std::uint32_t>(digits), euro);
    const double result = euro * to.per_euro;
    // One EUR to DEM gives 1.95583 in full, or 1.96 at the target's two decimals.
    return full.value() ? result : util::round_half_away(to.decimals, result);
}

}  // namespace rows

}  // namespace orlith_functions::financial
