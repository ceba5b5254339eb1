#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "control_server/login_budget.h"

namespace orlith::control_server {

// What a connection's first request line decides.
struct Admission {
    bool granted = false;
    std::optional<std::string> reply_line;  // none: the connection closes without a word
    bool waits = false;  // a wrong token over the budget: its reply waits until the budget allows
};

// The first line must be {"method": "auth", "params": {"token": T}} with the
// server's token. A line that is not a JSON object (an HTTP request line, for
// one), or one whose reading fails in any way, is closed on silently; any
// other request gets "authentication required" and a wrong token "wrong
// token", neither with the request's id, and both then close. A wrong token
// spends one of `failures`; while none is left its answer `waits`, so a guesser
// learns of each wrong guess at the budget's pace however many it sends.
Admission admit(std::string_view first_line, std::string_view token, LoginBudget& failures,
                LoginBudget::Clock::time_point now) noexcept;

// Whether `given` is the token, in time that does not depend on where they differ.
bool token_matches(std::string_view given, std::string_view token) noexcept;

}  // namespace orlith::control_server
