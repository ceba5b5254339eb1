#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orlith_calc::eval {

// The short text CELL("format") gives for a number-format code: "G", "F2", ",0",
// "C2", "P1", "S2", "D1", "D9".
std::string cell_format_code(std::string_view code);

// How many "0" follow the code's first ".".
std::size_t decimals(std::string_view code) noexcept;

}  // namespace orlith_calc::eval
