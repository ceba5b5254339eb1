#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "orlith_core/result.h"

namespace orlith::control_server {

// An owned socket descriptor, closed when dropped.
class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) noexcept : fd_(fd) {}
    Socket(Socket&& other) noexcept : fd_(other.release()) {}
    Socket& operator=(Socket other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Socket();

    int fd() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }
    int release() noexcept { return std::exchange(fd_, -1); }

    // A second descriptor of the same connection; none when the system refuses.
    Socket duplicate() const noexcept;

private:
    int fd_ = -1;
};

// Why a listener could not be made.
struct ListenFailure {
    int error;            // the system's error number
    std::string message;  // its text
};

// A listener on 127.0.0.1 only, never on other interfaces.
orlith_core::Result<Socket, ListenFailure> listen_loopback(std::uint16_t port);

// Writes the whole text within `wait`, never raising SIGPIPE; false when the
// peer is gone or the write failed. A peer that has not taken it all by then
// is cut off both ways, so reading from it ends too.
bool send_all(const Socket& socket, std::string_view bytes, std::chrono::milliseconds wait) noexcept;

}  // namespace orlith::control_server
