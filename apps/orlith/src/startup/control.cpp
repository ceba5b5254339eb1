#include "startup/control.h"

#include <string>

#include "control_server/server.h"
#include "orlith_core/log.h"

namespace orlith {

std::optional<orlith_core::Receiver<orlith_ui::control::ControlRequest>> start_control(
    std::optional<std::uint16_t> port, const orlith_ui::gui::RepaintHandle& repaint) {
    if (!port) return std::nullopt;
    auto started = control_server::start(*port, repaint);
    if (!started) {
        orlith_core::log::emit(orlith_core::log::Level::Error, "orlith", [&] {
            return "control channel on port " + std::to_string(*port) + ": " + started.error();
        });
        return std::nullopt;
    }
    return std::move(started).value();
}

}  // namespace orlith
