#include <cstdint>

#include "engineering/rows.h"
#include "orlith_functions/engineering.h"

namespace orlith_functions::engineering {
namespace {

constexpr std::uint8_t K1[] = {LIFTED};
constexpr Category ENG = Category::Engineering;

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
    {"DELTA", K1, "DELTA(number1, [number2])", "Returns 1 when two numbers are equal, otherwise 0.", 1, 2, delta, ENG},
    {"GESTEP", K1, "GESTEP(number, [step])", "Returns 1 when a number is at least the step, otherwise 0.", 1, 2,
     gestep, ENG},
};

}  // namespace

std::span<const FnSpec> specs() { return SPECS; }

}  // namespace orlith_functions::engineering
