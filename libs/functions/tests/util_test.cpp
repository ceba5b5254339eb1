/*
 * Tests the helpers that functions use to read arguments, collect numbers, build arrays, finish
 * results and round. Most cases turn a result into text with show and compare strings, so values
 * and errors fit one list. The two rounding routines are compared as doubles instead, first with a
 * generated table and then with slow text-based references on random numbers. The random
 * generators have fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <limits>
#include <string>
#include <vector>

#include "orlith_functions/util.h"
#include "values.h"

using namespace orlith_functions::util;
using namespace test;

namespace {

// A single argument typed into the formula, not read from a cell; several helpers treat the two
// differently.
std::vector<Arg> one(Value v) { return {written(std::move(v))}; }

struct Case {
    std::string got;
    std::string want;
};

// The case number in the message counts from 0 within one list, as the printed strings alone may
// not tell which call failed.
void check(const std::vector<Case>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

// "text" for a text of any length, else the printed value.
std::string kept_text(const Value& v) { return v.is_text() ? "text" : show(v); }

// Has no first element to read; num gives 0 for it and boolean gives FALSE, the same as for a
// blank.
const Value EMPTY_ARRAY = arr(0, 0, {});
// 2^53, the largest magnitude int_ accepts. 2^53 + 1 has no double of its own, so the first value
// tested beyond the limit is 2^53 + 2.
const double TWO_53 = 9007199254740992.0;

}  // namespace

// The number after the argument list is the position to read. A missing position is #VALUE! for
// the plain readers and the default for the opt_ ones, while a blank that is present reads as 0
// even there. An array stands for its first element, at any depth tested: {{"7"},9} reads as 7.
// int_ cuts toward zero, so -2.7 becomes -2.
TEST(Util, SingleArguments) {
    const std::vector<Arg> none;
    check({
        {show(num(one(txt(" 12 ")), 0)), "12"},
        {show(num(one(txt("1,234")), 0)), "1234"},
        {show(num(one(txt("50%")), 0)), "0.5"},
        {show(num(one(txt("abc")), 0)), "#VALUE!"},
        {show(num(one(logical(true)), 0)), "1"},
        {show(num(one(blank()), 0)), "0"},
        {show(num(one(EMPTY_ARRAY), 0)), "0"},
        {show(num(one(arr(1, 2, {arr(1, 1, {txt("7")}), number(9)})), 0)), "7"},
        {show(num(one(err(CellError::Ref)), 0)), "#REF!"},
        {show(num(none, 0)), "#VALUE!"},
        {show(opt_num(none, 0, 4.5)), "4.5"},
        {show(opt_num(one(blank()), 0, 4.5)), "0"},

        {show(int_(one(number(-2.7)), 0)), "-2"},
        {show(int_(one(number(1e16)), 0)), "#NUM!"},
        {show(int_(one(number(TWO_53)), 0)), "9007199254740992"},
        {show(int_(one(number(-TWO_53)), 0)), "-9007199254740992"},
        {show(int_(one(number(TWO_53 + 2)), 0)), "#NUM!"},
        {show(int_(one(number(std::numeric_limits<double>::quiet_NaN())), 0)), "#NUM!"},
        {show(int_(one(txt("abc")), 0)), "#VALUE!"},
        {show(opt_int(none, 0, -3)), "-3"},

        {show(boolean(one(txt("true")), 0)), "TRUE"},
        {show(boolean(one(txt(" TRUE")), 0)), "#VALUE!"},
        {show(boolean(one(number(-2)), 0)), "TRUE"},
        {show(boolean(one(blank()), 0)), "FALSE"},
        {show(boolean(one(EMPTY_ARRAY), 0)), "FALSE"},
        {show(boolean(one(arr(1, 2, {txt("FALSE"), number(1)})), 0)), "FALSE"},
        {show(boolean(none, 0)), "#VALUE!"},
        {show(opt_bool(none, 0, true)), "TRUE"},

        {show(text(one(number(1.5)), 0)), "\"1.5\""},
        {show(text(one(number(1.0 / 3)), 0)), "\"0.333333333333333\""},
        {show(text(one(logical(false)), 0)), "\"FALSE\""},
        {show(text(one(blank()), 0)), "\"\""},
        {show(text(one(err(CellError::NA)), 0)), "#N/A"},
        {show(text(one(arr(1, 1, {arr(1, 1, {txt("x")})})), 0)), "\"x\""},
        {show(text(none, 0)), "#VALUE!"},
    });
}

TEST(Util, TextArgumentsAreSharedNotCopied) {
    const Value v = txt("shared");
    // The argument list is a temporary that ends with this statement, so the result has to keep
    // the string alive itself.
    const auto t = text(one(v), 0);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t.value().ptr_eq(v.as_text()));
}

// What counts depends on where a value stands. A written "3" is converted, but from a cell numbers
// skips it and numbers_a takes it as 0. Inside an array numbers keeps only the numbers, whereas
// numbers_a also takes text as 0 and TRUE as 1: the mixed array gives [1 2] and [1 0 1 2].
TEST(Util, CollectingNumbers) {
    const Value mixed = arr(2, 2, {number(1), txt("x"), logical(true), number(2)});
    // Neither the inner array nor the blank contributes, so just the 1 is left.
    const Value nested = arr(1, 3, {number(1), arr(1, 1, {number(5)}), blank()});
    const std::vector<Arg> text_3_written = {written(txt("3"))};
    const std::vector<Arg> text_3_in_cell = {from_cells(txt("3"))};
    const std::vector<Arg> bool_in_cell = {from_cells(logical(true))};
    // Two different errors show which one wins: the first in argument order, here the #DIV/0!
    // inside the second argument.
    const std::vector<Arg> two_errors = {written(number(1)), from_cells(arr(1, 2, {err(CellError::Div0), number(2)})),
                                         written(err(CellError::NA))};
    // The written blank and FALSE add a single 0 between them, before the 1 and 2 that come from
    // the cells.
    const std::vector<Arg> several = {written(number(1)), written(blank()), written(logical(false)), from_cells(mixed)};
    check({
        {show(numbers(text_3_written)), "[3]"},
        {show(numbers(text_3_in_cell)), "[]"},
        {show(numbers(one(txt("x")))), "#VALUE!"},
        {show(numbers(one(mixed))), "[1 2]"},
        {show(numbers_a(one(mixed))), "[1 0 1 2]"},
        {show(numbers(bool_in_cell)), "[]"},
        {show(numbers_a(bool_in_cell)), "[1]"},
        {show(numbers_a(text_3_in_cell)), "[0]"},
        {show(numbers_a(text_3_written)), "[3]"},
        {show(numbers(one(nested))), "[1]"},
        {show(numbers(two_errors)), "#DIV/0!"},
        {show(numbers(several)), "[1 0 1 2]"},

        {show(array_numbers(blank())), "[]"},
        {show(array_numbers(txt(" 7 "))), "[7]"},
        {show(array_numbers(txt("x"))), "#VALUE!"},
        {show(array_numbers(logical(true))), "[1]"},
        {show(array_numbers(mixed)), "[1 2]"},
        {show(array_numbers(arr(1, 3, {txt("2"), err(CellError::NA), err(CellError::Ref)}))), "#N/A"},
    });
}

// flatten opens one level only, so the inner {4} stays an array, and blanks and errors are kept as
// elements rather than dropped or returned early.
TEST(Util, FlattenAndArrays) {
    const Value block = arr(2, 2, {number(1), number(2), number(3), arr(1, 1, {number(4)})});
    const std::vector<Arg> args = {written(number(0)), written(block), written(blank()), written(err(CellError::NA))};
    const Value flat = Value::from(Array::row(flatten(args)));
    EXPECT_EQ(show(flat), "{0,1,2,3,{4},_,#N/A}");

    const ArrayArg borrowed = as_array(block);
    // Equal addresses prove that an array is borrowed, so block has to outlive borrowed. A plain
    // value is wrapped in a new array instead.
    EXPECT_EQ(&*borrowed, &block.as_array());
    EXPECT_EQ(show(Value::from(*as_array(txt("a")))), "{\"a\"}");
}

// The size limit is checked ahead of the value count: 10,000,001 rows with no values give #NUM!,
// not the #CALC! of a mismatch. The largest size_t times 2 does not fit the type and must still
// end as #NUM!.
TEST(Util, ArrayValLimitsAndShapes) {
    // Exactly at the limit, which is still allowed.
    std::vector<Value> ten_million(10'000'000, number(0));
    const auto big = array_val(10'000'000, 1, std::move(ten_million));
    ASSERT_TRUE(big);
    EXPECT_EQ(big.value().as_array().rows, 10'000'000u);
    check({
        {show(array_val(0, 3, {})), "#CALC!"},
        {show(array_val(2, 2, {number(1), number(2), number(3)})), "#CALC!"},
        {show(array_val(10'000'001, 1, {})), "#NUM!"},
        {show(array_val(std::numeric_limits<std::size_t>::max(), 2, {})), "#NUM!"},
        {show(array_val(2, 1, {number(1), number(2)})), "{1;2}"},
    });
}

TEST(Util, Finish) {
    std::string accented;
    // Each character takes two bytes in UTF-8, so a limit counted in bytes would already refuse a
    // text half this long.
    for (int i = 0; i < 32'767; ++i) accented += "\u00e9";
    const double inf = std::numeric_limits<double>::infinity();
    check({
        {show(finish(number(-0.0))), "0"},
        {show(finish(number(-1.5))), "-1.5"},
        {show(finish(number(inf))), "#NUM!"},
        {show(finish(number(-inf))), "#NUM!"},
        {show(finish(number(std::nan("")))), "#NUM!"},
        {show(finish(CellError::Div0)), "#DIV/0!"},
        {show(finish(arr(1, 2, {number(inf), number(-0.0)}))), "{inf,-0}"},  // arrays pass unchanged
        {kept_text(finish(txt(std::string(32'767, 'a')))), "text"},
        {kept_text(finish(txt(std::string(32'768, 'a')))), "#VALUE!"},
        {kept_text(finish(txt(accented))), "text"},  // 65,534 bytes, 32,767 characters
        {kept_text(finish(txt(accented + "\u00e9"))), "#VALUE!"},
    });
}

// The two routines disagree on purpose about 1.005, whose double lies slightly below it.
// round_half_away goes by the shortest decimal form and gives 1.01 at two places; to_sig_digits
// goes by the exact binary value and gives 1 at three digits. Negative places round left of the
// point, so 15 at -1 is 20. Extreme digit counts behave like the nearest useful one: 0 significant
// digits act as 1, and 40 as 31.
TEST(Util, Rounding) {
    check({
        {show(round_half_away(2, 2.675)), "2.68"},
        {show(round_half_away(2, 1.005)), "1.01"},
        {show(round_half_away(0, 0.5)), "1"},
        {show(round_half_away(0, -0.5)), "-1"},
        {show(round_half_away(0, -2.5)), "-3"},
        {show(round_half_away(-1, 15)), "20"},
        {show(round_half_away(-2, 49)), "0"},
        {show(round_half_away(-2, 950)), "1000"},
        {show(round_half_away(2, 0.0049)), "0"},
        {show(round_half_away(1, 9.96)), "10"},
        {show(round_half_away(401, 0.1 + 0.2)), show(round_half_away(400, 0.1 + 0.2))},
        {show(round_half_away(-401, 5e300)), "0"},
        {show(round_half_away(-308, 1.7976931348623157e308)), "1.7976931348623157e+308"},  // 2e308 does not exist

        {show(to_sig_digits(0, 1234.5)), "1000"},
        {show(to_sig_digits(3, 1.005)), "1"},  // 1.00499999999999989... below the half
        {show(to_sig_digits(1, 2.5)), "2"},    // an exact tie goes to even
        {show(to_sig_digits(15, 0.1 + 0.2)), "0.3"},
        {show(to_sig_digits(40, 0.1)), show(to_sig_digits(31, 0.1))},
        {show(to_sig_digits(1, -0.0)), "-0"},
        {show(to_sig_digits(1, 1.7976931348623157e308)), "1.7976931348623157e+308"},
    });
}

// Expectations computed independently with Python's decimal module (tools/rounding_golden.py).
TEST(Util, RoundingAgreesWithDecimalArithmetic) {
    struct Row {
        char op;  // 'a': round_half_away, 's': to_sig_digits
        long arg;
        double x;
        double want;
    };
    // The included file supplies only the initialisers, in the field order op, arg, x, want.
    static constexpr Row ROWS[] = {
#include "golden/rounding.inc"
    };
    for (const Row& r : ROWS) {
        // Any op other than 'a' goes to to_sig_digits, whose digit count is unsigned, so negative
        // args belong in 'a' rows.
        const double got = r.op == 'a' ? round_half_away(static_cast<std::int32_t>(r.arg), r.x)
                                       : to_sig_digits(static_cast<std::uint32_t>(r.arg), r.x);
        EXPECT_EQ(got, r.want) << r.op << " " << r.arg << " " << show(r.x);
    }
}

// Up to 15 digits to_sig_digits works in integers; its text form is the reference.
TEST(Util, SigDigitsWithoutTextAgreesWithText) {
    // Scientific precision counts the digits after the point, hence n - 1: three digits of 1.005
    // are written as 1.00e+00 and read back as 1.
    auto by_text = [](std::uint32_t n, double x) {
        char text[64];
        const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific,
                                           static_cast<int>(n) - 1);
        double back = 0;
        std::from_chars(text, written.ptr, back);
        return back;
    };
    std::mt19937_64 rng(15);
    std::size_t checked = 0;
    auto check_one = [&](double x) {
        for (std::uint32_t n = 1; n <= 15; ++n) {
            const double want = by_text(n, x);
            if (!std::isfinite(want)) continue;
            // Inside a lambda a fatal failure leaves the lambda only, so the outer loop goes on
            // with the next number.
            ASSERT_EQ(to_sig_digits(n, x), want) << n << " digits of " << show(x);
            ++checked;
        }
    };
    for (int i = 0; i < 20'000; ++i) {
        // Random bits taken as a double reach all exponents; infinities, NaN and zero are filtered
        // out on the next line.
        const double bits = std::bit_cast<double>(rng());
        if (std::isfinite(bits) && bits != 0) check_one(bits);
        // Whole numbers and short binary fractions land exactly on ties.
        check_one(static_cast<double>(rng() >> (11 + rng() % 50)) + 0.5);
        check_one(std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 80)));
        // Small whole numbers from 1 to 1000 times a power of two up to 2^119, which gives large
        // values with few significant bits.
        check_one(std::ldexp(static_cast<double>(rng() % 1000 + 1), static_cast<int>(rng() % 120)));
    }
    // At most 20,000 * 4 * 15 = 1,200,000 comparisons are possible, so this fails if the skips
    // above swallow too many.
    EXPECT_GT(checked, 1'000'000u);
}

// round_half_away mostly decides from the exact binary value; the shortest digits
// rounded as text are the reference.
TEST(Util, HalfAwayWithoutTextAgreesWithText) {
    // Rounds on the digit string. For 2.675 at 2 places the point is at 1 and keep is 3, so "267"
    // is kept, the next digit 5 bumps it to "268", and 268e-2 reads back as 2.68.
    auto by_text = [](int digits, double x) {
        char buf[64];
        const auto w = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed);
        const std::string s(buf, w.ptr);
        // Without a point find returns npos, and the minimum then puts the point after the last
        // digit.
        const std::size_t point = std::min(s.find('.'), s.size());
        // The zeros make the digit at keep readable even past the real digits: with at most 16
        // digits before the point and 22 places, keep stays at or below 38.
        const std::string all = s.substr(0, point) + (point < s.size() ? s.substr(point + 1) : "") + std::string(64, '0');
        const long keep = static_cast<long>(point) + digits;
        // The first dropped digit would lie left of the number and be 0, so nothing can round up:
        // 5 at -2 places is 0.
        if (keep < 0) return 0.0;
        // The leading 0 leaves room for a carry: 9.96 at one place keeps "099", which becomes
        // "100" and then 100e-1 = 10. It also stops the loop over nines before the start of the
        // string.
        std::string kept = "0" + all.substr(0, static_cast<std::size_t>(keep));
        if (all[static_cast<std::size_t>(keep)] >= '5') {
            std::size_t i = kept.size() - 1;
            while (kept[i] == '9') kept[i--] = '0';
            ++kept[i];
        }
        const std::string text = kept + "e" + std::to_string(static_cast<long>(point) - keep);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        return back == 0 ? 0.0 : std::copysign(back, x);
    };
    std::mt19937_64 rng(16);
    for (int i = 0; i < 200'000; ++i) {
        // 53 random bits over 2^53 give a fraction from 0 up to but not including 1, which the
        // next line scales by 10^-9 to 10^16.
        const double unit = static_cast<double>(rng() >> 11) / 9007199254740992.0;
        double x = unit * std::pow(10.0, static_cast<double>(rng() % 26) - 9);
        // Every other number has few digits, so that halves are common.
        if (i % 2 == 0) x = static_cast<double>(rng() % 100'000) / std::pow(10.0, static_cast<double>(rng() % 8));
        if (rng() % 2 == 0) x = -x;
        // Places run from -17 to 22, so some lie left of all digits and some beyond the last one.
        const int digits = static_cast<int>(rng() % 40) - 17;
        ASSERT_EQ(round_half_away(digits, x), by_text(digits, x)) << show(x) << " to " << digits;
    }
}
