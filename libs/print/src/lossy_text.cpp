/*
 * Makes a tool's output valid UTF-8, copying valid input unchanged and decoding and encoding the
 * rest anew.
 */
#include "lossy_text.h"

#include "orlith_core/utf8.h"

namespace orlith_print {

std::string lossy(std::string_view bytes) {
    if (orlith_core::utf8::valid(bytes)) return std::string(bytes);
    std::string text;
    for (std::size_t pos = 0; pos < bytes.size();) orlith_core::utf8::encode(orlith_core::utf8::decode(bytes, pos), text);
    return text;
}

}  // namespace orlith_print
