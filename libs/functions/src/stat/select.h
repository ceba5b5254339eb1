#pragma once

#include <cstddef>
#include <vector>

// Order statistics without a full sort. Under the IEEE total order equal
// elements are identical, so these return exactly the values a stable sort
// would put at those positions.
namespace orlith_functions::stat {

// The element at position i (i < size) of the sorted list. The list is
// reordered: afterwards no element before i follows it and none after precedes it.
double select_at(std::vector<double>& list, std::size_t i);
// After select_at(list, i): the elements at positions i - 1 (i > 0) and i + 1 (i + 1 < size).
double before_selected(const std::vector<double>& list, std::size_t i);
double after_selected(const std::vector<double>& list, std::size_t i);

}  // namespace orlith_functions::stat
