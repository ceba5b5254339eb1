/*
 * Writes values in PDF syntax: numbers, colour operators, strings, dash arrays and PackBits data.
 * The append_ functions in detail add to a caller's string, so a content stream grows without
 * temporary strings; the public functions wrap them and return a new string. Text comes in as
 * UTF-8 and leaves either as WinAnsi bytes for the standard fonts or as UTF-16 for text that is
 * read rather than drawn.
 */
#include "orlith_pdf/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "orlith_core/utf8.h"
#include "run_length.h"
#include "write_text.h"

namespace orlith_pdf {

namespace {

constexpr float NUMBER_LIMIT = 10'000'000.0f;
constexpr std::size_t INFO_CHARS = 1024;

// Windows code page 1252's characters at 128 to 159, by code.
struct Cp1252 {
    char32_t c;
    std::uint8_t code;
};
// Codes 129, 141, 143, 144 and 157 have no entry, so win_ansi does not return them.
constexpr Cp1252 CP1252_HIGH[] = {
    {U'\u20AC', 128}, {U'\u201A', 130}, {U'\u0192', 131}, {U'\u201E', 132}, {U'\u2026', 133}, {U'\u2020', 134},
    {U'\u2021', 135}, {U'\u02C6', 136}, {U'\u2030', 137}, {U'\u0160', 138}, {U'\u2039', 139}, {U'\u0152', 140},
    {U'\u017D', 142}, {U'\u2018', 145}, {U'\u2019', 146}, {U'\u201C', 147}, {U'\u201D', 148}, {U'\u2022', 149},
    {U'\u2013', 150}, {U'\u2014', 151}, {U'\u02DC', 152}, {U'\u2122', 153}, {U'\u0161', 154}, {U'\u203A', 155},
    {U'\u0153', 156}, {U'\u017E', 158}, {U'\u0178', 159},
};

void append_escaped(std::string& out, std::uint8_t byte) {
    if (byte == '(' || byte == ')' || byte == '\\') {
        out += '\\';
        out += char(byte);
    } else if (byte >= 128) {
        // Three octal digits are written each time, so a digit that follows in the text cannot be
        // read as part of the escape. Byte 233 becomes \351.
        const char octal[4] = {'\\', char('0' + (byte >> 6)), char('0' + ((byte >> 3) & 7)), char('0' + (byte & 7))};
        out.append(octal, 4);
    } else {
        out += char(byte);
    }
}

}  // namespace

namespace detail {

void append_n(std::string& out, float value) {
    // PDF has no notation for infinity or NaN.
    if (!std::isfinite(value)) value = 0;
    value = std::clamp(value, -NUMBER_LIMIT, NUMBER_LIMIT);
    // Rounds to three decimals: 12.3456 becomes 12346 thousandths and prints as 12.346.
    const float thousandths = std::round(value * 1000.0f);
    const float rounded = thousandths / 1000.0f;
    char buf[32];
    char* end;
    if (std::fabs(thousandths) < 16'384'000.0f) {
        // Below 16384 a float lies within 0.0005 of the thousandths it was made
        // from, so writing them as an integer gives the same digits as writing the
        // float to three decimals, without the slower float formatting.
        const auto m = static_cast<std::int64_t>(thousandths);
        const std::int64_t whole = (m < 0 ? -m : m) / 1000;
        std::int64_t frac = (m < 0 ? -m : m) % 1000;
        char* at = buf;
        // The sign comes from m, since the whole part of -0.5 is 0 and would lose it. A value that
        // rounds to zero gets no sign.
        if (m < 0) *at++ = '-';
        at = std::to_chars(at, buf + sizeof buf, whole).ptr;
        if (frac != 0) {
            *at++ = '.';
            // Stops once nothing is left, which drops trailing zeros but keeps leading ones: 50
            // thousandths give 0, then 5, so ".05".
            for (std::int64_t unit = 100; frac != 0; unit /= 10) {
                *at++ = char('0' + frac / unit);
                frac %= unit;
            }
        }
        end = at;
    } else if (rounded == std::trunc(rounded)) {
        end = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(rounded)).ptr;
    } else {
        end = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 3).ptr;
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
    }
    out.append(buf, end);
}

void append_count(std::string& out, std::uint64_t count) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, count).ptr);
}

