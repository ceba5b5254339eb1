/*
 * Parses the XML description of agile encryption and checks it before any key is derived. The
 * package's own parameters come from keyData; a second set, the spin count and three encrypted
 * values come from the password key encryptor. Both sets pass through Params::read, so they obey
 * the same limits. The first problem ends the read, reported as damaged for malformed data and as
 * unsupported for an algorithm or key encryptor that is not handled.
 */
#include "orlith_core/b64.h"
#include "orlith_xlsx/crypto/description.h"
#include "orlith_xlsx/xml/parse.h"

namespace orlith_xlsx::crypto {
namespace {

constexpr std::string_view PASSWORD_ENCRYPTOR = "http://schemas.microsoft.com/office/2006/keyEncryptor/password";

// A missing attribute and one that does not decode both count as damage; the first error names the
// attribute.
Result<Bytes> decoded_attr(const xml::El& element, std::string_view name) {
    const auto text = element.attr(name);
    if (!text) return DecryptError::damaged("no " + std::string(name));
    return base64(*text);
}

// Encryptors of other kinds are passed over, so a file that also has those still opens by
// password.
const xml::El* password_encryptor(const xml::El& root) {
    const xml::El* encryptors = root.child("keyEncryptors");
    if (!encryptors) return nullptr;
    for (const xml::El& encryptor : encryptors->kids("keyEncryptor")) {
        if (encryptor.attr("uri") == PASSWORD_ENCRYPTOR) return &encryptor;
    }
    return nullptr;
}

}  // namespace

Result<Bytes> base64(std::string_view text) {
    auto bytes = orlith_core::b64::decode(text);
    if (!bytes) return DecryptError::damaged("invalid base64");
    return std::move(*bytes);
}

// Names match exactly, case included, in two spellings for each hash; sha256 in lower case is
// unsupported.
Result<Hash> Hash::from_name(std::string_view name) {
    if (name == "SHA1" || name == "SHA-1") return Hash{Sha1};
    if (name == "SHA256" || name == "SHA-256") return Hash{Sha256};
    if (name == "SHA384" || name == "SHA-384") return Hash{Sha384};
    if (name == "SHA512" || name == "SHA-512") return Hash{Sha512};
    return DecryptError::unsupported(std::string(name) + " hash");
}

Result<Params> Params::read(const xml::El& element) {
    const std::string_view cipher = element.attr("cipherAlgorithm").value_or("AES");
    if (cipher != "AES") return DecryptError::unsupported(std::string(cipher));
    const std::string_view chaining = element.attr("cipherChaining").value_or("ChainingModeCBC");
    if (chaining != "ChainingModeCBC") return DecryptError::unsupported("AES " + std::string(chaining));
    // Cipher and chaining have defaults but the block size has none: a missing one is not equal to
    // 16 and fails too.
    if (element.attr_u32("blockSize") != 16u) return DecryptError::damaged("an AES block size that isn't 16");

    Params params;
    // A missing keyBits becomes 0, which the next check turns away.
    const std::uint32_t bits = element.attr_u32("keyBits").value_or(0);
    if (bits != 128 && bits != 192 && bits != 256) {
        return DecryptError::damaged("AES with keyBits " + std::to_string(bits));
    }
    // Gives 16, 24 or 32 bytes, the lengths Aes::make accepts.
    params.key_bytes = bits / 8;
    const auto hash = Hash::from_name(element.attr("hashAlgorithm").value_or("SHA1"));
    if (!hash) return hash.error();
    params.hash = *hash;
    auto salt = decoded_attr(element, "saltValue");
    if (!salt) return salt.error();
    // The decryption hashes as many verifier bytes as the key encryptor's salt is long, so an
    // empty salt would leave the password check with no verifier bytes.
    if (salt->empty() || salt->size() > 64) return DecryptError::damaged("a salt that isn't 1 to 64 bytes");
    params.salt = std::move(*salt);
    return params;
}

Result<AgileDescriptor> agile_descriptor(ByteView data) {
    const auto root = xml::parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                                 {.part_name = "EncryptionInfo"});
    if (!root) return DecryptError::damaged(root.error().display());

    AgileDescriptor descriptor;
    const xml::El* key_data = root->child("keyData");
    if (!key_data) return DecryptError::damaged("no keyData");
    auto package_key = Params::read(*key_data);
    if (!package_key) return package_key.error();
    descriptor.key_data = std::move(*package_key);

    const xml::El* encryptor = password_encryptor(*root);
    // Without a password entry no password can unlock the key, so this is reported as unsupported
    // and not as damage.
    if (!encryptor) return DecryptError::unsupported("certificate");
    const xml::El* key = encryptor->child("encryptedKey");
    if (!key) return DecryptError::damaged("no encryptedKey");
    auto password_key = Params::read(*key);
    if (!password_key) return password_key.error();
    descriptor.key_encryptor = std::move(*password_key);

    const auto spins = key->attr_u32("spinCount");
    if (!spins) return DecryptError::damaged("no spinCount");
    // The count comes from the file and sets how many hashes run before a password can be checked,
    // so the limit bounds that time.
    if (*spins > MAX_SPIN_COUNT) {
        return DecryptError::damaged("a spin count of " + std::to_string(*spins) + ", more than the " +
                                     std::to_string(MAX_SPIN_COUNT) + " allowed");
    }
    descriptor.spin_count = *spins;

    // Pointers to members let one loop fill the three fields, in this order, and stop at the first
    // that is missing or invalid.
    for (auto [name, field] : {std::pair{"encryptedVerifierHashInput", &AgileDescriptor::encrypted_verifier_hash_input},
                               std::pair{"encryptedVerifierHashValue", &AgileDescriptor::encrypted_verifier_hash_value},
                               std::pair{"encryptedKeyValue", &AgileDescriptor::encrypted_key_value}}) {
        auto bytes = decoded_attr(*key, name);
        if (!bytes) return bytes.error();
        descriptor.*field = std::move(*bytes);
    }
    return descriptor;
}

}  // namespace orlith_xlsx::crypto
