#include <array>
#include <cstdint>

#include "orlith_functions/math.h"
#include "orlith_functions/math/array_sums.h"
#include "orlith_functions/math/conditional.h"
#include "orlith_functions/math/counting.h"
#include "orlith_functions/math/elementary.h"
#include "orlith_functions/math/matrix.h"
#include "orlith_functions/math/numerals.h"
#include "orlith_functions/math/random.h"
#include "orlith_functions/math/rounding.h"
#include "orlith_functions/math/sums.h"

namespace orlith_functions::math {
namespace {

constexpr std::uint64_t OPEN = UINT64_MAX;
// Every argument position up to the registry's limit has its own kind.
constexpr std::size_t KIND_POSITIONS = 256;

constexpr std::uint8_t WHOLE_ARGS[] = {WHOLE};
constexpr std::uint8_t LIFTED_ARGS[] = {LIFTED};
constexpr std::uint8_t SERIES_ARGS[] = {LIFTED, LIFTED, LIFTED, WHOLE};
constexpr std::uint8_t IF_ARGS[] = {WHOLE, LIFTED, WHOLE};
constexpr std::uint8_t COUNTIF_ARGS[] = {WHOLE, LIFTED};

// SUMIFS, AVERAGEIFS, MAXIFS, MINIFS: a value range, then ranges at odd positions
// and criteria at even ones.
constexpr auto IFS_ARGS = [] {
    std::array<std::uint8_t, KIND_POSITIONS> kinds{};
    for (std::size_t i = 0; i < kinds.size(); ++i) kinds[i] = i >= 2 && i % 2 == 0 ? LIFTED : WHOLE;
    return kinds;
}();

// COUNTIFS: ranges at even positions, criteria at odd ones.
constexpr auto COUNTIFS_ARGS = [] {
    std::array<std::uint8_t, KIND_POSITIONS> kinds{};
    for (std::size_t i = 0; i < kinds.size(); ++i) kinds[i] = i % 2 == 1 ? LIFTED : WHOLE;
    return kinds;
}();

constexpr Category MATH = Category::MathTrig;
constexpr Category STAT = Category::Statistical;
constexpr Category COMPAT = Category::Compatibility;

constexpr FnSpec SPECS[] = {
    {"SUM", WHOLE_ARGS, "SUM(number1, [number2], ...)", "Adds all the numbers in the arguments.",
     1, OPEN, sum, MATH, false},
    {"PERCENTOF", WHOLE_ARGS, "PERCENTOF(data_subset, data_all)", "The sum of a subset as a fraction of the sum of all the values.",
     2, 2, percentof, MATH, false},
    {"SUMSQ", WHOLE_ARGS, "SUMSQ(number1, [number2], ...)", "Adds the squares of the numbers.",
     1, OPEN, sumsq, MATH, false},
    {"SUMPRODUCT", WHOLE_ARGS, "SUMPRODUCT(array1, [array2], ...)", "Multiplies matching elements of equally sized arrays and adds the products.",
     1, OPEN, sumproduct, MATH, false},
    {"SUMX2MY2", WHOLE_ARGS, "SUMX2MY2(array_x, array_y)", "Sums the differences of squares of matching elements.",
     2, 2, sumx2my2, MATH, false},
    {"SUMX2PY2", WHOLE_ARGS, "SUMX2PY2(array_x, array_y)", "Sums the sums of squares of matching elements.",
     2, 2, sumx2py2, MATH, false},
    {"SUMXMY2", WHOLE_ARGS, "SUMXMY2(array_x, array_y)", "Sums the squared differences of matching elements.",
     2, 2, sumxmy2, MATH, false},
    {"PRODUCT", WHOLE_ARGS, "PRODUCT(number1, [number2], ...)", "Multiplies all the numbers in the arguments.",
     1, OPEN, product, MATH, false},
    {"ROUND", LIFTED_ARGS, "ROUND(number, num_digits)", "Rounds a number to a given number of digits, halves away from zero.",
     2, 2, round, MATH, false},
    {"ROUNDUP", LIFTED_ARGS, "ROUNDUP(number, num_digits)", "Rounds a number away from zero to a given number of digits.",
     2, 2, roundup, MATH, false},
    {"ROUNDDOWN", LIFTED_ARGS, "ROUNDDOWN(number, num_digits)", "Rounds a number toward zero to a given number of digits.",
     2, 2, rounddown, MATH, false},
    {"MROUND", LIFTED_ARGS, "MROUND(number, multiple)", "Rounds a number to the nearest multiple.",
     2, 2, mround, MATH, false},
    {"CEILING", LIFTED_ARGS, "CEILING(number, significance)", "Rounds a number up to a multiple of significance.",
     2, 2, ceiling, COMPAT, false},
    {"CEILING.MATH", LIFTED_ARGS, "CEILING.MATH(number, [significance], [mode])", "Rounds a number up to the nearest integer or multiple.",
     1, 3, ceiling_math, MATH, false},
    {"CEILING.PRECISE", LIFTED_ARGS, "CEILING.PRECISE(number, [significance])", "Rounds a number toward positive infinity to a multiple.",
     1, 2, ceiling_precise, MATH, false},
    {"ISO.CEILING", LIFTED_ARGS, "ISO.CEILING(number, [significance])", "Rounds a number toward positive infinity to a multiple.",
     1, 2, ceiling_precise, MATH, false},
    {"FLOOR", LIFTED_ARGS, "FLOOR(number, significance)", "Rounds a number down to a multiple of significance.",
     2, 2, floor, COMPAT, false},
    {"FLOOR.MATH", LIFTED_ARGS, "FLOOR.MATH(number, [significance], [mode])", "Rounds a number down to the nearest integer or multiple.",
     1, 3, floor_math, MATH, false},
    {"FLOOR.PRECISE", LIFTED_ARGS, "FLOOR.PRECISE(number, [significance])", "Rounds a number toward negative infinity to a multiple.",
     1, 2, floor_precise, MATH, false},
    {"INT", LIFTED_ARGS, "INT(number)", "Rounds a number down to the nearest integer.", 1, 1, int_, MATH, false},
    {"TRUNC", LIFTED_ARGS, "TRUNC(number, [num_digits])", "Cuts off the fractional part of a number at the given digits.",
     1, 2, rounddown, MATH, false},
    {"MOD", LIFTED_ARGS, "MOD(number, divisor)", "Remainder of a division, with the sign of the divisor.",
     2, 2, mod, MATH, false},
    {"QUOTIENT", LIFTED_ARGS, "QUOTIENT(numerator, denominator)", "Integer part of a division.",
     2, 2, quotient, MATH, false},
    {"ABS", LIFTED_ARGS, "ABS(number)", "Absolute value of a number.", 1, 1, abs, MATH, false},
    {"SIGN", LIFTED_ARGS, "SIGN(number)", "1 for positive, -1 for negative and 0 for zero.", 1, 1, sign, MATH, false},
    {"SQRT", LIFTED_ARGS, "SQRT(number)", "Positive square root.", 1, 1, sqrt, MATH, false},
    {"SQRTPI", LIFTED_ARGS, "SQRTPI(number)", "Square root of the number times pi.", 1, 1, sqrtpi, MATH, false},
    {"POWER", LIFTED_ARGS, "POWER(number, power)", "Raises a number to a power.", 2, 2, power, MATH, false},
    {"EXP", LIFTED_ARGS, "EXP(number)", "e raised to the given power.", 1, 1, exp, MATH, false},
    {"LN", LIFTED_ARGS, "LN(number)", "Natural logarithm.", 1, 1, ln, MATH, false},
    {"LOG", LIFTED_ARGS, "LOG(number, [base])", "Logarithm to the given base (10 by default).", 1, 2, log, MATH, false},
    {"LOG10", LIFTED_ARGS, "LOG10(number)", "Base-10 logarithm.", 1, 1, log10, MATH, false},
    {"PI", LIFTED_ARGS, "PI()", "The constant pi to 15 digits.", 0, 0, pi, MATH, false},
    {"RAND", LIFTED_ARGS, "RAND()", "A random number between 0 and 1, recalculated every time.",
     0, 0, rand, MATH, true},
    {"RANDBETWEEN", LIFTED_ARGS, "RANDBETWEEN(bottom, top)", "A random integer between two bounds, inclusive.",
     2, 2, randbetween, MATH, true},
    {"FACT", LIFTED_ARGS, "FACT(number)", "Factorial of a number.", 1, 1, fact, MATH, false},
    {"FACTDOUBLE", LIFTED_ARGS, "FACTDOUBLE(number)", "Double factorial of a number.", 1, 1, factdouble, MATH, false},
    {"COMBIN", LIFTED_ARGS, "COMBIN(number, number_chosen)", "Number of combinations without repetition.",
     2, 2, combin, MATH, false},
    {"COMBINA", LIFTED_ARGS, "COMBINA(number, number_chosen)", "Number of combinations with repetition.",
     2, 2, combina, MATH, false},
    {"PERMUT", LIFTED_ARGS, "PERMUT(number, number_chosen)", "Number of ordered selections without repetition.",
     2, 2, permut, STAT, false},
    {"PERMUTATIONA", LIFTED_ARGS, "PERMUTATIONA(number, number_chosen)", "Number of ordered selections with repetition.",
     2, 2, permutationa, STAT, false},
    {"GCD", WHOLE_ARGS, "GCD(number1, [number2], ...)", "Greatest common divisor of integers.",
     1, OPEN, gcd, MATH, false},
    {"LCM", WHOLE_ARGS, "LCM(number1, [number2], ...)", "Least common multiple of integers.",
     1, OPEN, lcm, MATH, false},
    {"EVEN", LIFTED_ARGS, "EVEN(number)", "Rounds away from zero to the nearest even integer.",
     1, 1, even, MATH, false},
    {"ODD", LIFTED_ARGS, "ODD(number)", "Rounds away from zero to the nearest odd integer.", 1, 1, odd, MATH, false},
    {"SIN", LIFTED_ARGS, "SIN(number)", "Sine of an angle in radians.", 1, 1, sin, MATH, false},
    {"COS", LIFTED_ARGS, "COS(number)", "Cosine of an angle in radians.", 1, 1, cos, MATH, false},
    {"TAN", LIFTED_ARGS, "TAN(number)", "Tangent of an angle in radians.", 1, 1, tan, MATH, false},
    {"ASIN", LIFTED_ARGS, "ASIN(number)", "Arcsine in radians.", 1, 1, asin, MATH, false},
    {"ACOS", LIFTED_ARGS, "ACOS(number)", "Arccosine in radians.", 1, 1, acos, MATH, false},
    {"ATAN", LIFTED_ARGS, "ATAN(number)", "Arctangent in radians.", 1, 1, atan, MATH, false},
    {"ATAN2", LIFTED_ARGS, "ATAN2(x_num, y_num)", "Angle of the point (x, y) from the x-axis in radians.",
     2, 2, atan2, MATH, false},
    {"SINH", LIFTED_ARGS, "SINH(number)", "Hyperbolic sine.", 1, 1, sinh, MATH, false},
    {"COSH", LIFTED_ARGS, "COSH(number)", "Hyperbolic cosine.", 1, 1, cosh, MATH, false},
    {"TANH", LIFTED_ARGS, "TANH(number)", "Hyperbolic tangent.", 1, 1, tanh, MATH, false},
    {"ASINH", LIFTED_ARGS, "ASINH(number)", "Inverse hyperbolic sine.", 1, 1, asinh, MATH, false},
    {"ACOSH", LIFTED_ARGS, "ACOSH(number)", "Inverse hyperbolic cosine.", 1, 1, acosh, MATH, false},
    {"ATANH", LIFTED_ARGS, "ATANH(number)", "Inverse hyperbolic tangent.", 1, 1, atanh, MATH, false},
    {"COT", LIFTED_ARGS, "COT(number)", "Cotangent of an angle in radians.", 1, 1, cot, MATH, false},
    {"COTH", LIFTED_ARGS, "COTH(number)", "Hyperbolic cotangent.", 1, 1, coth, MATH, false},
    {"CSC", LIFTED_ARGS, "CSC(number)", "Cosecant of an angle in radians.", 1, 1, csc, MATH, false},
    {"CSCH", LIFTED_ARGS, "CSCH(number)", "Hyperbolic cosecant.", 1, 1, csch, MATH, false},
    {"SEC", LIFTED_ARGS, "SEC(number)", "Secant of an angle in radians.", 1, 1, sec, MATH, false},
    {"SECH", LIFTED_ARGS, "SECH(number)", "Hyperbolic secant.", 1, 1, sech, MATH, false},
    {"ACOT", LIFTED_ARGS, "ACOT(number)", "Arccotangent in radians (0 to pi).", 1, 1, acot, MATH, false},
    {"ACOTH", LIFTED_ARGS, "ACOTH(number)", "Inverse hyperbolic cotangent.", 1, 1, acoth, MATH, false},
    {"DEGREES", LIFTED_ARGS, "DEGREES(angle)", "Converts radians to degrees.", 1, 1, degrees, MATH, false},
    {"RADIANS", LIFTED_ARGS, "RADIANS(angle)", "Converts degrees to radians.", 1, 1, radians, MATH, false},
    {"ROMAN", LIFTED_ARGS, "ROMAN(number, [form])", "Converts a number to Roman numerals in one of five styles.",
     1, 2, roman, MATH, false},
    {"ARABIC", LIFTED_ARGS, "ARABIC(text)", "Converts Roman numerals to a number.", 1, 1, arabic, MATH, false},
    {"BASE", LIFTED_ARGS, "BASE(number, radix, [min_length])", "Writes a number in another base, padded with zeros.",
     2, 3, base, MATH, false},
    {"DECIMAL", LIFTED_ARGS, "DECIMAL(text, radix)", "Reads text in a given base as a number.",
     2, 2, decimal, MATH, false},
    {"MMULT", WHOLE_ARGS, "MMULT(array1, array2)", "Matrix product of two arrays.", 2, 2, mmult, MATH, false},
    {"MDETERM", WHOLE_ARGS, "MDETERM(array)", "Determinant of a square matrix.", 1, 1, mdeterm, MATH, false},
    {"MINVERSE", WHOLE_ARGS, "MINVERSE(array)", "Inverse of a square matrix.", 1, 1, minverse, MATH, false},
    {"MUNIT", LIFTED_ARGS, "MUNIT(dimension)", "Identity matrix of the given size.", 1, 1, munit, MATH, false},
    {"SERIESSUM", SERIES_ARGS, "SERIESSUM(x, n, m, coefficients)", "Sum of a power series.",
     4, 4, seriessum, MATH, false},
    {"MULTINOMIAL", WHOLE_ARGS, "MULTINOMIAL(number1, [number2], ...)", "Ratio of the factorial of a sum to the product of factorials.",
     1, OPEN, multinomial, MATH, false},
    {"SUMIF", IF_ARGS, "SUMIF(range, criteria, [sum_range])", "Adds the cells that meet a condition.",
     2, 3, sumif, MATH, false},
    {"SUMIFS", IFS_ARGS, "SUMIFS(sum_range, criteria_range1, criteria1, ...)", "Adds the cells that meet every condition.",
     3, OPEN, sumifs, MATH, false},
    {"COUNTIF", COUNTIF_ARGS, "COUNTIF(range, criteria)", "Counts the cells that meet a condition.",
     2, 2, countif, STAT, false},
    {"COUNTIFS", COUNTIFS_ARGS, "COUNTIFS(criteria_range1, criteria1, ...)", "Counts the cells that meet every condition.",
     2, OPEN, countifs, STAT, false},
    {"AVERAGEIF", IF_ARGS, "AVERAGEIF(range, criteria, [average_range])", "Average of the cells that meet a condition.",
     2, 3, averageif, STAT, false},
    {"AVERAGEIFS", IFS_ARGS, "AVERAGEIFS(average_range, criteria_range1, criteria1, ...)", "Average of the cells that meet every condition.",
     3, OPEN, averageifs, STAT, false},
    {"MAXIFS", IFS_ARGS, "MAXIFS(max_range, criteria_range1, criteria1, ...)", "Largest value among cells that meet every condition.",
     3, OPEN, maxifs, STAT, false},
    {"MINIFS", IFS_ARGS, "MINIFS(min_range, criteria_range1, criteria1, ...)", "Smallest value among cells that meet every condition.",
     3, OPEN, minifs, STAT, false},
};

static_assert(std::size(SPECS) == 86);

}  // namespace

std::span<const FnSpec> specs() { return SPECS; }

}  // namespace orlith_functions::math
