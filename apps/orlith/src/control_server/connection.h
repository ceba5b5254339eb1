#pragma once

#include "control_server/limits.h"
#include "control_server/socket.h"
#include "orlith_core/channel.h"
#include "orlith_ui/control/control_request.h"
#include "orlith_ui/gui/repaint.h"

namespace orlith::control_server {

// Serves one connection until it ends: each request line goes to the
// interface thread and its answer comes back, one at a time, in order.
void serve(Socket connection, orlith_core::Sender<orlith_ui::control::ControlRequest> requests,
           const orlith_ui::gui::RepaintHandle& repaint, const Limits& limits);

}  // namespace orlith::control_server
