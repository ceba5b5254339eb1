// libFuzzer target: any bytes decoded as a printed picture within small limits, and
// read by the header walker of pictures in cells: a decoded image has the pixel
// buffer its size says and stays within the limits, and the walker stays in bounds.

#include <cstddef>
#include <cstdint>
#include <span>

#include "orlith_pages/cell_picture.h"
#include "orlith_pages/image/decode_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)orlith_pages::cell_picture_size(bytes);
    constexpr orlith_pages::image::Limits LIMITS{1024, 1'000'000, std::size_t{16} << 20};
    const auto image = orlith_pages::image::decode_image(bytes, LIMITS);
    if (!image) return 0;
    if (image->width == 0 || image->height == 0 || image->width > LIMITS.side || image->height > LIMITS.side ||
        image->pixels.size() != std::size_t{image->width} * image->height * 4)
        __builtin_trap();
    const auto small = orlith_pages::image::resize_rgba(*image, 3, 2);
    if (!small || small->pixels.size() != 3 * 2 * 4) __builtin_trap();
    return 0;
}
