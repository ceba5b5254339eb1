/*
 * Keeps log lines in memory until attach_dir() opens a file, then replays them and writes later
 * ones directly. Two members hold the state: file_ says whether a file is open, and closed_ says
 * that no more lines are wanted. Reaching the limit, a failed write, a failed attach or no_file()
 * sets closed_, after which take() discards lines.
 */
#include "logging/sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

#include "orlith_core/fd_write.h"

namespace orlith::logging {
namespace {

namespace fs = std::filesystem;

// Renames `from` over `to`; a missing `from` is no failure. Returns errno or 0.
int rotate(const fs::path& from, const fs::path& to) {
    if (std::rename(from.c_str(), to.c_str()) == 0 || errno == ENOENT) return 0;
    return errno;
}

orlith_core::Failure failure(const fs::path& folder, int error) {
    return orlith_core::fail(folder.string() + ": " + std::strerror(error));
}

}  // namespace

Sink::~Sink() { close_file(); }

void Sink::close_file() {
    if (file_ >= 0) ::close(file_);
    file_ = -1;
}

void Sink::take(std::string_view line) {
    if (file_ >= 0) {
        append(line);
    } else if (!closed_) {
        // The earliest lines are kept and later ones only counted, for the notice attach_dir()
        // writes.
        if (pending_.size() < MAX_PENDING)
            pending_.emplace_back(line);
        else if (dropped_ < std::numeric_limits<std::uint64_t>::max())
            ++dropped_;
    }
}

void Sink::append(std::string_view text) {
    if (closed_ || file_ < 0) return;
    std::string notice;
    // The minimum keeps the subtraction from wrapping. With a limit of 100 and 90 written, 10
    // bytes still fit; 11 bytes are replaced by the notice, which itself may run past the limit.
    if (text.size() > limit_ - std::min(written_, limit_)) {
        closed_ = true;
        notice = "log file reached " + std::to_string(limit_) + " bytes; later records go to standard error only\n";
        text = notice;
    } else {
        written_ += text.size();
    }
    if (orlith_core::fd::write_all(file_, text) != 0) {
        close_file();
        // Otherwise take() would find no file and start filling memory again.
        closed_ = true;
    }
}

orlith_core::Result<fs::path> Sink::attach_dir(const fs::path& folder) {
    auto fail_with = [&](int error) -> orlith_core::Result<fs::path> {
        pending_.clear();
        dropped_ = 0;
        closed_ = true;
        return failure(folder, error);
    };
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail_with(ec.value());
    const fs::path current = folder / "orlith.log";
    // The older file must move first, or the second rename would overwrite it. Up to two earlier
    // runs are kept.
    if (const int error = rotate(folder / "orlith.1.log", folder / "orlith.2.log")) return fail_with(error);
    if (const int error = rotate(current, folder / "orlith.1.log")) return fail_with(error);
    const int file = ::open(current.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0) return fail_with(errno);

    close_file();
    file_ = file;
    written_ = 0;
    closed_ = false;
    std::vector<std::string> lines = std::move(pending_);
    pending_.clear();
    // The new file's state must be set before this, since append() returns at once without an open
    // file. Replayed lines count towards the limit too.
    for (const std::string& line : lines) append(line);
    if (dropped_ != 0) {
        append(std::to_string(dropped_) + " earlier log lines were dropped before the log file was opened\n");
        dropped_ = 0;
    }
    return current;
}

void Sink::no_file() {
    pending_.clear();
    dropped_ = 0;
    closed_ = true;
}

}  // namespace orlith::logging
