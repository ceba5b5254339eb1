#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orlith_core/value.h"

namespace orlith_calc::eval {

// R1C1 reference text ("Sheet2!R1C[-1]:R[2]C") as A1 text, relative parts taken
// from the zero-based current row and column. Empty when the text is not R1C1
// text; #REF! for a row or column outside the sheet.
std::optional<orlith_core::value::ErrorOr<std::string>> r1c1_to_a1(std::string_view text, std::uint32_t row,
                                                                   std::uint32_t col);

}  // namespace orlith_calc::eval
