#include <array>
#include <cstdint>
#include <string>

#include <openssl/rand.h>

#include "orlith_engine/cmd/review.h"

namespace orlith_engine::cmd::review {

namespace {

using orlith_model::password::PasswordHash;

EngineError message(std::string text) { return EngineError(EngineError::Message{std::move(text)}); }

}  // namespace

// The salt is random: a salt derived from names, counters or the clock could
// be enumerated ahead of time.
orlith_core::Result<PasswordHash, EngineError> new_password_hash(std::string_view password) {
    std::array<std::uint8_t, 16> random{};
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) return message(std::string(NO_SALT));
    const auto salt = orlith_model::password::salt_from(random);
    return PasswordHash::new_sha512(password, salt);
}

std::uint64_t password_hash64(std::string_view password) noexcept {
    // The first word of SHA-512's initial value: any fixed start will do, as
    // long as it is not the published FNV basis.
    std::uint64_t value = 0x6A09E667F3BCC908ULL;
    for (const char byte : password) {
        value ^= static_cast<std::uint8_t>(byte);
        value *= 1'099'511'628'211ULL;
    }
    return value;
}

orlith_core::Result<void, EngineError> check_password(const std::optional<PasswordHash>& hash,
                                                      std::optional<std::uint64_t> hash64,
                                                      std::string_view password) {
    if (hash) {
        const auto matches = hash->verify(password);
        if (!matches) return message(matches.error());
        if (!*matches) return message(std::string(WRONG_PASSWORD));
    } else if (hash64 && password_hash64(password) != *hash64) {
        return message(std::string(WRONG_PASSWORD));
    }
    return {};
}

}  // namespace orlith_engine::cmd::review
