#include "control_server/connection.h"

#include <chrono>
#include <string>
#include <utility>

#include "control_server/line_reader.h"
#include "control_server/wire.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/request_line.h"

namespace orlith::control_server {

using orlith_ui::control::ControlRequest;

namespace {

auto await(orlith_core::Receiver<orlith_ui::control::Reply> reply, std::chrono::milliseconds wait) {
    return reply.recv_for(wait);
}

}  // namespace

void serve(Socket connection, orlith_core::Sender<ControlRequest> requests,
           const orlith_ui::gui::RepaintHandle& repaint, const Limits& limits) {
    const Socket writer = connection.duplicate();
    if (!writer) return;
    LineReader reader(connection.fd(), limits.max_line);
    for (;;) {
        std::string line;
        const auto kind = reader.next(line);
        if (kind == LineReader::Kind::End) return;
        // A refused line's reply may fail to go out; reading decides whether the peer is gone.
        if (kind == LineReader::Kind::TooLarge) {
            (void)send_all(writer, orlith_engine::json_text(too_large()) + '\n');
            continue;
        }
        auto wire = orlith_engine::read_request(line);
        line = std::string();
        if (!wire) {
            (void)send_all(writer, orlith_engine::json_text(wire.error()) + '\n');
            continue;
        }
        auto [request, reply] = ControlRequest::make(std::move(wire->method), std::move(wire->params));
        if (!requests.send(std::move(request))) return;
        repaint.request_repaint();
        // The answer lives until it is written: an exiting process waits for that.
        // The receiver does not: once the wait ends, a late answer finds nobody.
        auto answer = await(std::move(reply), limits.reply_wait);
        if (!send_all(writer, reply_line(answer ? std::move(answer->value) : timed_out(), wire->id))) return;
    }
}

}  // namespace orlith::control_server
