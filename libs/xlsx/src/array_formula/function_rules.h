#pragma once

#include <cstddef>
#include <string_view>

namespace orlith_xlsx::array_formula {

// What a call does with one of its arguments: reads it as one value (an area there
// meets the formula's row or column), takes it as it is (a reference, an area, an
// array), or gives it back as its result.
enum class Takes : unsigned char { Value, Whole, Passed };

// How a call's result may span several cells, beyond what it gives back of its arguments.
enum class Result : unsigned char { FirstArg, Always, Index, Offset, Xlookup, Indirect, Other };

// Names as the tree holds them (upper case); `index` counts from 0 of `count`. From
// what the evaluator itself does: the registry's argument kinds and those of the
// forms it handles itself. A name neither knows (an add-in, a newer function) takes
// every argument as it is.
Takes takes(std::string_view function, std::size_t index, std::size_t count);
Result result_rule(std::string_view function) noexcept;
// Functions that read all their arguments as arrays.
bool array_native(std::string_view function) noexcept;

}  // namespace orlith_xlsx::array_formula
