#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/result.h"

namespace orlith::logging {

// Where accepted lines go besides standard error: held in memory until the log
// folder is known, then the log file, written directly line by line up to a
// byte limit. Not thread-safe; the logger guards it.
class Sink {
public:
    static constexpr std::uint64_t LIMIT = 16777216;  // 16 MiB
    static constexpr std::size_t MAX_PENDING = 512;

    explicit Sink(std::uint64_t limit = LIMIT) : limit_(limit) {}
    ~Sink();
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    // Takes one accepted line: to the file, to memory before there is one, or nowhere.
    void take(std::string_view line);
    // Appends to the open file, or ends the file with the limit notice.
    void append(std::string_view text);
    // Rotates the older runs' files and opens "orlith.log" in `folder`.
    orlith_core::Result<std::filesystem::path> attach_dir(const std::filesystem::path& folder);
    void no_file();

private:
    void close_file();

    std::vector<std::string> pending_;
    std::uint64_t dropped_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t limit_;
    int file_ = -1;
    bool closed_ = false;
};

}  // namespace orlith::logging
