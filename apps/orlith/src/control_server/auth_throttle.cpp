#include "control_server/auth_throttle.h"

namespace orlith::control_server {

AuthThrottle::Clock::duration AuthThrottle::wait_at(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    while (!wrong_.empty() && now - wrong_.front() >= window_) wrong_.pop_front();
    return wrong_.size() >= limit_ ? pause_ : Clock::duration::zero();
}

void AuthThrottle::wrong_at(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    wrong_.push_back(now);
    if (wrong_.size() > limit_) wrong_.pop_front();
}

}  // namespace orlith::control_server
