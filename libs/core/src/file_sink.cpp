#include "orlith_core/file_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "orlith_core/fd_write.h"
#include "system_failure.h"

namespace orlith_core {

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
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    // A replaced file keeps its permissions: saving must not open up a private file.
    struct stat old {};
    if (::stat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 07777);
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
        if (error_ == 0) return {};
        ::unlink(temp_.c_str());
    }
    remove_temp();
    return system_failure(path_.string(), error_);
}

}  // namespace orlith_core
