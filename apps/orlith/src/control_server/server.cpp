#include "control_server/server.h"

#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "control_server/connection.h"
#include "control_server/socket.h"
#include "orlith_core/log.h"
#include "orlith_core/thread.h"

namespace orlith::control_server {
namespace {

using orlith_core::Sender;
using orlith_ui::control::ControlRequest;
using orlith_ui::gui::RepaintHandle;

void start_connection(Socket connection, const Sender<ControlRequest>& requests, const RepaintHandle& repaint,
                      const Limits& limits) {
    // std::function copies its target, so the socket rides in a shared holder;
    // when the thread cannot start, the holder dies with it and closes the connection.
    auto held = std::make_shared<Socket>(std::move(connection));
    try {
        orlith_core::thread::spawn("control-conn", [held, requests, repaint, limits] {
            serve(std::move(*held), requests, repaint, limits);
        }).detach();
    } catch (const std::system_error&) {
    }
}

void accept_forever(const Socket& listener, const Sender<ControlRequest>& requests, const RepaintHandle& repaint,
                    const Limits& limits) {
    for (;;) {
        Socket connection(::accept4(listener.fd(), nullptr, nullptr, SOCK_CLOEXEC));
        if (connection) {
            start_connection(std::move(connection), requests, repaint, limits);
        } else if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // Out of descriptors or memory: retrying at once would only spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

}  // namespace

orlith_core::Result<orlith_core::Receiver<ControlRequest>> start(std::uint16_t port, RepaintHandle repaint,
                                                                 Limits limits) {
    auto listener = listen_loopback(port);
    if (!listener) return orlith_core::fail(listener.error());
    auto [requests, inbox] = orlith_core::channel<ControlRequest>();
    auto held = std::make_shared<Socket>(std::move(listener).value());
    try {
        orlith_core::thread::spawn("control", [held, requests = std::move(requests), repaint, limits] {
            accept_forever(*held, requests, repaint, limits);
        }).detach();
    } catch (const std::system_error& error) {
        return orlith_core::fail(error.code().message());
    }
    orlith_core::log::emit(orlith_core::log::Level::Info, "orlith::control_server",
                           [&] { return "control channel listening on 127.0.0.1:" + std::to_string(port); });
    return std::move(inbox);
}

}  // namespace orlith::control_server
