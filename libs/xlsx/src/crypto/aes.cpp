/*
 * Decrypts AES data in place through libcrypto, in ECB or CBC mode. Aes::make checks the key
 * length and sets up one context for each mode with the key loaded; later calls go through run,
 * which resets only the state. Calls change these contexts, so one object must not be used by two
 * threads at once.
 */
#include "orlith_xlsx/crypto/aes.h"

#include <algorithm>
#include <array>

#include "detail.h"

namespace orlith_xlsx::crypto {
namespace {

// The values index the first level of the name and cipher tables.
enum Mode : std::size_t { ECB, CBC };

// By mode, then 128, 192 and 256 bits.
constexpr const char* CIPHER_NAMES[2][3] = {{"AES-128-ECB", "AES-192-ECB", "AES-256-ECB"},
                                            {"AES-128-CBC", "AES-192-CBC", "AES-256-CBC"}};

// Fetched once for the process; null when libcrypto can't run it.
const EVP_CIPHER* cipher(Mode mode, std::size_t size_index) {
    // A local static is initialised once even when threads arrive together. The handles stay for
    // the life of the process, and a failed fetch stays null for make to find.
    static const auto fetched = [] {
        std::array<std::array<EVP_CIPHER*, 3>, 2> all{};
        for (std::size_t m = 0; m < 2; ++m) {
            for (std::size_t i = 0; i < 3; ++i) all[m][i] = EVP_CIPHER_fetch(nullptr, CIPHER_NAMES[m][i], nullptr);
        }
        return all;
    }();
    return fetched[mode][size_index];
}

DecryptError not_whole_blocks() { return DecryptError::damaged("ciphertext isn't whole AES blocks"); }

}  // namespace

void Aes::CtxFree::operator()(evp_cipher_ctx_st* ctx) const noexcept { EVP_CIPHER_CTX_free(ctx); }

Result<Aes> Aes::make(ByteView key) {
    if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
        return DecryptError::damaged("a " + std::to_string(key.size()) + "-byte AES key");
    }
    // Maps 16, 24 and 32 bytes to 0, 1 and 2.
    const std::size_t index = key.size() / 8 - 2;
    const unsigned bits = static_cast<unsigned>(key.size() * 8);
    const DecryptError failed = DecryptError::unsupported("AES-" + std::to_string(bits));
    Ctx ecb(EVP_CIPHER_CTX_new());
    Ctx cbc(EVP_CIPHER_CTX_new());
    const EVP_CIPHER* ecb_cipher = cipher(ECB, index);
    const EVP_CIPHER* cbc_cipher = cipher(CBC, index);
    if (!ecb || !cbc || !ecb_cipher || !cbc_cipher) return failed;
    // The CBC context gets no IV here; run supplies one for each call.
    if (!EVP_DecryptInit_ex2(ecb.get(), ecb_cipher, key.data(), nullptr, nullptr) ||
        !EVP_DecryptInit_ex2(cbc.get(), cbc_cipher, key.data(), nullptr, nullptr)) {
        return failed;
    }
    return Aes(std::move(ecb), std::move(cbc), bits);
}

Result<void> Aes::run(evp_cipher_ctx_st* ctx, const std::uint8_t* iv, std::span<std::uint8_t> data) {
    // Empty data passes and simply skips the loop.
    if (data.size() % BLOCK != 0) return not_whole_blocks();
    // Reinitialising with no cipher and no key keeps both and only resets the state.
    // Large inputs go in chunks that an int can count.
    constexpr std::size_t CHUNK = std::size_t{1} << 30;
    int written = 0;
    std::array<std::uint8_t, BLOCK> tail{};
    // With padding on, libcrypto would hold back the last block and the length check in the loop
    // would fail.
    bool ok = EVP_DecryptInit_ex2(ctx, nullptr, nullptr, iv, nullptr) && EVP_CIPHER_CTX_set_padding(ctx, 0);
    for (std::size_t at = 0; ok && at < data.size(); at += CHUNK) {
        // The chunk size is a multiple of 16, so each update must write exactly as much as it
        // reads.
        const std::size_t n = std::min(CHUNK, data.size() - at);
        ok = EVP_DecryptUpdate(ctx, data.data() + at, &written, data.data() + at, static_cast<int>(n)) &&
             static_cast<std::size_t>(written) == n;
    }
    // Finishing has to yield nothing; the tail only gives it somewhere to write.
    ok = ok && EVP_DecryptFinal_ex(ctx, tail.data(), &written) && written == 0;
    if (!ok) return DecryptError::unsupported("AES-" + std::to_string(bits_));
    return {};
}

Result<void> Aes::decrypt_block(std::span<std::uint8_t, BLOCK> block) { return run(ecb_.get(), nullptr, block); }

Result<void> Aes::decrypt_ecb(std::span<std::uint8_t> data) { return run(ecb_.get(), nullptr, data); }

Result<void> Aes::decrypt_cbc(ByteView iv, std::span<std::uint8_t> data) {
    // libcrypto gets a bare pointer and reads a whole block from it, so the length must be checked
    // here.
    if (iv.size() != BLOCK) return DecryptError::damaged("an IV that isn't one AES block");
    return run(cbc_.get(), iv.data(), data);
}

}  // namespace orlith_xlsx::crypto
