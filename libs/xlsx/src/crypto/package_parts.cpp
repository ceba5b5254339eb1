/*
 * Splits the stream into its leading 8-byte size and the encrypted bytes after it, which may run
 * longer than that size but not shorter.
 */
#include "orlith_xlsx/crypto/decrypt.h"
#include "orlith_xlsx/le.h"

namespace orlith_xlsx::crypto {

Result<PackageParts> package_parts(ByteView stream) {
    const auto size = le::u64(stream, 0);
    if (!size) return DecryptError::damaged("truncated EncryptedPackage");
    const ByteView encrypted = stream.subspan(8);
    if (encrypted.size() < *size) return DecryptError::damaged("the package is shorter than its stated size");
    return PackageParts{*size, encrypted};
}

}  // namespace orlith_xlsx::crypto
