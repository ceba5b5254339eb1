#pragma once

#include <cstdint>
#include <filesystem>

#include "orlith_core/result.h"

namespace orlith_core {

// A regular file open for reading. Anything else a path can name (a pipe, a
// device, a socket, a folder) is refused before a byte is read, and naming a
// pipe cannot block the open.
class RegularFile {
public:
    // The open file, "<path>: <the system's error text>", or
    // "<path> is not a regular file.".
    static Result<RegularFile> open(const std::filesystem::path& path);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    int descriptor() const noexcept { return fd_; }
    // The size the file had when opened; it may still grow or shrink.
    std::uint64_t size() const noexcept { return size_; }

private:
    RegularFile(int fd, std::uint64_t size) noexcept : fd_(fd), size_(size) {}

    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace orlith_core
