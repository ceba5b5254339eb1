/*
 * Tests the check for encrypted workbooks, their decryption and the AES layer, with outcomes
 * compared as short strings. One part builds compound files in memory, from a Standard header or
 * an agile descriptor with chosen details changed, and expects an exact answer from
 * check_encryption. Another decrypts encrypted corpus files and compares the bytes with
 * values.xlsx. with_package joins the two approaches: it keeps a corpus file's EncryptionInfo, so
 * the password still fits, and replaces only the stated size and the length of the ciphertext.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cfb_builder.h"
#include "orlith_xlsx/crypto/aes.h"
#include "orlith_xlsx/crypto/decrypt.h"
#include "orlith_xlsx/read/read_xlsx.h"

using namespace orlith_xlsx::crypto;
using orlith_xlsx::testing::build_cfb;
using orlith_xlsx::testing::CfbNode;

namespace {

// Puts the kind of error before its text, so a test fails when the right words come under the
// wrong kind. An error that is neither Unsupported nor Damaged is reported as WrongPassword, so a
// new alternative in DecryptError would need its own branch here.
std::string show(const DecryptError& error) {
    if (const auto* unsupported = std::get_if<Unsupported>(&error)) return "Unsupported: " + unsupported->text;
    if (const auto* damaged = std::get_if<Damaged>(&error)) return "Damaged: " + damaged->text;
    return "WrongPassword";
}

// Drops the value of a success and passes an error to the overload above, so one expected string
// can cover both outcomes in the tables below.
template <typename T>
std::string show(const Result<T>& result) {
    return result ? "ok" : show(result.error());
}

// Writes the low byte first and cuts off whatever doesn't fit: le(5000, 8) gives 88 13 and six
// zero bytes. Keep bytes at 8 or less, because a shift by 64 or more is undefined for this type.
std::string le(std::uint64_t value, std::size_t bytes) {
    std::string out(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i) out[i] = char(value >> (8 * i));
    return out;
}

// A compound file with the streams that are given.
std::vector<std::uint8_t> protected_file(const std::optional<std::string>& info,
                                         const std::optional<std::string>& package) {
    std::vector<CfbNode> root;
    if (info) root.push_back({"EncryptionInfo", *info});
    if (package) root.push_back({"EncryptedPackage", *package});
    // With neither stream asked for, a Workbook stream takes their place, so the "neither stream"
    // case tests a compound file that has content but no encryption streams.
    if (root.empty()) root.push_back({"Workbook", "x"});
    return build_cfb({.root = root}).bytes;
}

// The defaults describe a header that check_encryption accepts, so a test names only the field it
// changes. header_size and salt_size are the sizes written into the stream, which need not match
// the bytes that follow.
struct Standard {
    std::uint16_t major = 4;
    std::uint32_t flags = 0x24;  // CryptoAPI and AES
    std::uint32_t algorithm = 0x660E;
    std::uint32_t hash = 0x8004;
    std::uint32_t bits = 128;
    std::uint32_t header_size = 32;
    std::uint32_t salt_size = 16;
    std::size_t cut = 0;  // bytes dropped from the end
};

std::string standard_info(const Standard& s) {
    std::string header = le(s.flags, 4) + le(0, 4) + le(s.algorithm, 4) + le(s.hash, 4) + le(s.bits, 4) + le(0x18, 4);
    // The six fields take 24 bytes. A size of 32 pads them with zeros and 16 cuts into them, while
    // a size from 1000 up is only stated: 5000 is written over 32 real bytes, so the header runs
    // past the end of the stream.
    header.resize(s.header_size < 1000 ? s.header_size : 32, '\0');
    // After the header come 4 + 32 + 4 + 32 = 72 bytes: the salt size, the salt with the encrypted
    // verifier, the hash size and the encrypted hash. A cut of 72 therefore ends the stream right
    // after the header, and a cut of 1 shortens only the hash.
    std::string info = le(s.major, 2) + le(2, 2) + le(s.flags, 4) + le(s.header_size, 4) + header +
                       le(s.salt_size, 4) + std::string(32, 's') + le(20, 4) + std::string(32, 'h');
    // cut must not exceed the length built so far, or the unsigned subtraction wraps round to a
    // huge size and resize throws.
    info.resize(info.size() - s.cut);
    return info;
}

// keyData and encryptedKey share many attribute names, and keyData comes first. Their order
// matters to agile_info, which changes the first match only: an edit of keyBits="256" reaches
// keyData and leaves encryptedKey at 256.
constexpr std::string_view DESCRIPTOR =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" )"
    R"(xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password">)"
    R"(<keyData saltSize="16" blockSize="16" keyBits="256" hashSize="64" cipherAlgorithm="AES" )"
    R"(cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" saltValue="AAECAwQFBgcICQoLDA0ODw=="/>)"
    R"(<keyEncryptors><keyEncryptor uri="http://schemas.microsoft.com/office/2006/keyEncryptor/password">)"
    R"(<p:encryptedKey spinCount="100000" saltSize="16" blockSize="16" keyBits="256" hashSize="64" )"
    R"(cipherAlgorithm="AES" cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" )"
    R"(saltValue="EBESExQVFhcYGRobHB0eHw==" encryptedVerifierHashInput="ICEiIyQlJicoKSorLC0uLw==" )"
    R"(encryptedVerifierHashValue="MDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk8=" )"
    R"(encryptedKeyValue="UFFSU1RVVldYWVpbXF1eX2BhYmNkZWZnaGlqa2xtbm8="/></keyEncryptor></keyEncryptors></encryption>)";

// The agile EncryptionInfo with each (from, to) replacing the first `from` of the descriptor.
std::string agile_info(const std::vector<std::pair<std::string, std::string>>& edits) {
    std::string xml(DESCRIPTOR);
    // Edits run in order, each on the text the one before it left, so an earlier edit can create
    // or remove the text a later one looks for.
    for (const auto& [from, to] : edits) {
        const auto at = xml.find(from);
        // A search text that isn't found fails the test, since otherwise the case would silently
        // run on the unedited descriptor. EXPECT_NE doesn't stop the function, so the next line
        // has to keep npos away from replace, which would throw.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) xml.replace(at, from.size(), to);
    }
    // Version 4.4 and the flags take 8 bytes, and the XML follows them directly with no length
    // field.
    return le(4, 2) + le(4, 2) + le(0x40, 4) + xml;
}

std::vector<std::uint8_t> corpus_file(std::string_view name) {
    std::ifstream in(std::string(ORLITH_TESTS_DIR) + "/corpus/files/" + std::string(name), std::ios::binary);
    // ASSERT_TRUE can't be used in a function that returns a value. A missing file is therefore
    // reported by name and the caller goes on with an empty vector.
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each row compares the whole message, so rewording an error in the library means changing it here
// too. A few rows also settle which check comes first: with both keyData and the password
// encryptor gone, the missing keyData is what gets reported.
TEST(CheckEncryption, StreamsVersionsHeadersAndDescriptors) {
    // A stated size of 0 with no ciphertext is enough here, because check_encryption is given no
    // password and accepts such a package in the "ok" rows.
    const std::string package = le(0, 8);
    // The start of the salt ties the match to keyData, so these rows change its hash name while
    // encryptedKey keeps SHA512.
    const std::string keydata_salt = R"(hashAlgorithm="SHA512" saltValue="AAEC)";
    // The uri=" prefix is needed because the same address appears earlier as the value of xmlns:p.
    // Without it the edit would change the namespace and leave the encryptor's type alone.
    const std::string password_uri = "uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\"";
    const std::string certificate_uri = "uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/certificate\"";
    // Some inputs sit right at a limit. The 87 letters of the long salt carry 522 bits, which make
    // 65 whole bytes, one more than allowed. The spin counts are the ceiling itself, with spaces
    // around it that must be accepted, and the next number up.
    const struct {
        std::string name;
        std::optional<std::string> info;
        std::optional<std::string> package;
        std::string expected;
    } cases[] = {
        {"rights management", std::nullopt, package, "Unsupported: rights-management"},
        {"no package", standard_info({}), std::nullopt, "Damaged: no EncryptedPackage stream"},
        {"neither stream", std::nullopt, std::nullopt, "Damaged: no EncryptedPackage stream"},
        {"version cut short", std::string("\x04\x00\x04", 3), package, "Damaged: truncated EncryptionInfo"},
        {"agile cut short", std::string("\x04\x00\x04\x00\x40\x00", 6), package, "Damaged: truncated EncryptionInfo"},
        {"extensible 3.3", le(3, 2) + le(3, 2) + le(0, 4), package, "Unsupported: Extensible"},
        {"extensible 4.3", le(4, 2) + le(3, 2) + le(0, 4), package, "Unsupported: Extensible"},
        {"version 2.3", le(2, 2) + le(3, 2) + le(0, 4), package, "Unsupported: version 2.3"},
        {"RC4 1.1", le(1, 2) + le(1, 2) + le(0, 4), package, "Unsupported: version 1.1"},

        {"standard 4.2", standard_info({}), package, "ok"},
        {"standard 3.2", standard_info({.major = 3}), package, "ok"},
        {"standard 2.2", standard_info({.major = 2}), package, "ok"},
        {"flags cut short", le(4, 2) + le(2, 2) + "\x24", package, "Damaged: truncated Standard encryption header"},
        {"external provider", standard_info({.flags = 0x34}), package, "Unsupported: external"},
        {"CryptoAPI without AES", standard_info({.flags = 0x04}), package, "Unsupported: RC4"},
        {"AES without CryptoAPI", standard_info({.flags = 0x20}), package, "Unsupported: RC4"},
        {"header below 20", standard_info({.header_size = 16}), package,
         "Damaged: truncated Standard encryption header"},
        {"header past the end", standard_info({.header_size = 5000}), package,
         "Damaged: truncated Standard encryption header"},
        {"RC4 cipher id", standard_info({.algorithm = 0x6801}), package, "Unsupported: cipher 0x6801"},
        {"AES-128 id with 256 bits", standard_info({.bits = 256}), package, "Damaged: AES with a 256-bit key"},
        {"algorithm 0 is AES-128", standard_info({.algorithm = 0}), package, "ok"},
        {"AES-192", standard_info({.algorithm = 0x660F, .bits = 192}), package, "ok"},
        {"AES-256", standard_info({.algorithm = 0x6610, .bits = 256}), package, "ok"},
        {"MD5", standard_info({.hash = 0x8003}), package, "Unsupported: hash 0x8003"},
        {"hash 0 is SHA-1", standard_info({.hash = 0}), package, "ok"},
        {"salt of 8", standard_info({.salt_size = 8}), package, "Damaged: a Standard salt that isn't 16 bytes"},
        {"no verifier", standard_info({.cut = 72}), package, "Damaged: a Standard salt that isn't 16 bytes"},
        {"verifier hash cut short", standard_info({.cut = 1}), package,
         "Damaged: truncated Standard encryption header"},

        {"agile", agile_info({}), package, "ok"},
        {"SHA-512 spelled with a hyphen", agile_info({{keydata_salt, R"(hashAlgorithm="SHA-512" saltValue="AAEC)"}}),
         package, "ok"},
        {"hash name in lower case", agile_info({{keydata_salt, R"(hashAlgorithm="sha512" saltValue="AAEC)"}}),
         package, "Unsupported: sha512 hash"},
        {"salt of 65 bytes", agile_info({{"AAECAwQFBgcICQoLDA0ODw==", std::string(87, 'A')}}), package,
         "Damaged: a salt that isn't 1 to 64 bytes"},
        {"empty salt", agile_info({{"AAECAwQFBgcICQoLDA0ODw==", ""}}), package,
         "Damaged: a salt that isn't 1 to 64 bytes"},
        {"salt with line breaks and no padding", agile_info({{"AAECAwQFBgcICQoLDA0ODw==", "AAECAwQF\r\nBgcICQoL\nDA0ODw"}}),
         package, "ok"},
        {"base64 with a minus", agile_info({{"EBESExQVFhcY", "EBESExQV-hcY"}}), package, "Damaged: invalid base64"},
        {"spin count at the ceiling", agile_info({{"spinCount=\"100000\"", "spinCount=\" 10000000 \""}}), package, "ok"},
        {"spin count past the ceiling", agile_info({{"spinCount=\"100000\"", "spinCount=\"10000001\""}}), package,
         "Damaged: a spin count of 10000001, more than the 10000000 allowed"},
        {"no spin count", agile_info({{"spinCount=", "spins="}}), package, "Damaged: no spinCount"},
        {"certificate encryptor only", agile_info({{password_uri, certificate_uri}}), package,
         "Unsupported: certificate"},
        {"no keyData comes first", agile_info({{password_uri, certificate_uri}, {"<keyData", "<keyDatum"}}),
         package, "Damaged: no keyData"},
        {"no encryptedKey", agile_info({{"<p:encryptedKey", "<p:key"}}), package, "Damaged: no encryptedKey"},
        {"no encryptedKeyValue", agile_info({{"encryptedKeyValue=", "keyValue="}}), package,
         "Damaged: no encryptedKeyValue"},
        {"RC4 cipher", agile_info({{"cipherAlgorithm=\"AES\"", "cipherAlgorithm=\"RC4\""}}), package, "Unsupported: RC4"},
        {"CFB chaining", agile_info({{"ChainingModeCBC", "ChainingModeCFB"}}), package, "Unsupported: AES ChainingModeCFB"},
        {"block size 8", agile_info({{"blockSize=\"16\"", "blockSize=\"8\""}}), package,
         "Damaged: an AES block size that isn't 16"},
        {"64-bit key", agile_info({{"keyBits=\"256\"", "keyBits=\"64\""}}), package, "Damaged: AES with keyBits 64"},
        {"no key size", agile_info({{"keyBits=\"256\"", ""}}), package, "Damaged: AES with keyBits 0"},
    };
    // The name is printed with a mismatch, and EXPECT_EQ lets the remaining rows run.
    for (const auto& c : cases) {
        EXPECT_EQ(show(check_encryption(protected_file(c.info, c.package))), c.expected) << c.name;
    }
}

// Only the start of the message is compared, because the rest is the XML parser's own wording.
TEST(CheckEncryption, ADescriptorThatIsNotXmlCarriesTheParserText) {
    const auto result = check_encryption(protected_file(le(4, 2) + le(4, 2) + le(0x40, 4) + "no markup", le(0, 8)));
    ASSERT_FALSE(result);
    EXPECT_TRUE(show(result.error()).starts_with("Damaged: the file contains invalid XML: ")) << show(result.error());
}

// values.xlsx under each encryption the corpus holds.
constexpr std::pair<std::string_view, std::string_view> PROTECTED[] = {
    {"agile_secret.xlsx", "secret"},
    {"agile_empty_password.xlsx", ""},
    {"agile_astral_password.xlsx", "cl\xc3\xa9\xf0\x9f\x94\x91"},
    {"agile_sha1_aes256.xlsx", "secret"},
    {"standard_42.xlsx", "secret"},
    {"standard_32_aes256.xlsx", "secret"},
    {"velvet_sweatshop.xlsx", "VelvetSweatshop"},
};

// Takes each file through the order a caller would use: check without a password, decrypt with it,
// then open the result. The ASSERT lines guard the values that are dereferenced after them.
TEST(Decrypt, CorpusFilesGiveTheirPlainTwinWhichOpens) {
    const auto plain = corpus_file("values.xlsx");
    for (const auto& [file, password] : PROTECTED) {
        const auto bytes = corpus_file(file);
        EXPECT_EQ(show(check_encryption(bytes)), "ok") << file;
        const auto decrypted = decrypt(bytes, password);
        ASSERT_TRUE(decrypted) << file << ": " << show(decrypted);
        // Comparing whole vectors also checks the length, so padding left over from the last AES
        // block would fail here.
        EXPECT_EQ(*decrypted, plain) << file;
        const auto opened = orlith_xlsx::read::read_xlsx(*decrypted);
        ASSERT_TRUE(opened) << file;
        ASSERT_EQ(opened->workbook.sheets.size(), 2u) << file;
        EXPECT_EQ(opened->workbook.sheet(0)->name, "Values") << file;
    }
}

// The passwords are near misses: another case, a space in place of nothing, and a missing last
// character. Each must give WrongPassword and not Damaged, so that a caller can ask for the
// password again.
TEST(Decrypt, AWrongPasswordIsToldApart) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"agile_secret.xlsx", "Secret"},
        {"standard_42.xlsx", "Secret"},
        {"agile_empty_password.xlsx", " "},
        {"agile_astral_password.xlsx", "cl\xc3\xa9"},  // the key character dropped
    };
    for (const auto& [file, password] : cases) {
        EXPECT_EQ(show(decrypt(corpus_file(file), password)), "WrongPassword") << file;
    }
}

// A corpus file with its EncryptedPackage stream replaced by the stated size and the
// first `keep` bytes of its ciphertext.
std::vector<std::uint8_t> with_package(std::string_view file, std::uint64_t stated, std::size_t keep) {
    const auto found = streams(corpus_file(file));
    EXPECT_TRUE(found);
    // EXPECT_TRUE has recorded the failure but doesn't leave the function, so this return prevents
    // reading an empty result.
    if (!found) return {};
    // The stream opens with its own 8-byte size, which stated replaces, so copying starts at byte
    // 8. keep is capped at the ciphertext there is, which means this helper can shorten a package
    // but not lengthen it.
    const auto& cipher = found->package;
    std::string package = le(stated, 8);
    package.append(reinterpret_cast<const char*>(cipher.data()) + 8, std::min(keep, cipher.size() - 8));
    return protected_file(std::string(found->info.begin(), found->info.end()), package);
}

TEST(Decrypt, StatedSizesAndCiphertextLengths) {
    const auto plain = corpus_file("values.xlsx");
    // The table depends on this length. 5984 is 374 whole blocks of 16, so a stated 6000 is more
    // than the file can supply. If values.xlsx is made again with another size, the rows have to
    // be worked out anew.
    ASSERT_EQ(plain.size(), 5984u);
    // 5000 plain bytes need 313 blocks, or 5008 bytes of ciphertext. Agile splits them at 4096 and
    // leaves 912, which is 57 blocks; keeping 5004 leaves 908, which isn't a whole number. For the
    // Standard file, 5000 itself fails, being 312 and a half blocks.
    const struct {
        std::string_view file;
        std::uint64_t stated;
        std::size_t keep;
        std::string expected;  // "ok" when the first `stated` plain bytes come out
    } cases[] = {
        // Segments of 4,096 and 912 bytes.
        {"agile_secret.xlsx", 5000, 5008, "ok"},
        {"agile_secret.xlsx", 5000, 5004, "Damaged: ciphertext isn't whole AES blocks"},
        {"agile_secret.xlsx", 0, 5984, "ok"},
        {"agile_secret.xlsx", 6000, 5984, "Damaged: the package is shorter than its stated size"},
        {"standard_42.xlsx", 5000, 5008, "ok"},
        {"standard_42.xlsx", 5000, 5000, "Damaged: the package isn't whole AES blocks"},
        {"standard_42.xlsx", 0, 0, "ok"},
    };
    for (const auto& c : cases) {
        const auto decrypted = decrypt(with_package(c.file, c.stated, c.keep), "secret");
        EXPECT_EQ(show(decrypted), c.expected) << c.file << " " << c.stated << " " << c.keep;
        // The result must be cut to the stated size, not to the block: 5000 bytes and not 5008. A
        // stated size of 0 gives an empty vector even when ciphertext is present.
        if (decrypted) {
            EXPECT_EQ(*decrypted, std::vector<std::uint8_t>(plain.begin(), plain.begin() + std::ptrdiff_t(c.stated)));
        }
    }
    const auto found = streams(corpus_file("agile_secret.xlsx"));
    ASSERT_TRUE(found);
    // Seven bytes are one too few for the size field, so the read must stop before it looks at any
    // ciphertext.
    const auto short_stream = protected_file(std::string(found->info.begin(), found->info.end()), "1234567");
    EXPECT_EQ(show(decrypt(short_stream, "secret")), "Damaged: truncated EncryptedPackage");
}

// The inputs are zeros, since only lengths matter here. Twenty bytes of data are refused in both
// modes, with an IV of the right size for CBC.
TEST(Aes, RefusesKeysVectorsAndLengthsOfOtherSizes) {
    EXPECT_EQ(show(Aes::make(std::vector<std::uint8_t>(15))), "Damaged: a 15-byte AES key");
    auto aes = Aes::make(std::vector<std::uint8_t>(16));
    ASSERT_TRUE(aes);
    std::vector<std::uint8_t> data(20);
    EXPECT_EQ(show(aes->decrypt_ecb(data)), "Damaged: ciphertext isn't whole AES blocks");
    EXPECT_EQ(show(aes->decrypt_cbc(std::vector<std::uint8_t>(16), data)), "Damaged: ciphertext isn't whole AES blocks");
    // Two whole blocks make the data acceptable, so the 8-byte IV is the only thing left to
    // refuse.
    data.resize(32);
    EXPECT_EQ(show(aes->decrypt_cbc(std::vector<std::uint8_t>(8), data)), "Damaged: an IV that isn't one AES block");
}

}  // namespace
