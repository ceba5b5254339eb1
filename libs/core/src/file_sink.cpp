#include "orlith_core/file_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "orlith_core/fd_write.h"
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

}  // namespace

void DescriptorSink::write(std::string_view bytes) {
    if (error_ == 0) error_ = fd::write_all(fd_, bytes);
}

Result<void> DescriptorSink::status() const {
    if (error_ != 0) return system_failure(name_, error_);
    return {};
}

ReplacingFileSink::ReplacingFileSink(std::filesystem::path path) : path_(std::move(path)) {
    temp_ = path_;
    temp_ += ".vqtmp";
    // A leftover temporary is removed, and the new one is created afresh without
    // following links, so one planted as a link cannot redirect the save.
    ::unlink(temp_.c_str());
    // A replaced file keeps its permissions: saving must not open up a private file.
    struct stat old {};
    const bool replaces = ::stat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t mode = replaces ? old.st_mode & 07777 : 0666;
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    // The umask narrowed the mode given to open; the old file's bits are restored exactly.
    if (replaces) ::fchmod(fd_, mode);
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
        if (::close(fd) != 0 || ::rename(temp_.c_str(), path_.c_str()) != 0) error_ = errno;
        if (error_ == 0) {
            sync_folder_of(path_);
            return {};
        }
        ::unlink(temp_.c_str());
    }
    remove_temp();
    return system_failure(path_.string(), error_);
}

}  // namespace orlith_core
