#include "control_server/server.h"

#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "control_server/connection.h"
#include "control_server/wire.h"
#include "orlith_core/log.h"
#include "orlith_core/thread.h"
#include "orlith_engine/json_text.h"

namespace orlith::control_server {
namespace {

using orlith_core::Sender;
using orlith_ui::control::ControlRequest;
using orlith_ui::gui::RepaintHandle;

// Answers a connection over the limit and lets it go, without waiting on a slow peer.
void turn_away(const Socket& connection) {
    const std::string line = orlith_engine::json_text(too_many_connections()) + '\n';
    (void)::send(connection.fd(), line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    (void)::shutdown(connection.fd(), SHUT_WR);
}

void start_connection(Socket connection, const Sender<ControlRequest>& requests,
                      const std::shared_ptr<ServerState>& server) {
    const auto accepted = std::chrono::steady_clock::now();
    server->open.fetch_add(1);
    // std::function copies its target, so the socket rides in a shared holder;
    // when the thread cannot start, the holder dies with it and closes the connection.
    auto held = std::make_shared<Socket>(std::move(connection));
    try {
        orlith_core::thread::spawn("control-conn", [held, requests, server, accepted] {
            serve(std::move(*held), requests, *server, accepted);
            server->open.fetch_sub(1);
        }).detach();
    } catch (const std::system_error&) {
        server->open.fetch_sub(1);
    }
}

void accept_forever(const Socket& listener, const Sender<ControlRequest>& requests,
                    const std::shared_ptr<ServerState>& server) {
    for (;;) {
        Socket connection(::accept4(listener.fd(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!connection) {
            // Out of descriptors or memory: retrying at once would only spin.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        // Only this thread opens connections, so the count cannot pass the limit between test and start.
        if (server->open.load() >= server->limits.max_connections) {
            turn_away(connection);
            continue;
        }
        start_connection(std::move(connection), requests, server);
    }
}

}  // namespace

orlith_core::Result<Inbox> start_on(Socket listener, std::uint16_t port, RepaintHandle repaint, std::string token,
                                    Limits limits) {
    auto [requests, inbox] = orlith_core::channel<ControlRequest>();
    auto server = std::make_shared<ServerState>(std::move(repaint), std::move(token), limits);
    auto held = std::make_shared<Socket>(std::move(listener));
    try {
        orlith_core::thread::spawn("control", [held, requests = std::move(requests), server] {
            accept_forever(*held, requests, server);
        }).detach();
    } catch (const std::system_error& error) {
        return orlith_core::fail(error.code().message());
    }
    orlith_core::log::emit(orlith_core::log::Level::Info, "orlith::control_server",
                           [&] { return "control channel listening on 127.0.0.1:" + std::to_string(port); });
    return std::move(inbox);
}

orlith_core::Result<Inbox> start(std::uint16_t port, RepaintHandle repaint, std::string token, Limits limits) {
    auto listener = listen_loopback(port);
    if (!listener) return orlith_core::fail(listener.error());
    return start_on(std::move(listener).value(), port, std::move(repaint), std::move(token), limits);
}

}  // namespace orlith::control_server
