#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "orlith_xlsx/richdata/format.h"

namespace orlith_xlsx::richdata {

struct ImageType {
    std::string_view mime;       // "image/png" or "image/jpeg"
    std::string_view extension;  // "png" or "jpeg"
};

// A PNG or JPEG whose header gives a size within the bounds, or none. Only the header
// is read: the PNG signature with its IHDR chunk, or the JPEG markers up to the first
// frame header; the picture is not decoded.
std::optional<ImageType> image_type(std::span<const std::uint8_t> bytes) noexcept;

}  // namespace orlith_xlsx::richdata
