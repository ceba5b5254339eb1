#include "orlith_ui/gui/repaint.h"

namespace orlith_ui::gui {

void Repaint::request_after(Clock::duration delay) {
    std::function<void()> wake;
    {
        const std::lock_guard lock(mutex_);
        const auto when = Clock::now() + delay;
        if (deadline_ && *deadline_ <= when) return;
        deadline_ = when;
        wake = wake_;
    }
    if (wake) wake();
}

void Repaint::set_wake(std::function<void()> wake) {
    const std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

std::optional<Repaint::Clock::time_point> Repaint::deadline() const {
    const std::lock_guard lock(mutex_);
    return deadline_;
}

void Repaint::frame_started(Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    if (deadline_ && *deadline_ <= now) deadline_.reset();
}

}  // namespace orlith_ui::gui
