/*
 * Turns the packed numbers and error codes of XLSB cells into values, and answers with an error
 * where a code or number has no valid meaning.
 */
#include "orlith_xlsx/xlsb/cell_values.h"

#include <bit>
#include <cmath>

#include "orlith_xlsx/xlsb/metadata.h"

namespace orlith_xlsx::xlsb {

using orlith_core::Result;
using orlith_core::value::CellError;

Result<double, IoError> rk_number(std::uint32_t rk) {
    // For 0x1EF, bit 1 selects the integer 0x1EF >> 2 = 123 and bit 0 divides it by 100, giving
    // 1.23.
    double value = (rk & 2) ? double(std::int32_t(rk) >> 2)
                            : std::bit_cast<double>(std::uint64_t(rk & 0xFFFFFFFC) << 32);
    if (rk & 1) value /= 100;
    // Only the double form can fail here, when its exponent bits are all set.
    if (!std::isfinite(value)) return invalid("nonfinite RK number");
    return value;
}

Result<CellError, IoError> cell_error(std::uint8_t code) {
    switch (code) {
        case 0x00: return CellError(CellError::Null);
        case 0x07: return CellError(CellError::Div0);
        case 0x0F: return CellError(CellError::Value);
        case 0x17: return CellError(CellError::Ref);
        case 0x1D: return CellError(CellError::Name);
        case 0x24: return CellError(CellError::Num);
        case 0x2A: return CellError(CellError::NA);
        case 0x2B: return CellError(CellError::GettingData);
        default: return invalid("unknown cell error code");
    }
}

}  // namespace orlith_xlsx::xlsb
