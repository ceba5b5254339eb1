#include "system_events/events.h"

namespace orlith::system_events {

void Events::push(Event event) {
    std::optional<orlith_ui::gui::RepaintHandle> wake;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(event));
        wake = wake_;
    }
    if (wake) wake->request_repaint();
}

std::vector<Event> Events::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(queue_, {});
}

void Events::connect(const orlith_ui::gui::Context& ctx) {
    std::lock_guard lock(mutex_);
    wake_ = ctx.repaint_handle();
}

void poll(Events& events, orlith_ui::SheetApp& app, orlith_ui::gui::Context& ctx) {
    for (auto& event : events.take()) {
        if (const auto* open = std::get_if<OpenDocuments>(&event)) {
            app.open_from_outside(open->paths, open->refused);
        } else if (std::holds_alternative<Quit>(event)) {
            ctx.send_viewport_cmd(orlith_ui::gui::viewport::Close{});
        } else {
            ctx.send_viewport_cmd(orlith_ui::gui::viewport::Focus{});
        }
    }
}

}  // namespace orlith::system_events
