#pragma once

#include <cstdint>

#include "control_server/limits.h"
#include "orlith_core/channel.h"
#include "orlith_core/result.h"
#include "orlith_ui/control/control_request.h"
#include "orlith_ui/gui/repaint.h"

namespace orlith::control_server {

// Listens on 127.0.0.1:`port` and serves every connection on its own thread;
// the interface thread drains the requests from the receiver. Fails with the
// system's text when the port cannot be bound or the thread cannot start.
// The server is never stopped.
orlith_core::Result<orlith_core::Receiver<orlith_ui::control::ControlRequest>> start(
    std::uint16_t port, orlith_ui::gui::RepaintHandle repaint, Limits limits = {});

}  // namespace orlith::control_server
