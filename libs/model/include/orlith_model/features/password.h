#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "orlith_core/result.h"

namespace orlith_model::password {

// The salted, iterated SHA-2 form. Hash and salt stay base64 text as read or
// made; they are decoded only when a password is checked.
struct Iterated {
    std::string algorithm;
    std::string hash;
    std::string salt;
    std::uint32_t spin_count = 0;
    bool operator==(const Iterated&) const = default;
};

// Legacy (the 16-bit verifier of older files; read and checked, never made) or Iterated.
class PasswordHash : public std::variant<std::uint16_t, Iterated> {
public:
    using variant::variant;

    static constexpr std::uint32_t SPINS = 100'000;
    static constexpr std::uint32_t MAX_SPINS = 10'000'000;

    // SHA-512 over 100,000 spins with the salt as given (commands pass 16 bytes).
    static PasswordHash new_sha512(std::string_view password, std::span<const std::uint8_t> salt);

    // True when the password matches; a stored hash that cannot be used is a failure.
    orlith_core::Result<bool> verify(std::string_view password) const;
};

enum class Digest { Sha256, Sha384, Sha512 };

// The first 16 bytes of the SHA-512 digest of `bytes`.
std::array<std::uint8_t, 16> salt_from(std::span<const std::uint8_t> bytes);

// H0 = digest(salt, password as UTF-16LE); H(i+1) = digest(H(i), i as u32 LE).
std::vector<std::uint8_t> iterated(Digest digest, std::string_view password, std::span<const std::uint8_t> salt,
                                   std::uint32_t spins);

// The 16-bit legacy verifier over the password's UTF-16 code units.
std::uint16_t legacy_hash(std::string_view password);

}  // namespace orlith_model::password
