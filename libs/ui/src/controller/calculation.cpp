#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>
#include <variant>

#include "orlith_ui/control/poll.h"
#include "orlith_ui/sheet_app.h"
#include "escape_owner.h"

namespace orlith_ui {

namespace {

// The recalculation a frame does, which leaves the frame time to draw and answer.
constexpr std::chrono::milliseconds CALC_SLICE{50};
// How long the held window waits for an event before it looks at the channel again.
constexpr std::chrono::milliseconds HELD_LOOK{100};

bool escape_press(const gui::Event& e) {
    const auto* key = std::get_if<gui::event::KeyEvent>(&e);
    return key != nullptr && key->pressed && key->key == gui::Key::Escape;
}

}  // namespace

void SheetApp::calculation_step(gui::Context& ctx) {
    if (session.calculating() == nullptr) return;
    session.continue_calculation(CALC_SLICE);
    // The next slice, or the status bar's last word on it.
    ctx.request_repaint();
}

void SheetApp::stop_calculation_on_escape(gui::FrameInput& input) {
    if (session.calculating() == nullptr) return;
    if (std::none_of(input.events.begin(), input.events.end(), escape_press)) return;
    // The press stops the calculation and nothing else: no widget sees it.
    input.consume_presses({gui::Key::Escape});
    (void)run("formulas.stopCalculation", nlohmann::json::object());
}

// The work alone touches the documents until it ends: meanwhile this thread only
// waits for the window's events, shows the kept frame and holds the channel's requests.
void SheetApp::hold_while(gui::Context& ctx, const std::function<void()>& work, const std::function<void()>& stop) {
    if (!ctx.keep_window) {
        work();
        return;
    }
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    const auto repaint = ctx.repaint_handle();
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done.store(true, std::memory_order_release);
        repaint.request_repaint();  // wakes the wait below
    });
    {
        // A failure of this thread's own still waits for the work, which holds the documents.
        struct Joined {
            std::thread& thread;
            ~Joined() { thread.join(); }
        } joined{worker};
        // Escape goes to what the held frame shows open, as it would have in that frame.
        const auto take = [&](const gui::Event& e) {
            if (!escape_press(e) || open_element_takes_escape(*this)) return false;
            stop();
            return true;
        };
        while (!done.load(std::memory_order_acquire)) {
            ctx.keep_window(HELD_LOOK, take);
            control::hold_requests(*this, stop);
        }
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace orlith_ui
