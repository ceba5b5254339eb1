#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orlith_pages::image {

// Callers check that the field lies within the bytes.
inline std::uint32_t be16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} << 8 | b[at + 1];
}
inline std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
    return be16(b, at) << 16 | be16(b, at + 2);
}

}  // namespace orlith_pages::image
