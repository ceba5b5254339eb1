// Password decryption: a 10 MB agile package (SHA-512, 100,000 spins) whole, then its
// two costs apart, the key derivation and the AES of the package; and a standard file
// (SHA-1 × 50,000) with its 6 KB package. The agile file is the corpus's
// agile_secret.xlsx with its package replaced by 10 MB of other ciphertext: the
// verifier still passes, and nothing checks what the package decrypts to.

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "cfb_builder.h"
#include "orlith_xlsx/crypto/aes.h"
#include "orlith_xlsx/crypto/decrypt.h"

namespace {

using namespace orlith_xlsx::crypto;

constexpr std::uint64_t PACKAGE = 10'000'000;

std::vector<std::uint8_t> corpus_file(const char* name) {
    std::ifstream in(std::string(ORLITH_SOURCE_DIR) + "/libs/xlsx/tests/corpus/files/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> random_bytes(std::size_t n) {
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

const std::vector<std::uint8_t>& big_agile_file() {
    static const std::vector<std::uint8_t> file = [] {
        const auto found = streams(corpus_file("agile_secret.xlsx"));
        if (!found) return std::vector<std::uint8_t>{};
        std::string package(8, '\0');
        std::memcpy(package.data(), &PACKAGE, 8);
        const auto cipher = random_bytes(PACKAGE);
        package.append(cipher.begin(), cipher.end());
        return orlith_xlsx::testing::build_cfb(
                   {.sector_size = 4096,
                    .major = 4,
                    .root = {{"EncryptionInfo", std::string(found->info.begin(), found->info.end())},
                             {"EncryptedPackage", package}}})
            .bytes;
    }();
    return file;
}

void BM_DecryptAgile10MB(benchmark::State& state) {
    const auto& file = big_agile_file();
    for (auto _ : state) {
        auto plain = decrypt(file, "secret");
        if (!plain || plain->size() != PACKAGE) {
            state.SkipWithError("not decrypted");
            break;
        }
        benchmark::DoNotOptimize(plain->data());
    }
}
BENCHMARK(BM_DecryptAgile10MB)->Unit(benchmark::kMillisecond);

void BM_AgileKeyDerivation(benchmark::State& state) {
    const std::vector<std::uint8_t> salt(16, 0x5A);
    for (auto _ : state) {
        auto h = iterated_hash(Hash::Sha512, "secret", salt, 100'000);
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(BM_AgileKeyDerivation)->Unit(benchmark::kMillisecond);

// The package part of an agile decryption: a vector and AES-256-CBC per 4,096 bytes.
void BM_AgilePackageAes10MB(benchmark::State& state) {
    const auto cipher = random_bytes(PACKAGE);
    const Params params{.salt = std::vector<std::uint8_t>(16, 1), .key_bytes = 32, .hash = Hash::Sha512};
    auto aes = Aes::make(std::vector<std::uint8_t>(32, 2));
    std::vector<std::uint8_t> data(PACKAGE);
    for (auto _ : state) {
        std::memcpy(data.data(), cipher.data(), PACKAGE);
        for (std::size_t at = 0, i = 0; at < PACKAGE; at += 4096, ++i) {
            const auto iv = params.iv(static_cast<std::uint32_t>(i));
            auto segment = std::span(data).subspan(at, std::min<std::size_t>(4096, PACKAGE - at));
            if (!iv || !aes->decrypt_cbc(*iv, segment)) state.SkipWithError("not decrypted");
        }
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_AgilePackageAes10MB)->Unit(benchmark::kMillisecond);

void BM_DecryptStandard(benchmark::State& state) {
    const auto file = corpus_file("standard_42.xlsx");
    for (auto _ : state) {
        auto plain = decrypt(file, "secret");
        if (!plain) {
            state.SkipWithError("not decrypted");
            break;
        }
        benchmark::DoNotOptimize(plain->data());
    }
}
BENCHMARK(BM_DecryptStandard)->Unit(benchmark::kMillisecond);

}  // namespace
