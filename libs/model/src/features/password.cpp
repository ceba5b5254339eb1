/*
 * Hashes passwords and checks them against a stored hash, which is either a 16-bit legacy value or
 * an iterated digest with its algorithm name, salt and spin count. New hashes and checks go
 * through the same iterated function, so a change to its byte order or counter would stop existing
 * hashes from matching. Salt and digest are raw bytes in the computation and base64 in the stored
 * form.
 */
#include "orlith_model/features/password.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "orlith_core/b64.h"
#include "orlith_core/utf8.h"

namespace orlith_model::password {
namespace {

constexpr const char* DAMAGED = "the stored password hash is damaged";

const EVP_MD* md_of(Digest digest) {
    switch (digest) {
        case Digest::Sha256: return EVP_sha256();
        case Digest::Sha384: return EVP_sha384();
        case Digest::Sha512: return EVP_sha512();
    }
    // Reached only by a value cast from outside the enumeration.
    return EVP_sha512();
}

struct CtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// Rotates the low 15 bits left by one and clears bit 15: 0x4001 becomes 0x0003.
std::uint16_t rotl15(std::uint16_t x) {
    return static_cast<std::uint16_t>(((x << 1) & 0x7FFF) | ((x >> 14) & 1));
}

}  // namespace

// The first digest covers the salt followed by the password as UTF-16, low byte first. Each spin
// then hashes the previous digest followed by the round number, so the rounds can't be reordered
// or skipped.
std::vector<std::uint8_t> iterated(Digest digest, std::string_view password, std::span<const std::uint8_t> salt,
                                   std::uint32_t spins) {
    const EVP_MD* md = md_of(digest);
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    std::vector<std::uint8_t> input(salt.begin(), salt.end());
    for (const char16_t u : orlith_core::utf8::to_utf16(password)) {
        input.push_back(static_cast<std::uint8_t>(u & 0xFF));
        input.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    unsigned char h[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestInit_ex(ctx.get(), md, nullptr);
    EVP_DigestUpdate(ctx.get(), input.data(), input.size());
    EVP_DigestFinal_ex(ctx.get(), h, &len);
    for (std::uint32_t i = 0; i < spins; ++i) {
        // The counter is four bytes, lowest first, and starts at 0: round 258 adds 02 01 00 00.
        const unsigned char counter[4] = {static_cast<unsigned char>(i), static_cast<unsigned char>(i >> 8),
                                          static_cast<unsigned char>(i >> 16), static_cast<unsigned char>(i >> 24)};
        EVP_DigestInit_ex(ctx.get(), md, nullptr);
        EVP_DigestUpdate(ctx.get(), h, len);
        EVP_DigestUpdate(ctx.get(), counter, sizeof counter);
        EVP_DigestFinal_ex(ctx.get(), h, &len);
    }
    // Only the digest's own length is returned: 32, 48 or 64 bytes.
    return std::vector<std::uint8_t>(h, h + len);
}

// The salt is the first 16 bytes of the input's SHA-512 digest, so equal input gives equal salt.
std::array<std::uint8_t, 16> salt_from(std::span<const std::uint8_t> bytes) {
    unsigned char h[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), h, &len, EVP_sha512(), nullptr);
    std::array<std::uint8_t, 16> salt{};
    std::copy(h, h + salt.size(), salt.begin());
    return salt;
}

// Works from the last UTF-16 unit to the first, then mixes in the unit count. For "a", h becomes
// 0x61, is rotated to 0xC2, and with 1 and 0xCE4B gives 0xCE88.
std::uint16_t legacy_hash(std::string_view password) {
    const std::u16string units = orlith_core::utf8::to_utf16(password);
    std::uint16_t h = 0;
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        const std::uint16_t low = *it & 0xFF;
        // A unit contributes one byte, the high one only when the low one is zero.
        const std::uint16_t c = low != 0 ? low : static_cast<std::uint16_t>(*it >> 8);
        h = static_cast<std::uint16_t>(rotl15(h) ^ c);
    }
    return static_cast<std::uint16_t>(rotl15(h) ^ static_cast<std::uint16_t>(units.size()) ^ 0xCE4B);
}

PasswordHash PasswordHash::new_sha512(std::string_view password, std::span<const std::uint8_t> salt) {
    return Iterated{"SHA-512", orlith_core::b64::encode(iterated(Digest::Sha512, password, salt, SPINS)),
                    orlith_core::b64::encode(salt), SPINS};
}

// A wrong password gives false; an error means that the stored hash can't be checked at all.
orlith_core::Result<bool> PasswordHash::verify(std::string_view password) const {
    if (const auto* legacy = std::get_if<std::uint16_t>(this)) return legacy_hash(password) == *legacy;
    const Iterated& stored = std::get<Iterated>(*this);
    if (stored.algorithm.empty()) return orlith_core::fail(DAMAGED);
    // Checked before any hashing, because every spin costs one digest.
    if (stored.spin_count > MAX_SPINS)
        return orlith_core::fail("the password uses a spin count of " + std::to_string(stored.spin_count) +
                                 ", more than the " + std::to_string(MAX_SPINS) + " allowed");
    const auto hash = orlith_core::b64::decode(stored.hash);
    const auto salt = orlith_core::b64::decode(stored.salt);
    if (!hash || !salt) return orlith_core::fail(DAMAGED);
    // Case and underscores don't matter, so "sha_512" is found as "SHA-512".
    std::string name = orlith_core::utf8::ascii_uppercase(stored.algorithm);
    std::replace(name.begin(), name.end(), '_', '-');
    Digest digest;
    if (name == "SHA-512")
        digest = Digest::Sha512;
    else if (name == "SHA-384")
        digest = Digest::Sha384;
    else if (name == "SHA-256")
        digest = Digest::Sha256;
    else
        return orlith_core::fail("passwords hashed with " + stored.algorithm + " aren't supported");
    // A stored hash of another length simply doesn't match.
    return iterated(digest, password, *salt, stored.spin_count) == *hash;
}

}  // namespace orlith_model::password
