#pragma once

#include <cstdint>
#include <optional>

#include "control_server/server.h"
#include "orlith_core/result.h"
#include "orlith_ui/gui/repaint.h"
#include "startup/control_token.h"
#include "startup/locale_language.h"

namespace orlith {

// A running control channel: its requests, and the token file to remove at exit
// (none when the token came from the environment).
struct ControlChannel {
    control_server::Inbox inbox;
    std::optional<TokenFile> token_file;
};

// The channel on `port` with its token (from the environment as
// ORLITH_CONTROL_TOKEN, else generated and written to its token file, see
// `token_file_path`). The port is bound before the file is written, so a port
// in use leaves another instance's file alone. The failure's text otherwise,
// which never holds the token.
orlith_core::Result<ControlChannel> open_control(std::uint16_t port, const orlith_ui::gui::RepaintHandle& repaint,
                                                 const GetEnv& getenv);

// The control channel on the port, when one was asked for. A channel that
// cannot start is logged at error and the application goes on without it.
std::optional<ControlChannel> start_control(std::optional<std::uint16_t> port,
                                            const orlith_ui::gui::RepaintHandle& repaint, const GetEnv& getenv);

}  // namespace orlith
