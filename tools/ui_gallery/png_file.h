#pragma once

#include <cstddef>
#include <string>

namespace ui_gallery {

// Writes 8-bit RGB rows, unfiltered and deflated by zlib at its best: the
// goldens stay small. False when the file cannot be written.
bool write_png(const std::string& path, std::size_t width, std::size_t height, const unsigned char* rgb);

}  // namespace ui_gallery
