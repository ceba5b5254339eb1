#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "orlith_core/cell_error.h"
#include "orlith_core/value.h"

namespace orlith_xlsx::xls::formula {

// A cell value's BIFF8 error code; codes BIFF8 does not define read as #N/A.
orlith_core::value::CellError cell_error(std::uint8_t code) noexcept;

// Whether a cell formula's tokens are one error constant that differs from its saved
// result. LibreOffice writes a formula it cannot put in BIFF8 (one holding an error
// constant or an unknown function, among others) as =#N/A beside the result it
// computed, so such tokens are not the cell's formula, and recalculating them would
// replace the true result.
bool error_stands_in(std::span<const std::uint8_t> tokens, const orlith_core::value::Value& saved) noexcept;

// The function a name of a by-name call stands for: one leading "_xlfn." or "_xlws."
// dropped, ASCII letters upper-cased.
std::string function_name(std::string_view text);

}  // namespace orlith_xlsx::xls::formula
