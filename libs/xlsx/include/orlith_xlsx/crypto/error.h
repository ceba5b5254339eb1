#pragma once

#include <string>
#include <utility>
#include <variant>

namespace orlith_xlsx::crypto {

// The password does not match the file's verifier.
struct WrongPassword {
    friend bool operator==(const WrongPassword&, const WrongPassword&) = default;
};
// An encryption we can't open; the text names it ("Extensible", "RC4").
struct Unsupported {
    std::string text;
    friend bool operator==(const Unsupported&, const Unsupported&) = default;
};
// The file breaks its own format; the text says how ("truncated EncryptionInfo").
struct Damaged {
    std::string text;
    friend bool operator==(const Damaged&, const Damaged&) = default;
};

// Why a password-protected package can't be read. The texts are fragments the open
// path words into its messages.
class DecryptError : public std::variant<WrongPassword, Unsupported, Damaged> {
public:
    using variant::variant;

    static DecryptError wrong_password() { return WrongPassword{}; }
    static DecryptError unsupported(std::string text) { return Unsupported{std::move(text)}; }
    static DecryptError damaged(std::string text) { return Damaged{std::move(text)}; }
};

}  // namespace orlith_xlsx::crypto
