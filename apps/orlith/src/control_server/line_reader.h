#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "control_server/line_check.h"

namespace orlith::control_server {

// Reads request lines from a connection: split at line feeds, a carriage
// return before the line feed dropped, blank lines skipped. A line longer than
// the limit is never held whole: past limit + 1 bytes it is refused, and
// either the rest up to the next line feed is read and dropped, so an endless
// line costs no more memory, or reading stops there.
class LineReader {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t READ_SIZE = 8192;

    enum class Kind {
        Line,      // a line within the limit, in `line`
        TooLarge,  // a line over the limit, dropped
        TimedOut,  // the deadline passed before a line ended
        End,       // end of stream, a read error or a line that is not UTF-8
    };
    // What becomes of the rest of a line over the limit.
    enum class Overlong {
        Skip,  // read and dropped up to its line feed; the next line follows
        Stop,  // left unread: TooLarge comes as soon as the limit is passed
    };

    LineReader(int fd, std::size_t max_line, Overlong overlong) : fd_(fd), max_line_(max_line), overlong_(overlong) {}
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    Kind next(std::string& line);
    // Applies from the next line on.
    void set_limit(std::size_t max_line, Overlong overlong) noexcept {
        max_line_ = max_line;
        overlong_ = overlong;
    }
    // Waiting for bytes past `deadline` gives TimedOut (bytes already there are
    // still read); none waits without end.
    void set_deadline(std::optional<Clock::time_point> deadline) noexcept { deadline_ = deadline; }

private:
    enum class Fill { Read, Ended, TimedOut };
    // Reads more bytes, waiting no longer than the deadline.
    Fill fill();
    void take(std::string_view piece);
    // Whether the line being read is already known to be over the limit.
    bool known_too_large() const noexcept;
    // The line just ended, or none when it was blank.
    std::optional<Kind> finish(bool line_feed, std::string& line);
    // Forgets the line being read and gives its memory back.
    void reset() noexcept;

    int fd_;
    std::size_t max_line_;
    Overlong overlong_;
    std::optional<Clock::time_point> deadline_;
    std::array<char, READ_SIZE> buffer_;
    std::size_t pos_ = 0, end_ = 0;
    std::string current_;
    bool started_ = false;  // bytes of a line have come since the last line feed
    bool over_ = false;     // the current line passed limit + 1 bytes
    LineCheck check_;
};

}  // namespace orlith::control_server
