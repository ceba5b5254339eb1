#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "orlith_core/result.h"

namespace orlith {

// A token's strength is counted as its characters times log2 of how many
// different characters it holds: 32 hex digits that use all sixteen reach it,
// `abcdefghabcdefgh` (48) does not.
inline constexpr std::size_t MIN_CONTROL_TOKEN_BITS = 128;

// The token a control client must send first: `from_env` when the variable is
// set (no white space or control characters, at least MIN_CONTROL_TOKEN_BITS
// strong; else the failure says which), else 32 random bytes as 64 hex digits.
orlith_core::Result<std::string> control_token(const char* from_env);

// Where the generated token of the channel on `port` is written for clients:
// "plenara-zarara/control-PORT.token" in `runtime_dir` when that is an absolute
// path, else in the configuration folder; none without either.
std::optional<std::filesystem::path> token_file_path(std::uint16_t port, const char* runtime_dir,
                                                     const std::optional<std::filesystem::path>& config);

// The token in a file only this user can read, in a folder only this user can
// enter, while the channel is on.
class TokenFile {
public:
    // Creates the folder (0700) when missing and the file (0600) afresh,
    // never through a symbolic link. A file left by a run that crashed is
    // replaced when it is a regular file of this user; anything else there,
    // or a folder that is not this user's, is refused.
    static orlith_core::Result<TokenFile> write(const std::filesystem::path& file, std::string_view token);

    const std::filesystem::path& path() const noexcept { return path_; }
    // Removes the file when it is still the one written: the same inode (which
    // a later file may reuse) holding the same token.
    void remove() const;

private:
    TokenFile(std::filesystem::path path, std::string token, dev_t device, ino_t inode)
        : path_(std::move(path)), token_(std::move(token)), device_(device), inode_(inode) {}

    std::filesystem::path path_;
    std::string token_;
    dev_t device_;
    ino_t inode_;
};

}  // namespace orlith
