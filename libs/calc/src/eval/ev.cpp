#include "orlith_calc/eval/ev.h"

#include <utility>

namespace orlith_calc::eval {

Areas::Areas(const Areas& other) = default;
Areas::Areas(Areas&& other) noexcept
    : first_(other.first_), more_(std::move(other.more_)), size_(std::exchange(other.size_, 0)) {}
Areas& Areas::operator=(const Areas& other) = default;
Areas& Areas::operator=(Areas&& other) noexcept {
    first_ = other.first_;
    more_ = std::move(other.more_);
    size_ = std::exchange(other.size_, 0);
    return *this;
}
Areas::~Areas() = default;

void Areas::push_back(const Area& area) {
    if (size_ == 0) first_ = area;
    else more_.push_back(area);
    ++size_;
}

void Areas::append(const Areas& other) {
    other.for_each([&](const Area& a) { push_back(a); });
}

}  // namespace orlith_calc::eval
