/*
 * Checks how axis scales are rounded, how their ticks are listed and how values are formatted for
 * labels. The tests work on plain values without drawing anything, mostly as tables of inputs and
 * expected results.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orlith_chart/axis.h"

namespace {

using namespace orlith_chart;
using namespace orlith_chart::axis;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(NiceScale, RoundsEndsAndStep) {
    struct Case {
        double a, b;
        bool zero;
        Scale want;
    };
    // The flag pulls zero into the range: 100 to 120 starts at 100 without it and at 0 with it.
    // Equal ends still give a usable range, NaN gives the same scale as 0 to 0, and swapped ends
    // such as 97 and 3 match 3 and 97.
    const Case cases[] = {
        {3, 97, false, {0, 120, 20}},      {100, 120, false, {100, 125, 5}}, {100, 120, true, {0, 140, 20}},
        {7, 7, false, {0, 8, 1}},          {-5, -5, false, {-6, 0, 1}},      {0, 0, false, {0, 1, 0.2}},
        {NaN, NaN, false, {0, 1, 0.2}},    {-3, 10, true, {-4, 12, 2}},      {0.5, 0.6, false, {0.5, 0.62, 0.02}},
        {97, 3, false, {0, 120, 20}},
    };
    for (const Case& c : cases) {
        const Scale s = nice_scale(c.a, c.b, c.zero);
        EXPECT_NEAR(s.min, c.want.min, 1e-12) << c.a << " " << c.b;
        EXPECT_NEAR(s.max, c.want.max, 1e-12) << c.a << " " << c.b;
        EXPECT_NEAR(s.step, c.want.step, 1e-12) << c.a << " " << c.b;
    }
}

TEST(NiceScale, ExtremeInputsStayFinite) {
    // The width from -1e308 to 1e308 overflows a double, and the negative entry passes the ends in
    // reverse order.
    for (double v : {1e308, -1e308, std::numeric_limits<double>::infinity(), 1e-300}) {
        const Scale s = nice_scale(-v, v, false);
        EXPECT_TRUE(std::isfinite(s.min) && std::isfinite(s.max) && s.min < s.max && s.step > 0) << v;
    }
}

TEST(ScaleTicks, CountsAndValues) {
    EXPECT_EQ((Scale{0, 120, 20}.ticks()), (std::vector<double>{0, 20, 40, 60, 80, 100, 120}));
    EXPECT_EQ((Scale{0, 1, 0.2}.ticks()).size(), 6u);
    // Equal ends or a zero step leave just the first tick, and a scale that would have 1001 ticks
    // stops at 51.
    EXPECT_EQ((Scale{5, 5, 1}.ticks()), (std::vector<double>{5}));
    EXPECT_EQ((Scale{0, 1, 0}.ticks()), (std::vector<double>{0}));
    EXPECT_EQ((Scale{0, 1000, 1}.ticks()).size(), 51u);
}

TEST(Fmt, LabelsTicksAndPoints) {
    struct Case {
        std::string code;
        double v;
        std::optional<double> step;
        std::string want;
    };
    // The step tells the General format how fine to be: 1e-12 is "0" beside a step of 0.1 but
    // "1E-12" without one. NaN prints as zero, and 45 literal characters are cut to 40.
    const Case cases[] = {
        {"General", 0.6000000000000001, 0.2, "0.6"},
        {"General", -0.00001, 0.1, "0"},
        {"General", 1e-12, 0.1, "0"},
        {"General", 1e-12, std::nullopt, "1E-12"},
        {"General", -2.5, 0.5, "-2.5"},
        {" GENERAL ", 40, 20, "40"},
        {"", 1.5, std::nullopt, "1.5"},
        {"0%", 0.2, std::nullopt, "20%"},
        {"0%", NaN, 1.0, "0%"},
        {"\"" + std::string(45, 'x') + "\"", 1, std::nullopt, std::string(40, 'x')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fmt::make(c.code).format(c.v, c.step), c.want) << c.code << " " << c.v;
    }
    EXPECT_TRUE(Fmt::make(" GENERAL ").general);
    EXPECT_TRUE(Fmt::make("").general);
    EXPECT_FALSE(Fmt::make("0%").general);
}

}  // namespace
