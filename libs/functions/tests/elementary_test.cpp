/*
 * Checks the elementary math functions by calling them by name with written or cell arguments.
 * Exact results and errors are compared as displayed text, while values that depend on the C
 * library are compared as numbers within a relative tolerance. Random functions run on a context
 * that returns chosen draws, which makes their results predictable and lets the test count how
 * many draws were used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/registry.h"
#include "rows.h"

using namespace test;

namespace {

// Expected text goes through the same show as the results, so both sides are formatted alike.
const std::string PI = show(std::numbers::pi);
const std::string HALF_PI = show(std::numbers::pi / 2);

}  // namespace

TEST(Elementary, DomainsAndExactValues) {
    // The trigonometric functions refuse 134217728, which is 2 to the power 27, in either sign;
    // one less is accepted in LibraryValues. EXP(710) is #NUM! because the result exceeds the
    // largest double, whose logarithm is about 709.78. An array argument is worked cell by cell,
    // so one bad cell gives an error in its own place and leaves its neighbours intact.
    expect_outcomes({
        {call_written("SIN", {number(134217728)}), "#NUM!"},
        {call_written("COS", {number(-134217728)}), "#NUM!"},
        {call_written("TAN", {number(1e300)}), "#NUM!"},
        {call_written("SEC", {number(134217728)}), "#NUM!"},
        {call_written("COTH", {number(200000000)}), "#NUM!"},
        {call_written("SECH", {number(-200000000)}), "#NUM!"},
        {call_written("COT", {number(0)}), "#DIV/0!"},
        {call_written("CSC", {number(0)}), "#DIV/0!"},
        {call_written("COTH", {number(0)}), "#DIV/0!"},
        {call_written("CSCH", {number(0)}), "#DIV/0!"},
        {call_written("SEC", {number(0)}), "1"},
        {call_written("SECH", {number(0)}), "1"},
        {call_written("SIN", {number(-0.0)}), "0"},
        {call_written("ASIN", {number(1)}), HALF_PI},
        {call_written("ASIN", {number(1.0000001)}), "#NUM!"},
        {call_written("ACOS", {number(-1)}), PI},
        {call_written("ACOS", {number(-1.5)}), "#NUM!"},
        {call_written("ACOSH", {number(1)}), "0"},
        {call_written("ACOSH", {number(0.5)}), "#NUM!"},
        {call_written("ATANH", {number(1)}), "#NUM!"},
        {call_written("ATANH", {number(-1)}), "#NUM!"},
        {call_written("ACOTH", {number(1)}), "#NUM!"},
        {call_written("ACOTH", {number(-0.5)}), "#NUM!"},
        {call_written("ACOT", {number(0)}), HALF_PI},
        {call_written("EXP", {number(710)}), "#NUM!"},
        {call_written("EXP", {number(0)}), "1"},
        {call_written("SINH", {number(1000)}), "#NUM!"},
        {call_written("SQRT", {number(-1)}), "#NUM!"},
        {call_written("SQRT", {txt(" 16 ")}), "4"},
        {call_written("SQRTPI", {number(-1)}), "#NUM!"},
        {call_written("LN", {number(0)}), "#NUM!"},
        {call_written("LOG10", {number(-1)}), "#NUM!"},
        {call_written("LOG10", {number(1000)}), "3"},
        {call_written("ABS", {number(-2.5)}), "2.5"},
        {call_written("SIGN", {number(-3)}), "-1"},
        {call_written("SIGN", {number(0)}), "0"},
        {call_written("SIGN", {number(1e-300)}), "1"},
        {call_written("DEGREES", {number(std::numbers::pi)}), "180"},
        {call_written("RADIANS", {number(180)}), PI},
        {call_written("PI", {}), "3.141592653589793"},
        {call_written("SIN", {txt("x")}), "#VALUE!"},
        {call_written("ATANH", {err(CellError::NA)}), "#N/A"},
        {call_named("ABS", {from_cells(grid(3, 1, {-1, 2, -3}))}), "{1;2;3}"},
        {call_written("SIN", {arr(1, 2, {number(0), number(134217728)})}), "{0,#NUM!}"},
    });
}

TEST(Elementary, PowersLogarithmsAndAngles) {
    // The order of the checks decides which error appears. LOG(0,1) is #NUM! because the number is
    // refused before the base, while LOG(5,1) is #DIV/0! as the logarithm of 1 is 0. POWER with a
    // text and then #N/A reports the text's #VALUE!. ATAN2 takes x before y, so (-1, 0) is the
    // angle pi.
    expect_outcomes({
        {call_written("POWER", {number(0), number(0)}), "#NUM!"},
        {call_written("POWER", {number(0), number(-1)}), "#DIV/0!"},
        {call_written("POWER", {number(0), number(2)}), "0"},
        {call_written("POWER", {number(-8), number(1.0 / 3)}), "#NUM!"},
        {call_written("POWER", {number(-2), number(3)}), "-8"},
        {call_written("POWER", {number(2), number(0.5)}), show(std::sqrt(2.0))},
        {call_written("POWER", {number(10), number(400)}), "#NUM!"},
        {call_written("POWER", {txt("x"), err(CellError::NA)}), "#VALUE!"},
        {call_written("LOG", {number(8), number(2)}), "3"},
        {call_written("LOG", {number(100)}), "2"},
        {call_written("LOG", {number(5), number(1)}), "#DIV/0!"},
        {call_written("LOG", {number(5), number(0)}), "#NUM!"},
        {call_written("LOG", {number(0), number(1)}), "#NUM!"},
        {call_written("LOG", {number(100), blank()}), "#NUM!"},  // written empty: base 0
        {call_written("LOG", {number(81), number(3)}), show(std::log(81.0) / std::log(3.0))},
        {call_written("ATAN2", {number(0), number(0)}), "#DIV/0!"},
        {call_written("ATAN2", {number(-1), number(0)}), PI},
        {call_written("ATAN2", {number(0), number(1)}), HALF_PI},
    });
}

// The last bits belong to the C library; these compare within a few units in the last place.
TEST(Elementary, LibraryValues) {
    struct Case {
        std::string name;
        double x;
        double want;
    };
    // ACOT(-1) is expected at three quarters of pi, not minus one quarter, so its results run from
    // 0 to pi. ATANH(0.5) and ACOTH(2) are the same number in theory, and their last digits differ
    // by less than the tolerance.
    const Case cases[] = {
        {"SIN", 1, 0.8414709848078965},
        {"COS", 1, 0.5403023058681398},
        {"TAN", 1, 1.5574077246549023},
        {"SIN", 134217727, -0.9559933287732995},
        {"ASIN", 0.5, 0.5235987755982989},
        {"ACOS", 0.5, 1.0471975511965979},
        {"ATAN", 1, 0.7853981633974483},
        {"ACOT", -1, 2.356194490192345},
        {"SINH", 1, 1.1752011936438014},
        {"COSH", 1, 1.5430806348152437},
        {"TANH", 0.5, 0.46211715726000974},
        {"ASINH", 1, 0.881373587019543},
        {"ACOSH", 2, 1.3169578969248166},
        {"ATANH", 0.5, 0.5493061443340548},
        {"ACOTH", 2, 0.5493061443340549},
        {"COT", 1, 0.6420926159343306},
        {"CSC", 1, 1.1883951057781212},
        {"SEC", 1, 1.8508157176809255},
        {"COTH", 1, 1.3130352854993315},
        {"CSCH", 1, 0.8509181282393216},
        {"SECH", 1, 0.6480542736638855},
        {"EXP", 1, 2.718281828459045},
        {"LN", 10, 2.302585092994046},
        {"LOG10", 2, 0.3010299956639812},
        {"SQRTPI", 2, 2.5066282746310002},
        {"DEGREES", 1, 57.29577951308232},
        {"RADIANS", 1, 0.017453292519943295},
    };
    test::Ctx ctx;
    for (const Case& c : cases) {
        const std::vector<Arg> args = {written(number(c.x))};
        // The lookup result is dereferenced directly, so a name added to the table must be a
        // registered one.
        const Value got = orlith_functions::call(*orlith_functions::lookup(c.name), args, ctx);
        // Stops the test before as_number is applied to an error, and shows what came back
        // instead.
        ASSERT_TRUE(got.is_number()) << c.name << "(" << c.x << ") = " << show(got);
        // The tolerance scales with the expected value: near 57.3 it is about 2.3e-14, some three
        // steps between neighbouring doubles. A fixed tolerance would be too loose for 0.017 or
        // too strict for 57.3.
        EXPECT_NEAR(got.as_number(), c.want, 4e-16 * std::fabs(c.want)) << c.name << "(" << c.x << ")";
    }
}

namespace {

// Hands out the given draws in turn and counts them.
struct Draws : test::Ctx {
    std::vector<double> values;
    std::size_t taken = 0;
    // Drawing more often than there are values makes at throw, so a surplus draw cannot pass
    // unnoticed.
    double random() override { return values.at(taken++); }
};

}  // namespace

TEST(Elementary, RandomRowsDrawOncePerCall) {
    // args holds plain numbers that become written arguments, draw is the one value the context
    // can hand out, and draws is how many times it should be asked.
    struct Case {
        std::string name;
        std::vector<double> args;
        double draw;
        std::string want;
        std::size_t draws;
    };
    // The bounds -1.5 and 1.5 are narrowed to the whole numbers -1 and 1, which leaves three
    // outcomes. A draw of 0.5 times 3 is 1.5, cut to 1 and added to -1, giving 0. Between 1.2 and
    // 1.8 there is no whole number, so the call fails.
    const Case cases[] = {
        {"RAND", {}, 0.25, "0.25", 1},
        {"RAND", {}, std::nan(""), "#NUM!", 1},
        {"RANDBETWEEN", {5, 5}, 0.75, "5", 1},
        {"RANDBETWEEN", {-1.5, 1.5}, 0, "-1", 1},
        {"RANDBETWEEN", {-1.5, 1.5}, 0.5, "0", 1},
        {"RANDBETWEEN", {-1.5, 1.5}, 0.9999, "1", 1},
        {"RANDBETWEEN", {-1.5, 1.5}, 1, "1", 1},    // clamped, and never past top
        {"RANDBETWEEN", {-1.5, 1.5}, 7, "1", 1},
        {"RANDBETWEEN", {1.2, 1.8}, 0.5, "#NUM!", 0},  // fails before drawing
    };
    for (const Case& c : cases) {
        // A fresh context for each case starts the count at 0 again.
        Draws ctx;
        ctx.values = {c.draw};
        std::vector<Arg> args;
        for (const double x : c.args) args.push_back(written(number(x)));
        EXPECT_EQ(show(orlith_functions::call(*orlith_functions::lookup(c.name), args, ctx)), c.want)
            << c.name << " drawing " << c.draw;
        // Checked apart from the result, since a function could return the right text after
        // drawing too often, or draw before failing.
        EXPECT_EQ(ctx.taken, c.draws) << c.name;
    }
}
