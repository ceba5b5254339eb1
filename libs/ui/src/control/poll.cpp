#include "orlith_ui/control/poll.h"

#include <chrono>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "orlith_engine/reply.h"
#include "orlith_engine/request_line.h"
#include "orlith_ui/control/handle.h"
#include "orlith_ui/now_ms.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::control {

namespace {

// A request held this long while a formula runs is answered without being run, well
// within an agent's patience; a slice of a few frames is waited for.
constexpr std::chrono::milliseconds HELD_ANSWER{500};

void answer_request(SheetApp& app, gui::Context& ctx, ControlRequest& request) {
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

bool asks_calculation_stop(const ControlRequest& request) {
    constexpr std::string_view STOP = "formulas.stopCalculation";
    if (request.method == STOP) return true;
    if (request.method != "command" && request.method != "engine.execute" && request.method != "ui.menu.invoke")
        return false;
    if (!request.params.is_object()) return false;
    const auto id = request.params.find("command");
    return id != request.params.end() && *id == std::string(STOP);
}

}  // namespace

void poll(SheetApp& app, gui::Context& ctx) {
    // A request's own command may hold the frame, which takes the requests meanwhile.
    if (!app.control || std::exchange(app.polling_control, true)) return;
    for (;;) {
        if (!app.held_requests.empty()) {
            ControlRequest request = std::move(app.held_requests.front().request);
            app.held_requests.pop_front();
            answer_request(app, ctx, request);
            continue;
        }
        auto next = app.control->try_recv();
        if (!next) break;
        answer_request(app, ctx, next.value());
    }
    app.polling_control = false;
    // Synthetic input waits for the next frame: make it come at once.
    if (!app.pending_input.empty()) ctx.request_repaint();
}

void hold_requests(SheetApp& app, const std::function<void()>& stop) {
    if (!app.control) return;
    const auto now = std::chrono::steady_clock::now();
    for (auto next = app.control->try_recv(); next; next = app.control->try_recv()) {
        if (asks_calculation_stop(next.value())) stop();
        app.held_requests.push_back({std::move(next.value()), now});
    }
    while (!app.held_requests.empty() && now - app.held_requests.front().since >= HELD_ANSWER &&
           !asks_calculation_stop(app.held_requests.front().request)) {
        auto reply = orlith_engine::err(
            "The workbook is calculating a formula and the request was not run: ask again once it ends, or stop "
            "the calculation (formulas.stopCalculation).");
        reply["calculating"] = true;
        (void)app.held_requests.front().request.reply.send(std::move(reply));
        app.held_requests.pop_front();
    }
}

void issue_screenshots(SheetApp& app, gui::Context& ctx) { app.shots.issue_screenshots(ctx, now_ms()); }

void collect_screenshots(SheetApp& app, gui::Context& ctx) { app.shots.collect_screenshots(ctx, now_ms()); }

}  // namespace orlith_ui::control
