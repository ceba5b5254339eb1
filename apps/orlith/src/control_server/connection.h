#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <utility>

#include "control_server/auth_throttle.h"
#include "control_server/limits.h"
#include "control_server/socket.h"
#include "orlith_core/channel.h"
#include "orlith_ui/control/control_request.h"
#include "orlith_ui/gui/repaint.h"

namespace orlith::control_server {

// What every connection of one server shares; it lives as long as any of them.
struct ServerState {
    ServerState(orlith_ui::gui::RepaintHandle repaint, std::string token, Limits limits)
        : repaint(std::move(repaint)),
          token(std::move(token)),
          limits(limits),
          throttle(limits.wrong_tokens, limits.wrong_token_window, limits.throttled_wait) {}

    const orlith_ui::gui::RepaintHandle repaint;
    const std::string token;
    const Limits limits;
    AuthThrottle throttle;
    std::atomic<std::size_t> open{0};  // connections being served
};

// Serves one connection until it ends: its first line, of at most
// `limits.max_auth_line` bytes, must authenticate it by `auth_deadline`; then
// each request line goes to the interface thread and its answer comes back,
// one at a time, in order. A reply not written within `limits.send_wait`
// ends the connection.
void serve(Socket connection, orlith_core::Sender<orlith_ui::control::ControlRequest> requests, ServerState& server,
           std::chrono::steady_clock::time_point auth_deadline);

}  // namespace orlith::control_server
