#pragma once

#include <cstdint>
#include <string>

#include "control_server/limits.h"
#include "control_server/socket.h"
#include "orlith_core/channel.h"
#include "orlith_core/result.h"
#include "orlith_ui/control/control_request.h"
#include "orlith_ui/gui/repaint.h"

namespace orlith::control_server {

using Inbox = orlith_core::Receiver<orlith_ui::control::ControlRequest>;

// Serves every connection of `listener`, bound to 127.0.0.1:`port`: a
// connection's first line must authenticate it with `token` within
// `limits.auth_wait`; up to `limits.max_unauthenticated` connections wait for
// that line on the acceptor thread, a newer one closing the oldest, and up to
// `limits.max_connections` authenticated ones are served, each on its own
// thread; others are turned away at once. The interface thread drains the
// requests from the receiver. Fails with the system's text when the thread
// cannot start. The server is never stopped.
orlith_core::Result<Inbox> start_on(Socket listener, std::uint16_t port, orlith_ui::gui::RepaintHandle repaint,
                                    std::string token, Limits limits = {});

// The same on a listener of its own; fails with the system's text when the port cannot be bound.
orlith_core::Result<Inbox> start(std::uint16_t port, orlith_ui::gui::RepaintHandle repaint, std::string token,
                                 Limits limits = {});

}  // namespace orlith::control_server
