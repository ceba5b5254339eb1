#include "save_target.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "system_failure.h"

namespace orlith_core {
namespace {

// As many links as the kernel follows in one lookup.
constexpr int MAX_HOPS = 40;

// Whether the kernel's protected-symlinks and protected-regular rules let a save use
// `entry` of `folder`: in a world-writable sticky folder (the shared temporary folder)
// only what this user or the folder's owner made, since anyone else could have put it
// there. Kept whatever the kernel is set to, so root saves no differently.
bool may_use(const struct stat& folder, const struct stat& entry) {
    const bool shared_sticky = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared_sticky || entry.st_uid == ::geteuid() || entry.st_uid == folder.st_uid;
}

// The account's name, or its number when it has none.
std::string user_name(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
    return std::to_string(uid);
}

int open_folder(int from, const char* name) {
    return ::openat(from, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The names to walk, the first one last; "" and "." name the folder reached.
std::vector<std::string> names_of(const std::filesystem::path& path) {
    std::vector<std::string> names;
    for (const auto& part : path.relative_path()) names.push_back(part.string());
    if (names.empty() || names.back().empty()) names.push_back(".");
    std::erase_if(names, [](const std::string& name) { return name.empty(); });
    return {names.rbegin(), names.rend()};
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

Result<void> SaveTarget::check_replaceable(const std::filesystem::path& path) const {
    struct stat entry {};
    if (::fstatat(folder_, name_.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Result<void>{} : system_failure(path.string(), errno);
    // A rename over a pipe, a device or a socket would put a plain file in its place.
    if (!S_ISREG(entry.st_mode)) return fail(quoted(path) + " is not a regular file.");
    // Another's file in the shared folder: replaced, it would keep that owner and
    // hand them what was saved.
    struct stat folder {};
    if (::fstat(folder_, &folder) != 0) return system_failure(path.string(), errno);
    if (!may_use(folder, entry))
        return fail(quoted(path) + " belongs to another user (" + user_name(entry.st_uid) + "); save elsewhere.");
    return {};
}

Result<SaveTarget> SaveTarget::resolve(const std::filesystem::path& path) {
    // One name at a time through the folder already open, every link on the way
    // checked against the rule, so nothing is decided on one entry and done to
    // another. `at` spells the folder reached, for messages.
    std::filesystem::path at = path.is_absolute() ? path.root_path() : std::filesystem::path();
    std::vector<std::string> names = names_of(path);
    std::optional<std::filesystem::path> last_link;  // the link that gave the final name
    const int start = ::open(path.is_absolute() ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (start < 0) return system_failure(path.string(), errno);
    SaveTarget here(start, "");
    int hops = 0;
    while (!names.empty()) {
        here.name_ = std::move(names.back());
        names.pop_back();
        const bool last = names.empty();
        struct stat entry {};
        if (::fstatat(here.folder_, here.name_.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && last_link)
                return fail(quoted(*last_link) + " is a symbolic link to a file that does not exist; save elsewhere.");
            if (errno == ENOENT && last) return here;  // a new file
            return system_failure(path.string(), errno);
        }
        if (S_ISLNK(entry.st_mode)) {
            if (++hops > MAX_HOPS) return system_failure(path.string(), ELOOP);
            struct stat folder {};
            if (::fstat(here.folder_, &folder) != 0) return system_failure(path.string(), errno);
            if (!may_use(folder, entry))
                return fail(quoted(at / here.name_) + " is a symbolic link owned by another user; save elsewhere.");
            char text[PATH_MAX];
            const ssize_t size = ::readlinkat(here.folder_, here.name_.c_str(), text, sizeof text);
            if (size < 0) return system_failure(path.string(), errno);
            if (static_cast<std::size_t>(size) == sizeof text) return system_failure(path.string(), ENAMETOOLONG);
            const std::filesystem::path next(std::string(text, static_cast<std::size_t>(size)));
            if (last) last_link = at / here.name_;
            if (next.is_absolute()) {
                const int root = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (root < 0) return system_failure(path.string(), errno);
                here = SaveTarget(root, "");
                at = next.root_path();
            }
            const auto more = names_of(next);
            names.insert(names.end(), more.begin(), more.end());
            continue;
        }
        if (last) {
            if (auto replaceable = here.check_replaceable(path); !replaceable) return fail(replaceable.error());
            return here;
        }
        const int inner = open_folder(here.folder_, here.name_.c_str());
        if (inner < 0) return system_failure(path.string(), errno);
        at /= here.name_;
        here = SaveTarget(inner, "");
    }
    return system_failure(path.string(), ELOOP);  // not reached: the final name returns
}

}  // namespace orlith_core
