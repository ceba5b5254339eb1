#pragma once

#include <cstdint>
#include <optional>

#include "orlith_core/cell_error.h"

namespace orlith_xlsx::xls::formula {

// The eight BIFF8 error codes; none for any other.
std::optional<orlith_core::value::CellError> error_code(std::uint8_t code) noexcept;

}  // namespace orlith_xlsx::xls::formula
