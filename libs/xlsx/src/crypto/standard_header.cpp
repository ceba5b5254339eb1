/*
 * Reads the binary header of Standard encryption into the key length, salt and verifier fields.
 * The flags come first, then the header's size, the fields that name cipher, hash and key length,
 * and behind them the verifier block, whose place depends on that size. Sizes are checked before
 * the reads that rely on them, so `take` and the dereferenced reads stay within the data.
 */
#include <algorithm>
#include <charconv>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/crypto/description.h"
#include "orlith_xlsx/le.h"

namespace orlith_xlsx::crypto {
namespace {

constexpr std::uint32_t CRYPTO_API = 0x04;
constexpr std::uint32_t EXTERNAL = 0x10;
constexpr std::uint32_t AES = 0x20;
constexpr std::uint32_t AES_128 = 0x660E;
constexpr std::uint32_t AES_192 = 0x660F;
constexpr std::uint32_t AES_256 = 0x6610;
constexpr std::uint32_t SHA1 = 0x8004;
// Salt size, salt, verifier, verifier hash size, verifier hash.
constexpr std::uint64_t VERIFIER_BYTES = 4 + 16 + 16 + 4 + 32;

// Upper case without leading zeros: 0x660E gives "660E". Eight digits hold any 32-bit id.
std::string hex(std::uint32_t id) {
    char text[8];
    const auto end = std::to_chars(text, text + sizeof text, id, 16).ptr;
    std::string out(text, end);
    for (char& c : out) c = orlith_core::utf8::ascii_upper(c);
    return out;
}

DecryptError truncated() { return DecryptError::damaged("truncated Standard encryption header"); }

// An algorithm of 0 passes with 128 bits alone. A known AES id with the wrong length is damage,
// and another id is an unsupported cipher.
Result<unsigned> key_bytes(std::uint32_t algorithm, std::uint32_t bits) {
    if (bits == 128 && (algorithm == 0 || algorithm == AES_128)) return 16u;
    if (bits == 192 && algorithm == AES_192) return 24u;
    if (bits == 256 && algorithm == AES_256) return 32u;
    if (algorithm == AES_128 || algorithm == AES_192 || algorithm == AES_256) {
        return DecryptError::damaged("AES with a " + std::to_string(bits) + "-bit key");
    }
    return DecryptError::unsupported("cipher 0x" + hex(algorithm));
}

// Does no bounds check: the caller must have made sure that N bytes follow `at`.
template <std::size_t N>
std::array<std::uint8_t, N> take(ByteView data, std::uint64_t at) {
    std::array<std::uint8_t, N> out{};
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), N, out.begin());
    return out;
}

}  // namespace

Result<StandardHeader> standard_header(ByteView data) {
    const auto flags = le::u32(data, 0);
    if (!flags) return truncated();
    if (*flags & EXTERNAL) return DecryptError::unsupported("external");
    // Both bits are needed: flags of 0x24 pass, 0x04 alone is refused.
    if ((*flags & (CRYPTO_API | AES)) != (CRYPTO_API | AES)) return DecryptError::unsupported("RC4");
    const auto size = le::u32(data, 4);
    // The size read at 4 proves 8 bytes, so the subtraction can't wrap. The minimum of 20 covers
    // bytes 8 to 27, and with them the reads at 16, 20 and 24.
    if (!size || data.size() - 8 < *size || *size < 20) return truncated();

    StandardHeader header;
    const auto bits = key_bytes(*le::u32(data, 16), *le::u32(data, 24));
    if (!bits) return bits.error();
    header.key_bytes = *bits;
    if (const std::uint32_t hash = *le::u32(data, 20); hash != 0 && hash != SHA1) {
        return DecryptError::unsupported("hash 0x" + hex(hash));
    }

    const std::uint64_t at = std::uint64_t{8} + *size;
    if (le::u32(data, at) != 16u) return DecryptError::damaged("a Standard salt that isn't 16 bytes");
    // From `at`: salt size at 0, salt at 4, verifier at 20, hash size at 36, hash at 40, 72 bytes
    // in all.
    if (data.size() - at < VERIFIER_BYTES) return truncated();
    header.salt = take<16>(data, at + 4);
    header.encrypted_verifier = take<16>(data, at + 20);
    header.encrypted_verifier_hash = take<32>(data, at + 40);
    return header;
}

}  // namespace orlith_xlsx::crypto
