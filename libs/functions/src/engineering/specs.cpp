/*
 * Holds the table that describes the engineering functions to the rest of the library. A row ties
 * a worksheet name to its argument handling, help texts, argument limits and the C++ function that
 * does the work, and specs hands the whole table out as a span. The functions are declared in the
 * rows header, apart from the base conversions, which are instantiated from templates right in the
 * rows. Adding a function therefore takes a declaration with the common signature and one row
 * here.
 */
#include <cstdint>

#include "engineering/rows.h"
#include "orlith_functions/engineering.h"

namespace orlith_functions::engineering {
namespace {

// Argument handling for IMPRODUCT and IMSUM, the two rows with an open argument count. Their
// arguments are marked WHOLE, in contrast to the LIFTED ones of the other rows.
constexpr std::uint8_t K0[] = {WHOLE};
// Argument handling for the rows with a fixed upper limit. The array has a single entry even
// though CONVERT and COMPLEX take up to three arguments, so that entry has to stand for the later
// arguments too.
constexpr std::uint8_t K1[] = {LIFTED};
// Upper argument limit for rows that accept any number of arguments. It is the largest 64-bit
// value, so a plain comparison with the limit never turns a call away.
constexpr std::uint64_t OPEN = UINT64_MAX;
// Short name that keeps the rows of the table narrow.
constexpr Category ENG = Category::Engineering;

// The columns are name, argument handling, signature text, description, least and greatest
// argument count, function and category. The two counts must agree with the signature text: an
// argument in brackets is optional, so BIN2HEX(number, [places]) has 1 and 2, while BIN2DEC has 1
// and 1 because it takes no places. The function behind a row must cope with each count in that
// range, as erf does by testing whether its second argument was given. Two names may share one
// function, as ERFC and ERFC.PRECISE do. The table is constexpr, so it is built at compile time.
constexpr FnSpec SPECS[] = {
    {"BIN2DEC", K1, "BIN2DEC(number)", "Converts a binary number to decimal.", 1, 1, based<2, 10>, ENG},
    {"BIN2HEX", K1, "BIN2HEX(number, [places])", "Converts a binary number to hexadecimal.", 1, 2, based<2, 16>, ENG},
    {"BIN2OCT", K1, "BIN2OCT(number, [places])", "Converts a binary number to octal.", 1, 2, based<2, 8>, ENG},
    {"DEC2BIN", K1, "DEC2BIN(number, [places])", "Converts a decimal number to binary.", 1, 2, decimal<2>, ENG},
    {"DEC2HEX", K1, "DEC2HEX(number, [places])", "Converts a decimal number to hexadecimal.", 1, 2, decimal<16>, ENG},
    {"DEC2OCT", K1, "DEC2OCT(number, [places])", "Converts a decimal number to octal.", 1, 2, decimal<8>, ENG},
    {"HEX2BIN", K1, "HEX2BIN(number, [places])", "Converts a hexadecimal number to binary.", 1, 2, based<16, 2>,
     ENG},
    {"HEX2DEC", K1, "HEX2DEC(number)", "Converts a hexadecimal number to decimal.", 1, 1, based<16, 10>, ENG},
    {"HEX2OCT", K1, "HEX2OCT(number, [places])", "Converts a hexadecimal number to octal.", 1, 2, based<16, 8>, ENG},
    {"OCT2BIN", K1, "OCT2BIN(number, [places])", "Converts an octal number to binary.", 1, 2, based<8, 2>, ENG},
    {"OCT2DEC", K1, "OCT2DEC(number)", "Converts an octal number to decimal.", 1, 1, based<8, 10>, ENG},
    {"OCT2HEX", K1, "OCT2HEX(number, [places])", "Converts an octal number to hexadecimal.", 1, 2, based<8, 16>, ENG},
    {"BITAND", K1, "BITAND(number1, number2)", "Bitwise AND of two non-negative integers.", 2, 2, bit_and, ENG},
    {"BITOR", K1, "BITOR(number1, number2)", "Bitwise OR of two non-negative integers.", 2, 2, bit_or, ENG},
    {"BITXOR", K1, "BITXOR(number1, number2)", "Bitwise exclusive OR of two non-negative integers.", 2, 2, bit_xor,
     ENG},
    {"BITLSHIFT", K1, "BITLSHIFT(number, shift_amount)",
     "Shifts the bits of a number left (right for negative shifts).", 2, 2, bit_lshift, ENG},
    {"BITRSHIFT", K1, "BITRSHIFT(number, shift_amount)",
     "Shifts the bits of a number right (left for negative shifts).", 2, 2, bit_rshift, ENG},
    {"CONVERT", K1, "CONVERT(number, from_unit, to_unit)", "Converts a measurement from one unit to another.", 3, 3,
     convert, ENG},
    {"DELTA", K1, "DELTA(number1, [number2])", "Returns 1 when two numbers are equal, otherwise 0.", 1, 2, delta, ENG},
    {"GESTEP", K1, "GESTEP(number, [step])", "Returns 1 when a number is at least the step, otherwise 0.", 1, 2,
     gestep, ENG},
    {"ERF", K1, "ERF(lower_limit, [upper_limit])",
     "Error function integrated from 0 to a limit, or between two limits.", 1, 2, erf, ENG},
    {"ERF.PRECISE", K1, "ERF.PRECISE(x)", "Error function integrated from 0 to x.", 1, 1, erf_precise, ENG},
    {"ERFC", K1, "ERFC(x)", "Complementary error function, 1 - ERF(x).", 1, 1, erfc, ENG},
    {"ERFC.PRECISE", K1, "ERFC.PRECISE(x)", "Complementary error function, 1 - ERF(x).", 1, 1, erfc, ENG},
    {"COMPLEX", K1, "COMPLEX(real_num, i_num, [suffix])",
     "Builds a complex number as text from real and imaginary parts.", 2, 3, complex, ENG},
    {"IMABS", K1, "IMABS(inumber)",
     "Absolute value (modulus) of a complex number.", 1, 1, im_abs, ENG},
    {"IMAGINARY", K1, "IMAGINARY(inumber)",
     "Imaginary coefficient of a complex number.", 1, 1, im_imaginary, ENG},
    {"IMREAL", K1, "IMREAL(inumber)",
     "Real coefficient of a complex number.", 1, 1, im_real, ENG},
    {"IMARGUMENT", K1, "IMARGUMENT(inumber)",
     "Angle of a complex number in radians.", 1, 1, im_argument, ENG},
    {"IMCONJUGATE", K1, "IMCONJUGATE(inumber)",
     "Complex conjugate of a complex number.", 1, 1, im_conjugate, ENG},
    {"IMCOS", K1, "IMCOS(inumber)",
     "Cosine of a complex number.", 1, 1, im_cos, ENG},
    {"IMCOSH", K1, "IMCOSH(inumber)",
     "Hyperbolic cosine of a complex number.", 1, 1, im_cosh, ENG},
    {"IMCOT", K1, "IMCOT(inumber)",
     "Cotangent of a complex number.", 1, 1, im_cot, ENG},
    {"IMCSC", K1, "IMCSC(inumber)",
     "Cosecant of a complex number.", 1, 1, im_csc, ENG},
    {"IMCSCH", K1, "IMCSCH(inumber)",
     "Hyperbolic cosecant of a complex number.", 1, 1, im_csch, ENG},
    {"IMDIV", K1, "IMDIV(inumber1, inumber2)",
     "Quotient of two complex numbers.", 2, 2, im_div, ENG},
    {"IMEXP", K1, "IMEXP(inumber)",
     "Exponential of a complex number.", 1, 1, im_exp, ENG},
    {"IMLN", K1, "IMLN(inumber)",
     "Natural logarithm of a complex number.", 1, 1, im_ln, ENG},
    {"IMLOG10", K1, "IMLOG10(inumber)",
     "Base-10 logarithm of a complex number.", 1, 1, im_log10, ENG},
    {"IMLOG2", K1, "IMLOG2(inumber)",
     "Base-2 logarithm of a complex number.", 1, 1, im_log2, ENG},
    {"IMPOWER", K1, "IMPOWER(inumber, number)",
     "Raises a complex number to a power.", 2, 2, im_power, ENG},
    {"IMPRODUCT", K0, "IMPRODUCT(inumber1, [inumber2], ...)",
     "Product of complex numbers.", 1, OPEN, im_product, ENG},
    {"IMSEC", K1, "IMSEC(inumber)",
     "Secant of a complex number.", 1, 1, im_sec, ENG},
    {"IMSECH", K1, "IMSECH(inumber)",
     "Hyperbolic secant of a complex number.", 1, 1, im_sech, ENG},
    {"IMSIN", K1, "IMSIN(inumber)",
     "Sine of a complex number.", 1, 1, im_sin, ENG},
    {"IMSINH", K1, "IMSINH(inumber)",
     "Hyperbolic sine of a complex number.", 1, 1, im_sinh, ENG},
    {"IMSQRT", K1, "IMSQRT(inumber)",
     "Square root of a complex number.", 1, 1, im_sqrt, ENG},
    {"IMSUB", K1, "IMSUB(inumber1, inumber2)",
     "Difference of two complex numbers.", 2, 2, im_sub, ENG},
    {"IMSUM", K0, "IMSUM(inumber1, [inumber2], ...)",
     "Sum of complex numbers.", 1, OPEN, im_sum, ENG},
    {"IMTAN", K1, "IMTAN(inumber)",
     "Tangent of a complex number.", 1, 1, im_tan, ENG},
    {"BESSELJ", K1, "BESSELJ(x, n)", "Bessel function of the first kind, J_n(x).", 2, 2, bessel_j, ENG},
    {"BESSELY", K1, "BESSELY(x, n)", "Bessel function of the second kind, Y_n(x).", 2, 2, bessel_y, ENG},
    {"BESSELI", K1, "BESSELI(x, n)", "Modified Bessel function of the first kind, I_n(x).", 2, 2, bessel_i, ENG},
    {"BESSELK", K1, "BESSELK(x, n)", "Modified Bessel function of the second kind, K_n(x).", 2, 2, bessel_k, ENG},
};

}  // namespace

// The span points at static storage, so callers may keep it for the life of the program. It copies
// nothing, and the order of rows is the order of the table.
std::span<const FnSpec> specs() { return SPECS; }

}  // namespace orlith_functions::engineering
