#include "save_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "system_failure.h"

namespace orlith_core {
namespace {

// As many links as the kernel follows in one lookup.
constexpr int MAX_HOPS = 40;

// Whether the kernel's protected-symlinks rule follows `link`, an entry of `folder`.
bool may_follow(const struct stat& folder, const struct stat& link) {
    const bool shared_sticky = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared_sticky || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// The folder `path` lies in, looked up from the folder `from` when the path is relative.
int open_folder_of(int from, const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    return ::openat(from, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::string quoted(const std::filesystem::path& path) { return "`" + path.string() + "`"; }

}  // namespace

SaveTarget::SaveTarget(SaveTarget&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)), name_(std::move(other.name_)) {}

SaveTarget& SaveTarget::operator=(SaveTarget&& other) noexcept {
    if (this != &other) {
        if (folder_ >= 0) ::close(folder_);
        folder_ = std::exchange(other.folder_, -1);
        name_ = std::move(other.name_);
    }
    return *this;
}

SaveTarget::~SaveTarget() {
    if (folder_ >= 0) ::close(folder_);
}

Result<SaveTarget> SaveTarget::resolve(const std::filesystem::path& path) {
    // Each link is looked at once, through the folder already open: stat without
    // following, the rule, then read, so nothing is decided on one entry and done
    // to another. `at` spells the entry reached, for messages.
    std::filesystem::path at = path;
    std::filesystem::path link;  // the last link followed
    int folder_fd = open_folder_of(AT_FDCWD, at);
    int error = folder_fd < 0 ? errno : 0;
    SaveTarget here(folder_fd, at.filename().string());
    for (int hops = 0; hops <= MAX_HOPS; ++hops) {
        struct stat entry {};
        if (error == 0 && here.name_.empty()) error = EISDIR;
        if (error == 0 && ::fstatat(here.folder_, here.name_.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) error = errno;
        if (error == ENOENT && hops > 0)
            return fail(quoted(link) + " is a symbolic link to a file that does not exist; save elsewhere.");
        if (error == ENOENT && here.folder_ >= 0) return here;  // a new file
        if (error != 0) return system_failure(path.string(), error);
        if (!S_ISLNK(entry.st_mode)) return here;

        struct stat folder {};
        if (::fstat(here.folder_, &folder) != 0) return system_failure(path.string(), errno);
        if (!may_follow(folder, entry)) return fail(quoted(at) + " is a symbolic link owned by another user; save elsewhere.");
        char text[PATH_MAX];
        const ssize_t size = ::readlinkat(here.folder_, here.name_.c_str(), text, sizeof text);
        if (size < 0) return system_failure(path.string(), errno);
        if (static_cast<std::size_t>(size) == sizeof text) return system_failure(path.string(), ENAMETOOLONG);
        const std::filesystem::path next(std::string(text, static_cast<std::size_t>(size)));
        link = at;
        at = next.is_absolute() ? next : at.parent_path() / next;
        folder_fd = open_folder_of(here.folder_, next);
        error = folder_fd < 0 ? errno : 0;
        here = SaveTarget(folder_fd, next.filename().string());
    }
    return system_failure(path.string(), ELOOP);
}

}  // namespace orlith_core
