/*
 * Checks how doubles are turned into decimal text in several forms: a general one with at most
 * fifteen significant digits, a scientific one with a chosen number of decimals, and a shortest
 * one without an exponent. The cases sit mainly at the borders where rounding or the choice of
 * notation changes the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "orlith_core/number_text.h"

using namespace orlith_core::value;

TEST(NumberToText, FifteenDigitsWithoutTrailingZeros) {
    using lim = std::numeric_limits<double>;
    struct Case {
        double x;
        const char* text;
    };
    // Notation follows the value before rounding. The double just below 1e15 is
    // 999999999999999.875; it rounds to 1000000000000000 yet stays plain, while 1e15 itself gives
    // 1E+15. At the small end 1e-9 is still plain and 9.99e-10 is not. Infinities and NaN give
    // "0", as does negative zero.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {lim::infinity(), "0"},
        {-lim::infinity(), "0"},
        {lim::quiet_NaN(), "0"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {-2.0 / 3, "-0.666666666666667"},
        {1.0 / 7, "0.142857142857143"},
        {100, "100"},
        {-1234.5, "-1234.5"},
        {100 * M_PI, "314.159265358979"},
        {1.0 / 81, "0.0123456790123457"},
        {1e-9, "0.000000001"},
        {1.23e-9, "0.00000000123"},
        {9.99e-10, "9.99E-10"},
        {999999999999999, "999999999999999"},
        {std::nextafter(1e15, 0.0), "1000000000000000"},
        {1e15, "1E+15"},
        {100000000000000.5, "100000000000000"},  // the tie goes to the even digit
        {1.2345678901234568e17, "1.23456789012346E+17"},
        {9007199254740992.0, "9.00719925474099E+15"},
        {1.5e-10, "1.5E-10"},
        {lim::denorm_min(), "4.94065645841247E-324"},
        {lim::max(), "1.79769313486232E+308"},
    };
    for (const Case& c : cases) EXPECT_EQ(number_to_text(c.x), c.text) << c.x;
}

// The second argument counts digits after the point, so 0 turns 1.5 into 2E+00. Infinity is
// spelled out here, unlike in `number_to_text`.
TEST(SciText, ExponentHasASignAndTwoDigits) {
    EXPECT_EQ(sci_text(1e15, 1), "1E+15");
    EXPECT_EQ(sci_text(-0.000123, 15), "-1.23E-04");
    EXPECT_EQ(sci_text(1.5, 0), "2E+00");
    EXPECT_EQ(sci_text(1e300, 3), "1E+300");
    EXPECT_EQ(sci_text(std::numeric_limits<double>::infinity(), 15), "inf");
    // Past the double's exact digits only zeros follow, and they are trimmed.
    EXPECT_EQ(sci_text(1.0 / 3, 100'000), "3.33333333333333314829616256247390992939472198486328125E-01");
}

// Without a point the zeros carry value, so 1500 stays whole. A point left bare goes too, and so
// does the sign of a zero.
TEST(TrimDecimal, RemovesZerosAfterThePointOnly) {
    EXPECT_EQ(trim_decimal("1.500"), "1.5");
    EXPECT_EQ(trim_decimal("2.000"), "2");
    EXPECT_EQ(trim_decimal("-0.000"), "0");
    EXPECT_EQ(trim_decimal("1500"), "1500");
}

TEST(ShortestFixedText, ReadsBackWithoutAnExponent) {
    const struct {
        double x;
        const char* text;
    } cases[] = {{3, "3"}, {0.25, "0.25"}, {-0.1, "-0.1"}, {1e20, "100000000000000000000"}, {1.5e-7, "0.00000015"}};
    for (const auto& c : cases) EXPECT_EQ(orlith_core::value::shortest_fixed_text(c.x), c.text) << c.text;
    // The longest fixed form, the smallest subnormal, fits whole.
    const std::string tiny = orlith_core::value::shortest_fixed_text(std::numeric_limits<double>::denorm_min());
    // The shortest digit of this value is a 5 in the 324th decimal place, so "0." plus 324
    // decimals makes 326 characters.
    EXPECT_EQ(tiny.size(), 326u);
    EXPECT_EQ(std::strtod(tiny.c_str(), nullptr), std::numeric_limits<double>::denorm_min());
}
