#pragma once

#include <cstdint>
#include <optional>

#include "orlith_core/channel.h"
#include "orlith_ui/control/control_request.h"
#include "orlith_ui/gui/repaint.h"

namespace orlith {

// The control channel on the port, when one was asked for. A channel that
// cannot start is logged at error and the application goes on without it.
std::optional<orlith_core::Receiver<orlith_ui::control::ControlRequest>> start_control(
    std::optional<std::uint16_t> port, const orlith_ui::gui::RepaintHandle& repaint);

}  // namespace orlith
