/*
 * Stores a text in one heap block, a counted header with room for the bytes, and lets copies share
 * that block. Assignment takes a share of the new block and gives up the old one, and whoever
 * drops the last share frees the block. Empty text allocates nothing.
 */
#include "orlith_core/shared_str.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace orlith_core {

SharedStr::SharedStr(std::string_view text) {
    if (text.empty()) return;
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("text too long");
    void* mem = ::operator new(sizeof(Rep) + text.size());
    rep_ = new (mem) Rep{{1}, static_cast<std::uint32_t>(text.size())};
    std::memcpy(rep_->bytes(), text.data(), text.size());
}

SharedStr& SharedStr::operator=(const SharedStr& other) noexcept {
    if (rep_ != other.rep_) {
        retain_raw(other.rep_);
        release();
        rep_ = other.rep_;
    }
    return *this;
}

SharedStr& SharedStr::operator=(SharedStr&& other) noexcept {
    if (this != &other) {
        release();
        rep_ = other.rep_;
        other.rep_ = nullptr;
    }
    return *this;
}

void SharedStr::retain_raw(void* raw) noexcept {
    if (raw) static_cast<Rep*>(raw)->count.fetch_add(1, std::memory_order_relaxed);
}

void SharedStr::release_raw(void* raw) noexcept {
    auto* rep = static_cast<Rep*>(raw);
    // fetch_sub returns the count before the subtraction, so 1 means the last holder; acq_rel
    // orders the other holders' uses before the delete.
    if (rep && rep->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        rep->~Rep();
        ::operator delete(rep);
    }
}

}  // namespace orlith_core
