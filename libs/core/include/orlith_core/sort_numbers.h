#pragma once

#include <vector>

namespace orlith_core {

// Sorts finite numbers ascending, as std::sort would; a radix sort for long
// lists, which a whole column of numbers makes common.
void sort_numbers(std::vector<double>& numbers);

}  // namespace orlith_core
