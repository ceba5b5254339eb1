#include "services/clipboard_formats.h"

#include "orlith_core/utf8.h"

namespace orlith::services {

std::string clipboard_document(std::string_view fragment) {
    std::string out = "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"></head><body>";
    out += fragment;
    out += "</body></html>";
    return out;
}

std::string latin1_from_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = orlith_core::utf8::decode(text, pos);
        out += c <= 0xFF ? static_cast<char>(c) : '?';
    }
    return out;
}

std::string utf8_from_latin1(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) orlith_core::utf8::encode(static_cast<unsigned char>(c), out);
    return out;
}

std::string html_as_utf8(std::string_view bytes) {
    if (bytes.size() < 2) return std::string(bytes);
    const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    const bool little = b0 == 0xFF && b1 == 0xFE, big = b0 == 0xFE && b1 == 0xFF;
    if (!little && !big) return std::string(bytes);
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return little ? char32_t(a | (b << 8)) : char32_t((a << 8) | b);
    };
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 2;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        orlith_core::utf8::encode(c, out);  // a lone surrogate as U+FFFD
    }
    if (i < bytes.size()) orlith_core::utf8::encode(orlith_core::utf8::REPLACEMENT, out);  // an odd last byte
    return out;
}

}  // namespace orlith::services
