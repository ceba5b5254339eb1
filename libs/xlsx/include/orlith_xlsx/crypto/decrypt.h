#pragma once

#include <cstdint>
#include <string_view>

#include "orlith_xlsx/crypto/description.h"

namespace orlith_xlsx::crypto {

// The plain package inside a protected one: exactly its stated size. The password is
// used as its UTF-16LE code units; the empty password is a password like any other.
Result<Bytes> decrypt(ByteView file, std::string_view password);

// H0 = hash(salt, password as UTF-16LE); H(i+1) = hash(i as LE32, H(i)) for i < count.
Result<Bytes> iterated_hash(Hash hash, std::string_view password, ByteView salt, std::uint32_t count);

// The EncryptedPackage stream: the plain package's stated size, then the ciphertext.
struct PackageParts {
    std::uint64_t size = 0;
    ByteView encrypted;  // every byte after the size, a view of the stream
};
Result<PackageParts> package_parts(ByteView stream);

}  // namespace orlith_xlsx::crypto
