#include "control_server/server.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "control_server/connection.h"
#include "control_server/wire.h"
#include "orlith_core/log.h"
#include "orlith_core/thread.h"

namespace orlith::control_server {
namespace {

using orlith_core::Sender;
using orlith_ui::control::ControlRequest;
using orlith_ui::gui::RepaintHandle;

// Answers a connection over the limit and lets it go, without waiting on a slow peer.
void turn_away(const Socket& connection) {
    const std::string line = bare_line(too_many_connections());
    (void)::send(connection.fd(), line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    (void)::shutdown(connection.fd(), SHUT_WR);
}

// Whether a whole first line, or more than one may hold, arrives within `wait`.
// The bytes stay unread for the connection's reader.
bool first_line_arrives(const Socket& connection, std::size_t max_line, std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + wait;
    std::string seen(max_line + 2, '\0');
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd readable{.fd = connection.fd(), .events = POLLIN, .revents = 0};
        const int ready = ::poll(&readable, 1, int(left.count()));
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        const ssize_t got = ::recv(connection.fd(), seen.data(), seen.size(), MSG_PEEK | MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return false;
        if (got > 0 && (std::size_t(got) == seen.size() ||
                        std::string_view(seen.data(), std::size_t(got)).find('\n') != std::string_view::npos))
            return true;
        // Part of a line: poll would report the same bytes at once, so look again a little later.
        std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
    }
}

void start_connection(Socket connection, const Sender<ControlRequest>& requests,
                      const std::shared_ptr<ServerState>& server, std::chrono::steady_clock::time_point auth_deadline) {
    server->open.fetch_add(1);
    // std::function copies its target, so the socket rides in a shared holder;
    // when the thread cannot start, the holder dies with it and closes the connection.
    auto held = std::make_shared<Socket>(std::move(connection));
    try {
        orlith_core::thread::spawn("control-conn", [held, requests, server, auth_deadline] {
            serve(std::move(*held), requests, *server, auth_deadline);
            server->open.fetch_sub(1);
        }).detach();
    } catch (const std::system_error&) {
        server->open.fetch_sub(1);
    }
}

void accept_forever(const Socket& listener, const Sender<ControlRequest>& requests,
                    const std::shared_ptr<ServerState>& server) {
    const Limits& limits = server->limits;
    for (;;) {
        Socket connection(::accept4(listener.fd(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!connection) {
            // Out of descriptors or memory: retrying at once would only spin.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        auto auth_deadline = std::chrono::steady_clock::now() + limits.auth_wait;
        // Only this thread opens connections, so the count cannot pass the limit between test and start.
        const std::size_t open = server->open.load();
        if (open >= limits.max_connections) {
            turn_away(connection);
            continue;
        }
        // The last slots only take a connection that can authenticate at once: its
        // first line is there, and its thread waits for nothing more.
        if (open + limits.reserved_connections >= limits.max_connections) {
            if (!first_line_arrives(connection, limits.max_auth_line, limits.first_line_wait)) {
                turn_away(connection);
                continue;
            }
            auth_deadline = std::chrono::steady_clock::now();
        }
        start_connection(std::move(connection), requests, server, auth_deadline);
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
    if (!listener) return orlith_core::fail(listener.error().message);
    return start_on(std::move(listener).value(), port, std::move(repaint), std::move(token), limits);
}

}  // namespace orlith::control_server
