#include "startup/control.h"

#include <string>

#include "config/config_dir.h"
#include "control_server/socket.h"
#include "orlith_core/log.h"
#include "startup/identity.h"

namespace orlith {

orlith_core::Result<ControlChannel> open_control(std::uint16_t port, const orlith_ui::gui::RepaintHandle& repaint,
                                                 const GetEnv& getenv) {
    const char* from_env = getenv(CONTROL_TOKEN_VARIABLE);
    auto token = control_token(from_env);
    if (!token) return orlith_core::fail(token.error());
    auto listener = control_server::listen_loopback(port);
    if (!listener) return orlith_core::fail(listener.error());
    std::optional<TokenFile> token_file;
    if (from_env == nullptr) {
        const auto path = token_file_path(port, getenv("XDG_RUNTIME_DIR"), config_dir());
        if (!path) return orlith_core::fail("no folder for the control token: XDG_RUNTIME_DIR and HOME are not set");
        auto written = TokenFile::write(*path, token.value());
        if (!written) return orlith_core::fail(written.error());
        token_file = std::move(written).value();
    }
    auto inbox = control_server::start_on(std::move(listener).value(), port, repaint, std::move(token).value());
    if (!inbox) {
        if (token_file) token_file->remove();
        return orlith_core::fail(inbox.error());
    }
    return ControlChannel{std::move(inbox).value(), std::move(token_file)};
}

std::optional<ControlChannel> start_control(std::optional<std::uint16_t> port,
                                            const orlith_ui::gui::RepaintHandle& repaint, const GetEnv& getenv) {
    if (!port) return std::nullopt;
    auto started = open_control(*port, repaint, getenv);
    if (!started) {
        orlith_core::log::emit(orlith_core::log::Level::Error, "orlith", [&] {
            return "control channel on port " + std::to_string(*port) + ": " + started.error();
        });
        return std::nullopt;
    }
    return std::move(started).value();
}

}  // namespace orlith
