#pragma once

#include <chrono>
#include <cstddef>

namespace orlith::control_server {

inline constexpr std::size_t MAX_LINE = 67'108'864;  // bytes of a request line, without its ending
inline constexpr std::size_t MAX_AUTH_LINE = 4096;  // bytes of a connection's first line; an "auth" is under 200
inline constexpr std::chrono::milliseconds REPLY_WAIT{60'000};  // how long a connection waits for the interface
// A reply whose writing makes no progress for this long closes the connection...
inline constexpr std::chrono::milliseconds SEND_WAIT{2'000};
// ...as does one taken slower than this, in bytes a second, past that first wait.
inline constexpr std::size_t MIN_SEND_RATE = 65'536;
inline constexpr std::size_t MAX_CONNECTIONS = 8;  // authenticated at once; each has its own thread
// Connections waiting for their first line, all on the acceptor; a new one closes the oldest,
// so connections that idle before "auth" never keep out a client that authenticates at once.
inline constexpr std::size_t MAX_UNAUTHENTICATED = 8;
inline constexpr std::chrono::milliseconds AUTH_WAIT{2'000};  // from accept to a connection's "auth"
// Wrong tokens answered across all connections: ten at once, then one each 125 ms,
// so at most 490 in a minute. Answers beyond that wait their turn, in order, and
// at most this many wait: past them no token is compared until one is answered.
inline constexpr std::size_t LOGIN_BURST = 10;
inline constexpr std::chrono::milliseconds LOGIN_INTERVAL{125};
inline constexpr std::size_t MAX_TOKENS_WAITING = 32;

// The product's limits; tests pass small ones.
struct Limits {
    std::size_t max_line = MAX_LINE;
    std::size_t max_auth_line = MAX_AUTH_LINE;
    std::chrono::milliseconds reply_wait = REPLY_WAIT;
    std::chrono::milliseconds send_wait = SEND_WAIT;
    std::size_t min_send_rate = MIN_SEND_RATE;
    std::size_t max_connections = MAX_CONNECTIONS;
    std::size_t max_unauthenticated = MAX_UNAUTHENTICATED;
    std::chrono::milliseconds auth_wait = AUTH_WAIT;
    std::size_t login_burst = LOGIN_BURST;
    std::chrono::milliseconds login_interval = LOGIN_INTERVAL;
    std::size_t max_tokens_waiting = MAX_TOKENS_WAITING;
};

}  // namespace orlith::control_server
