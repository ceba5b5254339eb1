#pragma once

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <string>

#include "orlith_xlsx/crypto/description.h"

namespace orlith_xlsx::crypto {

// The fetched digest; null when libcrypto can't run it.
const EVP_MD* md_of(Hash hash);
// "SHA512 hash": how an algorithm that libcrypto can't run is reported.
DecryptError unavailable(Hash hash);

// Cut to `size` bytes, or padded with bytes 0x36 to it: how short hashes become keys
// and vectors.
inline Bytes fitted(Bytes bytes, std::size_t size) {
    bytes.resize(size, 0x36);
    return bytes;
}

struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const noexcept { EVP_MD_CTX_free(ctx); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// Bytes wiped when they go: keys and the hashes they come from.
class Secret {
public:
    explicit Secret(Bytes bytes) : bytes_(std::move(bytes)) {}
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    ~Secret() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }

    Bytes& bytes() noexcept { return bytes_; }
    ByteView view() const noexcept { return bytes_; }

private:
    Bytes bytes_;
};

}  // namespace orlith_xlsx::crypto
