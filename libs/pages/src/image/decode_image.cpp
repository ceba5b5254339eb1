#include "orlith_pages/image/decode_image.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <new>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
// After jpeglib.h: the message codes.
#include <jerror.h>
#include <png.h>
#include <stb_image_resize.h>

namespace orlith_pages::image {

namespace {

bool within(std::uint64_t width, std::uint64_t height, const Limits& limits) {
    return width >= 1 && height >= 1 && width <= limits.side && height <= limits.side &&
           width * height <= limits.pixels && width * height * 4 <= limits.memory;
}

// Sized after the header passed; a failed allocation is a failed decode.
bool allocate(Rgba8& out, std::uint32_t width, std::uint32_t height) {
    try {
        out.pixels.resize(std::size_t{width} * height * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    out.width = width;
    out.height = height;
    return true;
}

std::optional<Rgba8> decode_png(std::span<const std::uint8_t> bytes, const Limits& limits) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return std::nullopt;
    Rgba8 out;
    const bool sized = within(image.width, image.height, limits) && allocate(out, image.width, image.height);
    if (!sized) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    // Frees the image's memory itself, on success and on failure.
    if (png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) == 0) return std::nullopt;
    if (PNG_IMAGE_FAILED(image)) return std::nullopt;
    return out;
}

// libjpeg reports errors by longjmp, so the function it jumps out of holds no
// C++ objects; the pixel buffer comes from a callback that has returned by then.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

extern "C" void jpeg_fail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// Data that ends early would be painted over with grey; such a picture is left
// out instead. Other warnings (stray bytes before a marker) are common in
// cameras' files and keep the picture.
extern "C" void jpeg_message(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

extern "C" void jpeg_quiet(j_common_ptr) {}

using Allocator = std::uint8_t* (*)(void* context, std::uint32_t width, std::uint32_t height);

// Jumped out of on any error: holds no C++ objects.
bool jpeg_read(jpeg_decompress_struct& info, const Limits& limits, std::optional<Least> least, Allocator allocator,
               void* context) {
    info.mem->max_memory_to_use = static_cast<long>(limits.memory);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    if (!within(info.image_width, info.image_height, limits)) return false;
    info.out_color_space = JCS_EXT_RGBA;
    info.scale_num = 1;
    for (unsigned denom = 8; denom >= 1; denom /= 2) {
        const auto side = [denom](JDIMENSION full) { return (full + denom - 1) / denom; };
        if (denom == 1 || (least && side(info.image_width) >= least->width && side(info.image_height) >= least->height)) {
            info.scale_denom = denom;
            break;
        }
    }
    jpeg_calc_output_dimensions(&info);
    const JDIMENSION width = info.output_width, height = info.output_height;
    std::uint8_t* pixels = allocator(context, width, height);
    if (pixels == nullptr) return false;
    jpeg_start_decompress(&info);
    if (info.output_width != width || info.output_height != height || info.output_components != 4) return false;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + std::size_t{info.output_scanline} * info.output_width * 4;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(&info);
    return true;
}

// Nothing here changes after setjmp except through the library, so the jump
// back leaves every local as it was.
bool jpeg_into(const std::uint8_t* data, std::size_t size, const Limits* limits, std::optional<Least> least, Allocator allocator,
               void* context) {
    jpeg_decompress_struct info{};  // destroying it before its creation frees nothing
    JpegError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = jpeg_fail;
    error.mgr.emit_message = jpeg_message;
    error.mgr.output_message = jpeg_quiet;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    const bool ok = jpeg_read(info, *limits, least, allocator, context);
    jpeg_destroy_decompress(&info);
    return ok;
}

std::uint8_t* allocate_rgba(void* context, std::uint32_t width, std::uint32_t height) {
    Rgba8& out = *static_cast<Rgba8*>(context);
    return allocate(out, width, height) ? out.pixels.data() : nullptr;
}

std::optional<Rgba8> decode_jpeg(std::span<const std::uint8_t> bytes, const Limits& limits, std::optional<Least> least) {
    Rgba8 out;
    if (!jpeg_into(bytes.data(), bytes.size(), &limits, least, allocate_rgba, &out)) return std::nullopt;
    return out;
}

bool starts_with(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// Averages f × f blocks (fewer at the right and bottom edges). The resampler
// costs per source pixel; a photo shrunk this way to at least twice its target
// first loses nothing visible and resamples many times faster.
std::optional<Rgba8> box_shrink(const Rgba8& in, std::uint32_t f) {
    Rgba8 out;
    if (!allocate(out, (in.width + f - 1) / f, (in.height + f - 1) / f)) return std::nullopt;
    std::vector<std::uint32_t> sums(std::size_t{out.width} * 4);
    for (std::uint32_t oy = 0; oy < out.height; ++oy) {
        std::fill(sums.begin(), sums.end(), 0);
        const std::uint32_t y_end = std::min(in.height, (oy + 1) * f);
        for (std::uint32_t y = oy * f; y < y_end; ++y) {
            const std::uint8_t* row = in.pixels.data() + std::size_t{y} * in.width * 4;
            for (std::uint32_t x = 0; x < in.width; ++x)
                for (int c = 0; c < 4; ++c) sums[std::size_t{x / f} * 4 + c] += row[std::size_t{x} * 4 + c];
        }
        std::uint8_t* dest = out.pixels.data() + std::size_t{oy} * out.width * 4;
        for (std::uint32_t ox = 0; ox < out.width; ++ox) {
            const std::uint32_t count = (std::min(in.width, (ox + 1) * f) - ox * f) * (y_end - oy * f);
            for (int c = 0; c < 4; ++c)
                dest[std::size_t{ox} * 4 + c] = static_cast<std::uint8_t>(sums[std::size_t{ox} * 4 + c] / count);
        }
    }
    return out;
}

}  // namespace

std::optional<Rgba8> decode_image(std::span<const std::uint8_t> bytes, const Limits& limits, std::optional<Least> least) {
    static constexpr std::uint8_t PNG_MAGIC[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr std::uint8_t JPEG_MAGIC[] = {0xFF, 0xD8, 0xFF};
    if (starts_with(bytes, PNG_MAGIC)) return decode_png(bytes, limits);
    if (starts_with(bytes, JPEG_MAGIC)) return decode_jpeg(bytes, limits, least);
    return std::nullopt;
}

std::optional<Rgba8> resize_rgba(const Rgba8& image, std::uint32_t width, std::uint32_t height) {
    if (image.width == 0 || image.height == 0 || width == 0 || height == 0) return std::nullopt;
    if (image.pixels.size() != std::size_t{image.width} * image.height * 4) return std::nullopt;
    if (image.width > INT_MAX || image.height > INT_MAX || width > INT_MAX || height > INT_MAX) return std::nullopt;
    const std::uint32_t f = std::min(image.width / width, image.height / height) / 2;
    std::optional<Rgba8> shrunk;
    if (f >= 2 && !(shrunk = box_shrink(image, f))) return std::nullopt;
    const Rgba8& source = shrunk ? *shrunk : image;
    Rgba8 out;
    if (!allocate(out, width, height)) return std::nullopt;
    const int done = stbir_resize_uint8_srgb(source.pixels.data(), static_cast<int>(source.width),
                                             static_cast<int>(source.height), 0, out.pixels.data(),
                                             static_cast<int>(width), static_cast<int>(height), 0, 4, 3, 0);
    if (done == 0) return std::nullopt;
    return out;
}

}  // namespace orlith_pages::image
