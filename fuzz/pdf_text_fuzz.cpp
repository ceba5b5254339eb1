// libFuzzer target: the texts a PDF file is written with read back as a PDF reader
// reads them. Any text as a literal string is one balanced string of printable bytes,
// one a character, and plain ASCII unchanged; as an Info string it holds the first
// 1024 characters; numbers read back within half a thousandth of the clamped value;
// run-length data decodes to the bytes it was made from.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fail.h"
#include "orlith_core/utf8.h"
#include "orlith_pdf/text.h"

namespace {

using orlith_fuzz::fail;

// The bytes of a literal string, none when it is not exactly one balanced string.
std::optional<std::string> literal_bytes(std::string_view literal) {
    if (literal.size() < 2 || literal.front() != '(') return std::nullopt;
    std::string out;
    // The opening parenthesis at index 0 counts already, so the scan starts at 1. In (a(b)c) the
    // depth goes 1, 2, 1, 0 and the result is a(b)c.
    int depth = 1;
    for (std::size_t i = 1; i < literal.size(); ++i) {
        const char c = literal[i];
        if (c == '\\') {
            if (++i == literal.size()) return std::nullopt;
            const char e = literal[i];
            if (e >= '0' && e <= '7') {
                // An octal escape takes up to three digits: \101 gives 1, then 8, then 65, the
                // letter A.
                int value = 0;
                std::size_t digits = 0;
                for (; digits < 3 && i < literal.size() && literal[i] >= '0' && literal[i] <= '7'; ++digits, ++i) {
                    value = value * 8 + (literal[i] - '0');
                }
                // The digit loop stops one past the last digit and the outer loop advances again,
                // so without this step back the next byte would be lost.
                --i;
                out += char(value);
            } else {
                // An escaped parenthesis lands here as itself and leaves the depth alone.
                out += e;
            }
            continue;
        }
        if (c == '(') ++depth;
        // An inner closing parenthesis falls through and is kept as text; the one that brings the
        // depth to 0 must be the last byte.
        if (c == ')' && --depth == 0) {
            if (i + 1 != literal.size()) return std::nullopt;
            return out;
        }
        out += c;
    }
    // The data ended with a parenthesis still open.
    return std::nullopt;
}

// Takes the hex digits without the byte-order mark and brackets; input serves only the failure
// message.
std::string utf8_of_utf16be_hex(std::string_view hex, std::string_view input) {
    std::u16string units;
    for (std::size_t i = 0; i + 4 <= hex.size(); i += 4) {
        units.push_back(char16_t(std::strtoul(std::string(hex.substr(i, 4)).c_str(), nullptr, 16)));
    }
    if (hex.size() % 4 != 0) fail("an Info string of part of a UTF-16 unit", input);
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // A surrogate pair joins into one character: D83D DE00 gives 10000 + F400 + 200 = 1F600,
        // in hex.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size()) c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        orlith_core::utf8::encode(c, out);
    }
    return out;
}

void check_strings(std::string_view text) {
    const auto bytes = literal_bytes(orlith_pdf::pdf_string(text));
    if (!bytes) fail("a literal string that is not one balanced string", text);
    for (const char c : *bytes) {
        // The cast matters where char is signed: bytes from 128 up would otherwise be negative and
        // count as control bytes.
        if (static_cast<unsigned char>(c) < 32 || c == 127) fail("a control byte in a literal string", text);
    }
    // The set includes parentheses and the backslash, so plain text also exercises the escaping.
    const bool plain = text.find_first_not_of(
                           " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                           "abcdefghijklmnopqrstuvwxyz{|}~") == std::string_view::npos;
    if (plain && *bytes != text) fail("plain ASCII changed in a literal string", text);
    // A character of several UTF-8 bytes must still come out as one byte. Invalid UTF-8 is left
    // out of this count.
    if (orlith_core::utf8::valid(text) && bytes->size() != orlith_core::utf8::count_chars(text)) {
        fail("a literal string not of one byte a character", text);
    }

    const std::string info = orlith_pdf::pdf_text_string(text);
    // The limit counts characters, not bytes, and both forms of the Info string are held to it.
    const std::string_view first = orlith_core::utf8::first_chars(text, 1024);
    if (info.starts_with("(")) {
        const auto info_bytes = literal_bytes(info);
        if (!info_bytes || *info_bytes != first) fail("a literal Info string that is not the text", text);
    } else if (!info.starts_with("<FEFF") || !info.ends_with(">")) {
        fail("an Info string neither literal nor UTF-16 with a byte-order mark", text);
    } else if (orlith_core::utf8::valid(first) &&
               utf8_of_utf16be_hex(std::string_view(info).substr(5, info.size() - 6), text) != first) {
        // The slice drops the five characters of <FEFF and the closing bracket, hence size minus
        // 6: <FEFF0041> leaves 0041.
        fail("a UTF-16 Info string that is not the text", text);
    }
}

void check_numbers(std::span<const std::uint8_t> data) {
    // Reads at most 16 floats from the first 64 bytes; a tail shorter than a float is ignored.
    for (std::size_t i = 0; i + sizeof(float) <= data.size() && i < 64; i += sizeof(float)) {
        float value;
        // Copied because the input need not be aligned for a float.
        std::memcpy(&value, data.data() + i, sizeof value);
        const std::string text = orlith_pdf::n(value);
        char* end = nullptr;
        const double back = std::strtod(text.c_str(), &end);
        // strtod must use up the whole text. It would also accept an exponent, which PDF numbers
        // do not have, so that is refused separately.
        if (end != text.c_str() + text.size() || text.find_first_of("eE") != std::string::npos) {
            fail("a number that is not a plain PDF number", text);
        }
        // Infinities and NaN are expected as 0, and 2e7 as 1e7.
        const double want = std::isfinite(value) ? std::clamp(double(value), -1e7, 1e7) : 0.0;
        // Half a thousandth, and a float's own rounding (one part in 2^22) of large values.
        if (std::fabs(back - want) > 0.0005 + std::fabs(want) * 0x1p-22) fail("a number written off its value", text);
    }
}

std::vector<std::uint8_t> run_length_decoded(std::span<const std::uint8_t> encoded, std::string_view input) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < encoded.size() && encoded[i] != 128) {
        // Below 128 the byte is one less than the number of bytes to copy: 2 means three follow.
        const unsigned length = encoded[i++];
        if (length < 128) {
            if (i + length + 1 > encoded.size()) fail("a run-length literal past the data", input);
            out.insert(out.end(), encoded.begin() + std::ptrdiff_t(i), encoded.begin() + std::ptrdiff_t(i + length + 1));
            i += length + 1;
        } else {
            if (i >= encoded.size()) fail("a run-length repeat past the data", input);
            // The next byte is repeated 257 minus length times: 255 gives 2 copies, 129 gives 128.
            out.insert(out.end(), 257 - length, encoded[i++]);
        }
    }
    // Catches both a missing end byte, where i equals the size, and bytes left after it. Empty
    // encoded data fails too.
    if (i + 1 != encoded.size()) fail("run-length data not ended by one end-of-data byte", input);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check_strings(input);
    check_numbers({data, size});
    const std::span<const std::uint8_t> bytes(data, size);
    const auto decoded = run_length_decoded(orlith_pdf::run_length(bytes), input);
    // Given both ends of both ranges, std::equal also reports a difference in length.
    if (!std::equal(decoded.begin(), decoded.end(), bytes.begin(), bytes.end())) {
        fail("run-length data that decodes to other bytes", input);
    }
    return 0;
}
