/*
 * Reads regular files whole into memory and looks up environment variables, for callers that hold
 * a FontFiles reference. A read opens the path, checks type and size on the open descriptor, then
 * fills a buffer of that size. Failures to open, check or read give an empty optional, never
 * partial bytes.
 */
#include "orlith_core/font_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace orlith_core::fonts {
namespace {

// Files are read whole up to this size; a larger one counts as unreadable.
constexpr off_t MAX_FILE_BYTES = off_t{1} << 31;

// Closes its descriptor on each return path; copying is deleted because two owners would close the
// same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) noexcept : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const noexcept { return fd_; }

private:
    int fd_;
};

class SystemFontFiles final : public FontFiles {
public:
    std::optional<std::vector<std::byte>> read(const std::string& path) const override {
        const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat info {};
        if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
            info.st_size > MAX_FILE_BYTES) {
            return std::nullopt;
        }
        std::vector<std::byte> bytes(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        // One read may return fewer bytes than asked for, so loop until full. An empty file skips
        // the loop and gives an empty vector, not nullopt.
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return std::nullopt;  // an error, or the file shrank under us
            done += static_cast<std::size_t>(got);
        }
        return bytes;
    }

    std::optional<std::string> env(const char* name) const override {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    }
};

}  // namespace

const FontFiles& system_font_files() noexcept {
    static const SystemFontFiles files;
    return files;
}

}  // namespace orlith_core::fonts
