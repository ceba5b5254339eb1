#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>

namespace orlith::control_server {

// Slows down guessing: once `limit` wrong tokens came, from any connections,
// within `window`, every attempt waits `pause` before its token is checked,
// the right one too, so that no early answer tells a guess apart.
class AuthThrottle {
public:
    using Clock = std::chrono::steady_clock;

    AuthThrottle(std::size_t limit, Clock::duration window, Clock::duration pause) noexcept
        : limit_(limit), window_(window), pause_(pause) {}

    // How long an attempt made at `now` waits.
    Clock::duration wait_at(Clock::time_point now);
    // A wrong token, checked at `now`.
    void wrong_at(Clock::time_point now);

private:
    const std::size_t limit_;
    const Clock::duration window_, pause_;
    std::mutex mutex_;
    std::deque<Clock::time_point> wrong_;  // the latest wrong tokens, at most `limit_`, oldest first
};

}  // namespace orlith::control_server
