#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace orlith_formula::detail {

// A LIFO stack that keeps its first N entries in raw inline storage, so traversing
// a small tree neither allocates nor constructs idle entries, while a deep one
// still never recurses.
template <typename T, std::size_t N = 16>
class SmallStack {
public:
    SmallStack() = default;
    SmallStack(const SmallStack&) = delete;
    SmallStack& operator=(const SmallStack&) = delete;
    ~SmallStack() {
        while (!empty()) pop();
    }

    bool empty() const noexcept { return size_ == 0; }
    void push(T value) {
        if (size_ < N) {
            new (slot(size_)) T(std::move(value));
        } else {
            spill_.push_back(std::move(value));
        }
        ++size_;
    }
    T& top() noexcept { return size_ <= N ? *slot(size_ - 1) : spill_.back(); }
    T pop() {
        --size_;
        if (size_ < N) {
            T* p = slot(size_);
            T value = std::move(*p);
            p->~T();
            return value;
        }
        T value = std::move(spill_.back());
        spill_.pop_back();
        return value;
    }

private:
    T* slot(std::size_t i) noexcept { return std::launder(reinterpret_cast<T*>(storage_) + i); }

    alignas(T) unsigned char storage_[N * sizeof(T)];
    std::vector<T> spill_;
    std::size_t size_ = 0;
};

}  // namespace orlith_formula::detail
