#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "orlith_core/decimal.h"

using orlith_core::num::is_short_largest_double;
using orlith_core::num::read_decimal;

TEST(ReadDecimal, ReadsOneWholeNumber) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"5", 5},      {"+5", 5},        {"-5", -5},      {"5.", 5},        {".5", 0.5},
        {"1e5", 1e5},  {"1.5E-3", 1.5e-3}, {"0.1", 0.1},  {"INF", inf},     {"-Infinity", -inf},
        {"1e999", inf}, {"-1e999", -inf}, {"1e-999", 0},  {"123456789e99999999999999999999", inf},
        {"0.000e999", 0},
        {"", std::nullopt},  {".", std::nullopt},   {"e5", std::nullopt}, {"1e", std::nullopt},
        {"1e+", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt}, {"--5", std::nullopt},
        {"+-5", std::nullopt}, {"1,5", std::nullopt}, {"0x10", std::nullopt}, {"nan(1)", std::nullopt},
        {"infin", std::nullopt}, {"1.2.3", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(read_decimal(c.text), c.value) << c.text;
}

TEST(ReadDecimal, UnderflowKeepsTheSignAndNanReads) {
    auto negative_zero = read_decimal("-1e-999");
    ASSERT_TRUE(negative_zero);
    EXPECT_TRUE(*negative_zero == 0 && std::signbit(*negative_zero));
    auto nan = read_decimal("-NaN");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
}

TEST(ReadDecimal, TellsTheLargestDoubleWrittenShort) {
    for (const char* yes : {"1.797693134862316e+308", "1.79769313486232E308", "-1.797693134862316e308",
                            "+179769313486231.6e294", "0.0001797693134862316e312", "1.7976931348623160e308"}) {
        EXPECT_TRUE(is_short_largest_double(yes)) << yes;
    }
    for (const char* no : {"1.7976931348623157e308", "1.8e308", "1.797693134862317e308", "1.79769313486232e307",
                           "1e999", "inf", "", "1.79769313486232e"}) {
        EXPECT_FALSE(is_short_largest_double(no)) << no;
    }
}
