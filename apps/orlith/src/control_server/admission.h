#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlith::control_server {

// What a connection's first request line decides.
struct Admission {
    bool granted = false;
    std::optional<std::string> reply_line;  // none: the connection closes without a word
};

// The first line must be {"method": "auth", "params": {"token": T}} with the
// server's token. A line that is not a JSON object (an HTTP request line, for
// one), or one whose reading fails in any way, is closed on silently; any
// other request gets "authentication required" and a wrong token "wrong
// token", neither with the request's id, and both then close. Nothing waits:
// guessing is bounded by the token's strength, not by time.
Admission admit(std::string_view first_line, std::string_view token) noexcept;

// Whether `given` is the token, in time that does not depend on where they differ.
bool token_matches(std::string_view given, std::string_view token) noexcept;

}  // namespace orlith::control_server
