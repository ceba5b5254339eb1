/*
 * Turns bytes into padded base64 text and back, and carries byte arrays through JSON as such
 * strings. A lookup table built at compile time sorts input characters into digit values, skipped
 * characters and bad ones. Both JSON readers decode through one helper, which reports bad text to
 * the source; the optional forms map an absent value to null.
 */
#include "orlith_core/b64.h"

#include <array>

#include "orlith_core/json/sink.h"
#include "orlith_core/json/source.h"

namespace orlith_core::b64 {
namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Both markers are negative so that one sign test can tell them from the digit values 0 to 63.
constexpr std::int8_t SKIP = -2;
constexpr std::int8_t BAD = -1;

constexpr std::array<std::int8_t, 256> make_table() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t) v = BAD;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::int8_t>(i);
    for (const unsigned char c : {'\t', '\n', '\f', '\r', ' ', '='}) t[c] = SKIP;
    return t;
}
constexpr auto TABLE = make_table();

Bytes decode_or_fail(json::Source& source) {
    auto bytes = decode(source.read_string());
    // The dereference that follows needs a value, so it counts on fail not returning.
    if (!bytes) source.fail("invalid base64");
    return std::move(*bytes);
}

}  // namespace

std::string encode(std::span<const std::uint8_t> bytes) {
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    char* p = out.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t g = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        *p++ = ALPHABET[g >> 18];
        *p++ = ALPHABET[(g >> 12) & 63];
        *p++ = ALPHABET[(g >> 6) & 63];
        *p++ = ALPHABET[g & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits: the single byte 0x41 becomes "QQ==".
        const std::uint32_t g = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        *p++ = ALPHABET[g >> 18];
        *p++ = ALPHABET[(g >> 12) & 63];
        *p++ = rest == 2 ? ALPHABET[(g >> 6) & 63] : '=';
        *p++ = '=';
    }
    return out;
}

// Whitespace and '=' are skipped wherever they stand, and other characters outside the alphabet
// give nullopt. Empty text gives empty bytes. Bits left over at the end are dropped.
std::optional<Bytes> decode(std::string_view text) {
    // Every 4 characters give at most 3 bytes; a partial group gives at most 2 more.
    Bytes out(text.size() / 4 * 3 + 2);
    std::uint8_t* p = out.data();
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::uint32_t buffer = 0;
    int pending = 0;
    std::size_t i = 0;
    while (i < n) {
        // Fast path: four alphabet characters on a byte boundary make three bytes.
        if (pending == 0 && i + 4 <= n) {
            const std::int8_t a = TABLE[in[i]], b = TABLE[in[i + 1]], c = TABLE[in[i + 2]], d = TABLE[in[i + 3]];
            // A negative entry sets the sign bit of the OR, so a skipped or bad character sends
            // the group to the slow path.
            if ((a | b | c | d) >= 0) {
                const std::uint32_t g = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) |
                                        (std::uint32_t(c) << 6) | std::uint32_t(d);
                *p++ = static_cast<std::uint8_t>(g >> 16);
                *p++ = static_cast<std::uint8_t>(g >> 8);
                *p++ = static_cast<std::uint8_t>(g);
                i += 4;
                continue;
            }
        }
        const std::int8_t v = TABLE[in[i++]];
        if (v == SKIP) continue;
        if (v == BAD) return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        // pending counts the bits held in buffer and runs 0, 6, 4, 2, 0 over four digits; each
        // digit after the first completes a byte.
        if (pending >= 2) {
            pending -= 2;
            *p++ = static_cast<std::uint8_t>(buffer >> pending);
            buffer &= (1u << pending) - 1;
        } else {
            pending += 6;
        }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

void Codec::write(json::Sink& sink, const Bytes& bytes) { sink.string(encode(bytes)); }

void Codec::read(json::Source& source, Bytes& bytes) { bytes = decode_or_fail(source); }

namespace opt {

void serialize(const std::optional<Bytes>& bytes, json::Sink& sink) {
    if (bytes)
        sink.string(encode(*bytes));
    else
        sink.null();
}

std::optional<Bytes> deserialize(json::Source& source) {
    // Null has to be tried first, since decode_or_fail reads a string.
    if (source.read_null()) return std::nullopt;
    return decode_or_fail(source);
}

}  // namespace opt
}  // namespace orlith_core::b64
