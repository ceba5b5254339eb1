/*
 * Converts a whole document to UTF-8 in one go, without its leading mark; only UTF-16 input goes
 * through the decoder.
 */
#include "orlith_xlsx/xml/encoding.h"

#include "utf16.h"

namespace orlith_xlsx::xml {

Utf8Text to_utf8(std::string_view bytes) {
    const Detected found = detect_encoding(bytes.substr(0, 4));
    bytes.remove_prefix(found.mark);
    if (found.encoding == Encoding::Utf8) return Utf8Text(bytes);
    std::string out;
    // A guess of 1.5 bytes per two-byte unit: 1000 bytes reserve 750, and longer output merely
    // regrows the string.
    out.reserve(bytes.size() / 2 * 3 / 2);
    Utf16Decoder decoder(found.encoding == Encoding::Utf16Be);
    decoder.feed(bytes, out);
    decoder.finish(out);
    return Utf8Text(std::move(out));
}

}  // namespace orlith_xlsx::xml
