#include "utf16.h"

#include "orlith_core/utf8.h"

namespace orlith_xlsx::xml {

Detected detect_encoding(std::string_view first) noexcept {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(first[i]); };
    if (first.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) return {Encoding::Utf8, 3};
    if (first.size() >= 2 && b(0) == 0xFF && b(1) == 0xFE) return {Encoding::Utf16Le, 2};
    if (first.size() >= 2 && b(0) == 0xFE && b(1) == 0xFF) return {Encoding::Utf16Be, 2};
    if (first.size() >= 4) {
        if (b(1) == 0 && b(3) == 0 && b(0) != 0) return {Encoding::Utf16Le, 0};
        if (b(0) == 0 && b(2) == 0 && b(1) != 0) return {Encoding::Utf16Be, 0};
    }
    return {};
}

void Utf16Decoder::feed(std::string_view bytes, std::string& out) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (!has_byte_) {
            byte_ = byte;
            has_byte_ = true;
            continue;
        }
        has_byte_ = false;
        const unsigned hi = big_endian_ ? byte_ : byte;
        const unsigned lo = big_endian_ ? byte : byte_;
        unit(static_cast<char16_t>(hi << 8 | lo), out);
    }
}

void Utf16Decoder::unit(char16_t u, std::string& out) {
    const bool is_high = u >= 0xD800 && u <= 0xDBFF;
    const bool is_low = u >= 0xDC00 && u <= 0xDFFF;
    if (high_ != 0) {
        if (is_low) {
            orlith_core::utf8::encode(0x10000 + ((char32_t(high_) - 0xD800) << 10) + (u - 0xDC00), out);
            high_ = 0;
            return;
        }
        lone(out);
        high_ = 0;
    }
    if (is_high) {
        high_ = u;
    } else if (is_low) {
        lone(out);
    } else {
        orlith_core::utf8::encode(char32_t(u), out);
    }
}

void Utf16Decoder::lone(std::string& out) {
    orlith_core::utf8::encode(orlith_core::utf8::REPLACEMENT, out);
    failed_ = failed_ || strict_;
}

void Utf16Decoder::finish(std::string& out) {
    if (high_ != 0) lone(out);
    high_ = 0;
    has_byte_ = false;
}

}  // namespace orlith_xlsx::xml
