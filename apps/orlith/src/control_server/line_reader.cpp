#include "control_server/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace orlith::control_server {

bool LineReader::fill() {
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        pos_ = 0;
        end_ = static_cast<std::size_t>(got);
        return true;
    }
}

void LineReader::take(std::string_view piece) {
    started_ = true;
    check_.feed(piece);
    if (over_) return;
    // One byte past the limit is kept: a carriage return there may still be the line's ending.
    const std::size_t room = max_line_ + 1 - current_.size();
    if (piece.size() > room) {
        over_ = true;
        current_ = std::string();  // the line is refused whole: its memory goes back now
        return;
    }
    if (current_.size() + piece.size() > current_.capacity())
        current_.reserve(std::min(max_line_ + 1, std::max(current_.capacity() * 2, current_.size() + piece.size())));
    current_.append(piece);
}

std::optional<LineReader::Kind> LineReader::finish(bool line_feed, std::string& line) {
    const bool valid = check_.valid(), blank = check_.blank(), over = over_;
    check_ = LineCheck();
    started_ = over_ = false;
    std::string text = std::exchange(current_, std::string());
    if (!valid) return Kind::End;
    if (blank) return std::nullopt;
    if (line_feed && text.ends_with('\r')) text.pop_back();
    if (over || text.size() > max_line_) return Kind::TooLarge;
    line = std::move(text);
    return Kind::Line;
}

LineReader::Kind LineReader::next(std::string& line) {
    for (;;) {
        if (pos_ == end_ && !fill()) {
            if (!started_) return Kind::End;
            // The last line may end without a line feed.
            return finish(false, line).value_or(Kind::End);
        }
        const char* start = buffer_.data() + pos_;
        const auto* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
        const std::size_t length = feed != nullptr ? std::size_t(feed - start) : end_ - pos_;
        take(std::string_view(start, length));
        pos_ += length;
        if (feed == nullptr) continue;
        ++pos_;
        if (const auto kind = finish(true, line)) return *kind;
    }
}

}  // namespace orlith::control_server
