/*
 * Checks the integer and combinatorial functions by calling them directly rather than by name, and
 * compares printed results. run_written passes plain values, while run_row takes prepared
 * arguments and so can mix plain values with cells, which matters because text is an error in the
 * first form and skipped in the second. A generated table adds cases with exact answers, and the
 * last test calls the binomial helper beneath the argument handling.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_functions/math/counting.h"
#include "rows.h"

using namespace orlith_functions;
using namespace test;

namespace {

// 2^52, half of the 2^53 at which GCD already answers #NUM!. LCM with 2 stays at 2^52, while LCM
// with 3 would be 3 * 2^52, past that limit.
const double TWO_52 = 4503599627370496.0;

// Prints an expected double with the same formatter as the results, so a case does not depend on
// how many digits a large number shows.
std::string n(double x) { return show(x); }

}  // namespace

// Arguments are truncated first: 4.9 and 6.5 become 4 and 6, with divisor 2. Zeros leave a GCD
// unchanged but make an LCM 0. An LCM whose cells hold no numbers is 1, the neutral start value.
TEST(Counting, DivisorsAndMultiples) {
    expect_outcomes({
        {run_written(math::gcd, {number(12), number(18), number(0)}), "6"},
        {run_written(math::gcd, {number(0), number(0)}), "0"},
        {run_written(math::gcd, {number(4.9), number(6.5)}), "2"},
        {run_written(math::gcd, {number(-1), number(4)}), "#NUM!"},
        {run_written(math::gcd, {number(9007199254740992.0)}), "#NUM!"},
        {run_written(math::gcd, {grid(1, 3, {12, 18, 27})}), "3"},
        {run_written(math::gcd, {number(6), txt("x")}), "#VALUE!"},
        {run_row(math::gcd, {written(number(6)), from_cells(arr(1, 2, {txt("x"), number(4)}))}), "2"},

        {run_written(math::lcm, {number(4), number(6)}), "12"},
        {run_written(math::lcm, {number(4), number(0), number(6)}), "0"},
        // Every argument is checked before any is combined.
        {run_written(math::lcm, {number(4), number(0), number(1e300)}), "#NUM!"},
        {run_written(math::lcm, {number(TWO_52), number(3)}), "#NUM!"},
        {run_written(math::lcm, {number(TWO_52), number(2)}), n(TWO_52)},
        {run_row(math::lcm, {from_cells(arr(1, 1, {txt("x")}))}), "1"},
    });
}

// The limits sit where a double overflows: 170! and 300!! still fit, 171! and 301!! do not.
// COMBINA(4,3) is COMBIN(4+3-1, 3) = 20, and COMBINA(0,0) is 1 although that formula would start
// from -1. COMBIN(1e300,1e300) must return at once, as choosing everything leaves nothing to
// multiply. When several arguments are bad, the first decides the error. MULTINOMIAL(2,3,4) is
// 9!/(2!*3!*4!) = 362880/288 = 1260.
TEST(Counting, FactorialsAndSelections) {
    expect_outcomes({
        {run_written(math::fact, {number(0)}), "1"},
        {run_written(math::fact, {number(5.9)}), "120"},
        {run_written(math::fact, {number(170)}), "7.257415615307994e+306"},
        {run_written(math::fact, {number(171)}), "#NUM!"},
        {run_written(math::fact, {number(-1)}), "#NUM!"},
        {run_written(math::fact, {number(-0.5)}), "1"},  // truncated to 0
        {run_written(math::fact, {txt("x")}), "#VALUE!"},

        {run_written(math::factdouble, {number(7)}), "105"},
        {run_written(math::factdouble, {number(8)}), "384"},
        {run_written(math::factdouble, {number(-1)}), "1"},
        {run_written(math::factdouble, {number(-2)}), "#NUM!"},
        // Multiplied from 300 down; the exact 300!! rounds to ...594e+307.
        {run_written(math::factdouble, {number(300)}), "8.154414069380598e+307"},
        {run_written(math::factdouble, {number(301)}), "#NUM!"},

        {run_written(math::combin, {number(5), number(2)}), "10"},
        {run_written(math::combin, {number(5), number(6)}), "#NUM!"},
        {run_written(math::combin, {number(-1), number(0)}), "#NUM!"},
        {run_written(math::combin, {number(50), number(25)}), "126410606437752"},
        // Above 9e15 the product stays unrounded.
        {run_written(math::combin, {number(60), number(30)}), n(1.1826458156486142e17)},
        {run_written(math::combin, {number(1030), number(515)}), "#NUM!"},
        {run_written(math::combin, {number(1e300), number(1e300)}), "1"},
        {run_written(math::combin, {txt("x"), err(CellError::NA)}), "#VALUE!"},

        {run_written(math::combina, {number(4), number(3)}), "20"},
        {run_written(math::combina, {number(0), number(0)}), "1"},
        {run_written(math::combina, {number(0), number(1)}), "#NUM!"},
        {run_written(math::combina, {number(3), number(-1)}), "#NUM!"},

        {run_written(math::permut, {number(5), number(2)}), "20"},
        {run_written(math::permut, {number(5), number(0)}), "1"},
        {run_written(math::permut, {number(5), number(6)}), "#NUM!"},
        {run_written(math::permut, {number(1e15), number(1e15)}), "#NUM!"},
        {run_written(math::permutationa, {number(3), number(2)}), "9"},
        {run_written(math::permutationa, {number(0), number(0)}), "1"},
        {run_written(math::permutationa, {number(-1), number(2)}), "#NUM!"},
        {run_written(math::permutationa, {number(10), number(400)}), "#NUM!"},

        {run_written(math::multinomial, {number(2), number(3), number(4)}), "1260"},
        {run_row(math::multinomial, {from_cells(arr(2, 1, {txt("a"), txt("b")}))}), "1"},
        {run_written(math::multinomial, {number(-1)}), "#NUM!"},
        {run_written(math::multinomial, {number(1000), number(1000)}), "#NUM!"},
    });
}

// Expectations from Python's exact integers (tools/counting_golden.py); NAN stands for #NUM!.
TEST(Counting, AgreesWithExactIntegers) {
    struct Row {
        std::string_view fn;
        std::vector<double> args;
        double want;
    };
    // The included text lands inside the braces, so it may hold nothing but initialisers for Row,
    // in field order.
    const Row rows[] = {
#include "golden/counting.inc"
    };
    for (const Row& r : rows) {
        std::vector<Value> args;
        for (const double a : r.args) args.push_back(number(a));
        // A name other than GCD, LCM or FACT falls through to combin. A further function in the
        // table needs its own branch here, or its rows are checked against the wrong one.
        const Fn fn = r.fn == "GCD" ? math::gcd : r.fn == "LCM" ? math::lcm : r.fn == "FACT" ? math::fact : math::combin;
        // NaN never equals itself, so isnan has to pick out the error rows. The other rows must
        // agree in their whole printed form, with no tolerance.
        EXPECT_EQ(run_written(fn, args), std::isnan(r.want) ? "#NUM!" : show(r.want)) << r.fn << " " << show(r.args);
    }
}

// The last case has a large k but a small complement: it equals C(20000002, 2) = 10000001 *
// 20000001 = 200000030000001. The exact digits hold only if the short side is multiplied out.
// C(7,0) is the empty product, 1.
TEST(Counting, Binomial) {
    expect_outcomes({
        {show(math::binomial(10, 3)), "120"},
        {show(math::binomial(7, 0)), "1"},
        // More than 10,000,000 factors: through ln Γ, where this overflows.
        {show(math::binomial(3e7, 1.5e7)), "#NUM!"},
        {show(math::binomial(2e7 + 2, 2e7)), "200000030000001"},
    });
}
