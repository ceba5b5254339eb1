#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace orlith_test {

// What a path can name besides a regular file, for tests that a writer leaves it alone.
struct SpecialFile {
    const char* kind;
    bool needs_root;  // mknod of a device does
    bool (*make)(const std::filesystem::path& path);
};

inline bool make_socket(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);  // the socket file stays
    return bound;
}

// A pipe, a character device like /dev/null, a socket and a folder.
inline std::vector<SpecialFile> special_files() {
    return {
        {"pipe", false, [](const std::filesystem::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        {"device", true,
         [](const std::filesystem::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0; }},
        {"socket", false, make_socket},
        {"folder", false, [](const std::filesystem::path& p) { return std::filesystem::create_directory(p); }},
    };
}

// What shows that a node is the one it was: the same inode, kind, mode and device.
struct NodeIdentity {
    ino_t inode = 0;
    mode_t mode = 0;
    dev_t device = 0;
    bool operator==(const NodeIdentity&) const = default;
};

inline NodeIdentity identity_of(const std::filesystem::path& path) {
    struct stat seen {};
    if (::stat(path.c_str(), &seen) != 0) return {};
    return {seen.st_ino, seen.st_mode, seen.st_rdev};
}

// nobody's ids: the other account of tests that act as a second user.
inline constexpr uid_t OTHER_USER = 65534;

// Makes the link as `uid`, the way another account on the machine would plant it;
// only root can.
inline bool symlink_as(uid_t uid, const std::filesystem::path& target, const std::filesystem::path& link) {
    const pid_t child = ::fork();
    if (child == 0) {
        const bool made = ::setresgid(uid, uid, uid) == 0 && ::setresuid(uid, uid, uid) == 0 &&
                          ::symlink(target.c_str(), link.c_str()) == 0;
        ::_exit(made ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace orlith_test
