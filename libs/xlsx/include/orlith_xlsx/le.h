#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace orlith_xlsx::le {

static_assert(std::endian::native == std::endian::little, "file fields are copied as they lie");

// A little-endian field of a file read at a byte offset; none when it does not lie
// wholly inside the bytes.
template <typename T>
std::optional<T> read(std::span<const std::uint8_t> bytes, std::uint64_t at) noexcept {
    if (at > bytes.size() || bytes.size() - at < sizeof(T)) return std::nullopt;
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

inline std::optional<std::uint16_t> u16(std::span<const std::uint8_t> bytes, std::uint64_t at) noexcept {
    return read<std::uint16_t>(bytes, at);
}
inline std::optional<std::uint32_t> u32(std::span<const std::uint8_t> bytes, std::uint64_t at) noexcept {
    return read<std::uint32_t>(bytes, at);
}
inline std::optional<std::uint64_t> u64(std::span<const std::uint8_t> bytes, std::uint64_t at) noexcept {
    return read<std::uint64_t>(bytes, at);
}

}  // namespace orlith_xlsx::le
