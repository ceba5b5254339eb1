#include "select.h"

#include <algorithm>
#include <compare>

namespace orlith_functions::stat {
namespace {

bool total_less(double a, double b) { return std::strong_order(a, b) < 0; }

}  // namespace

double select_at(std::vector<double>& list, std::size_t i) {
    const auto at = list.begin() + static_cast<std::ptrdiff_t>(i);
    std::nth_element(list.begin(), at, list.end(), total_less);
    return *at;
}

double before_selected(const std::vector<double>& list, std::size_t i) {
    return *std::max_element(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i), total_less);
}

double after_selected(const std::vector<double>& list, std::size_t i) {
    return *std::min_element(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, list.end(), total_less);
}

}  // namespace orlith_functions::stat
