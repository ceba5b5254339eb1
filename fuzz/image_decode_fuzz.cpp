// libFuzzer target: any bytes decoded as a printed picture within small limits, and
// read by the header walker of pictures in cells: a decoded image has the pixel
// buffer its size says and stays within the limits, and the walker stays in bounds.

#include <cstddef>
#include <cstdint>
#include <span>

#include "orlith_engine/cmd/print/cell_picture.h"
#include "orlith_engine/io/decode_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)orlith_engine::cmd::print::cell_picture_size(bytes);
    constexpr orlith_engine::io::Limits LIMITS{1024, 1'000'000, std::size_t{16} << 20};
    const auto image = orlith_engine::io::decode_image(bytes, LIMITS);
    if (!image) return 0;
    if (image->width == 0 || image->height == 0 || image->width > LIMITS.side || image->height > LIMITS.side ||
        image->pixels.size() != std::size_t{image->width} * image->height * 4)
        __builtin_trap();
    const auto small = orlith_engine::io::resize_rgba(*image, 3, 2);
    if (!small || small->pixels.size() != 3 * 2 * 4) __builtin_trap();
    return 0;
}
