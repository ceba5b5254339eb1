#pragma once

#include <vector>

namespace orlith_engine::cf {

// Sorts finite numbers ascending; a radix sort for long lists, which a whole
// column of numbers makes common.
void sort_numbers(std::vector<double>& numbers);

}  // namespace orlith_engine::cf
