#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace orlith_pages::image {

struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

// The pixel size a PNG or JPEG header states; none for anything else or a header cut short.
std::optional<ImageSize> image_size(std::span<const std::uint8_t> bytes);

}  // namespace orlith_pages::image
