#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "orlith_functions/math/rounding.h"
#include "rows.h"

using namespace test;

namespace {

std::string n2(std::string_view name, double a, double b) { return call_written(name, {number(a), number(b)}); }
std::string n1(std::string_view name, double a) { return call_written(name, {number(a)}); }

}  // namespace

TEST(Rounding, ToDigits) {
    expect_outcomes({
        {n2("ROUND", 2.675, 2), "2.68"},
        {n2("ROUND", -2.5, 0), "-3"},
        {n2("ROUND", 1234.5, -2), "1200"},
        {n2("ROUND", 5, 500), "5"},
        {n2("ROUND", 5, -500), "0"},
        {n2("ROUND", 1.5, std::numeric_limits<double>::quiet_NaN()), "2"},  // NaN digits count as 0

        {n2("ROUNDUP", 3.14159, 3), "3.142"},
        {n2("ROUNDUP", -3.14159, 1), "-3.2"},
        {n2("ROUNDUP", 0.1 + 0.2, 1), "0.3"},
        {n2("ROUNDUP", 123.4, -1), "130"},
        {n2("ROUNDUP", 1.5, 17), "1.5"},
        {n2("ROUNDUP", 5, -400), "#NUM!"},
        {n2("ROUNDUP", 5, 400), "5"},
        {n2("ROUNDUP", 0.0001, 2.9), "0.01"},  // digits truncated toward zero
        {n2("ROUNDUP", -0.0, 2), "0"},

        {n2("ROUNDDOWN", -3.99, 0), "-3"},
        {n2("ROUNDDOWN", 99, -2), "0"},
        {n2("ROUNDDOWN", 5, -400), "0"},
        {n2("ROUNDDOWN", 1.1 * 3, 1), "3.3"},  // 3.3000000000000003 snaps first
        {n2("ROUNDDOWN", 4.35, 1), "4.3"},
        {n1("TRUNC", 8.9), "8"},
        {n2("TRUNC", -8.96, 1), "-8.9"},
        {call_written("TRUNC", {txt("x"), err(CellError::NA)}), "#VALUE!"},
        {call_written("ROUND", {number(1), txt("x")}), "#VALUE!"},
        {call_written("ROUND", {arr(1, 2, {number(1.25), number(2.5)}), number(0)}), "{1,3}"},
    });
}

TEST(Rounding, ToMultiples) {
    expect_outcomes({
        {n2("MROUND", 10, 3), "9"},
        {n2("MROUND", -10, -3), "-9"},
        {n2("MROUND", 10, -3), "#NUM!"},
        {n2("MROUND", 7.5, 5), "10"},
        {n2("MROUND", 0, -3), "0"},
        {n2("MROUND", 5, 0), "0"},
        {n2("MROUND", 1.3, 0.1), "1.3"},

        {n2("CEILING", 2.5, 1), "3"},
        {n2("CEILING", -2.5, 1), "-2"},
        {n2("CEILING", -2.5, -1), "-3"},
        {n2("CEILING", 2.5, -1), "#NUM!"},
        {n2("CEILING", 5, 0), "0"},
        {n2("CEILING", 4.2, 0.1), "4.2"},
        {n2("FLOOR", 2.5, 1), "2"},
        {n2("FLOOR", -2.5, 1), "-3"},
        {n2("FLOOR", -2.5, -1), "-2"},
        {n2("FLOOR", 2.5, -1), "#NUM!"},
        {n2("FLOOR", 5, 0), "#DIV/0!"},
        {n2("FLOOR", 0, 0), "0"},
        {n2("FLOOR", 0.3, 0.1), "0.3"},

        {n1("CEILING.MATH", -2.5), "-2"},
        {call_written("CEILING.MATH", {number(-2.5), number(1), number(1)}), "-3"},
        {n1("FLOOR.MATH", -2.5), "-3"},
        {call_written("FLOOR.MATH", {number(-2.5), number(1), number(1)}), "-2"},
        {n2("CEILING.MATH", 2.5, -2), "4"},
        {call_written("CEILING.MATH", {number(7), blank(), number(1)}), "7"},
        // An empty cell is a significance of 0, not the default.
        {call_named("CEILING.MATH", {written(number(7.5)), from_cells(blank())}), "0"},
        {call_written("FLOOR.MATH", {number(7.5), number(2), logical(true)}), "6"},
        {n2("CEILING.PRECISE", -4.5, -2), "-4"},
        {n2("CEILING.PRECISE", 4.5, -2), "6"},
        {n2("FLOOR.PRECISE", 4.5, -2), "4"},
        {n2("FLOOR.PRECISE", -4.5, 2), "-6"},
        {n1("ISO.CEILING", 4.1), "5"},
        {n2("ISO.CEILING", -4.1, 0), "0"},
        {call_written("ISO.CEILING", {number(4.1), blank()}), "5"},
    });
}

TEST(Rounding, WholeNumbersAndRemainders) {
    expect_outcomes({
        {n1("INT", -1.5), "-2"},
        {n1("INT", 1.5), "1"},
        {n1("EVEN", 1.5), "2"},
        {n1("EVEN", 3), "4"},
        {n1("EVEN", -1), "-2"},
        {n1("EVEN", 0), "0"},
        {n1("EVEN", 2.0000000000000004), "2"},  // snapped before rounding up
        {n1("ODD", 1.5), "3"},
        {n1("ODD", 2), "3"},
        {n1("ODD", -2), "-3"},
        {n1("ODD", 0), "1"},

        {n2("MOD", -1, 3), "2"},
        {n2("MOD", 1, -3), "-2"},
        {n2("MOD", 10, 3), "1"},
        {n2("MOD", 0.3, 0.1), "0.1"},
        {n2("MOD", 3, 0), "#DIV/0!"},
        {n2("MOD", -3, 3), "0"},
        {n2("MOD", 1e308, 1e-10), "#NUM!"},
        {n2("QUOTIENT", -7, 2), "-3"},
        {n2("QUOTIENT", 7, 0), "#DIV/0!"},
        {n2("QUOTIENT", 0.3, 0.1), "3"},  // 2.9999999999999996 snaps to 3
    });
}

TEST(Rounding, RoundDirTakesAnyDigitCount) {
    EXPECT_EQ(orlith_functions::math::round_dir(INT32_MIN, false, 5), 0);
    EXPECT_TRUE(std::isnan(orlith_functions::math::round_dir(INT32_MIN, true, 5)));
    EXPECT_EQ(orlith_functions::math::round_dir(INT32_MAX, true, 0.5), 0.5);
}
