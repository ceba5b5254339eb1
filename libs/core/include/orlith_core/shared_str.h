#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orlith_core {

// An immutable UTF-8 text shared through an atomic count. One allocation holds
// the count, the size and the bytes; the empty text allocates nothing.
class SharedStr {
public:
    SharedStr() noexcept = default;
    SharedStr(std::string_view text);
    SharedStr(const char* text) : SharedStr(std::string_view(text)) {}
    SharedStr(const std::string& text) : SharedStr(std::string_view(text)) {}

    SharedStr(const SharedStr& other) noexcept : rep_(other.rep_) { retain(); }
    SharedStr(SharedStr&& other) noexcept : rep_(other.rep_) { other.rep_ = nullptr; }
    SharedStr& operator=(const SharedStr& other) noexcept;
    SharedStr& operator=(SharedStr&& other) noexcept;
    ~SharedStr() { release(); }

    std::string_view view() const noexcept {
        return rep_ ? std::string_view(rep_->bytes(), rep_->size) : std::string_view();
    }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }
    const char* data() const noexcept { return rep_ ? rep_->bytes() : ""; }
    std::size_t size() const noexcept { return rep_ ? rep_->size : 0; }
    bool empty() const noexcept { return size() == 0; }

    // True when both handles point at the same allocation (or both are empty).
    bool ptr_eq(const SharedStr& other) const noexcept { return rep_ == other.rep_; }

    friend bool operator==(const SharedStr& a, const SharedStr& b) noexcept {
        return a.rep_ == b.rep_ || a.view() == b.view();
    }
    friend bool operator==(const SharedStr& a, std::string_view b) noexcept { return a.view() == b; }
    friend auto operator<=>(const SharedStr& a, const SharedStr& b) noexcept { return a.view() <=> b.view(); }

    // The payload as an opaque word, for compact tagged unions that store it inline.
    void* into_raw() && noexcept {
        void* raw = rep_;
        rep_ = nullptr;
        return raw;
    }
    static SharedStr from_raw(void* raw) noexcept {
        SharedStr s;
        s.rep_ = static_cast<Rep*>(raw);
        return s;
    }
    // Raises the count of a raw payload without taking ownership of it.
    static void retain_raw(void* raw) noexcept;
    static void release_raw(void* raw) noexcept;

private:
    struct Rep {
        std::atomic<std::uint32_t> count;
        std::uint32_t size;
        char* bytes() noexcept { return reinterpret_cast<char*>(this + 1); }
        const char* bytes() const noexcept { return reinterpret_cast<const char*>(this + 1); }
    };
    void retain() noexcept { retain_raw(rep_); }
    void release() noexcept { release_raw(rep_); }

    Rep* rep_ = nullptr;
};

}  // namespace orlith_core

template <>
struct std::hash<orlith_core::SharedStr> {
    std::size_t operator()(const orlith_core::SharedStr& s) const noexcept {
        return std::hash<std::string_view>{}(s.view());
    }
};
