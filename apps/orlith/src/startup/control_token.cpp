#include "startup/control_token.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>
#include <system_error>
#include <utility>

#include "orlith_core/fd_write.h"
#include "orlith_core/utf8.h"
#include "startup/identity.h"

namespace orlith {
namespace {

orlith_core::Failure token_failure(const std::filesystem::path& path, int error) {
    return orlith_core::fail(path.string() + ": " + std::strerror(error));
}

// A descriptor closed when dropped.
struct OwnedFd {
    int fd;
    explicit OwnedFd(int fd) noexcept : fd(fd) {}
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    ~OwnedFd() {
        if (fd >= 0) ::close(fd);
    }
};

// The folder, made when missing, and only when it is this user's own, closed to everyone else.
orlith_core::Result<int> private_folder(const std::filesystem::path& folder) {
    // The configuration folder may not exist yet on a first run; a failure shows in the mkdir below.
    std::error_code ignored;
    std::filesystem::create_directories(folder.parent_path(), ignored);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return token_failure(folder, errno);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat seen {};
    if (fd < 0 || ::fstat(fd, &seen) != 0 || seen.st_uid != ::geteuid()) {
        if (fd >= 0) ::close(fd);
        return orlith_core::fail(folder.string() + " is not a folder of this user");
    }
    if ((seen.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
        const int error = errno;
        ::close(fd);
        return token_failure(folder, error);
    }
    return fd;
}

int create_private_file(int folder, const char* name) {
    return ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// What a token from the environment lacks, as the end of "… must …"; none when it is strong enough.
std::optional<std::string> token_weakness(std::string_view token) {
    namespace utf8 = orlith_core::utf8;
    std::set<char32_t> distinct;
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < token.size(); ++chars) {
        const char32_t c = utf8::decode(token, pos);
        if (utf8::is_white_space(c) || c < 0x20 || (c >= 0x7F && c < 0xA0))
            return std::string("not hold white space or control characters");
        distinct.insert(c);
    }
    const double bits = distinct.empty() ? 0 : double(chars) * std::log2(double(distinct.size()));
    if (bits < double(MIN_CONTROL_TOKEN_BITS))
        return "carry at least " + std::to_string(MIN_CONTROL_TOKEN_BITS) +
               " bits: its characters times log2 of how many different ones it holds";
    return std::nullopt;
}

}  // namespace

orlith_core::Result<std::string> control_token(const char* from_env) {
    if (from_env != nullptr) {
        if (auto weakness = token_weakness(from_env))
            return orlith_core::fail(std::string(CONTROL_TOKEN_VARIABLE) + " must " + *weakness);
        return std::string(from_env);
    }
    std::array<unsigned char, 32> random{};
    if (RAND_bytes(random.data(), int(random.size())) != 1) return orlith_core::fail("no random bytes for the control token");
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char byte : random) {
        token += DIGITS[byte >> 4];
        token += DIGITS[byte & 15];
    }
    return token;
}

std::optional<std::filesystem::path> token_file_path(std::uint16_t port, const char* runtime_dir,
                                                     const std::optional<std::filesystem::path>& config) {
    std::filesystem::path base;
    if (runtime_dir != nullptr && std::filesystem::path(runtime_dir).is_absolute()) base = runtime_dir;
    else if (config) base = *config;
    else return std::nullopt;
    return base / "plenara-zarara" / ("control-" + std::to_string(port) + ".token");
}

orlith_core::Result<TokenFile> TokenFile::write(const std::filesystem::path& file, std::string_view token) {
    auto opened = private_folder(file.parent_path());
    if (!opened) return orlith_core::fail(opened.error());
    const OwnedFd folder(opened.value());
    const std::string name = file.filename().string();
    OwnedFd out(create_private_file(folder.fd, name.c_str()));
    if (out.fd < 0 && errno == EEXIST) {
        struct stat stale {};
        if (::fstatat(folder.fd, name.c_str(), &stale, AT_SYMLINK_NOFOLLOW) != 0) return token_failure(file, errno);
        if (!S_ISREG(stale.st_mode) || stale.st_uid != ::geteuid())
            return orlith_core::fail(file.string() + " exists and is not a token file of this user");
        if (::unlinkat(folder.fd, name.c_str(), 0) != 0) return token_failure(file, errno);
        out.fd = create_private_file(folder.fd, name.c_str());
    }
    if (out.fd < 0) return token_failure(file, errno);
    struct stat written {};
    int error = orlith_core::fd::write_all(out.fd, token);
    if (error == 0 && ::fstat(out.fd, &written) != 0) error = errno;
    if (error != 0) {
        ::unlinkat(folder.fd, name.c_str(), 0);
        return token_failure(file, error);
    }
    return TokenFile(file, std::string(token), written.st_dev, written.st_ino);
}

void TokenFile::remove() const {
    const OwnedFd in(::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat now {};
    if (in.fd < 0 || ::fstat(in.fd, &now) != 0 || now.st_dev != device_ || now.st_ino != inode_) return;
    std::string held(token_.size() + 1, '\0');
    const ssize_t got = ::read(in.fd, held.data(), held.size());
    if (got == ssize_t(token_.size()) && held.compare(0, token_.size(), token_) == 0) ::unlink(path_.c_str());
}

}  // namespace orlith
