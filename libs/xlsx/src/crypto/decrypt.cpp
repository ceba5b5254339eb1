#include "orlith_xlsx/crypto/decrypt.h"

namespace orlith_xlsx::crypto {
namespace {

// No scheme is read yet, so every encrypted package is one we can't open.
DecryptError not_built() { return {DecryptError::Kind::Unsupported, "Office password"}; }

}  // namespace

orlith_core::Result<void, DecryptError> check_encryption(std::span<const std::uint8_t>) { return not_built(); }

orlith_core::Result<std::vector<std::uint8_t>, DecryptError> decrypt(std::span<const std::uint8_t>, std::string_view) {
    return not_built();
}

}  // namespace orlith_xlsx::crypto
