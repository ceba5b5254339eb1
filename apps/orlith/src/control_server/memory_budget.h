#pragma once

#include <atomic>
#include <cstddef>

namespace orlith::control_server {

// Bytes that all connections together may hold in lines still being read.
class MemoryBudget {
public:
    explicit MemoryBudget(std::size_t limit) noexcept : limit_(limit) {}

    // Takes `bytes` when they fit under the limit with what is held; false, taking nothing, otherwise.
    bool take(std::size_t bytes) noexcept {
        std::size_t held = held_.load(std::memory_order_relaxed);
        do {
            if (bytes > limit_ - held) return false;
        } while (!held_.compare_exchange_weak(held, held + bytes, std::memory_order_relaxed));
        return true;
    }
    void give_back(std::size_t bytes) noexcept { held_.fetch_sub(bytes, std::memory_order_relaxed); }

private:
    const std::size_t limit_;
    std::atomic<std::size_t> held_{0};
};

}  // namespace orlith::control_server
