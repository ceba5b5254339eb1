#include "orlith_core/file_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "orlith_core/fd_write.h"
#include "orlith_core/utf8.h"
#include "system_failure.h"

namespace orlith_core {
namespace {

// Puts the rename itself on disk. The new file is in place either way, so a
// folder that cannot be synced does not fail the save.
void sync_folder_of(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file a save to `path` replaces: through any symbolic links, so the link
// stays and its target gets the new content. A link whose target is missing
// creates it; a loop leaves `path` itself, where the save then fails.
std::filesystem::path link_target_of(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error))) return at;
        std::filesystem::path next = std::filesystem::read_symlink(at, error);
        if (error) return at;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return path;
}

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

// The mkstemp pattern beside `target`. A target name near the folder's name limit
// is shortened, at a character boundary, so the temporary still fits it.
std::string temp_pattern_for(const std::filesystem::path& target) {
    const std::string name = target.filename().string();
    std::string_view kept = name;
    if (kept.size() + TEMP_SUFFIX.size() > NAME_MAX) {
        kept = kept.substr(0, NAME_MAX - TEMP_SUFFIX.size());
        kept.remove_suffix(utf8::incomplete_tail(kept));
    }
    return (target.parent_path() / kept).string() + std::string(TEMP_SUFFIX);
}

}  // namespace

void DescriptorSink::write(std::string_view bytes) {
    if (error_ == 0) error_ = fd::write_all(fd_, bytes);
}

Result<void> DescriptorSink::status() const {
    if (error_ != 0) return system_failure(name_, error_);
    return {};
}

ReplacingFileSink::ReplacingFileSink(std::filesystem::path path)
    : path_(std::move(path)), target_(link_target_of(path_)) {
    // A fresh name beside the target, created exclusively: nothing already there
    // is removed, and a link planted under a guessable name cannot redirect the save.
    std::string pattern = temp_pattern_for(target_);
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    temp_ = pattern;
    // A replaced file keeps its permissions, owner and group: saving must not open
    // up a private file. A new one gets what the umask leaves of 0666.
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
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
    ::unlink(temp_.c_str());
}

void ReplacingFileSink::write(std::string_view bytes) {
    if (error_ == 0) error_ = fd::write_all(fd_, bytes);
}

Result<void> ReplacingFileSink::commit() {
    // Flushed before the rename, so a crash cannot leave the target renamed but empty.
    if (error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
    if (error_ == 0) {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 || ::rename(temp_.c_str(), target_.c_str()) != 0) error_ = errno;
        if (error_ == 0) {
            sync_folder_of(target_);
            return {};
        }
        ::unlink(temp_.c_str());
    }
    remove_temp();
    return system_failure(path_.string(), error_);
}

}  // namespace orlith_core
