#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>

namespace orlith_core {

template <typename T>
class MaybeShared;

// A copy-on-write handle: one pointer to a block holding an atomic count and the
// value. Copies share the value; make_mut() copies it first when it is shared.
// A default-constructed handle holds a default T.
template <typename T>
class Shared {
public:
    Shared() : block_(new Block{{1}, T{}}) {}
    explicit Shared(T value) : block_(new Block{{1}, std::move(value)}) {}
    template <typename... Args>
    static Shared make(Args&&... args) {
        return Shared(new Block{{1}, T(std::forward<Args>(args)...)});
    }

    Shared(const Shared& other) noexcept : block_(other.block_) { retain(); }
    Shared(Shared&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    Shared& operator=(const Shared& other) noexcept {
        Shared copy(other);
        std::swap(block_, copy.block_);
        return *this;
    }
    Shared& operator=(Shared&& other) noexcept {
        if (this != &other) {
            release();
            block_ = std::exchange(other.block_, nullptr);
        }
        return *this;
    }
    ~Shared() { release(); }

    const T& operator*() const noexcept { return block_->value; }
    const T* operator->() const noexcept { return &block_->value; }
    const T& get() const noexcept { return block_->value; }

    // True when no other handle shares the value. Acquire ordering pairs with the
    // release in other handles' destructors, so their last reads happen-before our write.
    bool unique() const noexcept { return block_->count.load(std::memory_order_acquire) == 1; }

    // The value for writing; copies it first when another handle shares it.
    T& make_mut() {
        if (!unique()) {
            Block* copy = new Block{{1}, block_->value};
            release();
            block_ = copy;
        }
        return block_->value;
    }

    bool ptr_eq(const Shared& other) const noexcept { return block_ == other.block_; }
    std::uint32_t use_count() const noexcept { return block_->count.load(std::memory_order_relaxed); }

private:
    friend class MaybeShared<T>;
    struct Block {
        std::atomic<std::uint32_t> count;
        T value;
    };
    explicit Shared(Block* block) noexcept : block_(block) {}
    void retain() noexcept {
        if (block_) block_->count.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept {
        if (block_ && block_->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
        block_ = nullptr;
    }

    Block* block_;
};

// A Shared or nothing, in one pointer where std::optional<Shared<T>> takes two:
// it reads like that optional, holding nothing where the handle's block is null.
template <typename T>
class MaybeShared {
public:
    MaybeShared() noexcept : handle_(nullptr) {}
    MaybeShared(std::nullopt_t) noexcept : MaybeShared() {}
    MaybeShared(Shared<T> handle) noexcept : handle_(std::move(handle)) {}

    bool has_value() const noexcept { return handle_.block_ != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }
    // Precondition for * and ->: a handle is held.
    const Shared<T>& operator*() const noexcept { return handle_; }
    const Shared<T>* operator->() const noexcept { return &handle_; }

private:
    Shared<T> handle_;
};

}  // namespace orlith_core
