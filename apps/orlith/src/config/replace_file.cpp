#include "config/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "orlith_core/fd_write.h"

namespace orlith {

bool replace_file(const std::filesystem::path& path, std::string_view bytes) {
    // One name per process: two running instances never write the same file.
    std::filesystem::path temporary = path;
    temporary += "." + std::to_string(getpid()) + ".tmp";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0) return false;
    const bool written = orlith_core::fd::write_all(file, bytes) && ::fsync(file) == 0;
    const bool closed = ::close(file) == 0;
    if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace orlith
