#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace orlith_formula::detail {

// A LIFO stack that holds its first N entries inline, so traversing a small tree
// allocates nothing while a deep one still never recurses.
template <typename T, std::size_t N = 16>
class SmallStack {
public:
    bool empty() const noexcept { return size_ == 0; }
    void push(T value) {
        if (size_ < N) {
            inline_[size_] = std::move(value);
        } else {
            spill_.push_back(std::move(value));
        }
        ++size_;
    }
    T& top() noexcept { return size_ <= N ? inline_[size_ - 1] : spill_.back(); }
    T pop() {
        --size_;
        if (size_ < N) return std::move(inline_[size_]);
        T value = std::move(spill_.back());
        spill_.pop_back();
        return value;
    }

private:
    std::array<T, N> inline_{};
    std::vector<T> spill_;
    std::size_t size_ = 0;
};

}  // namespace orlith_formula::detail
