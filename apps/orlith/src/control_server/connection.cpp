#include "control_server/connection.h"

#include <chrono>
#include <exception>
#include <string>
#include <utility>

#include "control_server/wire.h"
#include "orlith_engine/request_line.h"

namespace orlith::control_server {

using orlith_ui::control::ControlRequest;

namespace {

auto await(orlith_core::Receiver<orlith_ui::control::Reply> reply, std::chrono::milliseconds wait) {
    return reply.recv_for(wait);
}

bool write_line(const Socket& writer, const ServerState& server, const std::string& line) {
    return send_all(writer, line, server.limits.send_wait, server.limits.min_send_rate);
}

// Reads the next request line and answers it; false when the connection ends.
bool answer_next(LineReader& reader, const Socket& writer, orlith_core::Sender<ControlRequest>& requests,
                 ServerState& server) {
    std::string line;
    const auto kind = reader.next(line);
    if (kind == LineReader::Kind::End || kind == LineReader::Kind::TimedOut) return false;
    // A refused line's reply may fail to go out; reading decides whether the peer is gone.
    if (kind == LineReader::Kind::TooLarge) {
        (void)write_line(writer, server, bare_line(too_large()));
        return true;
    }
    auto wire = orlith_engine::read_request(line);
    line = std::string();
    if (!wire) {
        (void)write_line(writer, server, bare_line(wire.error()));
        return true;
    }
    auto [request, reply] = ControlRequest::make(std::move(wire->method), std::move(wire->params));
    if (!requests.send(std::move(request))) return false;
    server.repaint.request_repaint();
    // The answer lives until it is written: an exiting process waits for that.
    // The receiver does not: once the wait ends, a late answer finds nobody.
    auto answer = await(std::move(reply), server.limits.reply_wait);
    return write_line(writer, server, reply_line(answer ? std::move(answer->value) : timed_out(), wire->id));
}

void answer_failure(const Socket& writer, const ServerState& server, const std::exception& error) noexcept {
    try {
        (void)write_line(writer, server, bare_line(orlith_engine::request_failure(error)));
    } catch (const std::exception&) {
        // Not even the failure could be written: closing says the rest.
    }
}

}  // namespace

void serve(Admitted connection, orlith_core::Sender<ControlRequest> requests, ServerState& server) noexcept {
    const Socket writer = connection.socket.duplicate();
    if (!writer || !write_line(writer, server, connection.reply_line)) return;
    LineReader& reader = *connection.reader;
    reader.set_deadline(std::nullopt);
    reader.set_limit(server.limits.max_line, LineReader::Overlong::Skip);
    try {
        while (answer_next(reader, writer, requests, server)) {
        }
    } catch (const std::exception& error) {
        // The line may be left half read, so the connection does not go on.
        answer_failure(writer, server, error);
    } catch (...) {
    }
}

}  // namespace orlith::control_server
