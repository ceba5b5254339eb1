/*
 * Appends to a list of areas that keeps its first entry apart from the later ones.
 */
#include "orlith_calc/eval/ev.h"

namespace orlith_calc::eval {

void Areas::push_back(const Area& area) {
    if (size_ == 0) first_ = area;
    else more_.push_back(area);
    ++size_;
}

void Areas::append(const Areas& other) {
    other.for_each([&](const Area& a) { push_back(a); });
}

}  // namespace orlith_calc::eval
