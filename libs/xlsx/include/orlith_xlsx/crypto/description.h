#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_xlsx/crypto/error.h"

namespace orlith_xlsx::xml {
struct El;
}

namespace orlith_xlsx::crypto {

template <typename T>
using Result = orlith_core::Result<T, DecryptError>;
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// More spins than this would keep the user waiting for minutes.
inline constexpr std::uint32_t MAX_SPIN_COUNT = 10'000'000;

enum class Scheme : std::uint8_t { Agile, Standard };

// A hash algorithm of agile encryption; standard encryption always uses Sha1.
struct Hash {
    enum Kind : std::uint8_t { Sha1, Sha256, Sha384, Sha512 };

    Kind kind = Sha1;

    constexpr Hash() = default;
    constexpr Hash(Kind k) : kind(k) {}

    // "SHA512" or "SHA-512"; exact case.
    static Result<Hash> from_name(std::string_view name);
    // The digest of the parts one after another.
    Result<Bytes> digest(std::initializer_list<ByteView> parts) const;

    friend constexpr bool operator==(Hash a, Hash b) = default;
};

// The key parameters of one agile element: keyData, or the password key encryptor's
// encryptedKey.
struct Params {
    Bytes salt;              // 1 to 64 bytes
    unsigned key_bytes = 0;  // 16, 24 or 32
    Hash hash;

    static Result<Params> read(const xml::El& element);
    // The initialisation vector of a package segment.
    Result<Bytes> iv(std::uint32_t block) const;

    friend bool operator==(const Params&, const Params&) = default;
};

struct AgileDescriptor {
    Params key_data;
    Params key_encryptor;
    std::uint32_t spin_count = 0;  // at most MAX_SPIN_COUNT
    Bytes encrypted_verifier_hash_input;
    Bytes encrypted_verifier_hash_value;
    Bytes encrypted_key_value;
};

struct StandardHeader {
    std::array<std::uint8_t, 16> salt{};
    std::array<std::uint8_t, 16> encrypted_verifier{};
    std::array<std::uint8_t, 32> encrypted_verifier_hash{};
    unsigned key_bytes = 0;  // 16, 24 or 32
};

struct Streams {
    Bytes info;     // EncryptionInfo
    Bytes package;  // EncryptedPackage
};

// The two streams of a protected package's compound file.
Result<Streams> streams(ByteView file);
// The scheme and the data after the version (from offset 4 for standard, 8 for agile);
// the data is a view of `info`.
Result<std::pair<Scheme, ByteView>> scheme(ByteView info);
Result<StandardHeader> standard_header(ByteView data);
Result<AgileDescriptor> agile_descriptor(ByteView data);
// Lenient: white space and "=" are skipped anywhere, leftover bits dropped.
Result<Bytes> base64(std::string_view text);

// Whether a password could open the protected package.
Result<void> check_encryption(ByteView file);

}  // namespace orlith_xlsx::crypto
