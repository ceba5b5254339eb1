// libFuzzer target: the decryption of a password-protected package turns any compound
// file (an input that starts with the compound signature), or any EncryptionInfo and
// EncryptedPackage streams (the first two input bytes give the info's length, little
// endian), into the plain package or a DecryptError: what decrypts has exactly its
// stated size, and only a file whose encryption checks out decrypts.
// Seeds: the protected workbooks of the import tests.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cfb_builder.h"
#include "fail.h"
#include "orlith_xlsx/crypto/decrypt.h"

namespace crypto = orlith_xlsx::crypto;

namespace {

// More spins make one input take seconds and leave the parsing unfuzzed.
constexpr std::uint32_t MOST_SPINS = 1000;

std::vector<std::uint8_t> compound_of(std::string_view input) {
    const std::size_t info_size =
        input.size() < 2 ? 0 : static_cast<std::uint8_t>(input[0]) | static_cast<std::uint8_t>(input[1]) << 8;
    const std::string_view rest = input.substr(std::min<std::size_t>(2, input.size()));
    orlith_xlsx::testing::CfbSpec spec;
    spec.root.push_back({.name = "EncryptionInfo", .data = std::string(rest.substr(0, info_size))});
    spec.root.push_back({.name = "EncryptedPackage", .data = std::string(rest.substr(std::min(info_size, rest.size())))});
    return orlith_xlsx::testing::build_cfb(spec).bytes;
}

bool slow(const crypto::ByteView file) {
    const auto found = crypto::streams(file);
    if (!found) return false;
    const auto kind = crypto::scheme(found->info);
    if (!kind || kind->first != crypto::Scheme::Agile) return false;
    const auto descriptor = crypto::agile_descriptor(kind->second);
    return descriptor && descriptor->spin_count > MOST_SPINS;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view SIGNATURE("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    const std::vector<std::uint8_t> file =
        input.starts_with(SIGNATURE) ? std::vector<std::uint8_t>(data, data + size) : compound_of(input);

    const auto checked = crypto::check_encryption(file);
    if (!checked || slow(file)) return 0;
    const auto plain = crypto::decrypt(file, "secret");
    if (!plain) return 0;
    const auto found = crypto::streams(file);
    if (!found) orlith_fuzz::fail("a package decrypted from streams that do not read", input);
    const auto parts = crypto::package_parts(found->package);
    if (!parts) orlith_fuzz::fail("a package decrypted from a stream that does not read", input);
    if (plain->size() != parts->size) orlith_fuzz::fail("a decrypted package not of its stated size", input);
    return 0;
}
