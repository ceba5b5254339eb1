#include "orlith_core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "system_failure.h"

namespace orlith_core {

Result<RegularFile> RegularFile::open(const std::filesystem::path& path) {
    // Non-blocking, so that a pipe with no writer is refused below instead of
    // waiting for one; the flag changes nothing for a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return system_failure(path.string(), errno);
    RegularFile file(fd, 0);
    struct stat info {};
    if (::fstat(fd, &info) != 0) return system_failure(path.string(), errno);
    if (!S_ISREG(info.st_mode)) return fail(path.string() + " is not a regular file.");
    file.size_ = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return file;
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    RegularFile taken(std::move(other));
    std::swap(fd_, taken.fd_);
    std::swap(size_, taken.size_);
    return *this;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace orlith_core
