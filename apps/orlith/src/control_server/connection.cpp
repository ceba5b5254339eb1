#include "control_server/connection.h"

#include <chrono>
#include <string>
#include <utility>

#include "control_server/admission.h"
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

// A reply that answers no request, so it has no id.
std::string line_without_id(const nlohmann::json& reply) { return orlith_engine::json_text(reply) + '\n'; }

// Reads the connection's first line and answers it; true when the connection may go on.
bool authenticate(LineReader& reader, const Socket& writer, std::string_view token) {
    std::string line;
    switch (reader.next(line)) {
        case LineReader::Kind::Line: break;
        case LineReader::Kind::TooLarge:
        case LineReader::Kind::OverBudget: (void)send_all(writer, line_without_id(too_large())); return false;
        case LineReader::Kind::TimedOut:
            (void)send_all(writer, line_without_id(authentication_required()));
            return false;
        case LineReader::Kind::End: return false;
    }
    const Admission admission = admit(line, token);
    const bool sent = !admission.reply_line || send_all(writer, *admission.reply_line);
    return admission.granted && sent;
}

}  // namespace

void serve(Socket connection, orlith_core::Sender<ControlRequest> requests, ServerState& server,
           std::chrono::steady_clock::time_point accepted) {
    const Socket writer = connection.duplicate();
    if (!writer) return;
    LineReader reader(connection.fd(), server.limits.max_line, server.budget);
    reader.set_deadline(accepted + server.limits.auth_wait);
    if (!authenticate(reader, writer, server.token)) return;
    reader.set_deadline(std::nullopt);
    for (;;) {
        std::string line;
        const auto kind = reader.next(line);
        if (kind == LineReader::Kind::End || kind == LineReader::Kind::TimedOut) return;
        if (kind == LineReader::Kind::OverBudget) {
            (void)send_all(writer, line_without_id(too_large()));
            return;
        }
        // A refused line's reply may fail to go out; reading decides whether the peer is gone.
        if (kind == LineReader::Kind::TooLarge) {
            (void)send_all(writer, line_without_id(too_large()));
            continue;
        }
        auto wire = orlith_engine::read_request(line);
        line = std::string();
        if (!wire) {
            (void)send_all(writer, line_without_id(wire.error()));
            continue;
        }
        auto [request, reply] = ControlRequest::make(std::move(wire->method), std::move(wire->params));
        if (!requests.send(std::move(request))) return;
        server.repaint.request_repaint();
        // The answer lives until it is written: an exiting process waits for that.
        // The receiver does not: once the wait ends, a late answer finds nobody.
        auto answer = await(std::move(reply), server.limits.reply_wait);
        if (!send_all(writer, reply_line(answer ? std::move(answer->value) : timed_out(), wire->id))) return;
    }
}

}  // namespace orlith::control_server
