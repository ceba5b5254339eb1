#include "png_file.h"

#include <zlib.h>

#include <climits>
#include <cstdlib>

namespace {

// stb_image_write's own deflate uses fixed codes only; zlib's output is about a quarter smaller.
unsigned char* zlib_compress(unsigned char* data, int data_len, int* out_len, int) {
    uLongf size = compressBound(static_cast<uLong>(data_len));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (out == nullptr || compress2(out, &size, data, static_cast<uLong>(data_len), Z_BEST_COMPRESSION) != Z_OK ||
        size > INT_MAX) {
        std::free(out);
        return nullptr;
    }
    *out_len = static_cast<int>(size);
    return out;
}

}  // namespace

// A private copy of the writer, so that it can use zlib; Debian's libstb keeps its own.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBIW_ZLIB_COMPRESS zlib_compress
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace ui_gallery {

bool write_png(const std::string& path, std::size_t width, std::size_t height, const unsigned char* rgb) {
    if (width > INT_MAX / 3 || height > INT_MAX) return false;
    stbi_write_force_png_filter = 0;  // flat areas and thin lines pack best unfiltered
    const int w = static_cast<int>(width);
    return stbi_write_png(path.c_str(), w, static_cast<int>(height), 3, rgb, w * 3) != 0;
}

}  // namespace ui_gallery
