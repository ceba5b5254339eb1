#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orlith_core/cell_error.h"

namespace orlith_xlsx::xls::formula {

// A cell value's BIFF8 error code; codes BIFF8 does not define read as #N/A.
orlith_core::value::CellError cell_error(std::uint8_t code) noexcept;

// The function a name of a by-name call stands for: one leading "_xlfn." or "_xlws."
// dropped, ASCII letters upper-cased.
std::string function_name(std::string_view text);

}  // namespace orlith_xlsx::xls::formula
