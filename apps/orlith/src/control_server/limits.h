#pragma once

#include <chrono>
#include <cstddef>

namespace orlith::control_server {

// The product's limits; tests pass small ones.
struct Limits {
    std::size_t max_line = 67'108'864;  // bytes of a request line, without its ending
    std::chrono::milliseconds reply_wait{60'000};  // how long a connection waits for the interface
};

}  // namespace orlith::control_server
