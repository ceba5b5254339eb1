#pragma once

#include <cstddef>
#include <string_view>

namespace orlith_xlsx::array_formula {

// The argument positions where a function takes an array or range as it is.
enum class Accepts : unsigned char {
    All, First, Second, FirstTwo, SecondThird, FromSecond, FromThird, AllButSecond, FirstAndEven, Odd, None
};

// How a call's result may span several cells.
enum class Result : unsigned char { AnyArg, FirstArg, Always, Index, Offset, Xlookup, Indirect, Other };

// `index` counts from 0. Names as the tree holds them (upper case).
bool accepts_array(std::string_view function, std::size_t index) noexcept;
Result result_rule(std::string_view function) noexcept;
// Functions that read all their arguments as arrays.
bool array_native(std::string_view function) noexcept;

}  // namespace orlith_xlsx::array_formula
