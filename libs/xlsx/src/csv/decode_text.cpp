/*
 * Turns the raw bytes of a text file into UTF-8. A byte order mark decides the encoding when there
 * is one; without it the bytes are kept if they are valid UTF-8 and read as Windows-1252
 * otherwise.
 */
#include "orlith_xlsx/csv/decode_text.h"

#include <string_view>

#include "../xml/utf16.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/xml/raw_text.h"

namespace orlith_xlsx::csv {

namespace {

// Windows-1252 as WHATWG maps 0x80 to 0x9F; the five unassigned bytes are the C1
// controls of the same value. Every other byte is its own code point.
constexpr char16_t WINDOWS_1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::string utf16(std::string_view bytes, bool big_endian) {
    std::string out;
    out.reserve(bytes.size());
    xml::Utf16Decoder decoder(big_endian);
    decoder.feed(bytes, out);
    decoder.finish(out);
    return out;
}

std::string windows_1252(std::string_view bytes) {
    std::string out;
    // Half as much again is only a guess: byte 0xE9 becomes two bytes and 0x80, the euro sign,
    // three.
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            orlith_core::utf8::encode(b < 0xA0 ? WINDOWS_1252[b - 0x80] : char32_t(b), out);
        }
    }
    return out;
}

}  // namespace

xml::Utf8Text decode(std::span<const std::uint8_t> raw) {
    const std::string_view bytes(reinterpret_cast<const char*>(raw.data()), raw.size());
    // A marked file stays UTF-8 even with invalid bytes in it, which append_lossy handles; it
    // isn't reread as Windows-1252.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        std::string out;
        xml::append_lossy(bytes.substr(3), out);
        return xml::Utf8Text(std::move(out));
    }
    if (bytes.starts_with("\xFF\xFE")) return xml::Utf8Text(utf16(bytes.substr(2), false));
    if (bytes.starts_with("\xFE\xFF")) return xml::Utf8Text(utf16(bytes.substr(2), true));
    // One invalid sequence anywhere sends the whole text to Windows-1252, so the two encodings are
    // never mixed.
    if (!xml::first_invalid_utf8(bytes)) return xml::Utf8Text(bytes);
    return xml::Utf8Text(windows_1252(bytes));
}

// Copied into a string because the decoded text is a temporary that ends with this statement.
std::string decode_text(std::span<const std::uint8_t> bytes) { return std::string(decode(bytes).view()); }

}  // namespace orlith_xlsx::csv
