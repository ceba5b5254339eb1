#include "orlith_ui/control/poll.h"

#include <exception>
#include <utility>
#include <variant>

#include "orlith_engine/request_line.h"
#include "orlith_ui/control/handle.h"
#include "orlith_ui/now_ms.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::control {

void poll(SheetApp& app, gui::Context& ctx) {
    auto inbox = std::exchange(app.control, std::nullopt);
    if (!inbox) return;
    for (auto next = inbox->try_recv(); next; next = inbox->try_recv()) {
        ControlRequest& request = next.value();
        Outcome outcome = nlohmann::json();
        try {
            outcome = handle(app, ctx, request.method, request.params);
        } catch (const std::exception& error) {
            // A request that fails where no command catches it is answered, never the end of the window.
            outcome = orlith_engine::request_failure(error);
        }
        if (auto* reply = std::get_if<nlohmann::json>(&outcome)) {
            (void)request.reply.send(std::move(*reply));  // the client may have gone
        } else {
            app.shots.register_shot(std::move(std::get<DeferredShot>(outcome).path), std::move(request.reply), now_ms());
        }
    }
    app.control = std::move(inbox);
    // Synthetic input waits for the next frame: make it come at once.
    if (!app.pending_input.empty()) ctx.request_repaint();
}

void issue_screenshots(SheetApp& app, gui::Context& ctx) { app.shots.issue_screenshots(ctx, now_ms()); }

void collect_screenshots(SheetApp& app, gui::Context& ctx) { app.shots.collect_screenshots(ctx, now_ms()); }

}  // namespace orlith_ui::control
