/*
 * Opens a password-protected package and returns its plain bytes. decrypt finds the streams and
 * the scheme, then hands over to standard or agile. Both hash the password with a salt many times,
 * derive a key from the result and test it on a stored verifier and its hash. Only after these
 * agree is the package decrypted and cut to its stated size, so a wrong password is reported
 * before any package data is touched.
 */
#include "orlith_xlsx/crypto/decrypt.h"

#include <algorithm>
#include <array>

#include "detail.h"
#include "orlith_xlsx/crypto/aes.h"

namespace orlith_xlsx::crypto {
namespace {

// Fixed for the standard scheme, whereas an agile file states its own count.
constexpr std::uint32_t STANDARD_SPINS = 50'000;
constexpr std::size_t SEGMENT = 4096;
constexpr std::uint64_t MAX_SEGMENTS = std::uint64_t{1} << 32;

// The published block keys of the password key encryptor's three values.
constexpr std::array<std::uint8_t, 8> VERIFIER_INPUT_BLOCK = {0xFE, 0xA7, 0xD2, 0x76, 0x3B, 0x4B, 0x9E, 0x79};
constexpr std::array<std::uint8_t, 8> VERIFIER_HASH_BLOCK = {0xD7, 0xAA, 0x0F, 0x6D, 0x30, 0x61, 0x34, 0x4E};
constexpr std::array<std::uint8_t, 8> KEY_VALUE_BLOCK = {0x14, 0x6E, 0x0B, 0xE7, 0xAB, 0xAC, 0xD0, 0xD6};

// SHA-1 of 64 bytes of `fill` with the hash XORed into the first ones.
Result<Bytes> padded_sha1(ByteView hash, std::uint8_t fill) {
    Secret buffer(Bytes(64, fill));
    // SHA-1 gives 20 bytes, so bytes 20 to 63 keep the fill.
    for (std::size_t i = 0; i < hash.size() && i < 64; ++i) buffer.bytes()[i] ^= hash[i];
    return Hash(Hash::Sha1).digest({buffer.view()});
}

Result<Bytes> standard(const StandardHeader& header, ByteView package, std::string_view password) {
    const Hash sha1 = Hash::Sha1;
    auto spun = iterated_hash(sha1, password, header.salt, STANDARD_SPINS);
    if (!spun) return spun.error();
    const Secret h(std::move(*spun));
    const std::array<std::uint8_t, 4> block_zero{};
    auto last = sha1.digest({h.view(), block_zero});
    if (!last) return last.error();
    const Secret h_final(std::move(*last));
    auto x1 = padded_sha1(h_final.view(), 0x36);
    if (!x1) return x1.error();
    auto x2 = padded_sha1(h_final.view(), 0x5C);
    if (!x2) return x2.error();
    // The two digests make 40 bytes, of which the key takes the first ones: 16 for AES-128 come
    // from x1 alone, while 32 for AES-256 need 12 bytes of x2 as well.
    Secret key(std::move(*x1));
    key.bytes().insert(key.bytes().end(), x2->begin(), x2->end());
    // Half of the key material is still in this plain buffer, so it is wiped once copied.
    OPENSSL_cleanse(x2->data(), x2->size());
    key.bytes().resize(header.key_bytes);
    auto aes = Aes::make(key.view());
    if (!aes) return aes.error();

    // Decryption works in place, so copies are taken and the header stays as read.
    auto verifier = header.encrypted_verifier;
    auto verifier_hash = header.encrypted_verifier_hash;
    if (auto done = aes->decrypt_block(verifier); !done) return done.error();
    if (auto done = aes->decrypt_ecb(verifier_hash); !done) return done.error();
    const auto expected = sha1.digest({verifier});
    if (!expected) return expected.error();
    // The stored hash was encrypted in whole blocks and is longer than the 20 bytes of SHA-1; the
    // rest is padding and is not compared.
    if (!std::equal(expected->begin(), expected->end(), verifier_hash.begin())) return DecryptError::wrong_password();

    const auto parts = package_parts(package);
    if (!parts) return parts.error();
    // The stated size is covered by the stream, so rounding it up cannot overflow.
    const std::uint64_t whole = (parts->size + Aes::BLOCK - 1) / Aes::BLOCK * Aes::BLOCK;
    if (parts->encrypted.size() < whole) return DecryptError::damaged("the package isn't whole AES blocks");
    Bytes plain(parts->encrypted.begin(), parts->encrypted.begin() + static_cast<std::ptrdiff_t>(whole));
    if (auto done = aes->decrypt_ecb(plain); !done) return done.error();
    plain.resize(parts->size);
    return plain;
}

// Decrypts one of the password key encryptor's values with the key its block key gives.
class KeyEncryptor {
public:
    KeyEncryptor(const Params& params, ByteView spun) : params_(params), spun_(spun) {}

