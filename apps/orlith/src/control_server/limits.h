#pragma once

#include <chrono>
#include <cstddef>

namespace orlith::control_server {

inline constexpr std::size_t MAX_LINE = 67'108'864;  // bytes of a request line, without its ending
inline constexpr std::size_t MAX_AUTH_LINE = 4096;  // bytes of a connection's first line; an "auth" is under 200
inline constexpr std::chrono::milliseconds REPLY_WAIT{60'000};  // how long a connection waits for the interface
inline constexpr std::chrono::milliseconds SEND_WAIT{2'000};  // to write one reply, else the connection closes
inline constexpr std::size_t MAX_CONNECTIONS = 8;  // open at once; each has its own thread
// The last slots go only to a connection whose first line is there when it is accepted,
// so connections that idle before "auth" never lock out a client.
inline constexpr std::size_t RESERVED_CONNECTIONS = 2;
inline constexpr std::chrono::milliseconds FIRST_LINE_WAIT{100};  // for that first line, on the acceptor
inline constexpr std::chrono::milliseconds AUTH_WAIT{2'000};  // from accept to a connection's "auth"
inline constexpr std::size_t WRONG_TOKENS = 20;  // wrong tokens, from any connections, within...
inline constexpr std::chrono::milliseconds WRONG_TOKEN_WINDOW{60'000};  // ...this time, after which...
inline constexpr std::chrono::milliseconds THROTTLED_WAIT{1'000};  // ...each attempt waits this long

// The product's limits; tests pass small ones.
struct Limits {
    std::size_t max_line = MAX_LINE;
    std::size_t max_auth_line = MAX_AUTH_LINE;
    std::chrono::milliseconds reply_wait = REPLY_WAIT;
    std::chrono::milliseconds send_wait = SEND_WAIT;
    std::size_t max_connections = MAX_CONNECTIONS;
    std::size_t reserved_connections = RESERVED_CONNECTIONS;
    std::chrono::milliseconds first_line_wait = FIRST_LINE_WAIT;
    std::chrono::milliseconds auth_wait = AUTH_WAIT;
    std::size_t wrong_tokens = WRONG_TOKENS;
    std::chrono::milliseconds wrong_token_window = WRONG_TOKEN_WINDOW;
    std::chrono::milliseconds throttled_wait = THROTTLED_WAIT;
};

}  // namespace orlith::control_server
