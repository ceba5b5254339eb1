#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/result.h"

namespace orlith_xlsx::crypto {

// Why a password-protected package can't be read. The texts are fragments the open
// path words into its messages.
struct DecryptError {
    enum class Kind : std::uint8_t { WrongPassword, Unsupported, Damaged };

    Kind kind = Kind::Damaged;
    std::string text;  // Unsupported: the encryption's name; Damaged: what is wrong

    friend bool operator==(const DecryptError&, const DecryptError&) = default;
};

// Whether a password could open the encrypted package.
orlith_core::Result<void, DecryptError> check_encryption(std::span<const std::uint8_t> bytes);

// The plain package inside the encrypted one.
orlith_core::Result<std::vector<std::uint8_t>, DecryptError> decrypt(std::span<const std::uint8_t> bytes,
                                                                     std::string_view password);

}  // namespace orlith_xlsx::crypto
