#pragma once

#include <cstdint>

#include "orlith_core/cell_error.h"
#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"

namespace orlith_xlsx::xlsb {

// The number an RK field holds: a 30-bit integer or the high half of a double,
// either one divided by 100 when bit 0 asks.
orlith_core::Result<double, IoError> rk_number(std::uint32_t rk);

// The error value of a cell's error code.
orlith_core::Result<orlith_core::value::CellError, IoError> cell_error(std::uint8_t code);

}  // namespace orlith_xlsx::xlsb
