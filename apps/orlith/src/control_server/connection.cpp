#include "control_server/connection.h"

#include <chrono>
#include <string>
#include <utility>

#include "control_server/admission.h"
#include "control_server/line_reader.h"
#include "control_server/wire.h"
#include "orlith_engine/request_line.h"

namespace orlith::control_server {

using orlith_ui::control::ControlRequest;

namespace {

auto await(orlith_core::Receiver<orlith_ui::control::Reply> reply, std::chrono::milliseconds wait) {
    return reply.recv_for(wait);
}

bool write_line(const Socket& writer, const ServerState& server, const std::string& line) {
    return send_all(writer, line, server.limits.send_wait);
}

// Reads the connection's first line and answers it; true when the connection may go on.
bool authenticate(LineReader& reader, const Socket& writer, ServerState& server) {
    std::string line;
    switch (reader.next(line)) {
        case LineReader::Kind::Line: break;
        case LineReader::Kind::TooLarge:
            (void)write_line(writer, server, bare_line(too_large()));
            return false;
        case LineReader::Kind::TimedOut:
            (void)write_line(writer, server, bare_line(authentication_required()));
            return false;
        case LineReader::Kind::End: return false;
    }
    const Admission admission = admit(line, server.token, server.throttle);
    const bool sent = !admission.reply_line || write_line(writer, server, *admission.reply_line);
    return admission.granted && sent;
}

}  // namespace

void serve(Socket connection, orlith_core::Sender<ControlRequest> requests, ServerState& server,
           std::chrono::steady_clock::time_point auth_deadline) {
    const Socket writer = connection.duplicate();
    if (!writer) return;
    // Before "auth" a line is never held past the small limit, nor read on after it.
    LineReader reader(connection.fd(), server.limits.max_auth_line, LineReader::Overlong::Stop);
    reader.set_deadline(auth_deadline);
    if (!authenticate(reader, writer, server)) return;
    reader.set_deadline(std::nullopt);
    reader.set_limit(server.limits.max_line, LineReader::Overlong::Skip);
    for (;;) {
        std::string line;
        const auto kind = reader.next(line);
        if (kind == LineReader::Kind::End || kind == LineReader::Kind::TimedOut) return;
        // A refused line's reply may fail to go out; reading decides whether the peer is gone.
        if (kind == LineReader::Kind::TooLarge) {
            (void)write_line(writer, server, bare_line(too_large()));
            continue;
        }
        auto wire = orlith_engine::read_request(line);
        line = std::string();
        if (!wire) {
            (void)write_line(writer, server, bare_line(wire.error()));
            continue;
        }
        auto [request, reply] = ControlRequest::make(std::move(wire->method), std::move(wire->params));
        if (!requests.send(std::move(request))) return;
        server.repaint.request_repaint();
        // The answer lives until it is written: an exiting process waits for that.
        // The receiver does not: once the wait ends, a late answer finds nobody.
        auto answer = await(std::move(reply), server.limits.reply_wait);
        if (!write_line(writer, server, reply_line(answer ? std::move(answer->value) : timed_out(), wire->id))) return;
    }
}

}  // namespace orlith::control_server
