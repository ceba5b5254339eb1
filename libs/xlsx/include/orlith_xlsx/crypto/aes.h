#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "orlith_xlsx/crypto/description.h"

struct evp_cipher_ctx_st;

namespace orlith_xlsx::crypto {

// An AES decryption key of 128, 192 or 256 bits, chosen by the key's length.
// Decryption works in place and never pads.
class Aes {
public:
    static constexpr std::size_t BLOCK = 16;

    // Aes::new of the file format; a key of other than 16, 24 or 32 bytes is Damaged.
    static Result<Aes> make(ByteView key);

    Result<void> decrypt_block(std::span<std::uint8_t, BLOCK> block);
    Result<void> decrypt_ecb(std::span<std::uint8_t> data);
    Result<void> decrypt_cbc(ByteView iv, std::span<std::uint8_t> data);

private:
    struct CtxFree {
        void operator()(evp_cipher_ctx_st* ctx) const noexcept;
    };
    using Ctx = std::unique_ptr<evp_cipher_ctx_st, CtxFree>;

    Aes(Ctx ecb, Ctx cbc, unsigned bits) : ecb_(std::move(ecb)), cbc_(std::move(cbc)), bits_(bits) {}
    Result<void> run(evp_cipher_ctx_st* ctx, const std::uint8_t* iv, std::span<std::uint8_t> data);

    Ctx ecb_;  // both hold the expanded key, which freeing wipes
    Ctx cbc_;
    unsigned bits_;
};

}  // namespace orlith_xlsx::crypto
