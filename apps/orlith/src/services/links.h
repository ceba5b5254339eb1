#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlith::services {

// Hands a web or mail link to `opener` (the desktop's "xdg-open") without
// waiting for it; any other link is refused. A refusal or a failed start is
// logged at warn and also given back.
std::optional<std::string> open_link(const std::string& opener, std::string_view link);

}  // namespace orlith::services
