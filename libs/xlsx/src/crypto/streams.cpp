/*
 * Finds the two encryption streams in a compound file and tells from the version which scheme
 * describes them. check_encryption chains these steps and parses the scheme's description without
 * decrypting anything, so an unsupported or damaged file is reported before a password is needed.
 */
#include "orlith_xlsx/cfb/compound.h"
#include "orlith_xlsx/crypto/description.h"
#include "orlith_xlsx/le.h"

namespace orlith_xlsx::crypto {

Result<Streams> streams(ByteView file) {
    auto compound = cfb::Compound::open(file);
    if (!compound) return DecryptError::damaged(compound.error());
    auto info = compound->root_stream("EncryptionInfo");
    if (!info) return DecryptError::damaged(info.error());
    auto package = compound->root_stream("EncryptedPackage");
    // Two layers: the outer result fails when the stream can't be read, the inner one is empty
    // when it doesn't exist.
    if (!package) return DecryptError::damaged(package.error());
    if (!*package) return DecryptError::damaged("no EncryptedPackage stream");
    // Rights management protects the package stream without describing it.
    if (!*info) return DecryptError::unsupported("rights-management");
    return Streams{std::move(**info), std::move(**package)};
}

// The returned view points into `info`, whose bytes must outlive it. Version 4.4 is Agile and its
// descriptor starts at byte 8; 3.2 is Standard and its header starts at byte 4.
Result<std::pair<Scheme, ByteView>> scheme(ByteView info) {
    const auto major = le::u16(info, 0);
    const auto minor = le::u16(info, 2);
    if (!major || !minor) return DecryptError::damaged("truncated EncryptionInfo");
    if (*major == 4 && *minor == 4) {
        if (info.size() < 8) return DecryptError::damaged("truncated EncryptionInfo");
        return std::pair{Scheme::Agile, info.subspan(8)};
    }
    if (*minor == 2 && *major >= 2 && *major <= 4) return std::pair{Scheme::Standard, info.subspan(4)};
    if (*minor == 3 && (*major == 3 || *major == 4)) return DecryptError::unsupported("Extensible");
    return DecryptError::unsupported("version " + std::to_string(*major) + "." + std::to_string(*minor));
}

Result<void> check_encryption(ByteView file) {
    // Kept in a local because the view in `kind` refers to its bytes.
    const auto found = streams(file);
    if (!found) return found.error();
    const auto kind = scheme(found->info);
    if (!kind) return kind.error();
    if (kind->first == Scheme::Standard) {
        if (const auto header = standard_header(kind->second); !header) return header.error();
    } else if (const auto descriptor = agile_descriptor(kind->second); !descriptor) {
        return descriptor.error();
    }
    return {};
}

}  // namespace orlith_xlsx::crypto
