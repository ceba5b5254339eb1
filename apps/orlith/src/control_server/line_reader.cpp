#include "control_server/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

namespace orlith::control_server {

LineReader::Fill LineReader::fill() {
    for (;;) {
        if (deadline_) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline_ - Clock::now()).count();
            pollfd readable{.fd = fd_, .events = POLLIN, .revents = 0};
            const int ready = ::poll(&readable, 1, int(std::clamp<long long>(left, 0, INT_MAX)));
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) return Fill::TimedOut;
        }
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return Fill::Ended;
        pos_ = 0;
        end_ = static_cast<std::size_t>(got);
        return Fill::Read;
    }
}

void LineReader::reset() noexcept {
    current_ = std::string();
    check_ = LineCheck();
    started_ = over_ = false;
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
    const std::size_t needed = current_.size() + piece.size();
    if (needed > current_.capacity())
        current_.reserve(std::min(max_line_ + 1, std::max(current_.capacity() * 2, needed)));
    current_.append(piece);
}

bool LineReader::known_too_large() const noexcept {
    return over_ || (current_.size() > max_line_ && !current_.ends_with('\r'));
}

std::optional<LineReader::Kind> LineReader::finish(bool line_feed, std::string& line) {
    const bool valid = check_.valid(), blank = check_.blank(), over = over_;
    std::string text = std::exchange(current_, std::string());
    reset();
    if (!valid) return Kind::End;
    if (blank) return std::nullopt;
    if (line_feed && text.ends_with('\r')) text.pop_back();
    if (over || text.size() > max_line_) return Kind::TooLarge;
    line = std::move(text);
    return Kind::Line;
}

LineReader::Kind LineReader::next(std::string& line) {
    for (;;) {
        if (pos_ == end_) {
            const Fill filled = fill();
            if (filled == Fill::TimedOut) return Kind::TimedOut;
            if (filled == Fill::Ended) {
                if (!started_) return Kind::End;
                // The last line may end without a line feed.
                return finish(false, line).value_or(Kind::End);
            }
        }
        const char* start = buffer_.data() + pos_;
        const auto* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
        const std::size_t length = feed != nullptr ? std::size_t(feed - start) : end_ - pos_;
        take(std::string_view(start, length));
        pos_ += length;
        if (overlong_ == Overlong::Stop && known_too_large()) {
            reset();
            return Kind::TooLarge;
        }
        if (feed == nullptr) continue;
        ++pos_;
        if (const auto kind = finish(true, line)) return *kind;
    }
}

}  // namespace orlith::control_server
