#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "control_server/limits.h"
#include "control_server/line_reader.h"
#include "control_server/socket.h"
#include "orlith_core/channel.h"
#include "orlith_ui/control/control_request.h"
#include "orlith_ui/gui/repaint.h"

namespace orlith::control_server {

// What every connection of one server shares; it lives as long as any of them.
struct ServerState {
    ServerState(orlith_ui::gui::RepaintHandle repaint, std::string token, Limits limits)
        : repaint(std::move(repaint)), token(std::move(token)), limits(limits) {}

    const orlith_ui::gui::RepaintHandle repaint;
    const std::string token;
    const Limits limits;
    std::atomic<std::size_t> open{0};  // authenticated connections being served
};

// One of the places of authenticated connections, given back when dropped,
// however its connection ends.
class Slot {
public:
    explicit Slot(std::shared_ptr<ServerState> server) noexcept : server_(std::move(server)) { server_->open += 1; }
    Slot(Slot&& other) noexcept = default;
    Slot& operator=(Slot&&) = delete;
    ~Slot() {
        if (server_) server_->open -= 1;
    }

private:
    std::shared_ptr<ServerState> server_;
};

// A connection that has just authenticated: its reader holds whatever came
// after the "auth" line, and `reply_line` answers that line.
struct Admitted {
    Socket socket;
    std::unique_ptr<LineReader> reader;
    std::string reply_line;
    // Last, so it goes first: a peer that sees the connection end finds its place free.
    Slot slot;
};

// Serves an authenticated connection until it ends: each request line goes to
// the interface thread and its answer comes back, one at a time, in order. A
// reply the peer stops taking ends the connection (`send_all`). Whatever the
// reading or handling of a line raises is answered as a failure and ends the
// connection; nothing leaves this function.
void serve(Admitted connection, orlith_core::Sender<orlith_ui::control::ControlRequest> requests,
           ServerState& server) noexcept;

}  // namespace orlith::control_server
