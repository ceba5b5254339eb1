#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orlith_xlsx::richdata {

// The pixel bounds of a picture kept in a cell.
inline constexpr std::uint32_t MAX_SIDE = 8192;
inline constexpr std::uint64_t MAX_PIXELS = 16'000'000;

struct ImageType {
    std::string_view mime;       // "image/png" or "image/jpeg"
    std::string_view extension;  // "png" or "jpeg"
};

// A PNG or JPEG whose header gives a size within the bounds, or none. Only the header
// is read: the PNG signature with its IHDR chunk, or the JPEG markers up to the first
// frame header; the picture is not decoded.
std::optional<ImageType> image_type(std::span<const std::uint8_t> bytes) noexcept;

}  // namespace orlith_xlsx::richdata
