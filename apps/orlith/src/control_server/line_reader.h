#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "control_server/line_check.h"
#include "control_server/memory_budget.h"

namespace orlith::control_server {

// Reads request lines from a connection: split at line feeds, a carriage
// return before the line feed dropped, blank lines skipped. A line longer than
// the limit is never held whole: past limit + 1 bytes the rest up to the next
// line feed is read and dropped, so an endless line costs no more memory.
// What a line being read holds is taken from a budget that all connections share.
class LineReader {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t READ_SIZE = 8192;

    enum class Kind {
        Line,        // a line within the limit, in `line`
        TooLarge,    // a line over the limit, dropped
        OverBudget,  // the line would pass the shared budget; the rest is not read
        TimedOut,    // the deadline passed before a line ended
        End,         // end of stream, a read error or a line that is not UTF-8
    };

    LineReader(int fd, std::size_t max_line, MemoryBudget& budget) : fd_(fd), max_line_(max_line), budget_(budget) {}
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader() { release(); }

    Kind next(std::string& line);
    // Reading past `deadline` gives TimedOut; none reads without one.
    void set_deadline(std::optional<Clock::time_point> deadline) noexcept { deadline_ = deadline; }

private:
    enum class Fill { Read, Ended, TimedOut };
    // Reads more bytes, waiting no longer than the deadline.
    Fill fill();
    // False when the piece would pass the shared budget.
    bool take(std::string_view piece);
    // The line just ended, or none when it was blank.
    std::optional<Kind> finish(bool line_feed, std::string& line);
    // Drops the line being read and gives its memory back.
    void release() noexcept;

    int fd_;
    std::size_t max_line_;
    MemoryBudget& budget_;
    std::optional<Clock::time_point> deadline_;
    std::array<char, READ_SIZE> buffer_;
    std::size_t pos_ = 0, end_ = 0;
    std::string current_;
    std::size_t held_ = 0;  // bytes of `current_` taken from the budget
    bool started_ = false;  // bytes of a line have come since the last line feed
    bool over_ = false;     // the current line passed limit + 1 bytes
    LineCheck check_;
};

}  // namespace orlith::control_server
