#include "orlith_core/file_sink.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "orlith_core/fd_write.h"
#include "orlith_core/utf8.h"
#include "save_target.h"
#include "system_failure.h"

namespace orlith_core {
namespace {

// The process's umask, read without setting it: umask(2) would change it for
// every thread for a moment.
mode_t process_umask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return 022;
}

constexpr std::string_view TEMP_SUFFIX = ".vqtmp.XXXXXX";
constexpr std::size_t RANDOM_LETTERS = 6;

// The temporary's name pattern beside the file `name`. A name near the folder's
// name limit is shortened, at a character boundary, so the temporary still fits it.
std::string temp_pattern_for(const std::string& name) {
    std::string_view kept = name;
    if (kept.size() + TEMP_SUFFIX.size() > NAME_MAX) {
        kept = kept.substr(0, NAME_MAX - TEMP_SUFFIX.size());
        kept.remove_suffix(utf8::incomplete_tail(kept));
    }
    return std::string(kept) + std::string(TEMP_SUFFIX);
}

// Puts letters and digits over the pattern's last X's, unpredictable where the
// system has randomness to give.
void fill_random_letters(std::string& name) {
    static constexpr std::string_view LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<std::uint64_t> counter{0};
    unsigned char bytes[RANDOM_LETTERS];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        std::uint64_t mix = counter.fetch_add(0x9E3779B97F4A7C15u) ^ static_cast<std::uint64_t>(::getpid()) ^
                            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        for (auto& byte : bytes) byte = static_cast<unsigned char>(mix >>= 8);
    }
    for (std::size_t i = 0; i < RANDOM_LETTERS; ++i)
        name[name.size() - RANDOM_LETTERS + i] = LETTERS[bytes[i] % LETTERS.size()];
}

// A fresh file named after `pattern` in `folder`, created exclusively and never
// through a link: its descriptor, with its name in `pattern`, or -1 with errno.
int create_temporary(int folder, std::string& pattern) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        fill_random_letters(pattern);
        const int fd = ::openat(folder, pattern.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

void DescriptorSink::write(std::string_view bytes) {
    if (error_ == 0) error_ = fd::write_all(fd_, bytes);
}

Result<void> DescriptorSink::status() const {
    if (error_ != 0) return system_failure(name_, error_);
    return {};
}

ReplacingFileSink::ReplacingFileSink(std::filesystem::path path) : path_(std::move(path)) {
    auto target = SaveTarget::resolve(path_);
    if (!target) {
        refusal_ = target.error();
        return;
    }
    target_ = std::make_unique<SaveTarget>(std::move(target).value());
    const int folder = target_->folder();
    // A fresh name beside the target, created exclusively: nothing already there
    // is removed, and a link planted under a guessable name cannot redirect the save.
    std::string pattern = temp_pattern_for(target_->name());
    fd_ = create_temporary(folder, pattern);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    temp_ = pattern;
    // A replaced file keeps its permissions, owner and group: saving must not open
    // up a private file. A new one gets what the umask leaves of 0666.
    struct stat old {};
    if (::fstatat(folder, target_->name().c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)) {
        // Only root may give a file away; a user keeps at least the group when a member of it.
        if (::fchown(fd_, old.st_uid, old.st_gid) != 0 && errno == EPERM &&
            ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Not a member either: the new file is the user's own.
        }
        ::fchmod(fd_, old.st_mode & 07777);
    } else {
        ::fchmod(fd_, 0666 & ~process_umask());
    }
}

ReplacingFileSink::~ReplacingFileSink() { remove_temp(); }

void ReplacingFileSink::remove_temp() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlinkat(target_->folder(), temp_.c_str(), 0);
}

void ReplacingFileSink::write(std::string_view bytes) {
    if (error_ == 0 && fd_ >= 0) error_ = fd::write_all(fd_, bytes);
}

Result<void> ReplacingFileSink::commit() {
    if (!target_) return fail(refusal_);
    // Checked again: something else may have been put there since.
    if (auto replaceable = target_->check_replaceable(path_); !replaceable) {
        remove_temp();
        return replaceable;
    }
    // Flushed before the rename, so a crash cannot leave the target renamed but empty.
    if (error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
    if (error_ == 0) {
        const int folder = target_->folder();
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 || ::renameat(folder, temp_.c_str(), folder, target_->name().c_str()) != 0)
            error_ = errno;
        if (error_ == 0) {
            // Puts the rename itself on disk. The new file is in place either way,
            // so a folder that cannot be synced does not fail the save.
            ::fsync(folder);
            return {};
        }
        ::unlinkat(folder, temp_.c_str(), 0);
    }
    remove_temp();
    return system_failure(path_.string(), error_);
}

}  // namespace orlith_core
