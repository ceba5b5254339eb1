#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace orlith_ui::gui {

// When the next frame is due. Any thread may ask for a frame; the host's loop
// sleeps until the earliest deadline and is woken by `wake` for earlier ones.
class Repaint {
public:
    using Clock = std::chrono::steady_clock;

    void request_after(Clock::duration delay);
    // Called by the host once its loop can be woken; called from any thread.
    void set_wake(std::function<void()> wake);
    // The earliest requested deadline, left in place.
    std::optional<Clock::time_point> deadline() const;
    // Drops the deadlines a frame starting at `now` satisfies.
    void frame_started(Clock::time_point now);

private:
    mutable std::mutex mutex_;
    std::optional<Clock::time_point> deadline_;
    std::function<void()> wake_;
};

// A copyable handle to the context's repaint requests, for other threads.
class RepaintHandle {
public:
    explicit RepaintHandle(std::shared_ptr<Repaint> repaint) : repaint_(std::move(repaint)) {}
    void request_repaint() const { repaint_->request_after({}); }
    void request_repaint_after(std::chrono::milliseconds delay) const { repaint_->request_after(delay); }

private:
    std::shared_ptr<Repaint> repaint_;
};

}  // namespace orlith_ui::gui