void append_hex4(std::string& out, std::uint32_t value) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    // Only the low 16 bits are written, padded with zeros: 0x1F gives 001F.
    for (int shift = 12; shift >= 0; shift -= 4) out += DIGITS[(value >> shift) & 0xF];
}

void append_numbers(std::string& out, std::initializer_list<float> values) {
    for (const float v : values) {
        append_n(out, v);
        // The space also follows the last number, so an operator can be appended directly.
        out += ' ';
    }
}

void append_rgb_op(std::string& out, Rgb color, bool stroke) {
    append_numbers(out, {float(color.r) / 255.0f, float(color.g) / 255.0f, float(color.b) / 255.0f});
    out += stroke ? "RG" : "rg";
}

void append_pdf_string(std::string& out, std::string_view text) {
    out += '(';
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        // Both branches move pos past the character; the loop itself has no step.
        const char32_t c = byte < 0x80 ? char32_t(text[pos++]) : orlith_core::utf8::decode(text, pos);
        append_escaped(out, win_ansi(c));
    }
    out += ')';
}

void append_utf16_text(std::string& out, std::string_view text) {
    // The byte order mark tells readers that the string is big-endian UTF-16.
    out += "<FEFF";
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = orlith_core::utf8::decode(text, pos);
        if (c > 0xFFFF) {
            // Characters above U+FFFF take a surrogate pair: U+1F600 leaves 0xF600, whose upper
            // bits give D83D and lower ten bits DE00.
            append_hex4(out, 0xD800 + ((c - 0x10000) >> 10));
            append_hex4(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            append_hex4(out, c);
        }
    }
    out += '>';
}

void append_dash_values(std::string& out, std::span<const float> pattern) {
    // Entries after the eighth are ignored, even non-finite ones.
    pattern = pattern.first(std::min<std::size_t>(pattern.size(), 8));
    bool visible = false;
    for (const float v : pattern) {
        if (!std::isfinite(v)) return;
        // At least one entry must still be above 0 after append_n's rounding. A pattern of zeros
        // alone is not valid in PDF, so nothing is written and the line is solid.
        visible = visible || std::round(std::min(v, NUMBER_LIMIT) * 1000.0f) > 0;
    }
    if (!visible) return;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (i > 0) out += ' ';
        // A negative entry counts as 0, so -1 and 3 give "0 3".
        append_n(out, std::max(pattern[i], 0.0f));
    }
}

}  // namespace detail

std::string n(float value) {
    std::string out;
    detail::append_n(out, value);
    return out;
}

std::string rgb_op(Rgb color, bool stroke) {
    std::string out;
    detail::append_rgb_op(out, color, stroke);
    return out;
}

// Tabs become spaces, and other control characters and whatever the code page lacks become '?'.
std::uint8_t win_ansi(char32_t c) noexcept {
    if ((c >= 32 && c <= 126) || (c >= 160 && c <= 255)) return static_cast<std::uint8_t>(c);
    if (c == U'\t') return ' ';
    for (const Cp1252& entry : CP1252_HIGH)
        if (entry.c == c) return entry.code;
    return '?';
}

std::string pdf_string(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    detail::append_pdf_string(out, text);
    return out;
}

std::string pdf_text_string(std::string_view text) {
    // Cut by characters, not bytes, so no UTF-8 sequence is split.
    text = orlith_core::utf8::first_chars(text, INFO_CHARS);
    // Bytes of 128 and up fail this test whether char is signed or not. Such text goes out as
    // UTF-16, where pdf_string would turn characters outside WinAnsi into '?'.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; })) return pdf_string(text);
    std::string out;
    detail::append_utf16_text(out, text);
    return out;
}

std::string dash_values(std::span<const float> pattern) {
    std::string out;
    detail::append_dash_values(out, pattern);
    return out;
}

std::vector<std::uint8_t> run_length(std::span<const std::uint8_t> bytes) {
    // Room for the worst case, cut to the written size below: 200 bytes reserve 203, and empty
    // input ends as the single end-of-data byte.
    std::vector<std::uint8_t> out(detail::run_length_bound(bytes.size()));
    out.resize(detail::run_length_into(bytes, out.data()));
    return out;
}

}  // namespace orlith_pdf
