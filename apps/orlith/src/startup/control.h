#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "control_server/server.h"
#include "orlith_core/result.h"
#include "orlith_ui/gui/repaint.h"
#include "orlith_ui/widgets/messages.h"
#include "startup/control_token.h"
#include "startup/locale_language.h"

namespace orlith {

// A running control channel: its requests, and the token file to remove at exit
// (none when the token came from the environment).
struct ControlChannel {
    control_server::Inbox inbox;
    std::optional<TokenFile> token_file;
    // Why the environment's token was refused for the generated one, never holding it.
    std::optional<std::string> refused_token;
};

// Why the channel did not start.
struct ControlFailure {
    std::string message;  // never holds the token
    bool port_taken = false;  // another program listens on the port
};

// The channel on `port` with its token (from the environment as
// ORLITH_CONTROL_TOKEN when that is strong enough, else generated and written
// to its token file, see `token_file_path`). The port is bound before the file is written, so a port
// in use leaves another instance's file alone.
orlith_core::Result<ControlChannel, ControlFailure> open_control(std::uint16_t port,
                                                                 const orlith_ui::gui::RepaintHandle& repaint,
                                                                 const GetEnv& getenv);

// What starting the channel left for the user to see.
struct ControlStart {
    std::optional<ControlChannel> channel;
    // For the window: another program holds the port, and agents that connect
    // to it reach that program. Also logged.
    std::optional<orlith_ui::Notice> port_taken;
};

// The control channel on the port, when one was asked for. A channel that
// cannot start is logged at error and the application goes on without it.
ControlStart start_control(std::optional<std::uint16_t> port, const orlith_ui::gui::RepaintHandle& repaint,
                           const GetEnv& getenv);

}  // namespace orlith
