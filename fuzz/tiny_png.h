#pragma once

#include <string_view>

namespace orlith_fuzz {

// The signature and header of a 1 x 1 PNG: enough for the image type and size.
inline constexpr std::string_view TINY_PNG{
    "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0", 36};

}  // namespace orlith_fuzz
