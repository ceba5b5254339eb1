#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace orlith_model::features {

// Immutable bytes shared through an atomic count, so copying a sheet does not
// copy its pictures. Empty bytes allocate nothing.
class SharedBytes {
public:
    SharedBytes() noexcept = default;
    explicit SharedBytes(std::vector<std::uint8_t> bytes)
        : bytes_(bytes.empty() ? nullptr : std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}

    std::span<const std::uint8_t> view() const noexcept {
        return bytes_ ? std::span<const std::uint8_t>(*bytes_) : std::span<const std::uint8_t>();
    }
    std::size_t size() const noexcept { return bytes_ ? bytes_->size() : 0; }
    bool empty() const noexcept { return size() == 0; }
    // The buffer's identity and how many handles share it: a cache that holds the last
    // handle knows the bytes are gone everywhere else.
    const void* identity() const noexcept { return bytes_.get(); }
    long use_count() const noexcept { return bytes_.use_count(); }

    friend bool operator==(const SharedBytes& a, const SharedBytes& b) noexcept {
        return a.bytes_ == b.bytes_ || std::ranges::equal(a.view(), b.view());
    }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

}  // namespace orlith_model::features
