#pragma once

#include <cstdint>
#include <span>

namespace orlith_xlsx::xls {

// The bytes open as a compound file whose root storage holds a stream "Workbook" or
// "Book" (ASCII case ignored).
bool is_xls(std::span<const std::uint8_t> bytes);

}  // namespace orlith_xlsx::xls
