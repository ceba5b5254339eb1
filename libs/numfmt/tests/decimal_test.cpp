/*
 * Checks the conversion of doubles to decimal digits at three levels: significant_digits,
 * decimal_digits with its reduction to fifteen digits, and the fixed and format_general_fit texts
 * built for display. Tables pin down ties, carries and extreme values. A seeded random test also
 * compares decimal_digits with reference_digits, a slower route that uses only correctly rounded
 * digit strings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <limits>

#include "orlith_numfmt/decimal.h"

using namespace orlith_numfmt::decimal;

namespace {

std::string digit_text(const Digits& d) {
    std::string s;
    for (auto v : d.d) s.push_back(static_cast<char>('0' + v));
    return s;
}

// The reduction done the slow way, from correctly rounded digit strings only.
Digits reference_digits(double x) {
    const auto take = [](const Significant& s) {
        Digits r;
        for (int i = 0; i < 15; ++i) r.d[i] = s.digits[i];
        r.e = s.exponent;
        return r;
    };
    // Sixteen digits show which way the fifteenth should round. Below 5 in the last place, the
    // first fifteen are already right, including when rounding to sixteen carried into them.
    const Significant sixteen = significant_digits(x, 16);
    Digits r = take(sixteen);
    if (sixteen.digits[15] < 5) return r;
    // True if the digits from the sixteenth on are exactly 5 followed by zeros.
    const auto halfway = [](const Significant& s) {
        if (s.digits[15] != 5) return false;
        for (std::size_t i = 16; i < s.digits.size(); ++i) {
            if (s.digits[i] != 0) return false;
        }
        return true;
    };
    // An exact tie keeps the cut-off digits, which rounds toward zero. The 30-digit look rules out
    // most near ties cheaply; 800 digits settle it, as no double has more than 767 significant
    // digits.
    if (sixteen.digits[15] == 5 && halfway(significant_digits(x, 30)) && halfway(significant_digits(x, 800))) return r;
    // Ties are gone by now, so rounding straight to fifteen digits is safe from the ties-to-even
    // rule. It also avoids rounding twice, where a sixteenth digit of 4.96 would first become 5
    // and then push the fifteenth up.
    return take(significant_digits(x, 15));
}

}  // namespace

TEST(Decimal, SignificantDigitsRoundTiesToEvenAndAreExactAt800) {
    // 2.5 lies halfway between 2 and 3 and goes to the even 2; 0.125 likewise gives 1 and 2, not 1
    // and 3.
    Significant s = significant_digits(2.5, 1);
    EXPECT_EQ(s.digits, std::vector<std::uint8_t>{2});
    EXPECT_EQ(significant_digits(0.125, 2).digits, (std::vector<std::uint8_t>{1, 2}));
    // The exponent is the power of ten of the first digit: 12345 is 1.2345 times 10 to the 4.
    EXPECT_EQ(significant_digits(12345, 3).exponent, 4);
    EXPECT_EQ(significant_digits(0.00012, 2).exponent, -4);
    // 0.1 is not exact in binary: its expansion runs 55 digits, then zeros.
    Significant exact = significant_digits(0.1, 800);
    EXPECT_EQ(exact.digits.size(), 800u);
    // The first digit after the leading 1 that is not zero, where the binary error of 0.1 begins.
    EXPECT_EQ(exact.digits[17], 5);
    EXPECT_EQ(exact.digits[799], 0);
    EXPECT_EQ(significant_digits(1, 1000).digits.size(), 1000u);
}

TEST(Decimal, DecimalDigitsReduceToFifteenWithExactTiesTowardZero) {
    struct Case {
        double x;
        std::string_view digits;
        int e;
    };
    // Zero, negative and infinite input are all expected as fifteen zeros with exponent 0, so
    // callers must handle the sign themselves.
    const Case cases[] = {
        {0.1 + 0.2, "300000000000000", -1},
        {100000000000000.5, "100000000000000", 14},     // exact tie: toward zero
        {100000000000001.5, "100000000000001", 14},     // exact tie: toward zero, not to even
        {9.999999999999998, "100000000000000", 1},      // all nines carry
        {2.675, "267500000000000", 0},
        {1.0 / 3, "333333333333333", -1},
        {2.0 / 3, "666666666666667", -1},
        {0, "000000000000000", 0},
        {-5, "000000000000000", 0},
        {std::numeric_limits<double>::infinity(), "000000000000000", 0},
        {std::numeric_limits<double>::denorm_min(), "494065645841247", -324},
    };
    for (const Case& c : cases) {
        Digits d = decimal_digits(c.x);
        EXPECT_EQ(digit_text(d), c.digits) << c.x;
        EXPECT_EQ(d.e, c.e) << c.x;
    }
}

TEST(Decimal, ShortcutsAgreeWithCorrectlyRoundedDigits) {
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-300, 300);
    // As bit patterns these are all the positive finite doubles, subnormals included; zero,
    // infinity and NaN stay out.
    std::uniform_int_distribution<std::uint64_t> bits(1, 0x7FEF'FFFF'FFFF'FFFF);
    for (int i = 0; i < 20000; ++i) {
        // Looks like a typed number: at most five significant digits, scaled by a power of ten
        // from -19 to 19.
        const double typed = std::round(mantissa(rng) * 1e4) / 1e4 * std::pow(10.0, exponent(rng) % 20);
        // Adds the small binary error of a sum, except when i is a multiple of 7 and the sum
        // equals typed.
        const double sum = typed + 0.1 * (i % 7);
        double any;
        const std::uint64_t b = bits(rng);
        std::memcpy(&any, &b, sizeof any);
        // The neighbour just below typed must still reduce as the reference does, although its
        // digits are a run of nines or close to one.
        for (double x : {typed, sum, any, std::nextafter(typed, 0.0), 1.0 / (i + 3)}) {
            const Digits fast = decimal_digits(x);
            const Digits slow = reference_digits(x);
            ASSERT_EQ(digit_text(fast), digit_text(slow)) << x;
            ASSERT_EQ(fast.e, slow.e) << x;
        }
    }
}

TEST(Decimal, FixedRoundsHalfUpAfterTheFifteenDigitReduction) {
    struct Case {
        double x;
        std::size_t b;
        std::string_view int_part, frac_part;
    };
    // 2.675 is stored slightly below its decimal value, so rounding the double directly would give
    // 2.67. Reduced to fifteen digits first, it is 2.675 again and rounds up to 2.68. A zero
    // integer part is expected as empty text, not as 0.
    const Case cases[] = {
        {2.675, 2, "2", "68"},   {1.005, 2, "1", "01"},   {0.125, 2, "", "13"},  {0.004, 2, "", "00"},
        {0.006, 2, "", "01"},    {9.995, 2, "10", "00"},  {0, 3, "", "000"},     {0.5, 0, "1", ""},
        {0.4, 0, "", ""},        {1e20, 1, "100000000000000000000", "0"},     {123.456, 5, "123", "45600"},
        {0.05, 1, "", "1"},      {0.0049, 2, "", "00"},
    };
    for (const Case& c : cases) {
        Fixed f = fixed(c.x, c.b);
        EXPECT_EQ(f.int_part, c.int_part) << c.x << " b=" << c.b;
        EXPECT_EQ(f.frac_part, c.frac_part) << c.x << " b=" << c.b;
    }
    EXPECT_EQ(fixed(0.5, 450).frac_part.size(), 450u);
    // The number of decimals is capped: 5000 are asked for and 1600 come back.
    EXPECT_EQ(fixed(0, 5000).frac_part.size(), 1600u);
}

TEST(Decimal, GeneralTextFitsTheWidth) {
    struct Case {
        double x;
        std::size_t w;
        std::optional<std::string> text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The width counts the sign and the point: -1234567.891 has 12 characters, so width 11 costs
    // it a decimal. Where the integer part is too long, scientific form is used, and if that does
    // not fit either there is no text: 123456 would need at least the five characters of 1E+05.
    // 0.00001234 would fit in 11 but is still expected in scientific form.
    const Case cases[] = {
        {0.1 + 0.2, 11, "0.3"},
        {1234567.891, 11, "1234567.891"},
        {1234567.891, 10, "1234567.89"},
        {-1234567.891, 11, "-1234567.89"},
        {12345678901, 11, "12345678901"},
        {12345678901, 10, "1.2346E+10"},
        {123456789012, 11, "1.23457E+11"},
        {99999999999.5, 11, "1E+11"},
        {0.0001234, 11, "0.0001234"},
        {0.00001234, 11, "1.234E-05"},
        {0.000123456789012, 11, "0.000123457"},
        {1.0 / 3, 11, "0.333333333"},
        {2.0 / 3, 11, "0.666666667"},
        {1e100, 11, "1E+100"},
        {std::numeric_limits<double>::denorm_min(), 11, "4.9407E-324"},
        {std::numeric_limits<double>::max(), 11, "1.7977E+308"},
        {-std::numeric_limits<double>::denorm_min(), 7, "-5E-324"},
        {0, 11, "0"},
        {0, 0, std::nullopt},
        {5, 0, std::nullopt},
        {0.5, 3, "0.5"},
        {123456, 3, std::nullopt},
        {9.9999999, 3, "10"},   // the carry lengthens the plain text
        {inf, 11, std::nullopt},
        {std::nan(""), 11, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(format_general_fit(c.x, c.w), c.text) << c.x << " w=" << c.w;
}
