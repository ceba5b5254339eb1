/*
 * Checks the two kinds of stored password hash, a 16-bit legacy number and a salted digest
 * repeated many times, against fixed results. A stored hash is either made from a password or put
 * together by hand, then asked through `verify`, which answers true, false or an error text. The
 * JSON form is written and read back at the end, and malformed texts are held to exact messages
 * and columns, so a change of wording in the code breaks these tests too.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "orlith_model/doc/b64.h"
#include "orlith_model/doc/password.h"

namespace pw = orlith_model::password;
using pw::PasswordHash;

namespace {

// Gives the bytes 0, 1, 2 up to 15, so that digests and the encoded salt are the same on each run.
std::vector<std::uint8_t> salt_0_to_15() {
    std::vector<std::uint8_t> salt(16);
    std::iota(salt.begin(), salt.end(), 0);
    return salt;
}

TEST(Password, LegacyHashOverUtf16Units) {
    EXPECT_EQ(pw::legacy_hash(""), 0xCE4B);
    EXPECT_EQ(pw::legacy_hash("password"), 0x83AF);
    // The emoji lies outside the basic plane and takes two UTF-16 units, so three units go into
    // this hash, not two characters.
    EXPECT_EQ(pw::legacy_hash("a😀"), 0xC88E);
    // Every unit counts: no cut at 15 characters.
    EXPECT_NE(pw::legacy_hash("abcdefghijklmnopq"), pw::legacy_hash("abcdefghijklmnopr"));
}

TEST(Password, IteratedSha512MatchesKnownDigest) {
    // 100,000 is also the spin count that `new_sha512` is expected to store further down.
    const auto digest = pw::iterated(pw::Digest::Sha512, "password", salt_0_to_15(), 100'000);
    EXPECT_EQ(orlith_model::b64::encode(digest),
              "x01qKaF9y9cQwPxHrE46zKhOLAHXLgmWjpZRPwqjkl6tpT1Lq9JXlHzPvHxsy/q0gWkWsUumW+mgF2sVqd4VXQ==");
    // Zero rounds still give a digest of full length, because the starting hash is not counted as
    // a round.
    EXPECT_EQ(pw::iterated(pw::Digest::Sha256, "x", {}, 0).size(), 32u);
    EXPECT_EQ(pw::iterated(pw::Digest::Sha384, "x", {}, 1).size(), 48u);
    // A salt comes out at 16 bytes even when it is made from only two.
    EXPECT_EQ(pw::salt_from(std::vector<std::uint8_t>{1, 2}).size(), 16u);
}

TEST(Password, VerifyMatchesOnlyTheSamePassword) {
    const PasswordHash made = PasswordHash::new_sha512("Secret", salt_0_to_15());
    const auto& it = std::get<pw::Iterated>(made);
    EXPECT_EQ(it.algorithm, "SHA-512");
    EXPECT_EQ(it.spin_count, 100'000u);
    EXPECT_EQ(it.salt, "AAECAwQFBgcICQoLDA0ODw==");
    EXPECT_TRUE(*made.verify("Secret"));
    EXPECT_FALSE(*made.verify("secret"));

    // The legacy kind is a bare number. The second one differs by 1 and must fail for the same
    // password.
    EXPECT_TRUE(*PasswordHash(std::uint16_t{0xCE4B}).verify(""));
    EXPECT_FALSE(*PasswordHash(std::uint16_t{0xCE4C}).verify(""));
}

TEST(Password, VerifyReportsUnusableHashesInOrder) {
    // Made with SHA-256, three rounds and this salt, so a row can give "true" only if its
    // algorithm name is read as SHA-256.
    const std::string hash = orlith_model::b64::encode(pw::iterated(pw::Digest::Sha256, "pw", salt_0_to_15(), 3));
    const std::string salt = orlith_model::b64::encode(salt_0_to_15());
    // The rows fix the order of the checks. A spin count above 10,000,000 is reported even if the
    // hash text, here "Zm-8", is not valid base64; that damage in turn is reported before an
    // unsupported algorithm. `sha_256` is accepted as SHA-256, while SHA512 without a separator is
    // refused.
    const struct {
        pw::Iterated stored;
        const char* result;
    } cases[] = {
        {{"sha_256", hash, salt, 3}, "true"},
        {{"SHA-256", "", salt, 3}, "false"},
        {{"", hash, salt, 3}, "the stored password hash is damaged"},
        {{"SHA-512", hash, salt, 10'000'000 + 1},
         "the password uses a spin count of 10000001, more than the 10000000 allowed"},
        {{"SHA-512", "Zm-8", salt, 10'000'001}, "the password uses a spin count of 10000001, more than the 10000000 allowed"},
        {{"SHA512", "Zm-8", salt, 3}, "the stored password hash is damaged"},
        {{"SHA512", hash, salt, 3}, "passwords hashed with SHA512 aren't supported"},
        {{"MD5", hash, salt, 3}, "passwords hashed with MD5 aren't supported"},
    };
    for (const auto& c : cases) {
        const auto r = PasswordHash(c.stored).verify("pw");
        // Folds the three outcomes into one text, and reads `error()` only when there is no
        // answer.
        EXPECT_EQ(r ? (*r ? "true" : "false") : r.error(), c.result) << c.stored.algorithm;
    }
}

TEST(Password, JsonFormRoundTripsAndNamesItsVariants) {
    namespace oj = orlith_core::json;
    for (const PasswordHash& hash : {PasswordHash(std::uint16_t{0x83AF}), PasswordHash(pw::Iterated{"SHA-512", "aGFzaA==", "c2FsdA==", 7})}) {
        std::string text;
        ASSERT_TRUE(oj::to_text(hash, text));
        const auto back = oj::from_text<PasswordHash>(text);
        ASSERT_TRUE(back) << back.error();
        EXPECT_TRUE(*back == hash);
    }
    std::string text;
    ASSERT_TRUE(oj::to_text(PasswordHash(std::uint16_t{5}), text));
    EXPECT_EQ(text, "{\n  \"Legacy\": 5\n}");

    // Columns count from 1 and name the last character read. In the first row 65536 fills columns
    // 12 to 16, hence column 16; the number is one more than a u16 can hold.
    const struct {
        const char* text;
        const char* error;
    } failures[] = {
        {"{\"Legacy\": 65536}", "invalid value: integer `65536`, expected u16 at line 1 column 16"},
        {"\"Legacy\"", "invalid type: string \"Legacy\", expected newtype variant at line 1 column 8"},
        {"{\"Iterated\": {\"algorithm\": \"a\", \"hash\": \"\", \"salt\": \"\"}}",
         "missing field `spin_count` at line 1 column 55"},
        {"{\"Iterated\": 1}", "invalid type: integer `1`, expected struct variant PasswordHash::Iterated at line 1 column 14"},
        {"{\"Sha\": 1}", "unknown variant `Sha`, expected `Legacy` or `Iterated` at line 1 column 6"},
        {"{\"Legacy\": 1, \"Iterated\": 2}", "expected value at line 1 column 12"},
    };
    for (const auto& c : failures) {
        const auto r = oj::from_text<PasswordHash>(c.text);
        EXPECT_EQ(r ? "" : r.error(), c.error) << c.text;
    }
    // The fields may also come as a plain list, in the order algorithm, hash, salt, spin count, so
    // the 2 is the spin count.
    const auto as_list = oj::from_text<PasswordHash>("{\"Iterated\": [\"SHA-512\", \"\", \"\", 2]}");
    ASSERT_TRUE(as_list);
    EXPECT_EQ(std::get<pw::Iterated>(*as_list).spin_count, 2u);
}

}  // namespace
