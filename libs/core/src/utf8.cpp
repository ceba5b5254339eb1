/*
 * Converts between UTF-8 bytes, code points and UTF-16, and cuts, counts and trims text by whole
 * characters. Nearly all of it steps through text with the same decoder, which turns an invalid
 * byte into one replacement character and moves on by one byte. So loops over damaged text still
 * end, and the functions agree on where characters start. The functions that return views point
 * into the caller's text.
 */
#include "orlith_core/utf8.h"

namespace orlith_core::utf8 {

char32_t decode(std::string_view text, std::size_t& pos) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // `pos` must lie inside the text; it is read before any check.
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t len;
    char32_t cp;
    char32_t min;
    // C0 and C1 could only begin overlong forms, and F5 and up would pass U+10FFFF, so the ranges
    // leave them out.
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        ++pos;
        return REPLACEMENT;
    }
    if (text.size() - pos < len) {
        ++pos;
        return REPLACEMENT;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const unsigned char b = byte(pos + i);
        // Only the lead byte is given up, so E2 41 reads as a replacement character and then `A`.
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, such as E0 80 80, whose value 0 is below 0x800, and surrogates, such
    // as ED A0 80, which gives U+D800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return REPLACEMENT;
    }
    pos += len;
    return cp;
}

void encode(char32_t cp, std::string& out) {
    // Replaced up front, so what is appended is always valid UTF-8.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u16string to_utf16(std::string_view text) {
    std::u16string units;
    // Enough for any input: no character takes more UTF-16 units than it has bytes.
    units.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = decode(text, pos);
        // U+1F600 less 0x10000 is 0xF600; its upper bits, 0x3D, give D83D and its lower ten,
        // 0x200, give DE00.
        if (cp >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    return units;
}

bool valid(std::string_view text) noexcept {
    for (std::size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        // A real U+FFFD is three bytes long; an invalid byte reads as one.
        if (decode(text, pos) == REPLACEMENT && pos == start + 1) return false;
    }
    return true;
}

// Counts the bytes at the end that begin a character but do not complete it, going by the lead
// byte alone. E2 82 gives 2, as E2 announces three bytes; E2 82 AC gives 0. Three continuation
// bytes in a row also give 0, since no longer sequence could still be unfinished.
std::size_t incomplete_tail(std::string_view text) noexcept {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;
        const std::size_t length = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 && byte <= 0xEF ? 3
                                   : byte >= 0xC2 && byte <= 0xDF ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// An invalid byte counts as one character.
std::size_t count_chars(std::string_view text) noexcept {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n) decode(text, pos);
    return n;
}

std::string_view first_chars(std::string_view text, std::size_t count) noexcept {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) decode(text, pos);
    return text.substr(0, pos);
}

bool is_white_space(char32_t cp) noexcept {
    switch (cp) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
        case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            // U+200B, the zero width space just past this range, does not count.
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

std::string_view trim_start(std::string_view text) noexcept {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Decoded on a copy of the position, so the first character to keep is not skipped.
        std::size_t next = pos;
        if (!is_white_space(decode(text, next))) break;
        pos = next;
    }
    return text.substr(pos);
}

std::string_view trim_end(std::string_view text) noexcept {
    // Walks back one code point at a time, so trimming costs only what it removes.
    // Forward decoding starts a sequence at every byte that is not a continuation
    // byte, so the last code point starts at the last such byte, or the final byte
    // is an invalid one (U+FFFD, not white space).
    std::size_t end = text.size();
    while (end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        std::size_t pos = start;
        const char32_t cp = decode(text, pos);
        // A decode that stops short of `end` means the last byte is a stray one. In a space
        // followed by 80, the space is read but the stray byte remains, so nothing is trimmed.
        if (pos != end || !is_white_space(cp)) break;
        end = start;
    }
    return text.substr(0, end);
}

std::string_view trim(std::string_view text) noexcept { return trim_end(trim_start(text)); }

std::string ascii_lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

std::string ascii_uppercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_upper(c);
    return out;
}

bool eq_ignore_ascii_case(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

}  // namespace orlith_core::utf8
