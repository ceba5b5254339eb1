#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "control_server/line_check.h"

namespace orlith::control_server {

// Reads request lines from a connection: split at line feeds, a carriage
// return before the line feed dropped, blank lines skipped. A line longer than
// the limit is never held whole: past limit + 1 bytes the rest up to the next
// line feed is read and dropped, so an endless line costs no more memory.
class LineReader {
public:
    static constexpr std::size_t READ_SIZE = 8192;

    enum class Kind {
        Line,      // a line within the limit, in `line`
        TooLarge,  // a line over the limit, dropped
        End,       // end of stream, a read error or a line that is not UTF-8
    };

    LineReader(int fd, std::size_t max_line) : fd_(fd), max_line_(max_line) {}

    Kind next(std::string& line);

private:
    // Reads more bytes; false at the end of the stream or on an error.
    bool fill();
    void take(std::string_view piece);
    // The line just ended, or none when it was blank.
    std::optional<Kind> finish(bool line_feed, std::string& line);

    int fd_;
    std::size_t max_line_;
    std::array<char, READ_SIZE> buffer_;
    std::size_t pos_ = 0, end_ = 0;
    std::string current_;
    bool started_ = false;  // bytes of a line have come since the last line feed
    bool over_ = false;     // the current line passed limit + 1 bytes
    LineCheck check_;
};

}  // namespace orlith::control_server