    Result<Bytes> decrypt(ByteView value, std::span<const std::uint8_t, 8> block) const {
        // The block key is hashed in after the spun password, so each of the three values gets a
        // different key from one password hash.
        auto derived = params_.hash.digest({spun_, block});
        if (!derived) return derived.error();
        // A SHA-512 digest has 64 bytes where a 256-bit key takes 32, so the digest is fitted to
        // the key length, as the salt is to one block for the IV.
        const Secret key(fitted(std::move(*derived), params_.key_bytes));
        auto aes = Aes::make(key.view());
        if (!aes) return aes.error();
        Bytes plain(value.begin(), value.end());
        if (auto done = aes->decrypt_cbc(fitted(params_.salt, Aes::BLOCK), plain); !done) return done.error();
        return plain;
    }

private:
    // Both members refer to data held elsewhere, so the parameters and the spun hash must outlive
    // this object.
    const Params& params_;
    ByteView spun_;
};

Result<Bytes> agile(const AgileDescriptor& d, ByteView package, std::string_view password) {
    // k governs how the password unlocks the package key, p how that key decrypts the package;
    // their hash, salt and key length may differ.
    const Params& k = d.key_encryptor;
    const Params& p = d.key_data;
    auto spun = iterated_hash(k.hash, password, k.salt, d.spin_count);
    if (!spun) return spun.error();
    const Secret h(std::move(*spun));
    const KeyEncryptor encryptor(k, h.view());

    auto input = encryptor.decrypt(d.encrypted_verifier_hash_input, VERIFIER_INPUT_BLOCK);
    if (!input) return input.error();
    auto value = encryptor.decrypt(d.encrypted_verifier_hash_value, VERIFIER_HASH_BLOCK);
    if (!value) return value.error();
    // The decrypted input is whole blocks and may end in padding: with a 20-byte salt only the
    // first 20 of 32 bytes are hashed.
    const ByteView verifier = ByteView(*input).first(std::min(k.salt.size(), input->size()));
    const auto expected = k.hash.digest({verifier});
    if (!expected) return expected.error();
    // The length is tested first because the comparison reads as many bytes from the value as the
    // expected hash has.
    if (value->size() < expected->size() || !std::equal(expected->begin(), expected->end(), value->begin())) {
        return DecryptError::wrong_password();
    }

    auto key_value = encryptor.decrypt(d.encrypted_key_value, KEY_VALUE_BLOCK);
    if (!key_value) return key_value.error();
    const Secret secret_key(std::move(*key_value));
    // Taking the first key_bytes below needs at least that many; longer values have their padding
    // dropped there.
    if (secret_key.view().size() < p.key_bytes) return DecryptError::damaged("a short encryptedKeyValue");
    auto aes = Aes::make(secret_key.view().first(p.key_bytes));
    if (!aes) return aes.error();

    const auto parts = package_parts(package);
    if (!parts) return parts.error();
    const ByteView e = parts->encrypted;
    // The stream covers the stated size, so the segments that reach it fit in this.
    const std::uint64_t whole_segments = (parts->size + SEGMENT - 1) / SEGMENT * SEGMENT;
    Bytes plain;
    plain.reserve(std::min<std::uint64_t>(e.size(), whole_segments));
    // Segments are chained separately, each with an IV made from its index. The loop ends at the
    // stated size, so trailing bytes beyond that segment are never decrypted.
    for (std::uint64_t i = 0; plain.size() < e.size() && plain.size() < parts->size; ++i) {
        // The index is narrowed to 32 bits for the IV, and beyond this count it would start to
        // repeat.
        if (i == MAX_SEGMENTS) return DecryptError::damaged("too many segments");
        const std::size_t start = plain.size();
        const std::size_t n = std::min(SEGMENT, e.size() - start);
        plain.insert(plain.end(), e.begin() + static_cast<std::ptrdiff_t>(start),
                     e.begin() + static_cast<std::ptrdiff_t>(start + n));
        const auto iv = p.iv(static_cast<std::uint32_t>(i));
        if (!iv) return iv.error();
        // Covers only the segment just appended; the earlier ones are already plain. A last
        // segment that is not whole blocks fails here.
        if (auto done = aes->decrypt_cbc(*iv, std::span(plain).subspan(start)); !done) return done.error();
    }
    // Cuts the last segment's padding; the minimum keeps the resize from adding bytes.
    plain.resize(std::min<std::uint64_t>(parts->size, plain.size()));
    return plain;
}

}  // namespace

Result<Bytes> decrypt(ByteView file, std::string_view password) {
    const auto found = streams(file);
    if (!found) return found.error();
    const auto kind = scheme(found->info);
    if (!kind) return kind.error();
    if (kind->first == Scheme::Standard) {
        const auto header = standard_header(kind->second);
        if (!header) return header.error();
        return standard(*header, found->package, password);
    }
    // Whatever is not Standard is taken as agile, so a further scheme would need its own branch
    // before this.
    const auto descriptor = agile_descriptor(kind->second);
    if (!descriptor) return descriptor.error();
    return agile(*descriptor, found->package, password);
}

}  // namespace orlith_xlsx::crypto
