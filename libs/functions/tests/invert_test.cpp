#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "orlith_functions/special.h"
#include "values.h"

namespace special = orlith_functions::special;
using test::show;

// Monotone functions of the kinds the inverse distributions hand over, each
// with the root the search must reach (NaN: none) within `rel`.
TEST(Invert, MonotoneFunctions) {
    struct Case {
        const char* label;
        double (*f)(double);
        double target, lo, hi, max;
        double want, rel;
    };
    const Case cases[] = {
        {"increasing", [](double x) { return x * x; }, 2, 0, 1, 1e60, std::sqrt(2.0), 1e-15},
        {"increasing, widened far", [](double x) { return std::log1p(x); }, 100, 0, 1, 1e300, std::expm1(100.0), 1e-14},
        {"squared past 200 doublings", [](double x) { return std::log1p(x); }, 500, 0, 1, 1e300, std::expm1(500.0), 1e-14},
        {"beyond the largest double", [](double x) { return std::log1p(x); }, 800, 0, 1, DBL_MAX, NAN, 0},
        {"decreasing", [](double x) { return std::exp(-x); }, 1e-300, 0, 1, 1e60, 300 * std::log(10.0), 1e-14},
        {"root at the lower end", [](double x) { return x - 3; }, 0, 3, 4, 1e60, 3, 0},
        {"root at the first upper end", [](double x) { return x; }, 4, 0, 4, 1e60, 4, 0},
        {"flat at the target", [](double x) { return x < 2 ? 0.0 : x - 2; }, 0, 0, 1, 1e60, 0, 0},
        {"no sign change below the cap", [](double x) { return x; }, 10, 0, 1, 8, NAN, 0},
        {"never reaches the target", [](double x) { return -std::expm1(-x); }, 2, 0, 1, 1e60, NAN, 0},
        {"not a number at the upper end", [](double x) { return x > 1 ? NAN : x; }, 5, 0, 1, 1e60, NAN, 0},
        {"a cap that is not a number", [](double x) { return x; }, 1000, 0, 1, NAN, 1000, 0},
    };
    for (const Case& c : cases) {
        int calls = 0;
        const auto counted = [&](double x) {
            ++calls;
            return c.f(x);
        };
        const double got = special::invert(counted, c.target, c.lo, c.hi, c.max);
        if (std::isnan(c.want)) EXPECT_TRUE(std::isnan(got)) << c.label << ": " << show(got);
        else EXPECT_LE(std::fabs(got - c.want), c.rel * c.want) << c.label << ": " << show(got);
        EXPECT_LE(calls, 623) << c.label;
    }
}
