#pragma once

#include <chrono>
#include <cstddef>

namespace orlith::control_server {

inline constexpr std::size_t MAX_LINE = 67'108'864;  // bytes of a request line, without its ending
inline constexpr std::chrono::milliseconds REPLY_WAIT{60'000};  // how long a connection waits for the interface
inline constexpr std::size_t MAX_CONNECTIONS = 8;  // open at once; each has its own thread
inline constexpr std::chrono::milliseconds AUTH_WAIT{10'000};  // from accept to a connection's "auth"
inline constexpr std::size_t MAX_PENDING_BYTES = 134'217'728;  // partial lines of all connections together

// The product's limits; tests pass small ones.
struct Limits {
    std::size_t max_line = MAX_LINE;
    std::chrono::milliseconds reply_wait = REPLY_WAIT;
    std::size_t max_connections = MAX_CONNECTIONS;
    std::chrono::milliseconds auth_wait = AUTH_WAIT;
    std::size_t max_pending_bytes = MAX_PENDING_BYTES;
};

}  // namespace orlith::control_server
