#pragma once

#include <chrono>
#include <cstddef>

namespace orlith::control_server {

// Failed logins allowed across every connection: a token bucket that holds
// `burst` and gains one each `interval`. Time is passed in, so tests need not wait.
class LoginBudget {
public:
    using Clock = std::chrono::steady_clock;

    LoginBudget(std::size_t burst, Clock::duration interval) noexcept
        : burst_(burst), interval_(interval), left_(burst) {}

    // Whether a login may be judged at `now`.
    bool allows(Clock::time_point now) noexcept {
        refill(now);
        return left_ > 0;
    }
    // A login judged wrong spends one.
    void spend() noexcept {
        if (left_ > 0) --left_;
    }
    // When the next one comes back, while the bucket is not full.
    Clock::time_point next_gain() const noexcept { return since_ + interval_; }

private:
    void refill(Clock::time_point now) noexcept {
        if (left_ >= burst_ || interval_.count() <= 0) {
            left_ = burst_;
            since_ = now;
            return;
        }
        const auto gained = std::size_t((now - since_) / interval_);
        left_ = gained >= burst_ - left_ ? burst_ : left_ + gained;
        since_ += gained * interval_;
    }

    std::size_t burst_;
    Clock::duration interval_;
    std::size_t left_;
    Clock::time_point since_;  // when the bucket last gained one, or was last full
};

}  // namespace orlith::control_server
