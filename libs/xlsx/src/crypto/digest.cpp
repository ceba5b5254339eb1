/*
 * Hashes byte runs with libcrypto, and builds on that the repeated password hash and the vectors
 * of numbered blocks. A Hash's `kind` picks the algorithm through md_of, and a failed libcrypto
 * call comes back as the `unavailable` error. iterated_hash holds the password's bytes and the
 * running hash in Secret, so early returns wipe them too.
 */
#include <array>
#include <string>

#include "detail.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/crypto/aes.h"

namespace orlith_xlsx::crypto {
namespace {

// Indexed by Hash::kind, as are HASH_NAMES and the fetched array: the three must keep one order.
constexpr const char* MD_NAMES[] = {"SHA1", "SHA2-256", "SHA2-384", "SHA2-512"};
constexpr const char* HASH_NAMES[] = {"SHA1", "SHA256", "SHA384", "SHA512"};

// Low byte first whatever the machine's byte order: 258 gives 02 01 00 00.
std::array<std::uint8_t, 4> le32(std::uint32_t n) {
    return {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n >> 16),
            static_cast<std::uint8_t>(n >> 24)};
}

}  // namespace

const EVP_MD* md_of(Hash hash) {
    // Fetched once for the process: a fetch looks the algorithm up by name.
    static const std::array<EVP_MD*, 4> mds = [] {
        std::array<EVP_MD*, 4> fetched{};
        for (std::size_t i = 0; i < fetched.size(); ++i) fetched[i] = EVP_MD_fetch(nullptr, MD_NAMES[i], nullptr);
        return fetched;
    }();
    return mds[hash.kind];
}

DecryptError unavailable(Hash hash) { return DecryptError::unsupported(std::string(HASH_NAMES[hash.kind]) + " hash"); }

Result<Bytes> Hash::digest(std::initializer_list<ByteView> parts) const {
    const EVP_MD* md = md_of(*this);
    const MdCtx ctx(EVP_MD_CTX_new());
    if (!md || !ctx || !EVP_DigestInit_ex2(ctx.get(), md, nullptr)) return unavailable(*this);
    for (const ByteView part : parts) {
        if (!EVP_DigestUpdate(ctx.get(), part.data(), part.size())) return unavailable(*this);
    }
    // Room for the longest digest; the final call reports the real size, 20 bytes for SHA1.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (!EVP_DigestFinal_ex(ctx.get(), out.data(), &size)) return unavailable(*this);
    out.resize(size);
    return out;
}

Result<Bytes> iterated_hash(Hash hash, std::string_view password, ByteView salt, std::uint32_t count) {
    std::u16string text = orlith_core::utf8::to_utf16(password);
    Secret units(Bytes(2 * text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) {
        units.bytes()[2 * i] = static_cast<std::uint8_t>(text[i]);
        units.bytes()[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    // This copy of the password isn't a Secret, so it is wiped by hand once `units` holds its
    // bytes.
    OPENSSL_cleanse(text.data(), text.size() * sizeof(char16_t));
    auto first = hash.digest({salt, units.view()});
    if (!first) return first.error();
    Secret h(std::move(*first));

    // One context reinitialised each round: the rounds are the whole cost.
    const EVP_MD* md = md_of(hash);
    const MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx) return unavailable(hash);
    unsigned int size = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto counter = le32(i);
        // A round hashes its number, then the previous hash, and writes over `h`, which already
        // has the digest's size. A `count` of 0 returns the first hash. The digest call above has
        // already refused a null `md`.
        if (!EVP_DigestInit_ex2(ctx.get(), md, nullptr) || !EVP_DigestUpdate(ctx.get(), counter.data(), counter.size()) ||
            !EVP_DigestUpdate(ctx.get(), h.bytes().data(), h.bytes().size()) ||
            !EVP_DigestFinal_ex(ctx.get(), h.bytes().data(), &size)) {
            return unavailable(hash);
        }
    }
    return Bytes(h.bytes());
}

Result<Bytes> Params::iv(std::uint32_t block) const {
    const auto number = le32(block);
    auto d = hash.digest({salt, number});
    if (!d) return d.error();
    return fitted(std::move(*d), Aes::BLOCK);
}

}  // namespace orlith_xlsx::crypto
