#include "startup/control.h"

#include <cerrno>
#include <string>
#include <utility>

#include "config/config_dir.h"
#include "control_server/socket.h"
#include "orlith_core/log.h"
#include "orlith_ui/controller/notices.h"
#include "startup/identity.h"

namespace orlith {

namespace {

orlith_core::Result<ControlChannel, ControlFailure> failed(std::string message) {
    return ControlFailure{std::move(message)};
}

}  // namespace

orlith_core::Result<ControlChannel, ControlFailure> open_control(std::uint16_t port,
                                                                 const orlith_ui::gui::RepaintHandle& repaint,
                                                                 const GetEnv& getenv) {
    const char* from_env = getenv(CONTROL_TOKEN_VARIABLE);
    auto token = control_token(from_env);
    std::optional<std::string> refused;
    if (!token && from_env != nullptr) {
        // A guessable token would open the workbooks to guessing: the channel
        // starts all the same, with a token only its token file tells.
        refused = token.error();
        from_env = nullptr;
        token = control_token(nullptr);
    }
    if (!token) return failed(token.error());
    auto listener = control_server::listen_loopback(port);
    if (!listener) return ControlFailure{listener.error().message, listener.error().error == EADDRINUSE};
    std::optional<TokenFile> token_file;
    if (from_env == nullptr) {
        const auto path = token_file_path(port, getenv("XDG_RUNTIME_DIR"), config_dir());
        if (!path) return failed("no folder for the control token: XDG_RUNTIME_DIR and HOME are not set");
        auto written = TokenFile::write(*path, token.value());
        if (!written) return failed(written.error());
        token_file = std::move(written).value();
    }
    auto inbox = control_server::start_on(std::move(listener).value(), port, repaint, std::move(token).value());
    if (!inbox) {
        if (token_file) token_file->remove();
        return failed(inbox.error());
    }
    return ControlChannel{std::move(inbox).value(), std::move(token_file), std::move(refused)};
}

ControlStart start_control(std::optional<std::uint16_t> port, const orlith_ui::gui::RepaintHandle& repaint,
                           const GetEnv& getenv) {
    if (!port) return {};
    const auto error = [](const std::string& text) {
        orlith_core::log::emit(orlith_core::log::Level::Error, "orlith", [&] { return text; });
    };
    auto started = open_control(*port, repaint, getenv);
    if (started) {
        const ControlChannel& channel = started.value();
        if (channel.refused_token)
            error("control channel on port " + std::to_string(*port) + ": " + *channel.refused_token +
                  "; it was refused, and the channel uses a generated token, in " +
                  channel.token_file->path().string());
        return {std::move(started).value(), std::nullopt};
    }
    const ControlFailure& failure = started.error();
    error("control channel on port " + std::to_string(*port) + ": " + failure.message);
    if (!failure.port_taken) return {};
    orlith_ui::Notice notice = orlith_ui::controller::control_port_taken_notice(*port);
    error(notice.text);
    return {std::nullopt, std::move(notice)};
}

}  // namespace orlith
